/*
 * Checks how open tasks without a responsible person are listed, how participants are sorted for
 * the choice, and how choices are written back. A Wahl maps task ids to participant ids and lives
 * outside the project, so the project can change between choosing and taking over. The tests
 * therefore look at gewaehlt and uebernehmen against the project's current state, and compare
 * whole projects or tasks to show that nothing else was touched.
 */
#include "planning/Zuweisung.h"

#include "PlanungTesting.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace planung_test;
using Status = ProjektAufgabe::Status;
using Art = ProjektAufgabe::Art;

// A number of 0 stands for a task without one in these tests, and such tasks sort before the
// numbered ones.
ProjektAufgabe offen(const QString& titel, qint64 nummer = 0)
{
    ProjektAufgabe a = aufgabe(titel);
    a.nummer = nummer;
    return a;
}

std::vector<QString> zuweisungTitel(const Project& p)
{
    std::vector<QString> r;
    for (const ProjektAufgabe* a : Zuweisung::offeneOhne(p))
        r.push_back(a->titel);
    return r;
}

TEST(ZuweisungTest, ListsOpenTasksWithoutAnyoneByNumber)
{
    Project p = projektMit({});
    const Beteiligter b = beteiligter(QStringLiteral("Bea"));
    p.beteiligte = {b};
    ProjektAufgabe blanks = offen(QStringLiteral("blanks"), 5);
    blanks.verantwortlich = QStringLiteral(" \t ");
    ProjektAufgabe umbruch = offen(QStringLiteral("umbruch"));
    // A line break does not count as blank here, unlike the spaces and tabs above, so this task
    // has a responsible text and is left out. With number 0 it would otherwise stand near the top.
    umbruch.verantwortlich = QStringLiteral("\n");
    ProjektAufgabe name = offen(QStringLiteral("name"));
    name.verantwortlich = QStringLiteral("Max");
    ProjektAufgabe mitId = offen(QStringLiteral("id"));
    mitId.verantwortlichId = b.id;
    ProjektAufgabe zugewiesen = offen(QStringLiteral("zugewiesen"));
    zugewiesen.zugewiesenId = b.id;
    ProjektAufgabe erledigt = offen(QStringLiteral("erledigt"));
    erledigt.status = Status::abgenommen;
    ProjektAufgabe meilenstein = offen(QStringLiteral("ms"));
    meilenstein.art = Art::milestone;
    ProjektAufgabe pruefung = offen(QStringLiteral("zurAbnahme"), 2);
    // Waiting for acceptance still counts as open. This task shares number 2 with "zwei-b", and
    // the stored order decides between them.
    pruefung.status = Status::zurAbnahme;
    p.aufgaben = {blanks, umbruch, name, mitId, zugewiesen, erledigt, meilenstein, pruefung,
                  offen(QStringLiteral("ohneNummer")), offen(QStringLiteral("zwei-b"), 2)};
    EXPECT_EQ(zuweisungTitel(p), (std::vector<QString>{QStringLiteral("ohneNummer"), QStringLiteral("zurAbnahme"),
                                                      QStringLiteral("zwei-b"), QStringLiteral("blanks")}));
}

TEST(ZuweisungTest, ParticipantsByCodePointsOfComposedNames)
{
    Project p = projektMit({});
    // "Zoë" decomposed composes to U+00EB: after plain "Zoe", before lower-case "zeta";
    // U+1D49C (two UTF-16 units starting 0xD835) sorts after U+FB00.
    p.beteiligte = {beteiligter(QStringLiteral("zeta")), beteiligter(QString::fromUtf8("Zoe\u0308")),
                    beteiligter(QString::fromUcs4(U"\U0001D49C")), beteiligter(QStringLiteral("Zoe")),
                    beteiligter(QString::fromUtf8("\uFB00")), beteiligter(QStringLiteral("Anna")),
                    beteiligter(QStringLiteral("Zoe"))};
    // Two participants are named "Zoe". The one stored first, at index 3, must also come first in
    // the sorted list, so equal names keep their stored order.
    const QUuid ersteZoe = p.beteiligte[3].id;
    std::vector<QString> namen;
    for (const Beteiligter* b : Zuweisung::beteiligte(p))
        namen.push_back(b->name.normalized(QString::NormalizationForm_C));
    EXPECT_EQ(namen, (std::vector<QString>{QStringLiteral("Anna"), QStringLiteral("Zoe"), QStringLiteral("Zoe"),
                                           QString::fromUtf8("Zo\u00EB"), QStringLiteral("zeta"), QString::fromUtf8("\uFB00"),
                                           QString::fromUcs4(U"\U0001D49C")}));
    EXPECT_EQ(Zuweisung::beteiligte(p)[1]->id, ersteZoe);
}

TEST(ZuweisungTest, AllOnOneReplacesEarlierChoicesOfListedTasks)
{
    Project p = projektMit({});
    p.beteiligte = {beteiligter(QStringLiteral("A")), beteiligter(QStringLiteral("B"))};
    p.aufgaben = {offen(QStringLiteral("1")), offen(QStringLiteral("2"))};
    // Task 1 already points at A. Setting everyone to B must overwrite that entry and add one for
    // task 2, so two choices count afterwards.
    Zuweisung::Wahl wahl{{p.aufgaben[0].id, p.beteiligte[0].id}};
    Zuweisung::alleSetzen(wahl, p, p.beteiligte[1].id);
    EXPECT_EQ(wahl, (Zuweisung::Wahl{{p.aufgaben[0].id, p.beteiligte[1].id}, {p.aufgaben[1].id, p.beteiligte[1].id}}));
    EXPECT_EQ(Zuweisung::gewaehlt(wahl, p), 2);
}

TEST(ZuweisungTest, TakingOverWritesIdAndStoredNameAndNothingElse)
{
    Project p = projektMit({});
    // The first participant has an empty name. Taking them over still writes the id, and that id
    // alone removes the task from the open list even though its text stays empty.
    p.beteiligte = {beteiligter(QString()), beteiligter(QStringLiteral("Bea"))};
    p.aufgaben = {offen(QStringLiteral("1")), offen(QStringLiteral("2")), offen(QStringLiteral("3"))};
    const Project vorher = p;
    const Zuweisung::Wahl wahl{{p.aufgaben[0].id, p.beteiligte[0].id}, {p.aufgaben[2].id, p.beteiligte[1].id}};
    EXPECT_EQ(Zuweisung::uebernehmen(p, wahl), 2);
    EXPECT_EQ(p.aufgaben[0].verantwortlichId, p.beteiligte[0].id);
    EXPECT_EQ(p.aufgaben[0].verantwortlich, QString());
    EXPECT_EQ(p.aufgaben[2].verantwortlich, QStringLiteral("Bea"));
    EXPECT_EQ(p.aufgaben[1], vorher.aufgaben[1]);
    // The expected task is the earlier copy with two fields changed, so the comparison of the
    // whole object also notices any other field that was written.
    ProjektAufgabe erwartet = vorher.aufgaben[2];
    erwartet.verantwortlichId = p.beteiligte[1].id;
    erwartet.verantwortlich = QStringLiteral("Bea");
    EXPECT_EQ(p.aufgaben[2], erwartet);
    EXPECT_EQ(p.rueckmeldungen, vorher.rueckmeldungen);
    EXPECT_EQ(zuweisungTitel(p), (std::vector<QString>{QStringLiteral("2")}));
    // The choices themselves are still in the map, but their tasks now have someone responsible
    // and no longer count.
    EXPECT_EQ(Zuweisung::gewaehlt(wahl, p), 0);
}

TEST(ZuweisungTest, ChoicesOfTasksNoLongerListedOrGoneAreDropped)
{
    Project p = projektMit({});
    const Beteiligter bea = beteiligter(QStringLiteral("Bea"));
    const Beteiligter kai = beteiligter(QStringLiteral("Kai"));
    p.beteiligte = {bea, kai};
    p.aufgaben = {offen(QStringLiteral("kollege")), offen(QStringLiteral("erledigt")), offen(QStringLiteral("frei")),
                  offen(QStringLiteral("weg"))};
    const Zuweisung::Wahl wahl{{p.aufgaben[0].id, bea.id},
                               {p.aufgaben[1].id, bea.id},
                               {p.aufgaben[2].id, QUuid::createUuid()},
                               {p.aufgaben[3].id, bea.id}};
    // Meanwhile: a colleague took one, one was accepted, one was deleted.
    p.aufgaben[0].verantwortlichId = kai.id;
    p.aufgaben[0].verantwortlich = QStringLiteral("Kai");
    p.aufgaben[1].status = Status::abgenommen;
    // The removed task is the last one, so the indexes used for the other tasks stay valid.
    p.removeAufgabe(p.aufgaben[3].id);
    EXPECT_EQ(Zuweisung::gewaehlt(wahl, p), 1) << "only the listed task's choice counts";
    const Project vorher = p;
    EXPECT_EQ(Zuweisung::uebernehmen(p, wahl), 0);
    EXPECT_EQ(p, vorher);
    EXPECT_EQ(p.aufgaben[0].verantwortlichId, kai.id);
}

} // namespace
} // namespace kx
