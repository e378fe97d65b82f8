#include "app/Einzelstart.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QStandardPaths>

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

namespace kx {

namespace {

const QByteArray zeigen = QByteArrayLiteral("zeigen\n");
const QByteArray gezeigt = QByteArrayLiteral("gezeigt\n");
// A holder listens right after taking the lock, but answers only once its
// window is built.
constexpr std::chrono::milliseconds lauschZeit{2000};
constexpr std::chrono::milliseconds antwortZeit{10000};

} // namespace

Einzelstart::Einzelstart(QString datenOrdner, QObject* parent)
    : QObject(parent)
    , m_ordner(std::move(datenOrdner))
{
}

Einzelstart::~Einzelstart()
{
    freigeben();
}

void Einzelstart::freigeben()
{
    m_server.schliessen();
    m_sperre.reset();
}

QString Einzelstart::sperrDatei(const QString& datenOrdner)
{
    return QDir(datenOrdner).filePath(QStringLiteral(".kontorix.lock"));
}

bool Einzelstart::privaterOrdner(const QString& ordner)
{
    // The name itself (no link), a folder, this user's, closed to everyone else.
    struct stat st {};
    return QDir::isAbsolutePath(ordner) && ::lstat(QFile::encodeName(ordner).constData(), &st) == 0 && S_ISDIR(st.st_mode)
        && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

QString Einzelstart::socketPfad(const QString& datenOrdner)
{
    // The user's private runtime folder; the name follows the folder, as one
    // user may run one program per data folder. Anywhere else another user
    // could reach the socket or put one in its place.
    const QString laufzeit = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!privaterOrdner(laufzeit))
        return {};
    const QString ordner = QDir(datenOrdner).absolutePath();
    const QByteArray schluessel = QCryptographicHash::hash(ordner.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return QDir(laufzeit).filePath(QStringLiteral("kontorix-") + QString::fromLatin1(schluessel));
}


Einzelstart::Ergebnis Einzelstart::starten()
{
    return entscheiden(Sperrvorlauf::sperren(m_ordner));
}

Einzelstart::Ergebnis Einzelstart::starten(Sperrvorlauf& vorlauf)
{
    Q_ASSERT(vorlauf.datenOrdner() == m_ordner);
    return entscheiden(vorlauf.abholen());
}

Einzelstart::Ergebnis Einzelstart::entscheiden(Sperrvorlauf::Sperrung sperrung)
{
    m_sperre = std::move(sperrung.sperre);
    if (sperrung.genommen) {
        lauschen();
        return Ergebnis::erster;
    }
    if (m_sperre->error() != QLockFile::LockFailedError) {
        // No lock can be made (a folder without write access): the stores will
        // report their own failures; a second program could not write either.
        std::fprintf(stderr, "%s\n",
                     qUtf8Printable(tr("Kontorix: Die Sperre im Datenordner %1 ließ sich nicht anlegen.").arg(m_ordner)));
        m_sperre.reset();
        return Ergebnis::erster;
    }
    if (weiterreichen()) {
        m_meldung = tr("Kontorix läuft bereits mit diesem Datenordner — das offene Fenster wurde nach vorn geholt.");
        return Ergebnis::weitergereicht;
    }
    qint64 pid = 0;
    QString rechner;
    QString programm;
    m_sperre->getLockInfo(&pid, &rechner, &programm);
    m_meldung = tr("Kontorix läuft bereits mit dem Datenordner %1 (Prozess %2 auf %3), antwortet aber nicht. Dieser Start "
                   "endet, damit keine Änderungen überschrieben werden. Hängt das laufende Programm, beende es; bleibt "
                   "danach die Sperre, lösche die Datei %4.")
                    .arg(m_ordner, QString::number(pid), rechner.isEmpty() ? tr("diesem Rechner") : rechner,
                         sperrDatei(m_ordner));
    return Ergebnis::gesperrt;
}

void Einzelstart::lauschen()
{
    const QString pfad = socketPfad(m_ordner);
    if (pfad.isEmpty()) {
        std::fprintf(stderr, "%s\n",
                     qUtf8Printable(tr("Kontorix: Kein privater Laufzeitordner (XDG_RUNTIME_DIR) — weitere Starts können "
                                       "dieses Fenster nicht erreichen; die Sperre im Datenordner gilt weiter.")));
        return;
    }
    // We hold the lock: a socket left there belongs to a program that is gone.
    if (const auto fehler = m_server.lauschen(pfad, [this](const QByteArray& zeile) { return anfrage(zeile); }))
        std::fprintf(stderr, "%s\n",
                     qUtf8Printable(tr("Kontorix: Weitere Starts können dieses Fenster nicht erreichen (%1).").arg(*fehler)));
}

bool Einzelstart::weiterreichen()
{
    // The holder may have just taken the lock and not yet be listening (two
    // starts at once), or still be building its window before it answers.
    const QString pfad = socketPfad(m_ordner);
    return !pfad.isEmpty() && LokalerKanal::fragen(pfad, zeigen, lauschZeit, antwortZeit) == gezeigt;
}

QByteArray Einzelstart::anfrage(const QByteArray& zeile)
{
    if (zeile != zeigen)
        return {};
    Q_EMIT zeigenGewuenscht();
    return gezeigt;
}

void Einzelstart::melden(Ergebnis ergebnis) const
{
    std::fprintf(stderr, "%s\n", qUtf8Printable(m_meldung));
    const QString plattform = QGuiApplication::platformName();
    if (ergebnis != Ergebnis::gesperrt || plattform == u"offscreen" || plattform == u"minimal")
        return;
    QMessageBox box(QMessageBox::Warning, tr("Kontorix läuft bereits"), m_meldung, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace kx
