// The zip module: QuaZip behind ZipArchiv. Built as a shared module of its
// own, so that QuaZip, Qt's compatibility library and bzip2 are loaded on
// the first archive read.
#include "base/ZipArchiv.h"

#include <quazip.h>
#include <quazipfileinfo.h>
#include <unzip.h>

#include <QBuffer>

#include <algorithm>
#include <limits>
#include <type_traits>

namespace {

using kx::ZipArchiv;

class QuaZipArchiv final : public ZipArchiv {
public:
    explicit QuaZipArchiv(const QString& pfad) { m_zip.setZipName(pfad); }
    explicit QuaZipArchiv(const QByteArray& daten)
    {
        m_puffer.setData(daten);
        m_zip.setIoDevice(&m_puffer);
    }

    bool oeffnen() { return m_zip.open(QuaZip::mdUnzip); }

    std::optional<Verzeichnis> verzeichnis(qint64 hoechstens) override
    {
        unzFile datei = m_zip.getUnzFile();
        // The 64-bit count: the int QuaZip gives wraps on a forged one.
        unz_global_info64 global {};
        if (unzGetGlobalInfo64(datei, &global) != UNZ_OK || global.number_entry > quint64(std::max<qint64>(hoechstens, 0)))
            return std::nullopt;
        Verzeichnis v;
        m_stellen.clear();
        for (bool weiter = m_zip.goToFirstFile(); weiter; weiter = m_zip.goToNextFile()) {
            // A count of 0xFFFF in the end record lets the reader go on past it.
            if (qint64(v.eintraege.size()) >= hoechstens)
                return std::nullopt;
            QuaZipFileInfo64 info;
            unz64_file_pos stelle {};
            if (!m_zip.getCurrentFileInfo(&info) || unzGetFilePos64(datei, &stelle) != UNZ_OK) {
                v.ganz = false;
                return v;
            }
            const qint64 groesse = info.uncompressedSize > quint64(std::numeric_limits<qint64>::max())
                ? std::numeric_limits<qint64>::max()
                : qint64(info.uncompressedSize);
            v.eintraege.push_back({info.name, groesse, info.externalAttr, info.versionCreated, info.isSymbolicLink()});
            m_stellen.push_back(stelle);
        }
        v.ganz = m_zip.getZipError() == UNZ_OK;
        return v;
    }

    Gelesen lesen(std::size_t nummer, qint64 hoechstens, const Empfaenger& empfaenger) override
    {
        unzFile datei = m_zip.getUnzFile();
        if (nummer >= m_stellen.size() || unzGoToFilePos64(datei, &m_stellen[nummer]) != UNZ_OK
            || unzOpenCurrentFile(datei) != UNZ_OK)
            return Gelesen::fehler;
        Gelesen ergebnis = Gelesen::ganz;
        char puffer[64 * 1024];
        for (qint64 gelesen = 0;;) {
            if (gelesen >= hoechstens) {
                // One byte more tells a bound met exactly from one exceeded.
                const int n = unzReadCurrentFile(datei, puffer, 1);
                ergebnis = n > 0 ? Gelesen::zuGross : n < 0 ? Gelesen::fehler : Gelesen::ganz;
                break;
            }
            const int n = unzReadCurrentFile(datei, puffer, unsigned(std::min<qint64>(sizeof puffer, hoechstens - gelesen)));
            if (n < 0) {
                ergebnis = Gelesen::fehler;
                break;
            }
            if (n == 0)
                break;
            gelesen += n;
            if (!empfaenger(puffer, n)) {
                ergebnis = Gelesen::fehler;
                break;
            }
        }
        // Reports a checksum that does not match once the whole entry was read.
        const int geschlossen = unzCloseCurrentFile(datei);
        if (ergebnis == Gelesen::ganz && geschlossen != UNZ_OK)
            ergebnis = Gelesen::fehler;
        return ergebnis;
    }

private:
    QBuffer m_puffer; // before the archive, which reads from it until its end
    QuaZip m_zip;
    std::vector<unz64_file_pos> m_stellen;
};

} // namespace

extern "C" __attribute__((visibility("default"))) ZipArchiv* kx_zip_oeffnen(const QString* pfad, const QByteArray* daten)
{
    auto archiv = pfad ? std::make_unique<QuaZipArchiv>(*pfad) : std::make_unique<QuaZipArchiv>(*daten);
    return archiv->oeffnen() ? archiv.release() : nullptr;
}

static_assert(std::is_same_v<decltype(&kx_zip_oeffnen), ZipArchiv::Oeffnen>);
