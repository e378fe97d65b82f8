#pragma once

#include "support/FensterVerwalter.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace kx::test {

// True while the test runs on a real window system (the xcb platform).
inline bool aufX()
{
    return QGuiApplication::platformName() == QStringLiteral("xcb");
}

// Runs the current test once more, in a child of this test program on the
// xcb platform under an X server of its own with a window manager, and
// passes when the child does. The offscreen platform activates every window
// it shows, so focus and activation can only be seen this way; the window
// manager moves the focus only on a window's request, as on a desktop.
// Skips only when there is no Xvfb to start. Use it as
//     if (!aufX()) { unterX(); return; }
// A screen of another size, and a longer time for a long test, can be asked for.
inline void unterX(QSize bildschirm = QSize(1280, 1024), int sekunden = 60)
{
    using namespace Qt::StringLiterals;
    const QString xvfb = QStandardPaths::findExecutable(u"Xvfb"_s);
    if (xvfb.isEmpty())
        GTEST_SKIP() << "kein Xvfb";
    QProcess server;
    server.start(xvfb, {u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, u"%1x%2x24"_s.arg(bildschirm.width()).arg(bildschirm.height()), u"-nolisten"_s, u"tcp"_s});
    ASSERT_TRUE(server.waitForStarted());
    QByteArray nummer;
    while (!nummer.endsWith('\n') && server.waitForReadyRead(10000))
        nummer += server.readAllStandardOutput();
    ASSERT_FALSE(nummer.trimmed().isEmpty()) << server.readAllStandardError().toStdString();
    const QByteArray anzeige = ':' + nummer.trimmed();
    FensterVerwalter verwalter(anzeige);
    ASSERT_EQ(verwalter.fehler(), QString()) << verwalter.fehler().toStdString();
    QProcess kind;
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert(u"DISPLAY"_s, QString::fromLatin1(anzeige));
    umgebung.insert(u"KX_TEST_PLATFORM"_s, u"xcb"_s);
    kind.setProcessEnvironment(umgebung);
    kind.setProcessChannelMode(QProcess::MergedChannels);
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    kind.start(QCoreApplication::applicationFilePath(),
               {u"--gtest_filter=%1.%2"_s.arg(QString::fromLatin1(test->test_suite_name()), QString::fromLatin1(test->name()))});
    const bool beendet = kind.waitForFinished(sekunden * 1000);
    const QByteArray ausgabe = kind.readAll();
    server.terminate();
    server.waitForFinished(5000);
    ASSERT_TRUE(beendet) << ausgabe.toStdString();
    EXPECT_EQ(kind.exitCode(), 0) << ausgabe.toStdString();
    EXPECT_TRUE(ausgabe.contains("[  PASSED  ] 1 test")) << ausgabe.toStdString();
}

} // namespace kx::test
