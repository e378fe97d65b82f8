// The yardstick of the start-up bench: the smallest Qt Widgets program that
// shows a window. It ends after the first paint, printing the monotonic
// clock then and the shared libraries mapped, as the program does with --startmessung,
// and the clock once the painted window is flushed. The window is 400x300,
// or WIDTH HEIGHT when given.
#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>

class Fenster : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        timespec t{};
        ::clock_gettime(CLOCK_MONOTONIC, &t);
        std::printf("erstes-bild %lld\n", static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
        timespec rechnen{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &rechnen);
        std::printf("ui-prozessorzeit %lld\n", static_cast<long long>(rechnen.tv_sec) * 1000000000LL + rechnen.tv_nsec);
        QFile maps(QStringLiteral("/proc/self/maps"));
        if (maps.open(QIODevice::ReadOnly))
            for (const QByteArray& zeile : maps.readAll().split('\n'))
                if (zeile.contains(" /") && zeile.contains(".so"))
                    std::printf("bibliothek %s\n", zeile.mid(zeile.indexOf(" /") + 1).constData());
        std::fflush(stdout);
        QTimer::singleShot(0, qApp, [] {
            timespec fertig{};
            ::clock_gettime(CLOCK_MONOTONIC, &fertig);
            std::printf("bild-fertig %lld\n", static_cast<long long>(fertig.tv_sec) * 1000000000LL + fertig.tv_nsec);
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    }
};

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    Fenster fenster;
    const QStringList groesse = QApplication::arguments().mid(1);
    fenster.resize(groesse.size() == 2 ? groesse[0].toInt() : 400, groesse.size() == 2 ? groesse[1].toInt() : 300);
    fenster.show();
    return QApplication::exec();
}
