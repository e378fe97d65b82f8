#include "app/StartMessung.h"

#include "base/HugePageHeap.h"

#include <QApplication>
#include <QFile>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <unistd.h>

namespace kx {

namespace {

qint64 monotonNs()
{
    timespec jetzt{};
    ::clock_gettime(CLOCK_MONOTONIC, &jetzt);
    return qint64(jetzt.tv_sec) * 1'000'000'000 + jetzt.tv_nsec;
}

// Bytes this thread has read so far (read calls, from any file), or -1.
long long gelesenVonDiesemFaden()
{
    const int fd = ::open("/proc/thread-self/io", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    char text[512] = {};
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    const char* zeile = n > 0 ? std::strstr(text, "rchar:") : nullptr;
    return zeile ? std::atoll(zeile + 6) : -1;
}

} // namespace

StartMessung::StartMessung(QObject* parent) : QObject(parent) {}

void StartMessung::einrichten(QApplication& app)
{
    if (QCoreApplication::arguments().contains(QLatin1String(argument)))
        app.installEventFilter(new StartMessung(&app));
}

QStringList StartMessung::geladeneBibliotheken()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    QStringList pfade;
    // One library maps several ranges.
    for (const QByteArray& zeile : maps.readAll().split('\n')) {
        const qsizetype pfad = zeile.indexOf(" /");
        if (pfad < 0)
            continue;
        const QString datei = QString::fromLocal8Bit(zeile.mid(pfad + 1));
        if (datei.contains(QLatin1String(".so")) && !pfade.contains(datei))
            pfade << datei;
    }
    return pfade;
}

bool StartMessung::eventFilter(QObject* objekt, QEvent* ereignis)
{
    if (!m_gemeldet && ereignis->type() == QEvent::Paint && objekt->isWidgetType()
        && static_cast<QWidget*>(objekt)->isWindow()) {
        m_gemeldet = true;
        std::printf("erstes-bild %lld\n", static_cast<long long>(monotonNs()));
        // Before the lines below read anything: what the UI thread read to get here.
        const long long gelesen = gelesenVonDiesemFaden();
        // Processor time of this thread so far: less moved by a busy machine than the wall clock.
        timespec rechnen{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &rechnen);
        std::printf("ui-prozessorzeit %lld\n", static_cast<long long>(rechnen.tv_sec) * 1'000'000'000 + rechnen.tv_nsec);
        std::printf("grosse-seiten %s\n", HugePageHeap::active() ? "ja" : "nein");
        std::printf("ui-gelesen %lld\n", gelesen);
        // Whether Qt's painting stays on this thread instead of waiting for its pool.
        std::printf("malt-selbst %s\n", QThreadPool::globalInstance()->contains(QThread::currentThread()) ? "ja" : "nein");
        // The yardstick of the start bench shows a window of this size.
        const QSize groesse = static_cast<QWidget*>(objekt)->size();
        std::printf("fenster %d %d\n", groesse.width(), groesse.height());
        for (const QString& pfad : geladeneBibliotheken())
            std::printf("bibliothek %s\n", qPrintable(pfad));
        std::fflush(stdout);
        // The stamp above comes before the children paint; this one after the
        // whole window is painted and flushed. Then the program ends the ordinary way.
        QTimer::singleShot(0, qApp, [] {
            std::printf("bild-fertig %lld\n", static_cast<long long>(monotonNs()));
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    }
    return QObject::eventFilter(objekt, ereignis);
}

} // namespace kx
