#include "base/LokalerKanal.h"

#include "base/SystemFehler.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace kx {

namespace {

std::optional<sockaddr_un> unixAdresse(const QString& pfad)
{
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(pfad);
    if (name.isEmpty() || size_t(name.size()) >= sizeof adresse.sun_path)
        return std::nullopt;
    std::memcpy(adresse.sun_path, name.constData(), size_t(name.size()));
    return adresse;
}

// Waits until `fd` is ready for `ereignis` or the deadline expires.
bool warten(int fd, short ereignis, const QDeadlineTimer& frist)
{
    for (;;) {
        pollfd p{fd, ereignis, 0};
        const int ms = int(std::min<qint64>(frist.remainingTime(), 60'000));
        const int n = ::poll(&p, 1, frist.isForever() ? -1 : ms);
        if (n > 0)
            return true;
        if (n == 0 || errno != EINTR)
            return false;
    }
}

} // namespace

// One accepted connection: what it sent so far, its notifier and its time.
class LokalerKanal::Verbindung : public QObject {
public:
    Verbindung(int fd, QObject* parent)
        : QObject(parent)
        , fd(fd)
        , melder(new QSocketNotifier(fd, QSocketNotifier::Read, this))
    {
        frist.setSingleShot(true);
        frist.start(verbindungsZeit);
    }
    ~Verbindung() override
    {
        delete melder;
        ::close(fd);
    }

    const int fd;
    QSocketNotifier* const melder;
    QTimer frist;
    QByteArray gelesen;
};

LokalerKanal::LokalerKanal(QObject* parent) : QObject(parent) {}

LokalerKanal::~LokalerKanal()
{
    schliessen();
}

std::optional<QString> LokalerKanal::lauschen(const QString& pfad, Beantworten beantworten)
{
    schliessen();
    const auto adresse = unixAdresse(pfad);
    if (!adresse)
        return QCoreApplication::translate("LokalerKanal", "Der Pfad %1 ist für einen Socket zu lang.").arg(pfad);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return systemFehlerText(errno);
    // The caller holds the right to the path: a socket left there belongs to a program that is gone.
    ::unlink(adresse->sun_path);
    // Made with no rights for others from the start, not narrowed after.
    const mode_t vorher = ::umask(0077);
    const bool gebunden = ::bind(fd, reinterpret_cast<const sockaddr*>(&*adresse), sizeof *adresse) == 0;
    const int bindFehler = errno;
    ::umask(vorher);
    if (!gebunden || ::listen(fd, 8) != 0) {
        const int fehler = gebunden ? errno : bindFehler;
        ::close(fd);
        return systemFehlerText(fehler);
    }
    m_socket = fd;
    m_pfad = pfad;
    m_beantworten = std::move(beantworten);
    m_lauscher = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_lauscher, &QSocketNotifier::activated, this, [this] { annehmen(); });
    return std::nullopt;
}

void LokalerKanal::schliessen()
{
    if (m_socket < 0)
        return;
    qDeleteAll(m_verbindungen);
    m_verbindungen.clear();
    delete m_lauscher;
    m_lauscher = nullptr;
    ::close(m_socket);
    ::unlink(QFile::encodeName(m_pfad).constData());
    m_socket = -1;
}

void LokalerKanal::annehmen()
{
    for (;;) {
        const int fd = ::accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || errno == ECONNABORTED)
                return;
            // No handle left for it (EMFILE, ENOBUFS): the waiting client stays
            // queued, and the socket rests a moment rather than waking the loop
            // again at once.
            m_lauscher->setEnabled(false);
            QTimer::singleShot(100, m_lauscher, [melder = m_lauscher] { melder->setEnabled(true); });
            return;
        }
        if (m_verbindungen.size() >= hoechstensVerbindungen)
            beenden(m_verbindungen.front());
        auto* verbindung = new Verbindung(fd, this);
        m_verbindungen.append(verbindung);
        connect(verbindung->melder, &QSocketNotifier::activated, this, [this, verbindung] { lesen(verbindung); });
        connect(&verbindung->frist, &QTimer::timeout, this, [this, verbindung] { beenden(verbindung); });
        // A client writes its line as it connects: most are answered here.
        lesen(verbindung);
    }
}

void LokalerKanal::beenden(Verbindung* verbindung)
{
    if (!m_verbindungen.removeOne(verbindung))
        return;
    verbindung->melder->setEnabled(false);
    verbindung->frist.stop();
    // Not at once: this may run inside its notifier's signal.
    verbindung->deleteLater();
}

void LokalerKanal::lesen(Verbindung* verbindung)
{
    QByteArray& gelesen = verbindung->gelesen;
    char puffer[hoechstensZeile + 1];
    const ssize_t n = ::read(verbindung->fd, puffer, sizeof puffer);
    if (n < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    if (n > 0)
        gelesen.append(puffer, n);
    const qsizetype zeilenEnde = gelesen.indexOf('\n');
    if (zeilenEnde < 0 && n > 0 && gelesen.size() <= hoechstensZeile)
        return;
    // A whole line, one too long, or the other side gone: the connection ends here.
    const QByteArray zeile = zeilenEnde >= 0 && zeilenEnde < hoechstensZeile ? gelesen.left(zeilenEnde + 1) : QByteArray();
    beenden(verbindung);
    if (zeile.isEmpty())
        return;
    // A few bytes into an empty socket buffer go at once.
    const QByteArray antwort = m_beantworten(zeile);
    if (!antwort.isEmpty())
        (void)::send(verbindung->fd, antwort.constData(), size_t(antwort.size()), MSG_NOSIGNAL);
}

std::optional<QByteArray> LokalerKanal::fragen(const QString& pfad, const QByteArray& zeile, std::chrono::milliseconds verbindenZeit,
                                               std::chrono::milliseconds antwortZeit)
{
    const auto adresse = unixAdresse(pfad);
    if (!adresse)
        return std::nullopt;
    const QDeadlineTimer verbinden(verbindenZeit);
    int fd = -1;
    for (;;) {
        // Not blocking: with the server's queue full, connect answers at once
        // (EAGAIN) and is tried again within the time, rather than waiting
        // without end.
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0)
            return std::nullopt;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&*adresse), sizeof *adresse) == 0)
            break;
        ::close(fd);
        if (verbinden.hasExpired())
            return std::nullopt;
        QThread::msleep(50);
    }
    const QDeadlineTimer antwort(antwortZeit);
    std::optional<QByteArray> ergebnis;
    QByteArray gelesen;
    qsizetype gesendet = 0;
    while (gesendet < zeile.size() && warten(fd, POLLOUT, antwort)) {
        const ssize_t n = ::send(fd, zeile.constData() + gesendet, size_t(zeile.size() - gesendet), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            break;
        gesendet += std::max<ssize_t>(n, 0);
    }
    while (gesendet == zeile.size() && !gelesen.endsWith('\n') && gelesen.size() <= hoechstensZeile
           && warten(fd, POLLIN, antwort)) {
        char puffer[hoechstensZeile];
        const ssize_t n = ::recv(fd, puffer, sizeof puffer, MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
            break;
        gelesen.append(puffer, std::max<ssize_t>(n, 0));
    }
    if (gelesen.endsWith('\n'))
        ergebnis = gelesen;
    ::close(fd);
    return ergebnis;
}

} // namespace kx
