#include "app/Einzelstart.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>
#include <QLocalSocket>
#include <QMessageBox>
#include <QStandardPaths>
#include <QThread>

#include <cstdio>

namespace kx {

namespace {

const QByteArray zeigen = QByteArrayLiteral("zeigen\n");
const QByteArray gezeigt = QByteArrayLiteral("gezeigt\n");
// A holder listens right after taking the lock, but answers only once its
// window is built.
constexpr int lauschZeitMs = 2000;
constexpr int antwortZeitMs = 10000;

} // namespace

Einzelstart::Einzelstart(QString datenOrdner, QObject* parent)
    : QObject(parent)
    , m_ordner(std::move(datenOrdner))
{
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { anfrage(socket); });
        }
    });
}

Einzelstart::~Einzelstart()
{
    m_server.close();
}

QString Einzelstart::sperrDatei(const QString& datenOrdner)
{
    return QDir(datenOrdner).filePath(QStringLiteral(".kontorix.lock"));
}

QString Einzelstart::socketPfad(const QString& datenOrdner)
{
    // The user's private runtime folder; the name follows the folder, as one
    // user may run one program per data folder.
    const QString ordner = QDir(datenOrdner).absolutePath();
    const QByteArray schluessel = QCryptographicHash::hash(ordner.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation))
        .filePath(QStringLiteral("kontorix-") + QString::fromLatin1(schluessel));
}

Einzelstart::Ergebnis Einzelstart::starten()
{
    QDir().mkpath(m_ordner);
    m_sperre = std::make_unique<QLockFile>(sperrDatei(m_ordner));
    // The program runs for days: only a lock whose process is gone is stale, never an old one.
    m_sperre->setStaleLockTime(0);
    if (m_sperre->tryLock(0)) {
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
    // We hold the lock: a socket left there belongs to a program that is gone.
    QLocalServer::removeServer(pfad);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(pfad))
        std::fprintf(stderr, "%s\n",
                     qUtf8Printable(tr("Kontorix: Weitere Starts können dieses Fenster nicht erreichen (%1).")
                                        .arg(m_server.errorString())));
}

bool Einzelstart::weiterreichen()
{
    // The holder may have just taken the lock and not yet be listening (two
    // starts at once), or still be building its window before it answers.
    QDeadlineTimer lauschFrist(lauschZeitMs);
    QLocalSocket socket;
    for (;;) {
        socket.connectToServer(socketPfad(m_ordner));
        if (socket.waitForConnected(int(lauschFrist.remainingTime())))
            break;
        if (lauschFrist.hasExpired())
            return false;
        QThread::msleep(50);
    }
    QDeadlineTimer frist(antwortZeitMs);
    socket.write(zeigen);
    if (!socket.waitForBytesWritten(int(frist.remainingTime())))
        return false;
    QByteArray antwort;
    while (!antwort.endsWith('\n') && antwort.size() <= gezeigt.size()
           && socket.waitForReadyRead(int(frist.remainingTime())))
        antwort += socket.readAll();
    return antwort == gezeigt;
}

void Einzelstart::anfrage(QLocalSocket* socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > 64)
            socket->abort(); // no request is that long
        return;
    }
    const QByteArray zeile = socket->readLine(64);
    if (zeile == zeigen) {
        Q_EMIT zeigenGewuenscht();
        socket->write(gezeigt);
    }
    socket->disconnectFromServer();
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
