#include "app/Anzeigeverlust.h"

#include <QCoreApplication>
#include <QString>
#include <QThread>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <utility>

#include <unistd.h>

namespace kx {

namespace {

QtMessageHandler weiter = nullptr;
std::function<int()>* sichernBeimVerlust = nullptr;
std::atomic_flag begonnen = ATOMIC_FLAG_INIT;

// Both of the xcb platform's ways to notice it (its own event reader and
// Xlib's I/O error handler) say it in these words, then call exit(1); the
// Wayland platform says it as a fatal message, then aborts.
bool verlustMeldung(QtMsgType typ, const QString& text)
{
    return (typ == QtWarningMsg && text.startsWith(QLatin1String("The X11 connection broke")))
        || (typ == QtFatalMsg && text.startsWith(QLatin1String("The Wayland connection broke")));
}

bool aufDemUiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void melden(QtMsgType typ, const QMessageLogContext& kontext, const QString& text)
{
    weiter(typ, kontext, text);
    if (!verlustMeldung(typ, text))
        return;
    if (!aufDemUiThread()) {
        // The UI thread meets the broken connection on its next turn and
        // saves there; this thread waits for that rather than ending the
        // process under it. Should the UI thread not come, the end goes on.
        for (int i = 0; i < 100 || begonnen.test(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return;
    }
    if (!sichernBeimVerlust || begonnen.test_and_set())
        return; // already saving
    const int status = (*sichernBeimVerlust)();
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(status);
}

} // namespace

Anzeigeverlust::Anzeigeverlust(std::function<int()> sichern)
{
    sichernBeimVerlust = new std::function<int()>(std::move(sichern));
    weiter = qInstallMessageHandler(melden);
}

Anzeigeverlust::~Anzeigeverlust()
{
    qInstallMessageHandler(weiter);
    delete std::exchange(sichernBeimVerlust, nullptr);
}

} // namespace kx
