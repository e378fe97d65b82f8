#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kx {

// Reading of ZIP archives (Word files, update packages). The ZIP library
// and its libraries live in the zip module, loaded on the first archive
// read, so that they stay out of the start. The caller keeps its own
// bounds: the archive only reports sizes and stops reading at a bound.
class ZipArchiv {
public:
    struct Eintrag {
        QString name;                  // as stored, folders separated by "/"
        qint64 groesse = 0;            // unpacked, as the directory says
        quint32 externeAttribute = 0;  // Unix mode in the high 16 bits when made on Unix
        quint16 erstelltMit = 0;       // "version made by": the host system in the high byte
        bool link = false;             // a symbolic link by its attributes
    };

    enum class Gelesen {
        ganz,     // the whole entry, its checksum matching
        zuGross,  // more than the bound; the bound's bytes were handed over
        fehler,   // damaged data, a checksum that does not match, or the receiver said stop
    };

    // Receives the unpacked bytes piece by piece; false stops the reading.
    using Empfaenger = std::function<bool(const char* daten, qint64 laenge)>;

    // The archive of a file or of bytes in memory. Nothing when the zip module
    // cannot be loaded (`fehler` says why, in German) or the data is no ZIP
    // archive (`fehler` stays empty).
    [[nodiscard]] static std::unique_ptr<ZipArchiv> ausDatei(const QString& pfad, QString* fehler = nullptr);
    [[nodiscard]] static std::unique_ptr<ZipArchiv> ausDaten(const QByteArray& daten, QString* fehler = nullptr);

    virtual ~ZipArchiv() = default;

    struct Verzeichnis {
        std::vector<Eintrag> eintraege;
        bool ganz = true; // false: the directory is damaged after the entries listed
    };

    // The entries in the order of the central directory, as far as it can
    // be read. Nothing when it names more than `hoechstens` entries; that
    // count is checked before any entry is read.
    virtual std::optional<Verzeichnis> verzeichnis(qint64 hoechstens) = 0;

    // Unpacks entry `nummer` (its place in the directory) and hands at most
    // `hoechstens` bytes of it to `empfaenger`.
    virtual Gelesen lesen(std::size_t nummer, qint64 hoechstens, const Empfaenger& empfaenger) = 0;

    // The zip module and its entry. The entry opens the file `pfad`, or the
    // bytes `daten` when `pfad` is null; null when neither is a ZIP archive.
    static constexpr char modulDatei[] = "kontorix-zip.so";
    static constexpr char eintrag[] = "kx_zip_oeffnen";
    using Oeffnen = ZipArchiv* (*)(const QString* pfad, const QByteArray* daten);
};

} // namespace kx
