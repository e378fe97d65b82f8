#include "model/Project.h"

#include "base/Clock.h"
#include "base/Isoliert.h"
#include "base/Paths.h"
#include "base/SafePath.h"
#include "base/SystemFehler.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <climits>
#include <cerrno>
#include <limits>

namespace kx {

namespace {

// A working copy larger than this is not taken back into the project.
constexpr qint64 maxEincheckBytes = 10 * 1024 * 1024;

// Standard alphabet with "=" padding, nothing else tolerated.
std::optional<QByteArray> strengDekodiert(const QByteArray& base64)
{
    if (base64.size() % 4 != 0)
        return std::nullopt;
    auto result = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return std::nullopt;
    return std::move(result.decoded);
}

ProjektDokument* findeDokument(std::vector<ProjektDokument>& dokumente, const QUuid& id)
{
    const auto it = std::find_if(dokumente.begin(), dokumente.end(), [&](const ProjektDokument& d) { return d.id == id; });
    return it == dokumente.end() ? nullptr : &*it;
}

// A working copy, also one left in another document's folder: only a regular
// file is read, never through a link, without blocking on a FIFO, and its
// size is checked before a byte is read. keineDatei tells a link or a
// special file from a copy that is missing, unreadable or too large.
std::optional<QByteArray> leseArbeitskopie(const QString& pfad, bool* keineDatei = nullptr)
{
    const int fd = ::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (keineDatei)
            *keineDatei = errno == ELOOP;
        return std::nullopt;
    }
    QFile file;
    struct stat info {};
    const bool regulaer = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (keineDatei)
        *keineDatei = !regulaer;
    if (!regulaer || info.st_size > maxEincheckBytes || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    QByteArray bytes = file.read(maxEincheckBytes + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > maxEincheckBytes)
        return std::nullopt;
    return bytes;
}

bool istGewoehnlicheDatei(const QString& pfad)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(pfad).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

// A folder of its own, made when missing: a link or anything else there is
// refused, so that no copy is written or removed outside the data folder.
bool eigenerOrdner(const QString& pfad)
{
    const QByteArray name = QFile::encodeName(pfad);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info {};
    return ::lstat(name.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

QString auscheckWurzel()
{
    return QDir(Paths::dataFolder()).filePath(QStringLiteral("auscheck"));
}

QString arbeitsOrdner(const QUuid& dokumentId)
{
    return QDir(auscheckWurzel()).filePath(dokumentId.toString(QUuid::WithoutBraces).toUpper());
}

// Working copies of this file name left in folders that belong to no document
// of the project now: check-outs from before the project was last read.
QStringList verwaisteKopien(const std::vector<ProjektDokument>& dokumente, const QSet<QUuid>& geladeneIds, const QString& dateiName)
{
    QSet<QString> aktuell;
    for (const ProjektDokument& d : dokumente)
        aktuell.insert(d.id.toString(QUuid::WithoutBraces).toUpper());
    for (const QUuid& id : geladeneIds)
        aktuell.insert(id.toString(QUuid::WithoutBraces).toUpper());
    const QDir wurzel(auscheckWurzel());
    QStringList kopien;
    for (const QFileInfo& ordner : wurzel.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name)) {
        if (aktuell.contains(ordner.fileName().toUpper()))
            continue;
        const QFileInfo datei(QDir(ordner.absoluteFilePath()).filePath(dateiName));
        if (!datei.isSymLink() && datei.isFile())
            kopien.append(datei.absoluteFilePath());
    }
    return kopien;
}

bool dateiFehlt(const QString& pfad)
{
    const QFileInfo info(pfad);
    return !info.exists() && !info.isSymLink();
}

void sperreFreigeben(ProjektDokument& d)
{
    d.ausgechecktVon.reset();
    d.ausgechecktAm.reset();
}

// "<stem> (vorher <time>)<suffix>" beside the copy; a number after the time
// where that is taken.
QString beiseiteName(const QString& pfad, int nummer)
{
    const QFileInfo info(pfad);
    const QString name = info.fileName();
    const qsizetype punkt = name.lastIndexOf(u'.');
    const QString stamm = punkt > 0 ? name.first(punkt) : name;
    const QString endung = punkt > 0 ? name.mid(punkt) : QString();
    QString zusatz = QStringLiteral(" (vorher ") + Clock::now().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
    if (nummer > 1)
        zusatz += u'-' + QString::number(nummer);
    zusatz += u')';
    // Within the longest name a folder takes: the stem gives way, by whole characters.
    QString kurz = stamm;
    while (!kurz.isEmpty() && QFile::encodeName(kurz + zusatz + endung).size() > NAME_MAX)
        kurz.chop(kurz.size() >= 2 && kurz.back().isLowSurrogate() ? 2 : 1);
    return info.dir().filePath(kurz + zusatz + endung);
}

// A copy left by a check-out that ended without a check-in may hold edits:
// before a fresh copy takes its name it moves beside it, never over another
// file. The new name, empty when nothing needed to move; none, with the
// reason, when it stays.
std::optional<QString> frueheKopieBeiseite(const QString& pfad, const QByteArray& gespeichert, QString* grund)
{
    if (!istGewoehnlicheDatei(pfad) || leseArbeitskopie(pfad) == gespeichert)
        return QString(); // nothing there, or nothing of its own: a link or a FIFO is only replaced
    return SafePath::zumFreienNamen(pfad, [&](int n) { return beiseiteName(pfad, n); }, grund);
}

} // namespace

qint64 Project::eingebetteteBytes() const
{
    qint64 summe = 0;
    for (const ProjektDokument& d : dokumente) {
        const qint64 groesse = d.dateiBase64 ? d.groesse.value_or(0) : 0;
        // Sizes come from files and peers: a sum past 64 bits stops at the end of the range.
        if (qAddOverflow(summe, groesse, &summe))
            return groesse > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    }
    return summe;
}

QString Project::arbeitsPfad(const QUuid& dokumentId, const QString& name)
{
    QDir().mkpath(Paths::dataFolder());
    const QString ordner = arbeitsOrdner(dokumentId);
    if (!eigenerOrdner(auscheckWurzel()) || !eigenerOrdner(ordner))
        return {};
    // Only the last component of the name: a name with "/" or ".." stays inside the folder.
    return QDir(ordner).filePath(SafePath::lastComponent(reinerName(name), QStringLiteral("dokument")));
}

Project::AuscheckErgebnis Project::dokumentAuschecken(const QUuid& dokumentId, const QString& von)
{
    ProjektDokument* d = findeDokument(dokumente, dokumentId);
    if (!d || !d->dateiBase64)
        return {};
    const auto bytes = strengDekodiert(*d->dateiBase64);
    if (!bytes)
        return {};
    if (d->ausgechecktVon && *d->ausgechecktVon != von)
        return {.art = AuscheckErgebnis::Art::belegt, .pfad = {}, .von = *d->ausgechecktVon, .seit = d->ausgechecktAm};

    const QString pfad = arbeitsPfad(d->id, d->name);
    if (pfad.isEmpty())
        return {.art = AuscheckErgebnis::Art::keineKopie, .pfad = arbeitsOrdner(d->id), .von = {}, .seit = std::nullopt};
    // The holder checking out again keeps the copy it may have edited; any
    // other check-out starts from the stored bytes. The new file replaces a
    // link or a FIFO there, never what it points to.
    const bool eigeneKopie = d->ausgechecktVon == von && istGewoehnlicheDatei(pfad);
    QString beiseite;
    if (!eigeneKopie) {
        QString grund;
        const auto frueher = frueheKopieBeiseite(pfad, *bytes, &grund);
        if (!frueher)
            return {.art = AuscheckErgebnis::Art::kopieBleibt, .pfad = pfad, .von = {}, .seit = std::nullopt, .beiseite = grund};
        beiseite = *frueher;
        // Readable by the user only, never executable, from the moment it exists.
        if (!SafePath::writePrivateFileAtomically(pfad, *bytes))
            return {.art = AuscheckErgebnis::Art::keineKopie, .pfad = pfad, .von = {}, .seit = std::nullopt};
    }
    d->ausgechecktVon = von;
    d->ausgechecktAm = Date::now();
    return {.art = AuscheckErgebnis::Art::ok, .pfad = pfad, .von = {}, .seit = std::nullopt, .beiseite = beiseite};
}

Project::EincheckErgebnis Project::dokumentEinchecken(const QUuid& dokumentId, const std::optional<QString>& von, const QSet<QUuid>& geladeneIds)
{
    EincheckErgebnis ergebnis = dokumentUebernehmen(dokumentId, von, geladeneIds);
    arbeitskopieEntfernen(ergebnis);
    // Removed: nothing is left for the caller to remove.
    ergebnis.arbeitskopie.clear();
    ergebnis.verwaist = false;
    ergebnis.inhalt.clear();
    return ergebnis;
}

void Project::arbeitskopieEntfernen(const EincheckErgebnis& ergebnis)
{
    if (!ergebnis.ok || ergebnis.arbeitskopie.isEmpty())
        return;
    const auto jetzt = leseArbeitskopie(ergebnis.arbeitskopie);
    if (!jetzt || QCryptographicHash::hash(*jetzt, QCryptographicHash::Sha256) != ergebnis.inhalt)
        return;
    QFile::remove(ergebnis.arbeitskopie);
    // The earlier id's folder belongs to no document any more.
    if (ergebnis.verwaist)
        QDir().rmdir(QFileInfo(ergebnis.arbeitskopie).absolutePath());
}

Project::EincheckErgebnis Project::dokumentUebernehmen(const QUuid& dokumentId, const std::optional<QString>& von, const QSet<QUuid>& geladeneIds)
{
    ProjektDokument* d = findeDokument(dokumente, dokumentId);
    if (!d)
        return {};
    if (von && d->ausgechecktVon && *d->ausgechecktVon != *von)
        return {};
    QString pfad = arbeitsPfad(d->id, d->name);
    if (pfad.isEmpty())
        return {.ok = false, .geaendert = false, .mehrereKopien = 0, .keineDatei = arbeitsOrdner(d->id)};
    std::optional<QByteArray> bytes;
    bool keineDatei = false;
    bool verwaist = false;
    // Only a check-out still held can have left its copy under an earlier id.
    if (d->ausgechecktVon && dateiFehlt(pfad)) {
        const QStringList kopien = verwaisteKopien(dokumente, geladeneIds, QFileInfo(pfad).fileName());
        if (kopien.size() > 1)
            return {.ok = false, .geaendert = false, .mehrereKopien = int(kopien.size())};
        if (kopien.size() == 1) {
            pfad = kopien.front();
            bytes = leseArbeitskopie(pfad);
            verwaist = true;
        }
    } else {
        bytes = leseArbeitskopie(pfad, &keineDatei);
    }
    if (!bytes)
        return {.ok = false, .geaendert = false, .mehrereKopien = 0, .keineDatei = keineDatei ? pfad : QString()};

    QByteArray inhalt = QCryptographicHash::hash(*bytes, QCryptographicHash::Sha256);
    QByteArray base64 = bytes->toBase64();
    const bool geaendert = d->dateiBase64 != base64;
    if (geaendert) {
        d->dateiBase64 = std::move(base64);
        d->groesse = bytes->size();
        d->addedAt = Date::now();
        d->fassung += 1;
    }
    sperreFreigeben(*d);
    return {.ok = true, .geaendert = geaendert, .mehrereKopien = 0, .keineDatei = {}, .arbeitskopie = pfad, .verwaist = verwaist,
            .inhalt = std::move(inhalt)};
}

std::optional<QString> Project::dokumentAuscheckenAufheben(const QUuid& dokumentId)
{
    ProjektDokument* d = findeDokument(dokumente, dokumentId);
    if (!d)
        return std::nullopt;
    sperreFreigeben(*d);
    const QString pfad = arbeitsPfad(d->id, d->name);
    if (pfad.isEmpty() || !QFileInfo::exists(pfad))
        return std::nullopt;
    return pfad;
}

bool Project::nachtragNoetig(const QString& sessionId, DokumentArt art) const
{
    return std::none_of(dokumente.begin(), dokumente.end(), [&](const ProjektDokument& d) {
        return d.herkunftSessionId == sessionId && d.art == art;
    });
}

} // namespace kx
