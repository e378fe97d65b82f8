/*
 * Looks for, downloads and installs new releases from a folder on the sync server. pruefen fetches
 * the manifest and its signature and verifies them before parsing; herunterladen fetches the
 * package, compares it with the manifest's digest and unpacks it into a private work folder;
 * einspielen writes a shell script that swaps the installation once this process has ended. The
 * digest is only worth as much as the manifest, so the signature check has to come first. A failed
 * check is returned as an UpdateStand, while downloading and installing throw.
 */
#include "update/Updater.h"

#include "base/Netzwerk.h"
#include "update/Produktversion.h"
#include "update/Ed25519.h"
#include "update/PaketEntpacker.h"
#include "update/UpdateFehler.h"
#include "base/Paths.h"
#include "base/SafePath.h"
#include "base/SystemFehler.h"
#include "sync/ImHintergrund.h"
#include "sync/ServerClient.h"
#include "sync/ServerFehler.h"
#include "sync/ServerKontoStore.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QUuid>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace kx::Updater {

namespace {

// Limits the silence within one request, not its total duration; that is bounded only where hole
// is given a deadline.
constexpr int zeitlimitMs = 20000;
// Applies to the manifest and to its signature file separately, 1 MiB each.
constexpr qint64 maxManifest = 1 << 20;
// 1 GiB. The package is held in memory as a whole until it has been checked and written.
constexpr qint64 maxPaket = qint64(1) << 30;

// auspacken builds the work folder's name from this prefix and aufraeumOrdner recognises the
// folder by it and by the name below, so both places must keep using the same constants.
const QString werkPraefix = QStringLiteral("kontx-update-");
const QString entpacktName = QStringLiteral("entpackt");

// Appends name to the feed's path, adding the slash if it is absent: /a/b and update.json give
// /a/b/update.json. The name is encoded as a whole, so a slash or question mark in it becomes %2F
// or %3F and cannot begin a new path segment or a query. TolerantMode keeps the escapes already
// present from being encoded a second time.
QUrl unter(const QUrl& feed, const QString& name)
{
    QUrl url = feed;
    QString pfad = url.path(QUrl::FullyEncoded);
    if (!pfad.endsWith(u'/'))
        pfad += u'/';
    url.setPath(pfad + QString::fromLatin1(QUrl::toPercentEncoding(name)), QUrl::TolerantMode);
    return url;
}

// One file of the release: plain GET without the sync protocol's headers
// or token, nothing from a cache, no redirect followed, only status 200
// counts; a body beyond max is ended unread. A transfer still running at
// the deadline is aborted.
QCoro::Task<QByteArray> hole(QUrl url, qint64 max, QDeadlineTimer frist = QDeadlineTimer(QDeadlineTimer::Forever))
{
    NetzAnfrage anfrage;
    anfrage.adresse = url;
    anfrage.stille = std::chrono::milliseconds(zeitlimitMs);
    anfrage.ohneCache = true;
    anfrage.umleitung = NetzAnfrage::Umleitung::nie;
    anfrage.hoechstens = max;
    // A deadline that has already passed ends the call before a request is sent, so a second fetch
    // is not begun when the first has used up the time.
    if (frist.hasExpired())
        throw TransportFehler(QCoreApplication::translate("Updater", "Zeitlimit überschritten."));
    NetzTransfer::Zeiger transfer = NetzTransfer::senden(anfrage);
    // Shared with the lambdas connected below, which hold their own references and so do not
    // depend on the coroutine's local variables.
    auto zuSpaet = std::make_shared<bool>(false);
    auto koerper = std::make_shared<QByteArray>();
    NetzTransfer* t = transfer.get();
    // Taken as it comes: the transfer holds only a little unread.
    QObject::connect(t, &NetzTransfer::datenDa, t, [t, koerper] { koerper->append(t->lesen()); });
    if (!frist.isForever()) {
        // The timer is a child of the transfer and is destroyed with it, so it cannot fire for a
        // transfer that is gone.
        auto* uhr = new QTimer(t);
        uhr->setSingleShot(true);
        QObject::connect(uhr, &QTimer::timeout, t, [t, zuSpaet] {
            *zuSpaet = true;
            // The flag is set first: if aborting finishes the transfer at once, the waiting
            // coroutine must already find it.
            t->abbrechen();
        });
        uhr->start(std::chrono::milliseconds(frist.remainingTime()));
    }
    // A transfer that is already finished will not signal again, and waiting for it would never
    // end.
    if (!t->istFertig())
        co_await qCoro(t, &NetzTransfer::fertig);
    // Asked before the transfer's own error, so that an abort by the timer is reported as a
    // timeout and not as a broken connection.
    if (*zuSpaet)
        throw TransportFehler(QCoreApplication::translate("Updater", "Zeitlimit überschritten."));
    if (t->fehler() == NetzFehler::zuGross)
        throw AntwortZuGross(max);
    const std::optional<int> status = t->status();
    if (status && *status != 200)
        throw ServerFehler::antwort();
    // No answer at all, or one cut off before its end.
    if (!status || t->fehler() != NetzFehler::keiner)
        throw TransportFehler(t->fehlerText());
    // Picks up whatever arrived after the last datenDa was handled.
    koerper->append(t->lesen());
    co_return std::move(*koerper);
}

QString privaterOrdner()
{
    QString grund;
    const QString ordner = SafePath::privateTempDir(&grund);
    if (ordner.isEmpty())
        throw UpdateFehler(grund);
    return ordner;
}

// lstat looks at the entry itself, so a link to a folder counts as a link. A path that does not
// exist gives false.
bool istLink(const QString& pfad)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(pfad).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The first folder directly in the unpack folder that carries a package file.
std::optional<QString> programmIn(const QString& entpackt)
{
    // Sorting by name makes the choice repeatable if several folders qualify. Links are passed
    // over, so the program folder is a real folder within the unpacked tree.
    const QFileInfoList eintraege =
        QDir(entpackt).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QFileInfo& e : eintraege)
        if (!e.isSymLink() && QFileInfo(QDir(e.filePath()).filePath(Installation::paketDatei)).isFile())
            return e.filePath();
    return std::nullopt;
}

// Unpacks into a fresh private work folder and checks the program found
// there; the path of the verified program folder.
QString auspacken(const QByteArray& paket, const UpdateManifest& manifest, const QString& kennung, const QString& basis)
{
    // The build names the folder, so build 1.4 gives kontx-update-1.4 and another download of the
    // same build replaces the earlier attempt. This relies on herunterladen having checked that
    // build consists of digits and dots.
    const QString werk = QDir(basis).filePath(werkPraefix + manifest.build);
    entfernen(werk);
    // mkdir fails if anything still has this name, so from here on the folder is one that this
    // call created, with access for the owner only.
    if (::mkdir(QFile::encodeName(werk).constData(), 0700) != 0)
        throw UpdateFehler(QCoreApplication::translate("Updater", "Der Arbeitsordner „%1“ ließ sich nicht anlegen.").arg(werk));
    const QString paketDatei = QDir(werk).filePath(manifest.datei);
    QString grund;
    if (!SafePath::writePrivateFileAtomically(paketDatei, paket, &grund))
        throw UpdateFehler(grund);
    const QString entpackt = QDir(werk).filePath(entpacktName);
    PaketEntpacker::entpacken(paketDatei, entpackt);
    const auto programm = programmIn(entpackt);
    if (!programm)
        throw UpdateFehler(QCoreApplication::translate("Updater", "Im Paket steckt keine App."));
    // A correct digest proves which bytes arrived, not which program they hold, so the identity
    // found in the unpacked folder is compared as well.
    if (!paketPasst(*programm, kennung))
        throw UpdateFehler(QCoreApplication::translate("Updater", "Das Paket enthält eine andere App. Abgebrochen."));
    return *programm;
}

// Wraps text in single quotes, within which bash expands nothing. A quote inside closes the
// string, adds an escaped quote and opens it again, so it's becomes 'it'\''s'.
QString shellWort(const QString& text)
{
    QString inner = text;
    inner.replace(QLatin1String("'"), QLatin1String("'\\''"));
    return u'\'' + inner + u'\'';
}

// The added slash keeps /opt/app2 from counting as inside /opt/app, while a folder does count as
// inside itself. Only the texts are compared, so links must be resolved beforehand.
bool liegtIn(const QString& pfad, const QString& ordner)
{
    const QString p = QDir::cleanPath(pfad) + u'/';
    const QString o = QDir::cleanPath(ordner) + u'/';
    return p.startsWith(o);
}

} // namespace

QString oeffentlicherSchluessel()
{
    return QStringLiteral(KX_RELEASE_PUBLIC_KEY);
}

QString eigeneKennung()
{
    return QStringLiteral("de.kontorix.desktop");
}

// The result is what istNeuer compares releases with. The text for a development build has no
// numeric part and reads as 0 there, so a release with a number above 0 counts as newer.
QString installierteFassung(const std::optional<QString>& kurz, const std::optional<QString>& bau)
{
    if (!kurz)
        return QCoreApplication::translate("Produktversion", "Entwicklungsstand");
    return bau.value_or(*kurz);
}

QString installierteFassung()
{
    return installierteFassung(Produktversion::kurz(), Produktversion::bau());
}

// Without a key the built-in one is used, whereas a key that is given but empty fails. Unreadable
// Base64 in key or signature returns false and leaves fehler alone, so a text in fehler comes from
// Ed25519::pruefen itself; pruefeMitManifest then shows it in place of the message about a wrong
// signature.
bool signaturGueltig(const QByteArray& manifest, const QString& signaturBase64,
                     const std::optional<QString>& schluesselBase64, QString* fehler)
{
    const QString schluessel = schluesselBase64.value_or(oeffentlicherSchluessel());
    if (schluessel.isEmpty())
        return false;
    const auto key = Ed25519::base64Streng(schluessel);
    const auto signatur = Ed25519::base64Streng(signaturBase64);
    if (!key || !signatur)
        return false;
    return Ed25519::pruefen(*key, *signatur, manifest, fehler);
}

// Compares number by number with missing parts as 0, so 1.10 is newer than 1.9, and 1.2 equals
// 1.2.0. A trailing plus decides only between equal numbers: 1.2 is newer than 1.2+, but 1.2+ is
// not newer than 1.2. Equal versions give false in both directions.
bool istNeuer(const QString& kandidat, const QString& als)
{
    struct Stand {
        std::vector<qint64> zahlen;
        bool zwischen = false;
    };
    const auto zerlege = [](QString text) {
        Stand s;
        if (text.endsWith(u'+')) {
            s.zwischen = true;
            text.chop(1);
        }
        // Empty parts are dropped, so 1..2 reads as 1.2. A part that is no number or does not fit
        // into 64 bits counts as 0.
        for (const QString& teil : text.split(u'.', Qt::SkipEmptyParts)) {
            bool ok = false;
            const qint64 n = teil.toLongLong(&ok);
            s.zahlen.push_back(ok ? n : 0);
        }
        return s;
    };
    const Stand a = zerlege(kandidat);
    const Stand b = zerlege(als);
    const size_t laenge = std::max(a.zahlen.size(), b.zahlen.size());
    for (size_t i = 0; i < laenge; ++i) {
        const qint64 x = i < a.zahlen.size() ? a.zahlen[i] : 0;
        const qint64 y = i < b.zahlen.size() ? b.zahlen[i] : 0;
        if (x != y)
            return x > y;
    }
    return b.zwischen && !a.zwischen;
}

QString sha256(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// A folder in which no identity is found does not match.
bool paketPasst(const QString& programmOrdner, const QString& erwarteteKennung)
{
    const auto kennung = Installation::kennung(programmOrdner);
    return kennung && *kennung == erwarteteKennung;
}

namespace {

// Nothing is parsed until the signature over the raw bytes has been accepted. The manifest is
// returned for a newer release and for an up-to-date installation alike, and is absent after an
// error.
Pruefung pruefeMitManifest(const QByteArray& manifest, const QByteArray& signaturDatei, const QString& schluessel,
                           const QString& installiert)
{
    // Whitespace around the signature, such as a final line break in the file, is removed before
    // the strict decoding.
    const QString signatur = QString::fromUtf8(signaturDatei).trimmed();
    QString modulFehler;
    if (!signaturGueltig(manifest, signatur, schluessel, &modulFehler))
        return {UpdateStand::fehler(!modulFehler.isEmpty() ? modulFehler : QCoreApplication::translate(
                    "Updater", "Die Freigabe auf dem Server ist nicht korrekt unterschrieben. Sie wird nicht eingespielt.")),
                std::nullopt};
    const auto gelesen = UpdateManifest::lesen(manifest);
    if (!gelesen)
        return {UpdateStand::fehler(QCoreApplication::translate("Updater", "Server nicht erreichbar.")), std::nullopt};
    // A valid signature does not replace this check, because build and datei later become parts of
    // paths.
    if (!gelesen->vollstaendig())
        return {UpdateStand::fehler(QCoreApplication::translate("Updater", "Die Freigabe auf dem Server ist unvollständig.")),
                std::nullopt};
    // Only a strictly newer build is offered. With 1.4 installed, a signed 1.3 or 1.4 is reported
    // as up to date.
    if (istNeuer(gelesen->build, installiert))
        return {UpdateStand::verfuegbar(*gelesen), gelesen};
    return {UpdateStand::aktuell(installiert), gelesen};
}

} // namespace

UpdateStand pruefeFreigabe(const QByteArray& manifest, const QByteArray& signaturDatei, const QString& schluessel,
                           const QString& installiert)
{
    return pruefeMitManifest(manifest, signaturDatei, schluessel, installiert).stand;
}

// Without a stored account or with an address ServerClient does not accept, the result is an empty
// QUrl, which pruefen reports as no server being entered.
QUrl feedAdresse()
{
    const auto konto = ServerKontoStore::laden(Paths::dataFolder());
    if (!konto)
        return {};
    const auto client = ServerClient::erstellen(konto->url);
    if (!client)
        return {};
    return client->adresse(ServerClient::pfad(serverOrdner, plattform));
}

Quelle standardQuelle()
{
    Quelle q;
    q.feed = feedAdresse();
    q.schluessel = oeffentlicherSchluessel();
    q.installiert = installierteFassung();
    q.kennung = eigeneKennung();
    return q;
}

QCoro::Task<UpdateStand> nachsehen()
{
    // Asked before standardQuelle, so a build without a key does not load the account at all.
    if (oeffentlicherSchluessel().isEmpty())
        co_return UpdateStand::abgeschaltet();
    co_return co_await nachsehen(standardQuelle());
}

QCoro::Task<UpdateStand> nachsehen(Quelle quelle)
{
    co_return (co_await pruefen(std::move(quelle))).stand;
}

QCoro::Task<Pruefung> pruefen(Quelle quelle)
{
    if (quelle.schluessel.isEmpty())
        co_return Pruefung{UpdateStand::abgeschaltet(), std::nullopt};
    if (!quelle.feed.isValid())
        co_return Pruefung{UpdateStand::fehler(QCoreApplication::translate(
                               "Updater", "Kein Server eingetragen — Updates kommen über den Sync-Server.")),
                           std::nullopt};
    // The silence limit of each request does not bound a server that
    // trickles its answer; this deadline bounds the check as a whole.
    const QDeadlineTimer frist(quelle.pruefzeitMs);
    QByteArray manifest;
    QByteArray signatur;
    std::optional<QString> fehler;
    try {
        // Both requests draw on the same deadline: whatever time the manifest takes is no longer
        // available for the signature.
        manifest = co_await hole(unter(quelle.feed, QStringLiteral("update.json")), maxManifest, frist);
        signatur = co_await hole(unter(quelle.feed, QStringLiteral("update.json.sig")), maxManifest, frist);
    } catch (const AntwortZuGross& f) {
        fehler = f.meldung(); // the server answers, with far too much
    } catch (const std::exception&) {
        fehler = QCoreApplication::translate("Updater", "Server nicht erreichbar.");
    }
    if (fehler)
        co_return Pruefung{UpdateStand::fehler(*fehler), std::nullopt};
    co_return pruefeMitManifest(manifest, signatur, quelle.schluessel, quelle.installiert);
}

QCoro::Task<QString> herunterladen(UpdateManifest manifest)
{
    co_return co_await herunterladen(std::move(manifest), standardQuelle());
}

// The manifest must be one that pruefen has accepted. Here its form and the package's digest are
// checked, but not its signature. The result is the program folder inside the work folder, which
// einspielen and bereitstellen take as their source.
QCoro::Task<QString> herunterladen(UpdateManifest manifest, Quelle quelle)
{
    if (!quelle.feed.isValid())
        throw ServerFehler::keineURL();
    // The build names the work folder and datei the package file.
    if (!manifest.vollstaendig())
        throw UpdateFehler(QCoreApplication::translate("Updater", "Die Freigabe auf dem Server ist unvollständig."));
    // No deadline is passed, since a large package may take long on a slow line; the silence limit
    // and the size cap still apply.
    const QByteArray paket = co_await hole(unter(quelle.feed, manifest.datei), maxPaket);

    // Hashing, writing and unpacking are handed to the background. The lambda captures copies, so
    // it does not depend on this coroutine's variables; copying the QByteArray shares its data.
    auto pruefung = imHintergrund([paket, manifest, kennung = quelle.kennung] {
        // Compared before anything is written to disk. The manifest may give the digest in
        // capitals, while sha256 returns lower-case hex.
        if (sha256(paket) != manifest.sha256.toLower())
            throw UpdateFehler(QCoreApplication::translate("Updater", "Das geladene Paket stimmt nicht mit der Unterschrift überein. Abgebrochen."));
        return auspacken(paket, manifest, kennung, privaterOrdner());
    });
    const QString programm = (co_await pruefung).nehmen();
    co_return programm;
}

bool tauschMoeglich()
{
    const auto installation = Installation::laufende();
    return installation && tauschMoeglich(*installation);
}

// Tries in the installation folder the kinds of step the swap script depends on: creating a
// folder, writing a file, renaming the folder, creating a link and renaming it. Permission bits
// alone would not reveal a read-only mount, for example.
bool tauschMoeglich(const Installation& installation)
{
    const QDir wurzel(installation.wurzel);
    const QString ordner = wurzel.filePath(QStringLiteral(".kontx-tauschprobe"));
    const QString ordner2 = wurzel.filePath(QStringLiteral(".kontx-tauschprobe-2"));
    const QString link = wurzel.filePath(QStringLiteral(".kontx-tauschprobe-link"));
    const QString link2 = wurzel.filePath(QStringLiteral(".kontx-tauschprobe-link-2"));
    const auto aufraeumen = [&] {
        for (const QString& p : {ordner, ordner2, link, link2})
            entfernen(p);
    };
    // The names are fixed, so remains of an interrupted attempt would make mkdir or symlink fail
    // and the folder look unchangeable.
    aufraeumen();
    bool ok = ::mkdir(QFile::encodeName(ordner).constData(), 0700) == 0;
    if (ok) {
        QFile datei(QDir(ordner).filePath(QStringLiteral("probe")));
        ok = datei.open(QIODevice::WriteOnly) && datei.write("x", 1) == 1;
    }
    // From here each step runs only if the previous ones succeeded, while the cleanup at the end
    // runs either way.
    ok = ok && ::rename(QFile::encodeName(ordner).constData(), QFile::encodeName(ordner2).constData()) == 0;
    ok = ok && ::symlink(".kontx-tauschprobe-2", QFile::encodeName(link).constData()) == 0;
    ok = ok && ::rename(QFile::encodeName(link).constData(), QFile::encodeName(link2).constData()) == 0;
    aufraeumen();
    return ok;
}

// Returns the folder the script may delete after the swap. For neu =
// /t/kontx-update-1.4/entpackt/App that is /t/kontx-update-1.4/entpackt. A program at any other
// kind of place, such as a copy made by bereitstellen, gives none and is left alone.
std::optional<QString> aufraeumOrdner(const Tausch& tausch)
{
    const QFileInfo neu(tausch.neu);
    const QString entpackt = neu.absolutePath();
    const QFileInfo info(entpackt);
    if (info.fileName() != entpacktName || !QFileInfo(info.absolutePath()).fileName().startsWith(werkPraefix))
        return std::nullopt;
    if (istLink(entpackt) || !info.isDir())
        return std::nullopt;
    // Links are resolved before comparing, so a detour cannot hide that the installation lies
    // inside the folder to be deleted. A path that does not resolve gives an empty text and also
    // rules out deletion.
    const QString real = info.canonicalFilePath();
    for (const QString& geschuetzt : {tausch.installation.wurzel, tausch.installation.programm}) {
        const QString g = QFileInfo(geschuetzt).canonicalFilePath();
        if (real.isEmpty() || g.isEmpty() || liegtIn(g, real))
            return std::nullopt;
    }
    return real;
}

// The script waits up to 20 s for the program to end, sends TERM, waits up to 5 s more and then
// sends KILL. It copies the new release into a temporary folder below WURZEL, so giving it its
// final name is a rename within one folder. current is replaced by renaming a finished link over
// it, so it points to either the old or the new release at any moment. If copying or switching
// fails, the script starts the old release through the unchanged current and exits with 1.
QString tauschSkript(const Tausch& tausch)
{
    // None becomes an empty AUFRAEUMEN, for which the script's last block deletes nothing.
    const QString aufraeumen = aufraeumOrdner(tausch).value_or(QString());
    // Texts from outside enter only through shellWort. lebt cuts the stat line after its last ")
    // ", because the program name before it may contain spaces and brackets; the state is then
    // field 1, and the start time, field 22 of the full line, is field 20. With an empty START the
    // PID alone decides. If a folder named after the build already exists, the copy keeps its
    // temporary name and current points there, so an existing release is not overwritten.
    const QStringList zeilen{
        QStringLiteral("#!/bin/bash"),
        QStringLiteral("# Erzeugt vom Updater. Wartet auf das Ende des laufenden Programms und tauscht."),
        QStringLiteral("trap 'rm -f -- \"$0\"' EXIT"),
        QStringLiteral("WURZEL=") + shellWort(tausch.installation.wurzel),
        QStringLiteral("NEU=") + shellWort(tausch.neu),
        QStringLiteral("BUILD=") + shellWort(tausch.build),
        QStringLiteral("AUFRAEUMEN=") + shellWort(aufraeumen),
        QStringLiteral("PID=") + QString::number(tausch.pid),
        QStringLiteral("START=") + (tausch.startzeit ? QString::number(*tausch.startzeit) : QString()),
        QStringLiteral("# Lebt der Prozess noch? Die Startzeit schützt vor einer neu vergebenen PID."),
        QStringLiteral("lebt() {"),
        QStringLiteral("  local s"),
        QStringLiteral("  { read -r s < /proc/$PID/stat; } 2>/dev/null || return 1"),
        QStringLiteral("  s=${s##*) }"),
        QStringLiteral("  set -- $s"),
        QStringLiteral("  [ \"$1\" = Z ] && return 1"),
        QStringLiteral("  [ -z \"$START\" ] || [ \"${20}\" = \"$START\" ]"),
        QStringLiteral("}"),
        QStringLiteral("# Neu starten, abgelöst von diesem Skript, über den Link current."),
        QStringLiteral("starte() {"),
        QStringLiteral("  ( setsid \"$WURZEL/current/bin/kontorix\" </dev/null >/dev/null 2>&1 & )"),
        QStringLiteral("}"),
        QStringLiteral("# Erst höflich warten (20 s) …"),
        QStringLiteral("ENDE=$((SECONDS + 20))"),
        QStringLiteral("while lebt && [ $SECONDS -lt $ENDE ]; do sleep 0.2; done"),
        QStringLiteral("# … und wenn das Programm dann noch lebt, es beenden, statt unter ihm zu tauschen."),
        QStringLiteral("if lebt; then"),
        QStringLiteral("  kill -TERM $PID 2>/dev/null"),
        QStringLiteral("  ENDE=$((SECONDS + 5))"),
        QStringLiteral("  while lebt && [ $SECONDS -lt $ENDE ]; do sleep 0.2; done"),
        QStringLiteral("  lebt && kill -9 $PID 2>/dev/null"),
        QStringLiteral("  sleep 0.5"),
        QStringLiteral("fi"),
        QStringLiteral("# Die neue Fassung neben die alte kopieren; current bleibt bis zum Schluss unberührt."),
        QStringLiteral("ZWISCHEN=$(mktemp -d \"$WURZEL/.kontx-neu-XXXXXX\") || { starte; exit 1; }"),
        QStringLiteral("if ! cp -a -- \"$NEU/.\" \"$ZWISCHEN/\"; then"),
        QStringLiteral("  # Rückweg: das installierte Programm bleibt, wie es war."),
        QStringLiteral("  rm -rf -- \"$ZWISCHEN\"; starte; exit 1"),
        QStringLiteral("fi"),
        QStringLiteral("NAME=$(basename \"$ZWISCHEN\")"),
        QStringLiteral("if [ ! -e \"$WURZEL/$BUILD\" ] && [ ! -L \"$WURZEL/$BUILD\" ] && mv -T -- \"$ZWISCHEN\" \"$WURZEL/$BUILD\"; then"),
        QStringLiteral("  NAME=$BUILD"),
        QStringLiteral("fi"),
        QStringLiteral("# current in einem Schritt umstellen."),
        QStringLiteral("rm -f -- \"$WURZEL/.kontx-current-neu\""),
        QStringLiteral("if ! { ln -s -- \"$NAME\" \"$WURZEL/.kontx-current-neu\" && mv -T -- \"$WURZEL/.kontx-current-neu\" \"$WURZEL/current\"; }; then"),
        QStringLiteral("  rm -f -- \"$WURZEL/.kontx-current-neu\"; rm -rf -- \"$WURZEL/$NAME\"; starte; exit 1"),
        QStringLiteral("fi"),
        QStringLiteral("starte"),
        QStringLiteral("# Nur das Entpack-Verzeichnis dieses Updates entfernen, nie etwas, worin current liegt."),
        QStringLiteral("if [ -n \"$AUFRAEUMEN\" ] && [ -d \"$AUFRAEUMEN\" ] && [ ! -L \"$AUFRAEUMEN\" ]; then"),
        QStringLiteral("  case \"$(readlink -f -- \"$WURZEL/current\")/\" in"),
        QStringLiteral("    \"$AUFRAEUMEN\"/*) ;;"),
        QStringLiteral("    *) rm -rf -- \"$AUFRAEUMEN\" ;;"),
        QStringLiteral("  esac"),
        QStringLiteral("fi"),
    };
    return zeilen.join(u'\n');
}

// A random name gives each script its own file. Once started, the script deletes itself through
// its EXIT trap.
QString tauschSchreiben(const Tausch& tausch)
{
    const QString pfad = QDir(privaterOrdner())
                             .filePath(werkPraefix + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()
                                       + QStringLiteral(".sh"));
    QString grund;
    if (!SafePath::writePrivateFileAtomically(pfad, tauschSkript(tausch).toUtf8(), &grund))
        throw UpdateFehler(grund);
    if (!QFile::setPermissions(pfad, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        throw UpdateFehler(QCoreApplication::translate("Updater", "Das Tausch-Skript ließ sich nicht ausführbar machen."));
    return pfad;
}

// Everything that can fail with a message happens before the program is told to quit, because
// afterwards no window is left to show it. On success the caller gets control back and the program
// ends shortly after.
void einspielen(const QString& neu, const QString& build)
{
    const auto installation = Installation::laufende();
    if (!installation)
        throw UpdateFehler(QCoreApplication::translate("Updater", "Diese Fassung läuft nicht aus einem Installationsordner — Update nicht möglich."));
    if (!tauschMoeglich(*installation))
        throw UpdateFehler(QCoreApplication::translate("Updater", "Der Installationsordner lässt sich nicht verändern."));
    const qint64 pid = QCoreApplication::applicationPid();
    // The start time goes along with the PID so that the script does not wait for, or kill, a
    // later process that was given the same number.
    const QString skript = tauschSchreiben(Tausch{*installation, neu, build, pid, Installation::startzeit(pid)});
    if (!QProcess::startDetached(QStringLiteral("/bin/bash"), QStringList{skript}))
        throw UpdateFehler(QCoreApplication::translate("Updater", "Das Tausch-Skript ließ sich nicht starten."));
    // Queued, so that quitting begins only after this function has returned to the event loop.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
    // If the event loop is still running after three seconds, the process ends here, well within
    // the script's wait of 20 s.
    QTimer::singleShot(3000, QCoreApplication::instance(), [] { std::exit(0); });
}

// Puts a copy of the checked program where the user can find it and returns its path. The download
// folder is tried first, then the update folder in the program's data.
QString bereitstellen(const QString& programm, const QString& build)
{
    QStringList kandidaten;
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (!downloads.isEmpty())
        kandidaten << downloads;
    kandidaten << QDir(Paths::dataFolder()).filePath(QStringLiteral("update"));
    const QString name = QStringLiteral("Kontorix ") + build;
    // build becomes part of a path that is deleted before copying, so the name is checked before
    // the first entfernen.
    if (!SafePath::isSafeComponent(name))
        throw UpdateFehler(QCoreApplication::translate("Updater", "Das geprüfte Paket ließ sich nirgends ablegen."));
    QStringList gruende;
    for (const QString& ordner : kandidaten) {
        (void)QDir().mkpath(ordner); // a folder that cannot be made fails the copy with its reason
        const QString ziel = QDir(ordner).filePath(name);
        // ordnerKopieren needs a free target, so an earlier copy of the same build is replaced.
        entfernen(ziel);
        QString grund;
        if (ordnerKopieren(programm, ziel, &grund))
            return ziel;
        // The reason is kept for the final message, and the incomplete copy is removed before the
        // next folder is tried.
        gruende << grund;
        entfernen(ziel);
    }
    throw UpdateFehler(QCoreApplication::translate("Updater", "Das geprüfte Paket ließ sich nirgends ablegen: %1")
                           .arg(gruende.join(QStringLiteral("; "))));
}

namespace {

// Copies one file with its mode to a new name; false with errno set. QFile::copy
// names no reason for a write that fails ("Unknown error").
bool dateiKopieren(const QString& von, const QString& nach)
{
    const int quelle = ::open(QFile::encodeName(von).constData(), O_RDONLY | O_CLOEXEC);
    if (quelle < 0)
        return false;
    struct stat st {};
    int ziel = -1;
    // O_EXCL makes the open fail if the name is taken, even by a link, so nothing existing is
    // overwritten. The mask leaves out set-uid, set-gid and sticky bits. If fstat fails, ziel
    // stays -1 and is not closed later.
    bool ok = ::fstat(quelle, &st) == 0
        && (ziel = ::open(QFile::encodeName(nach).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          st.st_mode & 0777))
            >= 0;
    char puffer[65536];
    while (ok) {
        const ssize_t gelesen = ::read(quelle, puffer, sizeof puffer);
        if (gelesen < 0 && errno == EINTR)
            continue;
        // Zero is the end of the file and leaves ok true; a negative count is an error whose errno
        // is kept for the caller.
        if (gelesen <= 0) {
            ok = gelesen == 0;
            break;
        }
        // write may take less than it is offered: if 40000 of 65536 bytes were written, the next
        // call continues at offset 40000 with the remaining 25536.
        for (ssize_t geschrieben = 0; ok && geschrieben < gelesen;) {
            const ssize_t n = ::write(ziel, puffer + geschrieben, size_t(gelesen - geschrieben));
            if (n < 0 && errno == EINTR)
                continue;
            // A write of 0 bytes sets no errno, so one is supplied for the caller's message;
            // otherwise the loop would end with an unrelated reason.
            ok = n > 0;
            if (n == 0)
                errno = ENOSPC;
            geschrieben += std::max<ssize_t>(n, 0);
        }
    }
    // Saved before the close calls, which may overwrite errno.
    int fehler = errno;
    // close can be the first call to report a delayed write error, so its failure makes the copy
    // fail. After an earlier error that first reason is kept.
    if (ziel >= 0 && ::close(ziel) != 0 && ok) {
        ok = false;
        fehler = errno;
    }
    ::close(quelle);
    errno = fehler;
    return ok;
}

} // namespace

// Copies a folder with its contents to ziel, which must not exist yet. On failure the part already
// copied stays for the caller to remove, and fehler, if given, holds the system's reason and the
// path concerned.
bool ordnerKopieren(const QString& quelle, const QString& ziel, QString* fehler)
{
    // Reads errno, so it has to be called directly after the system call that failed.
    const auto scheitern = [&](const QString& pfad) {
        if (fehler)
            *fehler = systemFehlerText(errno) + QStringLiteral(": ") + pfad;
        return false;
    };
    struct stat st {};
    if (::lstat(QFile::encodeName(quelle).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return scheitern(quelle);
    // Writable for the owner at first, so that the contents of a read-only folder can be copied;
    // the source's own mode follows once everything is inside.
    if (::mkdir(QFile::encodeName(ziel).constData(), 0700) != 0)
        return scheitern(ziel);
    const QFileInfoList eintraege =
        QDir(quelle).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& e : eintraege) {
        const QString von = e.filePath();
        const QString nach = QDir(ziel).filePath(e.fileName());
        // Links are asked for first, because isDir and isFile follow them and would copy what they
        // point to.
        if (e.isSymLink()) {
            if (::symlink(QFile::encodeName(e.symLinkTarget()).constData(), QFile::encodeName(nach).constData()) != 0)
                return scheitern(nach);
        } else if (e.isDir()) {
            // The inner call has already filled fehler with the deeper path, so it is passed on
            // unchanged.
            if (!ordnerKopieren(von, nach, fehler))
                return false;
        } else if (e.isFile()) {
            if (!dateiKopieren(von, nach))
                return scheitern(nach);
        }
    }
    if (::lstat(QFile::encodeName(quelle).constData(), &st) == 0)
        ::chmod(QFile::encodeName(ziel).constData(), st.st_mode & 0777);
    return true;
}

// Removes a file, a link or a whole folder. lstat makes a link count as itself, so its target is
// left alone. A missing path is no error, and a failed removal is not reported; callers notice
// leftovers when creating the same name fails.
void entfernen(const QString& pfad)
{
    struct stat st {};
    const QByteArray p = QFile::encodeName(pfad);
    if (::lstat(p.constData(), &st) != 0)
        return;
    if (S_ISDIR(st.st_mode)) {
        // Read-only folders of an unpacked release are made writable first.
        QDirIterator it(pfad, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks,
                        QDirIterator::Subdirectories);
        ::chmod(p.constData(), 0700);
        // Links were excluded from the iteration because chmod follows them and would change
        // folders outside this tree.
        while (it.hasNext())
            ::chmod(QFile::encodeName(it.next()).constData(), 0700);
        QDir(pfad).removeRecursively();
    } else {
        ::unlink(p.constData());
    }
}

// Gives the text to show for a caught exception. fehler must hold one, since rethrowing an empty
// pointer is undefined. The updater's own failures carry their message, and all others are left to
// fehlerMeldung.
QString meldung(std::exception_ptr fehler)
{
    try {
        std::rethrow_exception(fehler);
    } catch (const UpdateFehler& f) {
        return f.meldung();
    } catch (...) {
        return fehlerMeldung(std::current_exception());
    }
}

} // namespace kx::Updater
