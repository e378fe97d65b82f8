/*
 * Drives a ZeitTracker through starts, ticks, pauses, corrections and stops under a clock set by
 * hand, and checks both what it answers in memory and the JSON run file it leaves on disk. A
 * scenario either starts a run through the tracker or lays a run file down first and then
 * constructs a tracker, since a saved run is picked up on construction. ticke moves the clock one
 * second per tick, while a bare jump of the clock plays a closed app or a sleeping machine.
 * Changes to the run are in the file when the call returns; the periodic save lands later, so
 * checks on it wait with warteBis.
 */
#include "support/TestEnvironment.h"
#include "support/Warten.h"
#include "time/ZeitTestHilfe.h"
#include "time/ZeitTracker.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <limits>

namespace kx {
namespace {

using namespace test;
using Zeitlogik::Abschnitt;

// Starts each test at 09:00 Berlin time on 2026-07-29 with a store of its own. The names expected
// for files set aside contain this moment (.defekt-20260729-090000), so changing the start time
// means changing those too.
class ZeitTrackerTest : public IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        uhrAuf("2026-07-29 09:00");
        QDir().mkpath(dataDir()); // the tracker does not make the data folder
        // Built here and not as a plain member: a member would be constructed together with the
        // fixture, before IsolatedTest::SetUp has run.
        m_store.emplace();
    }

    // Reverses the order of SetUp, so the store is gone before the base class takes down the
    // environment it was built in.
    void TearDown() override
    {
        m_store.reset();
        IsolatedTest::TearDown();
    }

    ProjectStore& store() { return *m_store; }

    // The clock moves before the tick, so each tick sees exactly one second more than the one
    // before. That is far below the jump tolerance of 90 s, so n ticks in a row add n seconds of
    // work to a running run.
    static void ticke(ZeitTracker& t, int n)
    {
        for (int i = 0; i < n; ++i) {
            Clock::advance(1000);
            t.tick();
        }
    }

private:
    std::optional<ProjectStore> m_store; // made inside the test's own folders
};

TEST_F(ZeitTrackerTest, SavesEveryThirtiethRunningTickWithTheTimeLastSeen)
{
    ZeitTracker t(store());
    t.starte(QStringLiteral("p"), QStringLiteral("P"), Date::now());
    ASSERT_TRUE(laufAufPlatte());
    EXPECT_EQ(laufAufPlatte()->abschnitte, (std::vector<Abschnitt>{{ortszeit("2026-07-29 09:00"), std::nullopt}}));
    // The first write of a run carries no time last seen; that value comes only with the periodic
    // save.
    EXPECT_FALSE(laufAufPlatte()->zuletztGesehen);
    EXPECT_TRUE(t.tickt());

    ticke(t, 29);
    EXPECT_DOUBLE_EQ(t.vergangen(), 29.0);
    EXPECT_FALSE(laufAufPlatte()->zuletztGesehen);
    ticke(t, 1);
    // This save is written off the UI thread.
    EXPECT_TRUE(warteBis([] { return laufAufPlatte()->zuletztGesehen == ortszeit("2026-07-29 09:00").addSeconds(30); }));

    // Paused ticks neither count towards the save nor change the worked time.
    t.pause(Date::now());
    // Read after pause has written the closed segment. The 40 ticks that follow are more than a
    // full save interval, so a paused tick that counted towards the save would change these bytes.
    const QByteArray pausiert = fileBytes(ZeitTracker::datei());
    ticke(t, 40);
    EXPECT_DOUBLE_EQ(t.vergangen(), 30.0);
    EXPECT_EQ(fileBytes(ZeitTracker::datei()), pausiert);

    t.weiter(Date::now());
    ticke(t, 29);
    // The clock stands at 99 s here: 30 running, 40 paused, 29 running. The file still says 30 s,
    // so neither pausing nor resuming moves the time last seen.
    EXPECT_EQ(laufAufPlatte()->zuletztGesehen, ortszeit("2026-07-29 09:00").addSeconds(30));
    ticke(t, 1);
    // 30 + 40 + 30 = 100 s have passed on the clock, but only 30 + 30 = 60 s of them were worked.
    EXPECT_TRUE(warteBis([] { return laufAufPlatte()->zuletztGesehen == ortszeit("2026-07-29 09:00").addSeconds(100); }));
    EXPECT_DOUBLE_EQ(t.vergangen(), 60.0);
}

// Plays a restart: a run file is laid down, the clock set to a later moment and a tracker
// constructed. The gap between the time last seen and now decides whether the run goes on or is
// paused.
TEST_F(ZeitTrackerTest, RestartGapDecidesWhetherTheClosedTimeCounts)
{
    const Date start = ortszeit("2026-07-29 08:00");
    const Date gesehen = ortszeit("2026-07-29 10:00");
    // grund is the reason expected from autoPause, empty when the run goes on; stunden is the
    // worked time expected, in hours.
    struct Fall {
        const char* name;
        std::optional<Date> zuletztGesehen;
        double spaeter; // seconds after 10:00
        bool pausiert;
        std::optional<ZeitTracker::AutoPause> grund;
        double stunden;
    };
    // The run is open since 08:00 and was last seen at 10:00. Back 60 s later, the gap counts as
    // work: 2 h plus 60/3600 h. Back 91 s later, the segment ends at 10:00 and 2 h remain. Without
    // a time last seen there is no point to cut at, so 7200 s later the run stands at 4 h.
    const std::vector<Fall> faelle{
        {"back after 60 s: keeps running", gesehen, 60, false, std::nullopt, 2.0 + 60 / 3600.0},
        {"back after 91 s: paused where last seen", gesehen, 91, true, ZeitTracker::AutoPause::appWarZu, 2.0},
        {"never seen alive: the closed time counts", std::nullopt, 7200, false, std::nullopt, 4.0},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        legeLauf(lauf(QStringLiteral("p"), {{start, std::nullopt}}, f.zuletztGesehen));
        Clock::setFixed(gesehen.addSeconds(f.spaeter).toDateTime());
        ZeitTracker t(store());
        ASSERT_TRUE(t.lauf());
        EXPECT_EQ(t.lauf()->pausiert(), f.pausiert);
        EXPECT_EQ(t.autoPause(), f.grund);
        // Seconds divided by 3600 and a sum of hours can differ in the last bit, hence the small
        // tolerance.
        EXPECT_NEAR(t.vergangen() / 3600, f.stunden, 1e-9);
        // Holds for the paused case too: tickt tells that a run is there, not that its time is
        // growing.
        EXPECT_TRUE(t.tickt());
        if (f.pausiert) {
            EXPECT_EQ(t.lauf()->abschnitte.back().bis, gesehen);
        }
    }
}

TEST_F(ZeitTrackerTest, RunQuitBeforeItsFirstSaveCountsTheWholeTimeClosed)
{
    {
        // Ten ticks stay below the thirty that bring on a save, and leaving the scope adds no time
        // last seen either. The file therefore holds just the open segment from 09:00.
        ZeitTracker t(store());
        t.starte(QStringLiteral("p"), QStringLiteral("P"), Date::now());
        ticke(t, 10);
    }
    Clock::advance(2 * 3600 * 1000);
    ZeitTracker t(store());
    ASSERT_TRUE(t.lauf());
    EXPECT_FALSE(t.lauf()->pausiert());
    // With no time last seen the gap is not cut, so the two closed hours count on top of the ten
    // seconds ticked before.
    EXPECT_DOUBLE_EQ(t.vergangen(), 2 * 3600 + 10);
}

TEST_F(ZeitTrackerTest, CapFlagRisesAtATickAtACorrectionAndAtCreationAndStays)
{
    {
        // 35995 s is five seconds short of ten hours: five ticks land exactly on 36000 s, which is
        // still allowed, and the sixth goes over.
        legeLauf(lauf(QStringLiteral("p"), {{Date::now().addSeconds(-35995), std::nullopt}}));
        ZeitTracker t(store());
        EXPECT_FALSE(t.deckelGegriffen());
        ticke(t, 5);
        EXPECT_FALSE(t.deckelGegriffen()) << "exactly ten hours is not over";
        ticke(t, 1);
        EXPECT_TRUE(t.deckelGegriffen());
        t.stopp(Date::now());
        // The new run has no worked time yet, so a flag worked out afresh from the run would be
        // down again here.
        t.starte(QStringLiteral("p"), QStringLiteral("P"), Date::now());
        EXPECT_TRUE(t.deckelGegriffen()) << "only the view puts it back";
        t.setDeckelGegriffen(false);
        EXPECT_FALSE(t.deckelGegriffen());
    }
    {
        // 09:00 to 18:55 is 9 h 55 min, just under the cap. Moving the start to 08:50 makes 10 h 5
        // min, and korrigiereStart raises the flag itself without waiting for a tick.
        uhrAuf("2026-07-29 18:55");
        legeLauf(lauf(QStringLiteral("p"), {{ortszeit("2026-07-29 09:00"), std::nullopt}}));
        ZeitTracker t(store());
        EXPECT_FALSE(t.deckelGegriffen());
        EXPECT_TRUE(t.korrigiereStart(ortszeit("2026-07-29 08:50"), Date::now()));
        EXPECT_TRUE(t.deckelGegriffen());
        // vergangen is not capped: it gives the full 10 h 5 min although the flag is up.
        EXPECT_DOUBLE_EQ(t.vergangen(), 10 * 3600 + 5 * 60);
    }
    {
        // Eleven hours in a closed segment: a run already over the cap raises the flag on
        // construction, even though it is paused.
        legeLauf(lauf(QStringLiteral("p"), {{ortszeit("2026-07-29 06:00"), ortszeit("2026-07-29 17:00")}}));
        ZeitTracker t(store());
        EXPECT_TRUE(t.deckelGegriffen());
    }
}

TEST_F(ZeitTrackerTest, ClockJumpPausesAtThePreviousTick)
{
    // sprung is the jump in seconds, negative when the clock is set back.
    struct Fall {
        const char* name;
        qint64 sprung;
        bool pausiert;
    };
    const std::vector<Fall> faelle{
        {"forward beyond the tolerance", 200, true},
        {"backward beyond the tolerance", -200, true},
        {"exactly the tolerance", 90, false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        uhrAuf("2026-07-29 09:00");
        ZeitTracker t(store());
        t.starte(QStringLiteral("p"), QStringLiteral("P"), Date::now());
        ticke(t, 5);
        // The time of the fifth tick, the last moment known to belong to the run. Ending the
        // segment here keeps the whole jump out of the worked time, whichever way the clock went.
        const Date letzterTick = Date::now();
        Clock::advance(f.sprung * 1000);
        t.tick();
        EXPECT_EQ(t.lauf()->pausiert(), f.pausiert);
        if (!f.pausiert) {
            EXPECT_EQ(t.autoPause(), std::nullopt);
            continue;
        }
        EXPECT_EQ(t.autoPause(), ZeitTracker::AutoPause::ruhezustand);
        EXPECT_EQ(t.lauf()->abschnitte.back().bis, letzterTick);
        // Read without waiting: a pause made inside tick is in the file when tick returns, unlike
        // the periodic save.
        EXPECT_EQ(laufAufPlatte()->abschnitte.back().bis, letzterTick);
        // Resuming opens a new segment and clears the reason, so a later look at autoPause does
        // not report the old jump.
        t.weiter(Date::now());
        EXPECT_EQ(t.autoPause(), std::nullopt);
        EXPECT_FALSE(t.lauf()->pausiert());
    }
}

TEST_F(ZeitTrackerTest, StopReturnsTheWholeRunAndCappedHoursPerDay)
{
    ZeitTracker t(store());
    EXPECT_FALSE(t.stopp(Date::now())) << "idle";

    legeLauf(lauf(QStringLiteral("p"), {{ortszeit("2026-07-29 06:00"), std::nullopt}}));
    uhrAuf("2026-07-29 18:00");
    // The tracker above was constructed before the file was laid down and is idle; a new one is
    // needed to pick the run up.
    ZeitTracker zwoelf(store());
    const auto r = zwoelf.stopp(Date::now());
    ASSERT_TRUE(r);
    // 06:00 to 18:00 is 12 h. The run is handed back as it stood, with its segment still open and
    // uncut, while the shares per day stop at the cap of 10 h.
    EXPECT_EQ(r->lauf.abschnitte, (std::vector<Abschnitt>{{ortszeit("2026-07-29 06:00"), std::nullopt}}));
    EXPECT_EQ(r->abschnitte, (std::vector<Zeitlogik::Tagesanteil>{{ortszeit("2026-07-29 00:00"), 10.0}}));
    EXPECT_FALSE(zwoelf.lauf());
    EXPECT_EQ(zwoelf.vergangen(), 0.0);
    EXPECT_FALSE(zwoelf.tickt());
    EXPECT_FALSE(QFile::exists(ZeitTracker::datei()));

    uhrAuf("2026-07-29 22:00");
    zwoelf.starte(QStringLiteral("p"), QStringLiteral("P"), Date::now());
    // The clock moves without a tick, so the jump check in tick does not step in and stopp counts
    // the whole 2.5 h: 2 h up to midnight and 0.5 h after it.
    uhrAuf("2026-07-30 00:30");
    EXPECT_EQ(zwoelf.stopp(Date::now())->abschnitte,
              (std::vector<Zeitlogik::Tagesanteil>{{ortszeit("2026-07-29 00:00"), 2.0},
                                                   {ortszeit("2026-07-30 00:00"), 0.5}}));
}

TEST_F(ZeitTrackerTest, RefusedCorrectionsAndIdleOperationsChangeNothing)
{
    ZeitTracker t(store());
    // Without a run these calls must not create one: the two void ones do nothing, the correction
    // is refused, the ranges are empty and the pause is 0.
    t.weiter(Date::now());
    t.pause(Date::now());
    EXPECT_FALSE(t.korrigiereStart(Date::now(), Date::now()));
    EXPECT_FALSE(t.startGrenzen(Date::now()));
    EXPECT_FALSE(t.endeGrenzen(Date::now()));
    EXPECT_EQ(t.pausenDauer(Date::now()), 0.0);
    EXPECT_FALSE(t.lauf());

    t.starte(QStringLiteral("p"), QStringLiteral("P"), Date::now());
    ticke(t, 60);
    const QByteArray vorher = fileBytes(ZeitTracker::datei());
    const auto laufVorher = t.lauf();
    // The start has to stay within its own day and may not pass now. 23:59 on the 28th is a minute
    // before that day begins, and the next line tries one second beyond now.
    EXPECT_FALSE(t.korrigiereStart(ortszeit("2026-07-28 23:59"), Date::now()));
    EXPECT_FALSE(t.korrigiereStart(Date::now().addSeconds(1), Date::now()));
    EXPECT_FALSE(t.korrigiereLetztesEnde(Date::now(), Date::now())) << "running: no end range";
    EXPECT_EQ(t.lauf(), laufVorher);
    EXPECT_DOUBLE_EQ(t.vergangen(), 60.0);
    EXPECT_EQ(fileBytes(ZeitTracker::datei()), vorher);

    // Pause by hand, then correct the end later: the pause shrinks.
    t.pause(Date::now());
    ticke(t, 120);
    EXPECT_DOUBLE_EQ(t.pausenDauer(Date::now()), 120.0);
    // Paused at 09:01 and now at 09:03, the pause is 120 s long. Moving the end to 09:02 turns 60
    // s of it into work: 60 s of pause remain, and 60 + 60 = 120 s are worked.
    EXPECT_TRUE(t.korrigiereLetztesEnde(Date::now().addSeconds(-60), Date::now()));
    EXPECT_DOUBLE_EQ(t.pausenDauer(Date::now()), 60.0);
    EXPECT_DOUBLE_EQ(t.vergangen(), 120.0);
    EXPECT_EQ(laufAufPlatte(), t.lauf());
}

TEST_F(ZeitTrackerTest, EditsOfTheRunAreSavedAtOnce)
{
    ZeitTracker t(store());
    t.starte(QStringLiteral("p"), QStringLiteral("P"), Date::now());
    Abrechnungsart intern{QUuid::createUuid(), QStringLiteral("Gewährleistung"), false, false};
    const QUuid aufgabe = QUuid::createUuid();
    // Several fields change in one aendereLauf call, which lends the run out for editing and has
    // written it when it returns, so the file can be read at once.
    t.aendereLauf([&](ZeitLauf& l) {
        l.aufgabeId = aufgabe;
        l.notiz = QStringLiteral("Konzept");
        l.waehleAbrechnungsart(intern);
    });
    auto platte = laufAufPlatte();
    ASSERT_TRUE(platte);
    EXPECT_EQ(platte->aufgabeId, aufgabe);
    EXPECT_EQ(platte->abrechnungsartId, intern.id);
    EXPECT_FALSE(platte->fakturierbar);
    // Setting the flag directly drops the chosen kind. Otherwise the run would be billable and
    // still carry a kind that made it not so.
    t.aendereLauf([](ZeitLauf& l) { l.setzeFakturierbar(true); });
    EXPECT_EQ(laufAufPlatte()->abrechnungsartId, std::nullopt);
    EXPECT_TRUE(laufAufPlatte()->fakturierbar);
    t.verwerfen();
    EXPECT_FALSE(QFile::exists(ZeitTracker::datei()));
    EXPECT_FALSE(t.lauf());
}

// A run whose file cannot be written says so until a later write lands:
// for a change at once, for the periodic write once it has run.
TEST_F(ZeitTrackerTest, AWriteThatFailsIsNamedUntilALaterOneLands)
{
    // A folder where the file belongs: every write fails, also for root.
    const QString belegt = ZeitTracker::datei() + QStringLiteral("/belegt");
    // The old file goes first, since mkpath cannot make a folder where a file stands. The
    // subfolder keeps the folder from being empty, so a plain remove does not clear it away.
    const auto blockieren = [&] {
        QFile::remove(ZeitTracker::datei());
        ASSERT_TRUE(QDir().mkpath(belegt));
    };
    const auto freigeben = [] { ASSERT_TRUE(QDir(ZeitTracker::datei()).removeRecursively()); };
    ZeitTracker t(store());
    blockieren();
    t.starte(QStringLiteral("p"), QStringLiteral("P"), Date::now());
    ASSERT_TRUE(t.speicherFehler());
    EXPECT_TRUE(t.speicherFehler()->contains(QStringLiteral("zeitlauf.json"))) << t.speicherFehler()->toStdString();
    freigeben();
    t.aendereLauf([](ZeitLauf& l) { l.notiz = QStringLiteral("Konzept"); });
    EXPECT_FALSE(t.speicherFehler());
    EXPECT_EQ(laufAufPlatte()->notiz, QStringLiteral("Konzept"));

    blockieren();
    // One full save interval brings on a single periodic write. Its failure is known only once the
    // background write has run, hence the wait.
    ticke(t, ZeitTracker::sicherungsTakt);
    EXPECT_TRUE(warteBis([&] { return t.speicherFehler().has_value(); }));
    freigeben();
    ticke(t, ZeitTracker::sicherungsTakt);
    EXPECT_TRUE(warteBis([&] { return !t.speicherFehler(); }));
    // The save carries the time of the tick that started it, and the clock has not moved since
    // that tick.
    EXPECT_EQ(laufAufPlatte()->zuletztGesehen, Date::now());

    // A periodic write that lands tells nothing about a later change that failed.
    ticke(t, ZeitTracker::sicherungsTakt);
    // JSON has no NaN, so this change cannot be saved although the path is free again. The
    // periodic write started just before may still be under way.
    t.aendereLauf([](ZeitLauf& l) { l.abschnitte.back().von = Date{std::numeric_limits<double>::quiet_NaN()}; });
    ASSERT_TRUE(t.speicherFehler());
    // Watches for 200 ms, in which the earlier periodic write can finish; its success must not
    // wipe out the newer failure.
    EXPECT_TRUE(bleibt([&] { return t.speicherFehler().has_value(); }, 200));

    // Without a run there is nothing left unsaved.
    t.verwerfen();
    EXPECT_FALSE(t.speicherFehler());
}

// Files that do not decode leave the tracker idle and stay until a new run
// replaces them; the replaced file is kept beside it.
TEST_F(ZeitTrackerTest, UndecodableFilesStartIdleAndAreCopiedAsideBeforeANewRun)
{
    // A valid file to start from, so that each case breaks one thing. The replacements match the
    // compact text encodeJson writes; with other spacing they would find nothing and the case
    // would test a valid run.
    const QByteArray ok = *encodeJson(lauf(QStringLiteral("p"), {{Date::now(), std::nullopt}}));
    QByteArray ohneNotiz = ok;
    ohneNotiz.replace("\"notiz\":\"\",", "");
    QByteArray falscherTyp = ok;
    falscherTyp.replace("\"fakturierbar\":true", "\"fakturierbar\":\"ja\"");
    const std::vector<std::pair<const char*, QByteArray>> faelle{
        {"without notiz", ohneNotiz},
        {"truncated", ok.left(ok.size() / 2)},
        {"wrongly typed", falscherTyp},
        {"aufgabeId not a UUID", QByteArray(ok).replace("\"notiz\"", "\"aufgabeId\":\"x\",\"notiz\"")},
        {"a segment without von", QByteArray(ok).replace(QByteArray("\"von\""), QByteArray("\"vom\""))},
        {"not an object", "[]"},
        {"empty", ""},
    };
    for (const auto& [name, bytes] : faelle) {
        SCOPED_TRACE(name);
        // The clock stands still, so each case asks for the same name. A file left by the case
        // before would hold that name, and the next one could not be set aside under it.
        for (const auto& alt : QDir(QFileInfo(ZeitTracker::datei()).path()).entryList({"*.defekt-*"}))
            QFile::remove(QFileInfo(ZeitTracker::datei()).path() + u'/' + alt);
        writeFileBytes(ZeitTracker::datei(), bytes);
        ZeitTracker t(store());
        EXPECT_FALSE(t.lauf());
        EXPECT_FALSE(t.tickt());
        EXPECT_EQ(fileBytes(ZeitTracker::datei()), bytes);

        t.starte(QStringLiteral("neu"), QStringLiteral("Neu"), Date::now());
        EXPECT_EQ(laufAufPlatte()->projektId, QStringLiteral("neu"));
        const QString beiseite = ZeitTracker::datei() + QStringLiteral(".defekt-20260729-090000");
        EXPECT_EQ(fileBytes(beiseite), bytes);
    }
}

// A FIFO at the run's name holds no run: the start does not wait on it, and
// a new run moves it aside rather than writing into it.
TEST_F(ZeitTrackerTest, AFifoAtTheRunFileNeitherHoldsTheStartNorTakesTheRun)
{
    // Opening a FIFO for reading waits until somebody writes to it, so a tracker that simply
    // opened the path would hang on construction.
    ASSERT_EQ(::mkfifo(QFile::encodeName(ZeitTracker::datei()).constData(), 0600), 0);
    ZeitTracker t(store());
    EXPECT_FALSE(t.lauf());
    t.starte(QStringLiteral("neu"), QStringLiteral("Neu"), Date::now());
    EXPECT_EQ(laufAufPlatte()->projektId, QStringLiteral("neu"));
    EXPECT_FALSE(t.speicherFehler());
    struct stat st {};
    // lstat looks at the entry without opening it, so this check cannot block either.
    ASSERT_EQ(::lstat(QFile::encodeName(ZeitTracker::datei() + QStringLiteral(".defekt-20260729-090000")).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// A run whose file cannot be written lives on in memory and says so, until
// a later write succeeds; an unreadable file that cannot be moved aside is
// never written over.
TEST_F(ZeitTrackerTest, ARunFileThatCannotBeWrittenOrSetAsideIsNamedUntilAWriteSucceeds)
{
    const QByteArray kaputt = "{ kein Lauf";
    writeFileBytes(ZeitTracker::datei(), kaputt);
    const QString beiseite = ZeitTracker::datei() + QStringLiteral(".defekt-20260729-090000");
    // Every name beside it taken: the first by an earlier file set aside in
    // the same second, which is never moved over, the others by folders,
    // which stop root too.
    writeFileBytes(beiseite, "frueher");
    // The plain name and the endings -2 to -9 make nine names, and with all of them taken the
    // broken file has nowhere to go.
    for (int n = 2; n <= 9; ++n)
        ASSERT_TRUE(QDir().mkpath(beiseite + u'-' + QString::number(n)));
    ZeitTracker t(store());
    QSignalSpy meldungen(&t, &ZeitTracker::speicherFehlerChanged);
    t.starte(QStringLiteral("neu"), QStringLiteral("Neu"), Date::now());
    EXPECT_TRUE(t.lauf());
    ASSERT_TRUE(t.speicherFehler());
    EXPECT_TRUE(t.speicherFehler()->contains(QStringLiteral("lässt sich nicht lesen und nicht beiseitelegen")))
        << t.speicherFehler()->toStdString();
    EXPECT_EQ(fileBytes(ZeitTracker::datei()), kaputt);
    EXPECT_EQ(fileBytes(beiseite), "frueher");

    // A name come free: the next change moves the file aside and writes the run.
    ASSERT_TRUE(QFile::remove(beiseite));
    t.aendereLauf([](ZeitLauf& l) { l.notiz = QStringLiteral("Entwurf"); });
    EXPECT_FALSE(t.speicherFehler());
    EXPECT_EQ(fileBytes(beiseite), kaputt);
    EXPECT_EQ(laufAufPlatte()->notiz, QStringLiteral("Entwurf"));

    // A folder where the file belongs: the write fails and says so; a later one clears it.
    QFile::remove(ZeitTracker::datei());
    ASSERT_TRUE(QDir().mkpath(ZeitTracker::datei() + QStringLiteral("/belegt")));
    t.pause(Date::now());
    ASSERT_TRUE(t.speicherFehler());
    EXPECT_TRUE(t.speicherFehler()->startsWith(QStringLiteral("Die laufende Zeiterfassung lässt sich nicht sichern (")))
        << t.speicherFehler()->toStdString();
    ASSERT_TRUE(QDir(ZeitTracker::datei()).removeRecursively());
    t.weiter(Date::now());
    EXPECT_FALSE(t.speicherFehler());
    EXPECT_FALSE(laufAufPlatte()->pausiert());
    // One signal for each change of state: the failure in starte, its end in aendereLauf, the
    // failure in pause and its end in weiter.
    EXPECT_EQ(meldungen.size(), 4);
}

TEST_F(ZeitTrackerTest, OddButReadableRunsFollowTheRulesWithoutNegativeOrRunawayHours)
{
    std::vector<Abschnitt> viele;
    // Segments of 0.2 s begin every 0.25 s, so they span 25000 s, from 08:00 to about 14:56, with
    // 20000 s of work in them, roughly 5.6 h and under the cap.
    for (int i = 0; i < 100000; ++i)
        viele.push_back({ortszeit("2026-07-29 08:00").addSeconds(i * 0.25),
                         ortszeit("2026-07-29 08:00").addSeconds(i * 0.25 + 0.2)});
    struct Fall {
        const char* name;
        std::vector<Abschnitt> abschnitte;
    };
    const std::vector<Fall> faelle{
        {"von far in the past", {{Date{-1e300}, std::nullopt}}},
        {"von far in the future", {{Date{1e300}, std::nullopt}}},
        {"bis before von", {{ortszeit("2026-07-29 08:30"), ortszeit("2026-07-29 08:00")}}},
        {"unsorted", {{ortszeit("2026-07-29 08:30"), ortszeit("2026-07-29 08:45")},
                      {ortszeit("2026-07-29 07:00"), ortszeit("2026-07-29 07:30")}}},
        {"100 000 segments", viele},
        {"no segments", {}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        legeLauf(lauf(QStringLiteral("p"), f.abschnitte));
        // Measures real time, not the fixed Clock. Walking day by day from a start at -1e300 would
        // not end in any useful time, and the limit below is there to show it.
        QElapsedTimer dauer;
        dauer.start();
        ZeitTracker t(store());
        ASSERT_TRUE(t.lauf());
        ticke(t, 1);
        t.pause(Date::now());
        t.weiter(Date::now());
        const auto r = t.stopp(Date::now());
        ASSERT_TRUE(r);
        double summe = 0;
        // A day without work has no entry, so each share must be above zero, and the shares of the
        // whole run together stay within ten hours.
        for (const auto& tag : r->abschnitte) {
            EXPECT_GT(tag.stunden, 0.0);
            summe += tag.stunden;
        }
        EXPECT_LE(summe, 10.0);
        EXPECT_LT(dauer.elapsed(), 30000) << "no runaway work";
    }
}

} // namespace
} // namespace kx
