// Child process of the drop target's test: the system gives no further
// thread (no address space for a stack) when a drop target is made. The
// target clears drop folders left by earlier runs; that must still happen,
// and the program end the usual way, its pools included. Prints
// "entfernt=ja|nein qt=N" (N: Qt's warnings of a thread it could not make).
#include "support/Adressraum.h"
#include "ui/overview/DateiZusage.h"
#include "ui/overview/DropZiel.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>
#include <QWidget>

#include <atomic>
#include <cstdio>
#include <ctime>

#include <utime.h>

namespace {

std::atomic<int> qtVerweigert = 0;

void meldung(QtMsgType, const QMessageLogContext&, const QString& text)
{
    if (text.contains(QLatin1String("Thread creation error")))
        ++qtVerweigert;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    qInstallMessageHandler(meldung);
    const QString alt = kx::DateiZusage::neuerOrdner(nullptr);
    const time_t damals = std::time(nullptr) - 2 * 3600;
    const struct utimbuf zeit {damals, damals};
    if (alt.isEmpty() || ::utime(QFile::encodeName(alt).constData(), &zeit) != 0)
        return 2;
    QWidget ziel;
    if (!kx::test::adressraumBegrenzen(4))
        return 3;
    const kx::DropZiel drop(&ziel, {}, {}, {});
    // A pool thread would clear it at once; a second is plenty.
    const QDeadlineTimer bis(1000);
    while (QFileInfo::exists(alt) && !bis.hasExpired())
        QThread::msleep(10);
    const bool entfernt = !QFileInfo::exists(alt);
    if (!kx::test::grenzeFrei(RLIMIT_AS))
        return 3;
    std::printf("entfernt=%s qt=%d\n", entfernt ? "ja" : "nein", qtVerweigert.load());
    std::fflush(stdout);
    return 0;
}
