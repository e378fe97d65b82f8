// The yardstick of the start-up bench: the smallest Qt Widgets program that
// does what any program's first window does, a main window showing a line of
// text (so its fonts are loaded and its text laid out before the first
// paint, as in the program). It is timed as the program times itself with
// --startmessung: the monotonic clock at the first paint event of a window,
// before its children paint, with the shared libraries mapped then; and the
// clock once the painted window is flushed. The window is 400x300, or WIDTH
// HEIGHT when given.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>
#include <ctime>

namespace {

long long monotonNs()
{
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

class ErstesBild : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override
    {
        if (m_gemeldet || ereignis->type() != QEvent::Paint || !objekt->isWidgetType()
            || !static_cast<QWidget*>(objekt)->isWindow())
            return QObject::eventFilter(objekt, ereignis);
        m_gemeldet = true;
        std::printf("erstes-bild %lld\n", monotonNs());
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
            std::printf("bild-fertig %lld\n", monotonNs());
            std::fflush(stdout);
            QCoreApplication::quit();
        });
        return QObject::eventFilter(objekt, ereignis);
    }

private:
    bool m_gemeldet = false;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    app.installEventFilter(new ErstesBild(&app));
    QMainWindow fenster;
    fenster.setWindowTitle(QStringLiteral("Maßstab"));
    auto* text = new QLabel(QStringLiteral("Guten Tag — ein Fenster mit einer Zeile Text"), &fenster);
    text->setAlignment(Qt::AlignCenter);
    fenster.setCentralWidget(text);
    const QStringList groesse = QApplication::arguments().mid(1);
    fenster.resize(groesse.size() == 2 ? groesse[0].toInt() : 400, groesse.size() == 2 ? groesse[1].toInt() : 300);
    fenster.show();
    return QApplication::exec();
}
