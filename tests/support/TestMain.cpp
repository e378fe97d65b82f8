#include <QApplication>

#include <gtest/gtest.h>

#include <clocale>
#include <ctime>

// Every suite runs inside one offscreen application under the time zone and
// locale the program is used with, so widget and core tests share one start-up.
int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TZ", "Europe/Berlin");
    qputenv("LC_ALL", "de_DE.UTF-8");
    tzset();
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
