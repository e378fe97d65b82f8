#include "support/Sprache.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <clocale>
#include <ctime>

namespace {

// A test that runs QApplication::exec() and quits can leave a Quit event
// behind (the last window closing posts one more). Delivered later from a
// test's processEvents() outside exec(), it marks the thread as quitting, and
// every later event loop in the process returns at once.
struct QuitNichtVererben : ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { QCoreApplication::removePostedEvents(qApp, QEvent::Quit); }
};

} // namespace

// Every suite runs inside one offscreen application under the time zone and
// locale the program is used with, so widget and core tests share one start-up.
int main(int argc, char* argv[])
{
    // A test that needs a real window system runs the program once more with KX_TEST_PLATFORM.
    const QByteArray plattform = qgetenv("KX_TEST_PLATFORM");
    qputenv("QT_QPA_PLATFORM", plattform.isEmpty() ? QByteArray("offscreen") : plattform);
    qputenv("TZ", "Europe/Berlin");
    qputenv("LC_ALL", "de_DE.UTF-8");
    tzset();
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    kx::test::spracheZuruecksetzen();
    ::testing::UnitTest::GetInstance()->listeners().Append(new QuitNichtVererben);
    return RUN_ALL_TESTS();
}
