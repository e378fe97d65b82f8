/*
 * Sets up a bench's process through environment variables and heap settings, and gives it helpers
 * to wait in the event loop or stop at once.
 */
#include "support/BenchUmgebung.h"

#include "base/HeapWachstum.h"
#include "base/HugePageHeap.h"

#include <QEventLoop>

#include <cstdio>
#include <cstdlib>
#include <QTimer>
#include <QtGlobal>

namespace kx::bench {

void privateUmgebung(const QString& ordner)
{
    privateDaten(ordner);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

void privateDaten(const QString& ordner)
{
    qputenv("XDG_DATA_HOME", ordner.toUtf8() + "/data");
    qputenv("XDG_CONFIG_HOME", ordner.toUtf8() + "/config");
}

void heapWieFuerGrosseDaten()
{
    // The largest data the benches make is some hundred MB.
    HugePageHeap::vorhalten(256LL * 1024 * 1024);
    HeapWachstum::festlegen();
}

bool kurz()
{
    // Read once per process, so setting the variable after the first call changes nothing; unset
    // or not a number gives 0, the normal mode.
    static const bool an = qEnvironmentVariableIntValue("KX_BENCH_KURZ") > 0;
    return an;
}

void abbrechen()
{
    // _Exit need not flush stdio buffers, so figures already printed could be lost without this.
    std::fflush(nullptr);
    std::_Exit(1);
}

void genommen(bool aenderung, const char* was)
{
    if (aenderung)
        return;
    std::fprintf(stderr, "Änderung nicht gespeichert: %s\n", was);
    abbrechen();
}

void warten(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace kx::bench
