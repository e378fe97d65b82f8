/*
 * Runs a helper program in child processes to check that a stop cut short by a crash neither loses
 * nor doubles the booked time. For each crash phase the test writes a project and a run file to
 * disk, lets one child crash in that phase, then lets a second child start over on the same files.
 * Parent and children share state only through those files and the environment handed over, so the
 * final checks read the disk anew.
 */
#include "base/Paths.h"
#include "support/TestEnvironment.h"
#include "time/ZeitTestHilfe.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace test;

struct Ausgang {
    bool abgestuerzt = false;
    int code = -1;
    QString ausgabe;
};

Ausgang starteHelfer(const QString& modus, const QProcessEnvironment& umgebung)
{
    QProcess kind;
    kind.setProcessEnvironment(umgebung);
    kind.start(QStringLiteral(KX_ZEIT_ABSCHLUSS_HELPER), {modus});
    // A killed child also ends as CrashExit, so without the recorded failure a hang would pass for
    // the crash the test wants.
    if (!kind.waitForFinished(60000)) {
        kind.kill();
        kind.waitForFinished();
        ADD_FAILURE() << modus.toStdString() << ": kein Ende";
    }
    return {kind.exitStatus() == QProcess::CrashExit, kind.exitCode(), QString::fromUtf8(kind.readAllStandardOutput()).trimmed()};
}

// A process killed before, during or after the booking's write books the
// run exactly once after a restart (and a second stop where the run came back).
class ZeitAbsturzTest : public IsolatedTest {};

TEST_F(ZeitAbsturzTest, KilledStopBooksTheRunExactlyOnceAfterARestart)
{
    struct Fall {
        const char* phase;
        std::optional<bool> laufKommtWieder; // none: depends on how far the write got
    };
    const std::vector<Fall> faelle{{"vor", true}, {"waehrend", std::nullopt}, {"nach", false}};
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.phase);
        QFile::remove(ZeitTracker::datei());
        QFile::remove(Paths::projectsFile());
        uhrAuf("2026-07-28 09:00");
        QString projektId;
        {
            // This store is gone before the helper opens the same file in its own process.
            ProjectStore store;
            projektId = projektMitAufgabe(store, QStringLiteral("Website")).id;
        }
        legeLauf(lauf(projektId, {abschnitt("2026-07-28 10:00", "2026-07-28 12:00")}));

        const Ausgang abbruch = starteHelfer(QString::fromLatin1(f.phase), processEnvironment());
        ASSERT_TRUE(abbruch.abgestuerzt) << abbruch.ausgabe.toStdString();
        ASSERT_TRUE(QFile::exists(ZeitTracker::datei())) << "the record outlives the crash";

        const Ausgang neustart = starteHelfer(QStringLiteral("neustart"), processEnvironment());
        ASSERT_FALSE(neustart.abgestuerzt);
        EXPECT_EQ(neustart.code, 0) << neustart.ausgabe.toStdString();
        // For "waehrend" either answer is accepted; the checks below still demand one booking.
        if (f.laufKommtWieder) {
            EXPECT_EQ(neustart.ausgabe, *f.laufKommtWieder ? QStringLiteral("lauf") : QStringLiteral("kein lauf"));
        }

        EXPECT_FALSE(QFile::exists(ZeitTracker::datei()));
        const auto eintraege = alleEintraege(*ProjectStore().project(projektId));
        // A lost booking would give 0 entries, a repeated one 2; the single entry holds 10:00 to
        // 12:00, so 2.0 hours.
        ASSERT_EQ(eintraege.size(), 1u);
        EXPECT_DOUBLE_EQ(eintraege[0].stunden, 2.0);
        EXPECT_EQ(eintraege[0].datum, ortszeit("2026-07-28 00:00"));
    }
}

} // namespace
} // namespace kx
