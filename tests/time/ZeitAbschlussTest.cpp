#include "support/TestEnvironment.h"
#include "time/ZeitTestHilfe.h"
#include "time/ZeitTracker.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>


namespace kx {
namespace {

using namespace test;

// Stopping and booking through the project store, in this process.
class ZeitAbschlussTest : public IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        uhrAuf("2026-07-29 21:00");
        m_store.emplace();
        projekt = projektMitAufgabe(store(), QStringLiteral("Website"));
        store().flush();
        uhrAuf("2026-07-29 22:00");
    }

    void TearDown() override
    {
        m_store.reset();
        IsolatedTest::TearDown();
    }

    ProjectStore& store() { return *m_store; }
    const Project& gespeichert() const { return *m_store->project(projekt.id); }
    // A fresh store over what is on disk, as after a restart (no tracker may
    // hold the old one). `zwischen` runs once the old store has gone.
    void neustartDesSpeichers(const std::function<void()>& zwischen = {})
    {
        m_store.reset();
        if (zwischen)
            zwischen();
        m_store.emplace();
    }
    // The project's entries in projects.json, read by a store of its own.
    std::vector<Taetigkeit> eintraegeAufPlatte() const { return alleEintraege(*ProjectStore().project(projekt.id)); }

    Project projekt;

private:
    std::optional<ProjectStore> m_store;
};

TEST_F(ZeitAbschlussTest, BooksEachDayOnTheTaskWithRunFieldsThenDeletesTheFileOnceWritten)
{
    ZeitTracker t(store());
    const QUuid ich = QUuid::createUuid();
    t.starte(projekt.id, projekt.name, Date::now());
    t.aendereLauf([&](ZeitLauf& l) {
        l.aufgabeId = projekt.aufgaben[0].id;
        l.notiz = QStringLiteral("Entwurf");
        l.waehleAbrechnungsart({Abrechnungsart::idIntern, QStringLiteral("intern"), false, false});
    });
    uhrAuf("2026-07-30 00:30");
    const qint64 zaehler = store().changeCounter();

    const auto abschluss = t.stoppeUndBuche(Date::now(), ich);
    EXPECT_TRUE(abschluss.beendet);
    EXPECT_EQ(abschluss.meldung, QString());
    EXPECT_FALSE(t.lauf());
    EXPECT_EQ(store().changeCounter(), zaehler + 1);
    EXPECT_TRUE(gespeichert().syncDirty);

    const auto& eintraege = gespeichert().aufgaben[0].taetigkeiten;
    ASSERT_EQ(eintraege.size(), 2u);
    EXPECT_EQ(eintraege[0].datum, ortszeit("2026-07-29 00:00"));
    EXPECT_DOUBLE_EQ(eintraege[0].stunden, 2.0);
    EXPECT_EQ(eintraege[1].datum, ortszeit("2026-07-30 00:00"));
    EXPECT_DOUBLE_EQ(eintraege[1].stunden, 0.5);
    for (const auto& e : eintraege) {
        EXPECT_EQ(e.notiz, QStringLiteral("Entwurf"));
        EXPECT_EQ(e.personId, ich);
        EXPECT_FALSE(e.fakturierbar);
        EXPECT_EQ(e.abrechnungsartId, Abrechnungsart::idIntern);
        EXPECT_EQ(e.erstelltAm, Date::now());
    }
    EXPECT_TRUE(gespeichert().zeitEingang.empty());

    // Until the store has written the booking, the record of the stop stays on disk.
    const auto vermerk = laufAufPlatte();
    ASSERT_TRUE(vermerk);
    EXPECT_EQ(vermerk->buchungIds, (std::vector<QUuid>{eintraege[0].id, eintraege[1].id}));
    EXPECT_TRUE(vermerk->pausiert());
    store().flush();
    EXPECT_FALSE(QFile::exists(ZeitTracker::datei()));
    EXPECT_EQ(eintraegeAufPlatte(), alleEintraege(gespeichert()));
}

// A run left going for longer than ten hours books ten hours, cut from
// its start: two on the first day, eight on the next.
TEST_F(ZeitAbschlussTest, StopPastTenHoursBooksTheCappedTime)
{
    ZeitTracker t(store());
    t.starte(projekt.id, projekt.name, Date::now());
    t.aendereLauf([&](ZeitLauf& l) { l.aufgabeId = projekt.aufgaben[0].id; });
    uhrAuf("2026-07-30 11:30");
    ASSERT_TRUE(t.stoppeUndBuche(Date::now(), std::nullopt).beendet);
    const auto& eintraege = gespeichert().aufgaben[0].taetigkeiten;
    ASSERT_EQ(eintraege.size(), 2u);
    EXPECT_EQ(eintraege[0].datum, ortszeit("2026-07-29 00:00"));
    EXPECT_DOUBLE_EQ(eintraege[0].stunden, 2.0);
    EXPECT_EQ(eintraege[1].datum, ortszeit("2026-07-30 00:00"));
    EXPECT_DOUBLE_EQ(eintraege[1].stunden, 8.0);
}

TEST_F(ZeitAbschlussTest, WithoutTaskOrWithAGoneTaskTheTimeGoesToTheInbox)
{
    ZeitTracker t(store());
    for (const auto& aufgabe : {std::optional<QUuid>(), std::optional<QUuid>(QUuid::createUuid())}) {
        t.starte(projekt.id, projekt.name, Date::now());
        t.aendereLauf([&](ZeitLauf& l) { l.aufgabeId = aufgabe; });
        Clock::advance(1800 * 1000);
        EXPECT_TRUE(t.stoppeUndBuche(Date::now(), std::nullopt).beendet);
    }
    ASSERT_EQ(gespeichert().zeitEingang.size(), 2u);
    EXPECT_EQ(gespeichert().zeitEingang[1].stunden, 0.5);
    EXPECT_EQ(gespeichert().zeitEingang[1].personId, std::nullopt);
    EXPECT_TRUE(gespeichert().aufgaben[0].taetigkeiten.empty());

    // Nothing worked: nothing booked, but the project is still written and counted.
    const qint64 zaehler = store().changeCounter();
    t.starte(projekt.id, projekt.name, Date::now());
    EXPECT_TRUE(t.stoppeUndBuche(Date::now(), std::nullopt).beendet);
    EXPECT_EQ(gespeichert().zeitEingang.size(), 2u);
    EXPECT_EQ(store().changeCounter(), zaehler + 1);
}

TEST_F(ZeitAbschlussTest, RunOfADeletedProjectEndsWithAMessageNamingTheLostHours)
{
    ZeitTracker t(store());
    t.starte(QStringLiteral("gibt-es-nicht"), QStringLiteral("Altprojekt"), Date::now());
    Clock::advance(90 * 60 * 1000);
    const qint64 zaehler = store().changeCounter();
    const auto abschluss = t.stoppeUndBuche(Date::now(), std::nullopt);
    EXPECT_TRUE(abschluss.beendet);
    EXPECT_TRUE(abschluss.meldung.isEmpty());
    ASSERT_TRUE(abschluss.ungebucht);
    EXPECT_EQ(abschluss.ungebucht->projektName, QStringLiteral("Altprojekt"));
    EXPECT_DOUBLE_EQ(abschluss.ungebucht->stunden, 1.5);
    EXPECT_FALSE(t.lauf());
    EXPECT_FALSE(QFile::exists(ZeitTracker::datei()));
    EXPECT_EQ(store().changeCounter(), zaehler);
}

TEST_F(ZeitAbschlussTest, LockedStoreOrUnwritableRunFileRefusesTheStopAndKeepsTheRun)
{
    {
        ZeitTracker t(store());
        t.starte(projekt.id, projekt.name, Date::now());
    }
    Clock::advance(3600 * 1000);
    const QByteArray laufDatei = fileBytes(ZeitTracker::datei());
    writeFileBytes(store().filePath(), "{ kaputt");
    neustartDesSpeichers();
    ASSERT_TRUE(store().ladeFehler());
    {
        ZeitTracker t(store());
        const auto abschluss = t.stoppeUndBuche(Date::now(), std::nullopt);
        EXPECT_FALSE(abschluss.beendet);
        EXPECT_EQ(abschluss.meldung, *store().ladeFehler());
        EXPECT_TRUE(t.lauf());
        EXPECT_EQ(fileBytes(ZeitTracker::datei()), laufDatei);
    }

    // The run file cannot be replaced (a folder stands in its place, which stops root too).
    QFile::remove(ZeitTracker::datei());
    QDir().mkpath(ZeitTracker::datei() + QStringLiteral("/belegt"));
    QFile::remove(store().filePath());
    neustartDesSpeichers();
    projekt = projektMitAufgabe(store(), QStringLiteral("Neu"));
    ZeitTracker t(store());
    t.starte(projekt.id, projekt.name, Date::now());
    Clock::advance(3600 * 1000);
    const qint64 zaehler = store().changeCounter();
    const auto abschluss = t.stoppeUndBuche(Date::now(), std::nullopt);
    EXPECT_FALSE(abschluss.beendet);
    EXPECT_TRUE(abschluss.meldung.startsWith(QStringLiteral("Die Zeit wurde nicht gebucht, weil sich ")));
    EXPECT_TRUE(t.lauf());
    EXPECT_EQ(store().changeCounter(), zaehler);
    EXPECT_TRUE(alleEintraege(gespeichert()).empty());
}

// A store that cannot write keeps the record; the restart finds no booking
// on disk, restores the run paused at the stop and books it on the next stop.
TEST_F(ZeitAbschlussTest, FailedStoreWriteKeepsTheRecordAndTheRestartBooksOnce)
{
    // A folder where the file belongs: every write fails, also for root.
    const QString datei = store().filePath();
    const QString beiseite = datei + QStringLiteral(".beiseite");
    {
        ZeitTracker t(store());
        ASSERT_TRUE(QFile::rename(datei, beiseite));
        ASSERT_TRUE(QDir().mkpath(datei + QStringLiteral("/drin")));
        t.starte(projekt.id, projekt.name, Date::now());
        uhrAuf("2026-07-29 23:00");
        EXPECT_TRUE(t.stoppeUndBuche(Date::now(), std::nullopt).beendet);
        store().flush();
        EXPECT_TRUE(store().speicherFehler());
        ASSERT_TRUE(laufAufPlatte());
    }
    uhrAuf("2026-07-30 08:00");
    // The program ends while the writes still fail; the file is whole again at the restart.
    neustartDesSpeichers([&] {
        ASSERT_TRUE(QDir(datei).removeRecursively());
        ASSERT_TRUE(QFile::rename(beiseite, datei));
    });
    ASSERT_TRUE(alleEintraege(gespeichert()).empty());
    ZeitTracker t(store());
    ASSERT_TRUE(t.lauf());
    EXPECT_TRUE(t.lauf()->pausiert());
    EXPECT_DOUBLE_EQ(t.vergangen(), 3600.0);
    EXPECT_TRUE(t.stoppeUndBuche(Date::now(), std::nullopt).beendet);
    store().flush();
    EXPECT_FALSE(QFile::exists(ZeitTracker::datei()));
    const auto eintraege = eintraegeAufPlatte();
    ASSERT_EQ(eintraege.size(), 1u);
    EXPECT_DOUBLE_EQ(eintraege[0].stunden, 1.0);
    EXPECT_EQ(eintraege[0].datum, ortszeit("2026-07-29 00:00"));
}

// The two states a crash can leave: the record with the booking on disk, or without it.
TEST_F(ZeitAbschlussTest, RestartWithARecordBooksTheRunExactlyOnce)
{
    const QByteArray projekteVorher = fileBytes(store().filePath());
    QByteArray vermerk;
    {
        ZeitTracker t(store());
        t.starte(projekt.id, projekt.name, Date::now());
        uhrAuf("2026-07-29 23:30");
        ASSERT_TRUE(t.stoppeUndBuche(Date::now(), std::nullopt).beendet);
        vermerk = fileBytes(ZeitTracker::datei());
        store().flush();
    }
    ASSERT_TRUE(decodeJson<ZeitLauf>(vermerk));

    // Booking on disk, record still there: the record is dropped.
    writeFileBytes(ZeitTracker::datei(), vermerk);
    neustartDesSpeichers();
    {
        ZeitTracker t(store());
        EXPECT_FALSE(t.lauf());
        EXPECT_FALSE(QFile::exists(ZeitTracker::datei()));
        EXPECT_EQ(alleEintraege(gespeichert()).size(), 1u);
    }

    // Record written, booking not: the run comes back and books once.
    writeFileBytes(ZeitTracker::datei(), vermerk);
    writeFileBytes(store().filePath(), projekteVorher);
    neustartDesSpeichers();
    ZeitTracker t(store());
    ASSERT_TRUE(t.lauf());
    EXPECT_TRUE(t.lauf()->buchungIds.empty());
    EXPECT_TRUE(t.stoppeUndBuche(Date::now(), std::nullopt).beendet);
    store().flush();
    const auto eintraege = eintraegeAufPlatte();
    ASSERT_EQ(eintraege.size(), 1u);
    EXPECT_DOUBLE_EQ(eintraege[0].stunden, 1.5);
}

TEST_F(ZeitAbschlussTest, NewRunWaitsUntilTheLastBookingIsWritten)
{
    ZeitTracker t(store());
    t.starte(projekt.id, projekt.name, Date::now());
    Clock::advance(3600 * 1000);
    ASSERT_TRUE(t.stoppeUndBuche(Date::now(), std::nullopt).beendet);
    t.starte(projekt.id, projekt.name, Date::now());
    EXPECT_TRUE(store().writer().idle());
    EXPECT_EQ(laufAufPlatte(), t.lauf());
    EXPECT_EQ(eintraegeAufPlatte().size(), 1u);
}

} // namespace
} // namespace kx
