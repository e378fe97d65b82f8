#include "update/PaketEntpacker.h"

#include "update/UpdateFehler.h"
#include "base/SafePath.h"
#include "base/ZipArchiv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace kx {

namespace {

constexpr quint32 dateiArtMaske = 0170000;
constexpr quint32 artDatei = 0100000;
constexpr quint32 artOrdner = 0040000;
constexpr int hostUnix = 3;

[[noreturn]] void abbrechen()
{
    throw UpdateFehler(QCoreApplication::translate("Updater", "Das Paket ließ sich nicht entpacken."));
}

bool verzeichnisAnlegen(const QString& pfad)
{
    const QByteArray p = QFile::encodeName(pfad);
    if (::mkdir(p.constData(), 0700) == 0)
        return true;
    struct stat st {};
    return errno == EEXIST && ::lstat(p.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Creates the folders of a relative path below ziel, one by one, so that no
// step can pass through anything but a real folder made here.
bool ordnerKette(const QString& ziel, const QString& relativ)
{
    QString pfad = ziel;
    for (const QString& teil : relativ.split(u'/', Qt::SkipEmptyParts)) {
        pfad += u'/' + teil;
        if (!verzeichnisAnlegen(pfad))
            return false;
    }
    return true;
}

struct Eintrag {
    QString name;
    bool ordner = false;
    mode_t modus = 0;
};

Eintrag pruefeEintrag(const ZipArchiv::Eintrag& info)
{
    Eintrag e;
    e.name = info.name;
    const quint32 unixAttr = info.externeAttribute >> 16;
    const bool unixAttribute = (info.erstelltMit >> 8) == hostUnix && unixAttr != 0;
    const quint32 art = unixAttr & dateiArtMaske;
    if (unixAttribute && art != 0 && art != artDatei && art != artOrdner)
        abbrechen(); // links, devices, pipes, sockets
    if (info.link)
        abbrechen();
    e.ordner = e.name.endsWith(u'/') || (unixAttribute && art == artOrdner);
    QString relativ = e.name;
    while (relativ.endsWith(u'/'))
        relativ.chop(1);
    if (relativ.isEmpty() || relativ.contains(u'\\') || relativ.contains(QChar(0)) || relativ.startsWith(u'/'))
        abbrechen();
    for (const QString& teil : relativ.split(u'/'))
        if (!SafePath::isSafeComponent(teil))
            abbrechen();
    e.name = relativ;
    const mode_t standard = e.ordner ? 0755 : 0644;
    // No set-uid, set-gid or sticky bit; the owner can always read and write,
    // so that the folder can be copied and removed again.
    e.modus = unixAttribute && (unixAttr & 0777) != 0 ? mode_t(unixAttr & 0777) : standard;
    e.modus |= e.ordner ? 0700 : 0600;
    return e;
}

void schreibeDatei(ZipArchiv& zip, std::size_t nummer, const QString& pfad, qint64& gesamt)
{
    const int fd = ::open(QFile::encodeName(pfad).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        abbrechen(); // also a second entry of the same name
    // The bound is what is left of the package's total.
    const auto gelesen = zip.lesen(nummer, PaketEntpacker::maxBytes - gesamt, [fd, &gesamt](const char* daten, qint64 n) {
        gesamt += n;
        for (qint64 geschrieben = 0; geschrieben < n;) {
            const ssize_t w = ::write(fd, daten + geschrieben, size_t(n - geschrieben));
            if (w <= 0)
                return false;
            geschrieben += w;
        }
        return true;
    });
    const bool ok = ::close(fd) == 0 && gelesen == ZipArchiv::Gelesen::ganz;
    if (!ok)
        abbrechen(); // includes a checksum that does not match
}

} // namespace

void PaketEntpacker::entpacken(const QString& zipDatei, const QString& ziel)
{
    QString fehler;
    const auto zip = ZipArchiv::ausDatei(zipDatei, &fehler);
    if (!zip && !fehler.isEmpty())
        throw UpdateFehler(fehler);
    if (!zip)
        abbrechen();
    // The whole directory is read before anything is written.
    const auto verzeichnis = zip->verzeichnis(maxEintraege);
    if (!verzeichnis || !verzeichnis->ganz)
        abbrechen();
    if (::mkdir(QFile::encodeName(ziel).constData(), 0700) != 0)
        abbrechen();

    std::vector<std::pair<QString, mode_t>> ordnerModi;
    qint64 gesamt = 0;
    for (std::size_t nummer = 0; nummer < verzeichnis->eintraege.size(); ++nummer) {
        const ZipArchiv::Eintrag& info = verzeichnis->eintraege[nummer];
        const Eintrag e = pruefeEintrag(info);
        if (info.groesse > maxBytes - gesamt)
            abbrechen();
        const QString pfad = SafePath::childPath(ziel, e.name);
        if (pfad.isEmpty())
            abbrechen();
        if (e.ordner) {
            if (!ordnerKette(ziel, e.name))
                abbrechen();
            ordnerModi.emplace_back(pfad, e.modus);
            continue;
        }
        const qsizetype schnitt = e.name.lastIndexOf(u'/');
        if (schnitt > 0 && !ordnerKette(ziel, e.name.left(schnitt)))
            abbrechen();
        schreibeDatei(*zip, nummer, pfad, gesamt);
        if (::chmod(QFile::encodeName(pfad).constData(), e.modus) != 0)
            abbrechen();
    }
    // Folder modes last and deepest first, so a read-only folder does not
    // stop its own content from being written.
    std::sort(ordnerModi.begin(), ordnerModi.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [pfad, modus] : ordnerModi)
        ::chmod(QFile::encodeName(pfad).constData(), modus);
}

} // namespace kx
