#include "app/Einzelstart.h"

#include "support/ProgramRun.h"
#include "support/TestEnvironment.h"
#include "support/Warten.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace Qt::StringLiterals;

class EinzelstartProgram : public test::IsolatedTest {
protected:
    QProcessEnvironment umgebung() const
    {
        QProcessEnvironment e = processEnvironment();
        e.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        return e;
    }

    // Every file of the data and config folders with its size and time, to see that nothing was written.
    QStringList stand()
    {
        QStringList out;
        for (const QString& wurzel : {env().dataHome(), env().configHome()}) {
            QDirIterator it(wurzel, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QFileInfo info(it.next());
                out << info.filePath() + u' ' + QString::number(info.size()) + u' '
                        + QString::number(info.lastModified().toMSecsSinceEpoch());
            }
        }
        out.sort();
        return out;
    }

    qint64 sperrProzess() const
    {
        qint64 pid = 0;
        QLockFile(Einzelstart::sperrDatei(dataDir())).getLockInfo(&pid, nullptr, nullptr);
        return pid;
    }

    // A program started in the background, up once it holds the folder and listens.
    bool laeuft(QProcess& programm)
    {
        programm.setProcessEnvironment(umgebung());
        programm.start(test::programPath(), {});
        if (!programm.waitForStarted(30000))
            return false;
        const bool oben = test::warteBis([&] {
            return programm.state() != QProcess::Running
                || (sperrProzess() == programm.processId() && QFileInfo::exists(Einzelstart::socketPfad(dataDir())));
        }, 60000);
        return oben && programm.state() == QProcess::Running;
    }

    static void beenden(QProcess& programm)
    {
        programm.kill();
        programm.waitForFinished();
    }
};

TEST_F(EinzelstartProgram, SecondStartAsksTheRunningProgramForItsWindowAndWritesNothing)
{
    Einzelstart erster(dataDir());
    ASSERT_EQ(erster.starten(), Einzelstart::Ergebnis::erster);
    QSignalSpy gezeigt(&erster, &Einzelstart::zeigenGewuenscht);
    const QStringList vorher = stand();

    const auto zweiter = test::runProgramServing({}, umgebung(), 60000);
    ASSERT_TRUE(zweiter.finished) << zweiter.err.toStdString();
    EXPECT_EQ(zweiter.exitCode, 0);
    EXPECT_TRUE(zweiter.err.contains(u"Kontorix läuft bereits mit diesem Datenordner — das offene Fenster wurde nach vorn geholt."_s))
        << zweiter.err.toStdString();
    EXPECT_EQ(gezeigt.count(), 1);
    EXPECT_EQ(stand(), vorher);
}

TEST_F(EinzelstartProgram, SecondStartThatGetsNoAnswerSaysWhyAndEnds)
{
    // The folder is held, but nothing listens.
    ASSERT_TRUE(QDir().mkpath(dataDir()));
    QLockFile sperre(Einzelstart::sperrDatei(dataDir()));
    ASSERT_TRUE(sperre.tryLock(0));
    const QStringList vorher = stand();

    const auto zweiter = test::runProgram({}, umgebung(), 60000);
    ASSERT_TRUE(zweiter.finished) << zweiter.err.toStdString();
    EXPECT_EQ(zweiter.exitCode, 1);
    EXPECT_TRUE(zweiter.err.contains(u"Kontorix läuft bereits mit dem Datenordner "_s + dataDir() + u" (Prozess "_s
                                     + QString::number(QCoreApplication::applicationPid())))
        << zweiter.err.toStdString();
    EXPECT_TRUE(zweiter.err.contains(u"antwortet aber nicht. Dieser Start endet, damit keine Änderungen überschrieben werden."_s));
    EXPECT_EQ(stand(), vorher);
}

TEST_F(EinzelstartProgram, RealProgramsShareTheFolderAndALockLeftByAKilledOneDoesNotBlock)
{
    QProcess erster;
    ASSERT_TRUE(laeuft(erster)) << erster.exitCode() << erster.readAllStandardError().toStdString();
    // A second real start reaches the first.
    const auto zweiter = test::runProgram({}, umgebung(), 60000);
    ASSERT_TRUE(zweiter.finished);
    EXPECT_EQ(zweiter.exitCode, 0) << zweiter.err.toStdString();
    EXPECT_TRUE(zweiter.err.contains(u"das offene Fenster wurde nach vorn geholt"_s)) << zweiter.err.toStdString();

    // Killed, the first leaves its lock and socket behind; the next start takes both over.
    beenden(erster);
    ASSERT_TRUE(QFileInfo::exists(Einzelstart::sperrDatei(dataDir())));
    QProcess dritter;
    EXPECT_TRUE(laeuft(dritter)) << dritter.exitCode() << dritter.readAllStandardError().toStdString();
    Einzelstart spaeter(dataDir());
    EXPECT_EQ(spaeter.starten(), Einzelstart::Ergebnis::weitergereicht);
    beenden(dritter);
}

} // namespace
} // namespace kx
