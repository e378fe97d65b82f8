#include "ui/overview/DateiZusage.h"

#include "base/Fadenpool.h"
#include "base/Isoliert.h"

#include "base/SafePath.h"
#include "base/SystemFehler.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QSysInfo>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#if KX_MIT_XCB
#include <xcb/xcb.h>
#endif

namespace kx::DateiZusage {

namespace {

constexpr QStringView dropPraefix = u"kontx-drop-";

// Mozilla programs write these texts as UTF-16 on some paths and as UTF-8
// on others; only the first line counts.
QString mozText(const QByteArray& bytes)
{
    const bool utf16 = bytes.size() >= 2 && bytes.size() % 2 == 0 && bytes.contains('\0');
    QString text = utf16 ? QStringDecoder(QStringDecoder::Utf16LE).decode(bytes) : QString::fromUtf8(bytes);
    const qsizetype ende = text.indexOf(QRegularExpression(QStringLiteral("[\\r\\n\\x{0}]")));
    if (ende >= 0)
        text.truncate(ende);
    return text.trimmed();
}

QUrl mozUrl(const QMimeData& daten)
{
    return QUrl(mozText(daten.data(QString::fromLatin1(mozUrlFormat))), QUrl::StrictMode);
}

QString mozName(const QMimeData& daten)
{
    return mozText(daten.data(QString::fromLatin1(mozNameFormat)));
}

Grenzen& grenzenSelbst()
{
    static Grenzen g;
    return g;
}

QString zuGross(const QString& pfad, qint64 maxBytes)
{
    return QCoreApplication::translate("DateiZusage", "%1 ist größer als %2 MB und wird nicht übernommen.").arg(pfad, QString::number(maxBytes >> 20));
}

// File systems whose files are views of the kernel, not stored data; their
// sizes say nothing about what reading gives.
bool kernelDateisystem(int fd)
{
    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0)
        return true;
    constexpr unsigned long arten[] = {
        0x9fa0,     // proc
        0x62656572, // sysfs
        0x1cd1,     // devpts
        0x64626720, // debugfs
        0x74726163, // tracefs
        0x73636673, // securityfs
        0x27e0eb,   // cgroup
        0x63677270, // cgroup2
        0x62656570, // configfs
        0x6165676c, // pstore
        0xde5e81e4, // efivarfs
        0xcafe4a11, // bpf
        0x42494e4d, // binfmt_misc
        0x65735543, // fusectl
    };
    return std::find(std::begin(arten), std::end(arten), static_cast<unsigned long>(fs.f_type)) != std::end(arten);
}

// Where the descriptor really points: /proc, /sys and /dev hold no files to
// take, whatever file system shows them.
bool unterSystemOrdner(int fd)
{
    char ziel[4096];
    const QByteArray fdPfad = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t n = ::readlink(fdPfad.constData(), ziel, sizeof ziel - 1);
    if (n <= 0)
        return false;
    const QByteArrayView pfad(ziel, n);
    for (const QByteArrayView ordner : {QByteArrayView("/proc/"), QByteArrayView("/sys/"), QByteArrayView("/dev/")})
        if (pfad.startsWith(ordner))
            return true;
    return false;
}

// The content behind an open descriptor, checked on that descriptor before
// a byte is read: a regular file on a real file system, within maxBytes.
std::optional<QByteArray> ausDeskriptor(int fd, const QString& pfad, qint64 maxBytes, QString* fehler)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        *fehler = QCoreApplication::translate("SafePath", "%1 ist keine gewöhnliche Datei und wird nicht gelesen.").arg(pfad);
        return std::nullopt;
    }
    if (kernelDateisystem(fd) || unterSystemOrdner(fd)) {
        *fehler = QCoreApplication::translate("DateiZusage", "%1 liegt nicht auf einem gewöhnlichen Dateisystem und wird nicht gelesen.").arg(pfad);
        return std::nullopt;
    }
    if (st.st_size > maxBytes) {
        *fehler = zuGross(pfad, maxBytes);
        return std::nullopt;
    }
    QByteArray bytes(qsizetype(st.st_size) + 1, Qt::Uninitialized);
    qsizetype gelesen = 0;
    // One byte more than the size: a file that grew meanwhile is seen.
    while (gelesen < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + gelesen, size_t(bytes.size() - gelesen));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *fehler = QCoreApplication::translate("SafePath", "Die Datei %1 kann nicht gelesen werden: %2")
                          .arg(pfad, systemFehlerText(errno));
            return std::nullopt;
        }
        if (n == 0)
            break;
        gelesen += n;
        if (gelesen == bytes.size() && gelesen <= maxBytes)
            bytes.resize(std::min<qsizetype>(maxBytes + 1, bytes.size() * 2));
    }
    if (gelesen > maxBytes) {
        *fehler = zuGross(pfad, maxBytes);
        return std::nullopt;
    }
    bytes.truncate(gelesen);
    return bytes;
}

// Opened without following a link and without waiting (a FIFO would wait
// for a writer); -1 with the reason in fehler.
int oeffnen(const QString& pfad, QString* fehler)
{
    const int fd = ::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd >= 0)
        return fd;
    if (errno == ELOOP)
        *fehler = QCoreApplication::translate("SafePath", "%1 ist eine Verknüpfung und wird nicht gelesen.").arg(pfad);
    else
        *fehler = QCoreApplication::translate("SafePath", "Die Datei %1 kann nicht gelesen werden: %2").arg(pfad, systemFehlerText(errno));
    return -1;
}

// True while a descriptor open for writing may still add to the file: a
// read lease is refused then. Where leases are not possible (a file of
// another user, a file system without them), the size alone decides. A
// writer opening the file in the moment the lease is held would break it
// with a signal, SIGIO unless told otherwise, which ends the process: the
// break is told with SIGURG, which is ignored.
bool wirdGeschrieben(int fd)
{
    if (::fcntl(fd, F_SETSIG, SIGURG) != 0)
        return false;
    if (::fcntl(fd, F_SETLEASE, F_RDLCK) == 0) {
        ::fcntl(fd, F_SETLEASE, F_UNLCK);
        return false;
    }
    return errno == EAGAIN;
}

// Only the name neuerOrdner() gives, to the letter: a folder of the user's
// that merely starts the same way is never removed.
bool istDropOrdner(const QString& ordner)
{
    return SafePath::istEigenerName(QFileInfo(ordner).fileName(), dropPraefix);
}

void ordnerEntfernen(const QString& ordner)
{
    if (istDropOrdner(ordner))
        QDir(ordner).removeRecursively();
}

// A promise's file: read from its descriptor, then its folder goes.
Empfang gelesen(int fd, const QString& pfad, int pruefungen, qint64 maxBytes)
{
    QString grund;
    const auto inhalt = ausDeskriptor(fd, pfad, maxBytes, &grund);
    ::close(fd);
    ordnerEntfernen(QFileInfo(pfad).absolutePath());
    if (!inhalt)
        return {{}, {}, grund, false, pruefungen};
    return {pfad, *inhalt, {}, false, pruefungen};
}

struct Stand {
    int fd = -1;
    qint64 groesse = -1;
    bool geschrieben = false;
};

Stand ansehen(const QString& pfad)
{
    Stand stand;
    stand.fd = ::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    struct stat st {};
    if (stand.fd >= 0 && (::fstat(stand.fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(stand.fd);
        stand.fd = -1;
    }
    if (stand.fd >= 0) {
        stand.groesse = st.st_size;
        stand.geschrieben = wirdGeschrieben(stand.fd);
    }
    return stand;
}

using Fertig = std::function<void(const Empfang&)>;

void abweisen(const QString& pfad, QObject* kontext, const Fertig& fertig, Empfang empfang)
{
    ordnerEntfernen(QFileInfo(pfad).absolutePath());
    QTimer::singleShot(0, kontext, [fertig, empfang = std::move(empfang)] { fertig(empfang); });
}

void pruefen(const QString& pfad, QObject* kontext, Fertig fertig, Grenzen g, int pruefung, qint64 vorher)
{
    QTimer::singleShot(g.abstand, kontext, [=] {
        const Stand stand = ansehen(pfad);
        if (stand.fd >= 0 && stand.groesse > g.maxBytes) {
            ::close(stand.fd);
            abweisen(pfad, kontext, fertig, {{}, {}, zuGross(pfad, g.maxBytes), false, pruefung});
            return;
        }
        if (stand.fd >= 0 && stand.groesse > 0 && stand.groesse == vorher && !stand.geschrieben) {
            const int fd = stand.fd;
            const qint64 maxBytes = g.maxBytes;
            Fadenpool::allgemein().zukunft([fd, pfad, pruefung, maxBytes] { return gelesen(fd, pfad, pruefung, maxBytes); })
                .then(kontext, [fertig](const Empfang& empfang) { fertig(empfang); });
            return;
        }
        if (stand.fd >= 0)
            ::close(stand.fd);
        if (pruefung < g.pruefungen) {
            pruefen(pfad, kontext, fertig, g, pruefung + 1, stand.groesse);
            return;
        }
        // Missing, empty, a link, or still being written at the last check.
        const QString grund = stand.fd < 0 && stand.groesse < 0 && !QFileInfo(pfad).isSymLink()
            ? QCoreApplication::translate("DateiZusage", "Das Programm, aus dem gezogen wurde, hat die Datei nicht geliefert.")
            : QCoreApplication::translate("DateiZusage", "Das Programm, aus dem gezogen wurde, hat die Datei nicht vollständig geliefert.");
        abweisen(pfad, kontext, fertig, {{}, {}, grund, false, pruefung});
    });
}

#if KX_MIT_XCB

xcb_connection_t* xVerbindung()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* antwort = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = antwort ? antwort->atom : xcb_atom_t(XCB_NONE);
    std::free(antwort);
    return a;
}

// The X direct-save protocol: the drag's source (the owner of the drag's
// selection) names the file in its XdndDirectSave0 property; the target
// writes there the address it wants the file at and asks for the selection
// in that form, upon which the source saves and answers "S".
Empfang direktSpeichern(const QMimeData& daten)
{
    const Empfang fehlschlag{{}, {}, QCoreApplication::translate("DateiZusage", "Das Programm, aus dem gezogen wurde, hat die Datei nicht gespeichert.")};
    xcb_connection_t* c = xVerbindung();
    if (!c)
        return fehlschlag;
    const xcb_atom_t auswahl = atom(c, "XdndSelection");
    const xcb_atom_t eigenschaft = atom(c, direktSpeichernFormat);
    const xcb_atom_t text = atom(c, "text/plain");
    xcb_get_selection_owner_reply_t* besitz = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, auswahl), nullptr);
    const xcb_window_t quelle = besitz ? besitz->owner : xcb_window_t(XCB_NONE);
    std::free(besitz);
    if (quelle == XCB_NONE || eigenschaft == XCB_NONE)
        return fehlschlag;

    // The offered name, at most 1 KiB of it.
    QString angeboten;
    xcb_get_property_reply_t* wert =
        xcb_get_property_reply(c, xcb_get_property(c, 0, quelle, eigenschaft, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr);
    if (wert && wert->format == 8)
        angeboten = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(wert)), xcb_get_property_value_length(wert));
    std::free(wert);

    QString grund;
    const QString ordner = neuerOrdner(&grund);
    if (ordner.isEmpty())
        return {{}, {}, grund};
    const QString ziel = QDir(ordner).filePath(dateiname(angeboten, QStringLiteral("Datei")));
    const QByteArray adresse = QUrl::fromLocalFile(ziel).toEncoded();
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, quelle, eigenschaft, text, 8, uint32_t(adresse.size()), adresse.constData());
    xcb_flush(c);
    // Qt asks the source for the selection in this form; the source saves first.
    if (daten.data(QString::fromLatin1(direktSpeichernFormat)) != "S") {
        ordnerEntfernen(ordner);
        return fehlschlag;
    }
    return {ziel};
}

bool direktSpeichernAngeboten(const QMimeData& daten)
{
    return daten.hasFormat(QString::fromLatin1(direktSpeichernFormat)) && xVerbindung();
}

#else

Empfang direktSpeichern(const QMimeData&)
{
    return {};
}

bool direktSpeichernAngeboten(const QMimeData&)
{
    return false;
}

#endif

} // namespace

bool angeboten(const QMimeData* daten)
{
    return daten && (daten->hasFormat(QString::fromLatin1(mozUrlFormat)) || direktSpeichernAngeboten(*daten));
}

const Grenzen& grenzen()
{
    return grenzenSelbst();
}

void setGrenzen(const Grenzen& grenzen)
{
    grenzenSelbst() = grenzen;
}

void wartenAuf(const QString& pfad, QObject* kontext, std::function<void(const Empfang&)> fertig)
{
    pruefen(pfad, kontext, std::move(fertig), grenzen(), 1, -1);
}

QStringList namen(const QMimeData& daten)
{
    QStringList out;
    if (daten.hasFormat(QString::fromLatin1(mozUrlFormat))) {
        const QUrl url = mozUrl(daten);
        out.append(url.scheme() + QStringLiteral(": ") + url.fileName());
    }
    if (const QString name = mozName(daten); !name.isEmpty())
        out.append(name);
    if (daten.hasFormat(QString::fromLatin1(direktSpeichernFormat)))
        out.append(QString::fromLatin1(direktSpeichernFormat));
    return out;
}

QString neuerOrdner(QString* fehler)
{
    const QString pfad = QDir(QDir::tempPath()).filePath(SafePath::eigenerName(dropPraefix));
    // A fresh name made here: mkdir fails rather than take over what is there.
    if (::mkdir(QFile::encodeName(pfad).constData(), 0700) != 0) {
        if (fehler)
            *fehler = QCoreApplication::translate("DateiZusage", "Der Ordner %1 für die gezogene Datei kann nicht angelegt werden: %2")
                          .arg(pfad, systemFehlerText(errno));
        return {};
    }
    return pfad;
}

QString dateiname(QStringView angeboten, const QString& ersatz)
{
    QString name = SafePath::lastComponent(reinerName(angeboten), ersatz);
    if (QFile::encodeName(name).size() <= NAME_MAX)
        return name;
    // Cut before the extension, by whole characters.
    const qsizetype punkt = name.lastIndexOf(u'.');
    const bool mitEndung = punkt > 0 && name.size() - punkt <= 16;
    const QString endung = mitEndung ? name.mid(punkt) : QString();
    QString stamm = mitEndung ? name.first(punkt) : name;
    const qsizetype platz = NAME_MAX - QFile::encodeName(endung).size();
    while (!stamm.isEmpty() && QFile::encodeName(stamm).size() > platz)
        stamm.chop(stamm.size() >= 2 && stamm.back().isLowSurrogate() ? 2 : 1);
    return stamm.trimmed().isEmpty() ? ersatz : stamm + endung;
}

Empfang kopieren(const QUrl& quelle, const QString& wunschName)
{
    // "file://localhost/…" and a file manager's "file://<this host>/…" are
    // this computer; any other host is not, even when its path exists here.
    const QString host = quelle.host();
    const bool hierLokal = host.isEmpty() || host.compare(u"localhost", Qt::CaseInsensitive) == 0
        || host.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) == 0;
    if (!quelle.isLocalFile() || !hierLokal) {
        const QString grund = QCoreApplication::translate("DateiZusage", "Die gezogene Datei liegt nicht auf diesem Rechner (%1) und wird nicht heruntergeladen.");
        return {{}, {}, grund.arg(quelle.isLocalFile() ? quelle.host() : quelle.scheme()), true};
    }
    const QString pfad = quelle.path(QUrl::FullyDecoded);
    QString grund;
    const int fd = oeffnen(pfad, &grund);
    if (fd < 0)
        return {{}, {}, grund};
    const auto inhalt = ausDeskriptor(fd, pfad, grenzen().maxBytes, &grund);
    ::close(fd);
    if (!inhalt)
        return {{}, {}, grund};
    const QString ordner = neuerOrdner(&grund);
    if (ordner.isEmpty())
        return {{}, {}, grund};
    const QString ziel = QDir(ordner).filePath(dateiname(wunschName, dateiname(quelle.fileName(), QStringLiteral("Datei"))));
    const bool geschrieben = SafePath::writePrivateFileAtomically(ziel, *inhalt, &grund);
    // The content is in hand: the copy is not read again.
    ordnerEntfernen(ordner);
    if (!geschrieben)
        return {{}, {}, grund};
    return {ziel, *inhalt};
}

void alteOrdnerEntfernen(std::chrono::seconds alter)
{
    const QDir temp(QDir::tempPath());
    const auto grenze = std::chrono::system_clock::now() - alter;
    for (const QString& name : temp.entryList({dropPraefix.toString() + u'*'}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString pfad = temp.filePath(name);
        struct stat st {};
        if (::lstat(QFile::encodeName(pfad).constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        if (std::chrono::system_clock::from_time_t(st.st_mtime) < grenze)
            ordnerEntfernen(pfad);
    }
}

void empfangen(const QMimeData& daten, QObject* kontext, std::function<void(const Empfang&)> fertig)
{
    if (direktSpeichernAngeboten(daten)) {
        const Empfang gespeichert = direktSpeichern(daten);
        // The source may still be writing when it has answered.
        if (!gespeichert.datei.isEmpty()) {
            wartenAuf(gespeichert.datei, kontext, std::move(fertig));
            return;
        }
        if (!daten.hasFormat(QString::fromLatin1(mozUrlFormat))) {
            QTimer::singleShot(0, kontext, [fertig = std::move(fertig), gespeichert] { fertig(gespeichert); });
            return;
        }
    }
    const QUrl url = mozUrl(daten);
    const QString name = mozName(daten);
    auto future = Fadenpool::allgemein().zukunft([url, name] { return kopieren(url, name); });
    future.then(kontext, [fertig = std::move(fertig)](const Empfang& empfang) { fertig(empfang); });
}

} // namespace kx::DateiZusage
