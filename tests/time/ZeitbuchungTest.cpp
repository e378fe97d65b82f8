/*
 * Checks how time entries are booked, moved, looked up, replaced, deleted, summed and listed
 * within projects. The tests work on Project values built in memory, without a store or a tracker,
 * so the effect of a call is read straight off the project passed in. An entry sits either on a
 * task or in the project's inbox zeitEingang, and its place is named by project id, optional task
 * id and entry id. Many cases turn on a task id that is left out or belongs to no task.
 */
#include "time/ZeitTestHilfe.h"
#include "time/Zeitbuchung.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace test;
using namespace Zeitbuchung;

// The one date serves as both booking and creation time; a test that needs them apart changes
// erstelltAm afterwards. The billable flag keeps its default, which counts as billable, and the id
// is new on each call.
Taetigkeit eintrag(double stunden, const char* datum = "2026-07-29 00:00", std::optional<QUuid> person = std::nullopt)
{
    Taetigkeit t;
    t.id = QUuid::createUuid();
    t.datum = ortszeit(datum);
    t.erstelltAm = ortszeit(datum);
    t.stunden = stunden;
    t.personId = person;
    return t;
}

ProjektAufgabe aufgabe(const QString& titel)
{
    ProjektAufgabe a;
    a.id = QUuid::createUuid();
    a.titel = titel;
    a.aufwandPT = 2.0;
    return a;
}

// The two tasks get new ids on each call, so two projects made here share no task, while a copy of
// one keeps its ids.
Project projekt(const QString& id = QStringLiteral("p1"))
{
    Project p;
    p.id = id;
    p.name = QStringLiteral("Projekt ") + id;
    p.aufgaben = {aufgabe(QStringLiteral("Konzept")), aufgabe(QStringLiteral("Bau"))};
    return p;
}

std::vector<QUuid> ids(const std::vector<Taetigkeit>& liste)
{
    std::vector<QUuid> out;
    for (const auto& t : liste)
        out.push_back(t.id);
    return out;
}

TEST(Zeitbuchung, LegeBooksOnTheTaskElseIntoTheInbox)
{
    Project p = projekt();
    const Taetigkeit aufTask = eintrag(1.0);
    const Taetigkeit ohneTask = eintrag(0.5);
    const Taetigkeit verwaist = eintrag(0.25);
    p.zeitEingang = {eintrag(2.0)};

    lege(aufTask, p.aufgaben[1].id, p);
    lege(ohneTask, std::nullopt, p);
    // No task has this id. The entry goes to the inbox, so time booked for a task that has since
    // gone is not lost.
    lege(verwaist, QUuid::createUuid(), p);

    EXPECT_EQ(p.aufgaben[1].taetigkeiten, std::vector<Taetigkeit>{aufTask});
    EXPECT_TRUE(p.aufgaben[0].taetigkeiten.empty());
    EXPECT_EQ(ids(p.zeitEingang), (std::vector<QUuid>{p.zeitEingang[0].id, ohneTask.id, verwaist.id}));
    // 2.0 already there + 0.5 without a task + 0.25 orphaned = 2.75; the hour booked on the task
    // is not open.
    EXPECT_DOUBLE_EQ(offeneStunden(p), 2.75);
    // Inbox time counts for no task.
    EXPECT_DOUBLE_EQ(p.aufgaben[0].geleistetePT(8.0), 0.0);
    // The task's 1.0 h divided by the 8.0 h passed in gives 0.125.
    EXPECT_DOUBLE_EQ(p.aufgaben[1].geleistetePT(8.0), 0.125);
}

TEST(Zeitbuchung, OrdneZuMovesAnInboxEntryUnchangedOrChangesNothing)
{
    Project p = projekt();
    Taetigkeit e = eintrag(4.0, "2026-07-29 00:00", QUuid::createUuid());
    // Fields beyond date and hours are filled too, so the comparison after the move would show one
    // that got lost.
    e.notiz = QStringLiteral("Kickoff");
    e.fakturierbar = false;
    e.abrechnungsartId = Abrechnungsart::idIntern;
    e.dokumente = {ProjektDokument{}};
    const Taetigkeit davor = eintrag(1.0);
    const Taetigkeit danach = eintrag(1.5);
    const Taetigkeit aufTask = eintrag(3.0);
    p.zeitEingang = {davor, e, danach};
    p.aufgaben[0].taetigkeiten = {aufTask};
    const Project vorher = p;

    // A refused move must leave the entry where it was. Taking it out of the inbox before the
    // target task is known to exist would lose it in the third case.
    EXPECT_FALSE(ordneZu(QUuid::createUuid(), p.aufgaben[0].id, p)) << "id not in the inbox";
    EXPECT_FALSE(ordneZu(aufTask.id, p.aufgaben[1].id, p)) << "entry already on a task";
    EXPECT_FALSE(ordneZu(e.id, QUuid::createUuid(), p)) << "no such task";
    EXPECT_EQ(p, vorher);

    ASSERT_TRUE(ordneZu(e.id, p.aufgaben[0].id, p));
    // The neighbours keep their order in the inbox, and the moved entry goes behind the one
    // already on the task.
    EXPECT_EQ(ids(p.zeitEingang), (std::vector<QUuid>{davor.id, danach.id}));
    EXPECT_EQ(p.aufgaben[0].taetigkeiten, (std::vector<Taetigkeit>{aufTask, e}));
    EXPECT_DOUBLE_EQ(offeneStunden(p), offeneStunden(vorher) - 4.0);
    // 3.0 h already on the task + 4.0 h moved = 7.0 h, over 8 h a day.
    EXPECT_DOUBLE_EQ(p.aufgaben[0].geleistetePT(8.0), 7.0 / 8.0);
}

TEST(Zeitbuchung, PlacesFindReplaceAndDeleteByTheirTaskOrTheInbox)
{
    Project p = projekt();
    const Taetigkeit imEingang = eintrag(1.0);
    const Taetigkeit aufTask = eintrag(2.0);
    p.zeitEingang = {imEingang};
    p.aufgaben[0].taetigkeiten = {aufTask};
    const std::vector<Project> projekte{projekt(QStringLiteral("andere")), p};
    const QUuid weg = QUuid::createUuid();

    // lies takes the place literally: it looks in the named task, or in the inbox when no task is
    // named, and gives nothing if the entry is elsewhere.
    EXPECT_EQ(lies({p.id, std::nullopt, imEingang.id}, projekte), imEingang);
    EXPECT_EQ(lies({p.id, p.aufgaben[0].id, aufTask.id}, projekte), aufTask);
    EXPECT_FALSE(lies({p.id, weg, imEingang.id}, projekte)) << "gone task: the inbox is not searched";
    EXPECT_FALSE(lies({p.id, p.aufgaben[1].id, aufTask.id}, projekte));
    EXPECT_FALSE(lies({QStringLiteral("fehlt"), std::nullopt, imEingang.id}, projekte));

    // A task that exists but does not hold the entry: the inbox entry is replaced, with the new value's id.
    Taetigkeit neu = eintrag(5.0);
    // More lenient than lies, which would find nothing at this place.
    schreibe(neu, {p.id, p.aufgaben[1].id, imEingang.id}, p);
    EXPECT_EQ(p.zeitEingang, std::vector<Taetigkeit>{neu});
    Project unveraendert = p;
    // An entry id that is nowhere in the project: schreibe replaces but never adds.
    schreibe(eintrag(9.0), {p.id, std::nullopt, QUuid::createUuid()}, p);
    EXPECT_EQ(p, unveraendert);

    // Deleting at an existing task never touches the inbox; at a gone task it does, every copy.
    p.zeitEingang = {neu, eintrag(1.0), neu};
    loesche({p.id, p.aufgaben[0].id, neu.id}, p);
    EXPECT_EQ(p.zeitEingang.size(), 3u);
    loesche({p.id, weg, neu.id}, p);
    EXPECT_EQ(p.zeitEingang.size(), 1u);
    loesche({p.id, p.aufgaben[0].id, aufTask.id}, p);
    EXPECT_TRUE(p.aufgaben[0].taetigkeiten.empty());
}

TEST(Zeitbuchung, BillabilityGoesByTheFlagAcrossTasksAndInbox)
{
    Project p = projekt();
    EXPECT_DOUBLE_EQ(fakturierbarkeit(p).ja, 0.0);
    Taetigkeit art = eintrag(1.5);
    // The kind says billable and the flag says not. The flag decides, so these 1.5 h belong to
    // nein.
    art.abrechnungsartId = Abrechnungsart::idFakturierbar;
    art.fakturierbar = false;
    p.zeitEingang = {eintrag(2.0), art};
    auto f = fakturierbarkeit(p);
    EXPECT_DOUBLE_EQ(f.ja, 2.0);
    EXPECT_DOUBLE_EQ(f.nein, 1.5);

    p.aufgaben[1].taetigkeiten = {eintrag(4.0)};
    f = fakturierbarkeit(p);
    EXPECT_DOUBLE_EQ(f.ja, 6.0);
    EXPECT_DOUBLE_EQ(f.nein, 1.5);
}

TEST(Zeitbuchung, PeriodListingKeepsStartDropsEndFiltersByPersonNewestFirst)
{
    const QUuid ich = QUuid::createUuid();
    const QUuid andere = QUuid::createUuid();
    Project a = projekt(QStringLiteral("a"));
    Project b = projekt(QStringLiteral("b"));
    const Taetigkeit amStart = eintrag(1.0, "2026-07-29 00:00", ich);
    const Taetigkeit amEnde = eintrag(1.0, "2026-07-30 00:00");
    const Taetigkeit fremd = eintrag(1.0, "2026-07-29 10:00", andere);
    // Same date as the two entries below but created an hour later, which settles its rank among
    // them.
    Taetigkeit spaeterErstellt = eintrag(1.0, "2026-07-29 08:00");
    spaeterErstellt.erstelltAm = ortszeit("2026-07-29 09:00");
    const Taetigkeit aufTaskB = eintrag(1.0, "2026-07-29 08:00");
    const Taetigkeit imEingangB = eintrag(1.0, "2026-07-29 08:00");
    a.aufgaben[0].taetigkeiten = {amStart, amEnde};
    a.zeitEingang = {fremd};
    b.zeitEingang = {imEingangB};
    b.aufgaben[1].taetigkeiten = {aufTaskB, spaeterErstellt};

    const std::vector<Project> projekte{a, b};
    const Date start = ortszeit("2026-07-29 00:00");
    const Date ende = ortszeit("2026-07-30 00:00");
    const auto zeilenIds = [](const std::vector<Buchung>& zeilen) {
        std::vector<QUuid> out;
        for (const auto& z : zeilen)
            out.push_back(z.ort.taetigkeitId);
        return out;
    };

    // The period takes in its start and leaves out its end, so amEnde at midnight of the 30th is
    // missing. The date sorts first: 10:00, then the three at 08:00, then 00:00. Among the three
    // the later creation comes first, and the remaining tie keeps the task's entry ahead of the
    // inbox's.
    const auto alle = imZeitraum(start, ende, projekte, std::nullopt);
    EXPECT_EQ(zeilenIds(alle),
              (std::vector<QUuid>{fremd.id, spaeterErstellt.id, aufTaskB.id, imEingangB.id, amStart.id}));
    EXPECT_EQ(alle[1].ort, (Zeitort{QStringLiteral("b"), b.aufgaben[1].id, spaeterErstellt.id}));
    EXPECT_EQ(alle[1].aufgabeTitel, QStringLiteral("Bau"));
    EXPECT_EQ(alle[3].ort, (Zeitort{QStringLiteral("b"), std::nullopt, imEingangB.id}));
    EXPECT_EQ(alle[3].aufgabeTitel, std::nullopt);
    EXPECT_EQ(alle[0].projektName, QStringLiteral("Projekt a"));

    // Only fremd drops out, as it names another person. Entries that name nobody stay in the list.
    const auto meine = imZeitraum(start, ende, projekte, ich);
    EXPECT_EQ(zeilenIds(meine), (std::vector<QUuid>{spaeterErstellt.id, aufTaskB.id, imEingangB.id, amStart.id}));
}

} // namespace
} // namespace kx
