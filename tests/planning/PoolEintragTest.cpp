/*
 * Checks which tasks of a project enter the work pool, how their priority adds up and which
 * reasons are shown for it. The tests fill a Project in memory and pass it on with persons, a
 * skill catalogue and a fixed "now" of Monday 10:00, so the day counts do not depend on the real
 * clock. The priority is a sum of terms for gate, due date, skill and review; the table tests
 * isolate one term by leaving out the data the others need.
 */
#include "planning/PoolEintrag.h"

#include "PlanungTesting.h"
#include "model/LabelTranslator.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace planung_test;
using Status = ProjektAufgabe::Status;
using Art = ProjektAufgabe::Art;



// Reduces the pool to its titles in pool order, so that one list comparison covers both membership
// and ranking.
QStringList titel(const std::vector<Arbeitspool::PoolEintrag>& pool)
{
    QStringList out;
    for (const auto& e : pool)
        out.append(e.aufgabe.titel);
    return out;
}

TEST(PoolEintragTest, OnlyReadyTasksEnterThePool)
{
    Project p = projektMit({});
    // A project without tasks is valid input and gives an empty pool.
    EXPECT_TRUE(Arbeitspool::pool(p, {}, {}, montagMorgen).empty());

    // The gates must exist before the tasks, because aufgabeIn copies the id of the gate it is
    // given. G2 has the higher reihenfolge, so its tasks wait for the release of G1.
    p.gates = {gate(QStringLiteral("G1"), std::nullopt, 0), gate(QStringLiteral("G2"), std::nullopt, 1)};
    const auto mitStatus = [](const char* t, Status s) {
        ProjektAufgabe a = aufgabe(QString::fromUtf8(t));
        a.status = s;
        return a;
    };
    // A task in zurAbnahme is not accepted yet: it stays out of the pool itself and also keeps
    // back the task that depends on it.
    ProjektAufgabe vorlauf = mitStatus("Vorlauf", Status::zurAbnahme);
    ProjektAufgabe wartet = aufgabe(QStringLiteral("wartet auf Vorlauf"));
    // The second id matches no task of the project. It does not block: the task enters the pool
    // further down once Vorlauf is accepted, although this id is still unresolved.
    wartet.abhaengigkeiten = {vorlauf.id, QUuid::createUuid()};
    ProjektAufgabe selbst = aufgabe(QStringLiteral("hängt an sich selbst"));
    // A task that depends on itself can never see its dependency accepted while it is open, so it
    // is missing from both expected lists.
    selbst.abhaengigkeiten = {selbst.id};
    ProjektAufgabe meilenstein = aufgabe(QStringLiteral("Meilenstein"));
    meilenstein.art = Art::milestone;
    ProjektAufgabe fremdesGate = aufgabe(QStringLiteral("fremdes Gate"));
    // This id belongs to no gate of the project. The task is still offered, but it earns no gate
    // points.
    fremdesGate.gateId = QUuid::createUuid();

    p.aufgaben = {mitStatus("geplant", Status::geplant), mitStatus("im Pool", Status::imPool),
                  mitStatus("in Arbeit", Status::inBearbeitung), mitStatus("im Test", Status::inTest),
                  mitStatus("erledigt", Status::abgenommen), vorlauf, wartet, selbst, meilenstein,
                  aufgabeIn(p.gates[0], QStringLiteral("erste Phase")), aufgabeIn(p.gates[1], QStringLiteral("zweite Phase")),
                  fremdesGate};
    // "erste Phase" leads with 10 points although it is stored late. The other three score 0 and
    // share the createdAt set by aufgabe(), so their stored order decides.
    EXPECT_EQ(titel(Arbeitspool::pool(p, {}, {}, montagMorgen)),
              (QStringList{"erste Phase", "geplant", "im Pool", "fremdes Gate"}))
        << "a task of a gate without target date scores 10";

    // Index 5 is Vorlauf; the project holds copies, so changing the local variable would have no
    // effect here. Accepting it frees "wartet auf Vorlauf", and releasing G1 frees "zweite Phase".
    p.aufgaben[5].status = Status::abgenommen;
    p.gates[0].freigegeben = true;
    EXPECT_EQ(titel(Arbeitspool::pool(p, {}, {}, montagMorgen)),
              (QStringList{"erste Phase", "zweite Phase", "geplant", "im Pool", "wartet auf Vorlauf", "fremdes Gate"}))
        << "the released first gate scores 30, the second 10";
}

TEST(PoolEintragTest, DependencyAndPhaseQueries)
{
    Project p = projektMit({});
    p.gates = {gate(QStringLiteral("G1"), std::nullopt, 0), gate(QStringLiteral("G2"), std::nullopt, 1)};
    ProjektAufgabe ohne = aufgabe(QStringLiteral("ohne"));
    EXPECT_TRUE(Arbeitspool::abhaengigkeitenErfuellt(ohne, p));
    EXPECT_TRUE(Arbeitspool::phaseFreigegeben(ohne, p));
    // A phase opens when the gates before it are released, not when its own gate is. G1 has no
    // predecessor, so its tasks are open even though G1 itself is unreleased.
    EXPECT_FALSE(Arbeitspool::phaseFreigegeben(aufgabeIn(p.gates[1], QStringLiteral("x")), p));
    EXPECT_TRUE(Arbeitspool::phaseFreigegeben(aufgabeIn(p.gates[0], QStringLiteral("x")), p));
}

// A project with one gate of the given light and buffer, and a ready task in it.
struct GateFall {
    const char* was;
    std::optional<Date> ziel;
    bool freigegeben;
    // Remaining effort in person days; weighed against the working days left, it decides the
    // colour of the light.
    double restPT;
    // The whole expected priority, which here is the gate term alone.
    double prioritaet;
    QStringList gruende;
};

TEST(PoolEintragTest, GateTermFollowsTheLightAndTheBuffer)
{
    // A red gate gives 100 points, a yellow one 60 and a released one 30, plus 30 minus the
    // working days left, but no less than 0. So 3 days give 100 + 27 = 127, 11 days give 119 and
    // 40 days just 100; an overdue gate counts as 0 days and gives 130. The light compares days
    // with effort: 40 days for 50 PT is red, 12 days for 10 PT is yellow.
    const GateFall faelle[] = {
        {"red gate, 3 days of buffer", nachArbeitstagen(3), false, 10.0, 127,
         {QStringLiteral("Gate „G“ kritisch"), QStringLiteral("3 Arbeitstage bis Gate")}},
        {"red gate, 11 days of buffer", nachArbeitstagen(11), false, 20.0, 119, {QStringLiteral("Gate „G“ kritisch")}},
        {"red gate, 40 days of buffer", nachArbeitstagen(40), false, 50.0, 100, {QStringLiteral("Gate „G“ kritisch")}},
        {"overdue gate", am(montag.addDays(-3)), false, 1.0, 130,
         {QStringLiteral("Gate „G“ kritisch"), QStringLiteral("0 Arbeitstage bis Gate")}},
        {"yellow gate", nachArbeitstagen(12), false, 10.0, 60 + 18, {QStringLiteral("Gate „G“ unter Druck")}},
        {"released gate, 3 days ahead", nachArbeitstagen(3), true, 10.0, 57, {QStringLiteral("3 Arbeitstage bis Gate")}},
        {"grey gate without target date", std::nullopt, false, 1.0, 10, {}},
    };
    for (const GateFall& f : faelle) {
        Project p = projektMit({});
        p.gates = {gate(QStringLiteral("G"), f.ziel, 0, f.freigegeben)};
        p.aufgaben = {aufgabeIn(p.gates[0], QStringLiteral("t"), f.restPT)};
        const auto pool = Arbeitspool::pool(p, {}, {}, montagMorgen);
        // A fatal check, because the lines below read pool[0], which does not exist in an empty
        // pool.
        ASSERT_EQ(pool.size(), 1u) << f.was;
        EXPECT_DOUBLE_EQ(pool[0].prioritaet, f.prioritaet) << f.was;
        EXPECT_EQ(pool[0].gruende, f.gruende) << f.was;
    }
}

TEST(PoolEintragTest, DueTermCountsWorkingDaysToTheDueDate)
{
    struct Fall {
        const char* was;
        Date faellig;
        double prioritaet;
        QStringList gruende;
    };
    // The term is 25 minus the working days left, floored at 0: 5 days give 20, 6 give 19, 30 give
    // 0. The chip stops after 5 days while the points go on. Lateness goes by calendar day: 0:05
    // today is already past at 10:00 and still counts as 0 days, whereas yesterday gives a flat
    // 65.
    const Fall faelle[] = {
        {"due yesterday", am(montag.addDays(-1), 18), 65, {QStringLiteral("Termin überschritten")}},
        {"due early today", am(montag, 0, 5), 25, {QStringLiteral("fällig in 0 AT")}},
        {"due late today", am(montag, 23, 55), 25, {QStringLiteral("fällig in 0 AT")}},
        {"due in 5 working days", nachArbeitstagen(5), 20, {QStringLiteral("fällig in 5 AT")}},
        {"due in 6 working days", nachArbeitstagen(6), 19, {}},
        {"due in 30 working days", nachArbeitstagen(30), 0, {}},
    };
    for (const Fall& f : faelle) {
        Project p = projektMit({});
        ProjektAufgabe a = aufgabe(QStringLiteral("t"));
        a.faellig = f.faellig;
        p.aufgaben = {a};
        const auto pool = Arbeitspool::pool(p, {}, {}, montagMorgen);
        ASSERT_EQ(pool.size(), 1u) << f.was;
        EXPECT_DOUBLE_EQ(pool[0].prioritaet, f.prioritaet) << f.was;
        EXPECT_EQ(pool[0].gruende, f.gruende) << f.was;
    }
}

TEST(PoolEintragTest, SkillTermTakesTheFirstOverloadedOrUnstaffedSkill)
{
    const Skill sap = skill(QStringLiteral("SAP"));
    const Skill dms = skill(QStringLiteral("DMS"));
    // Without a gate the horizon is one week, so the capacity stays at 2 PT and a skill's load is
    // its demand divided by 2.
    Person traeger = person(QStringLiteral("Trägerin"), 2.0);
    traeger.skills = {SkillLevel{sap.id, 3}};

    struct Fall {
        const char* was;
        double restPT;
        std::vector<QUuid> skills;
        double prioritaet;
        QStringList gruende;
    };
    // An effort of 6 PT gives load 6 / 2 = 3, and 4 PT gives 2. With two skills the effort is
    // halved, so 4 PT puts exactly 2 / 2 = 1 on SAP, which is no shortage, and the search moves on
    // to DMS. In the fourth case SAP would have load 3, but DMS stands first in the task's list
    // and ends the search.
    const Fall faelle[] = {
        {"load 3 is capped at 40", 6.0, {sap.id}, 40, {QStringLiteral("Engpass-Skill „SAP“")}},
        {"load 2", 4.0, {sap.id}, 30, {QStringLiteral("Engpass-Skill „SAP“")}},
        {"load exactly 1 passes on to the next skill", 4.0, {sap.id, dms.id}, 20, {QStringLiteral("Skill „DMS“ ohne Träger")}},
        {"an unstaffed first skill wins over an overloaded second", 12.0, {dms.id, sap.id}, 20,
         {QStringLiteral("Skill „DMS“ ohne Träger")}},
        {"a skill missing from the catalogue", 1.0, {QUuid::createUuid()}, 20, {QStringLiteral("Skill „?“ ohne Träger")}},
    };
    for (const Fall& f : faelle) {
        Project p = projektMit({traeger});
        ProjektAufgabe a = aufgabe(QStringLiteral("t"), f.restPT);
        a.skillIds = f.skills;
        p.aufgaben = {a};
        const auto pool = Arbeitspool::pool(p, {traeger}, {sap, dms}, montagMorgen);
        ASSERT_EQ(pool.size(), 1u) << f.was;
        EXPECT_DOUBLE_EQ(pool[0].prioritaet, f.prioritaet) << f.was;
        EXPECT_EQ(pool[0].gruende, f.gruende) << f.was;
    }
}

TEST(PoolEintragTest, ChipsFollowTheTermsAndTheReviewChipComesLast)
{
    const Skill dms = skill(QStringLiteral("DMS"));
    Project p = projektMit({});
    // Two working days for 5 PT of effort make this gate red.
    p.gates = {gate(QStringLiteral("Abnahme"), nachArbeitstagen(2))};
    ProjektAufgabe a = aufgabeIn(p.gates[0], QStringLiteral("prüfen"), 5.0);
    a.faellig = nachArbeitstagen(1);
    a.skillIds = {dms.id};
    a.prueftFuerId = QUuid::createUuid();
    p.aufgaben = {a};
    const QStringList deutsch{QStringLiteral("Gate „Abnahme“ kritisch"), QStringLiteral("2 Arbeitstage bis Gate"),
                              QStringLiteral("fällig in 1 AT"), QStringLiteral("Skill „DMS“ ohne Träger"),
                              QStringLiteral("Prüf-/Abnahme-Aufgabe")};
    const auto pool = Arbeitspool::pool(p, {}, {dms}, montagMorgen);
    ASSERT_EQ(pool.size(), 1u);
    // In order: red light 100, gate buffer 30 - 2, due date 25 - 1, skill without a bearer 20,
    // review task 15.
    EXPECT_DOUBLE_EQ(pool[0].prioritaet, 100 + 28 + 24 + 20 + 15);
    EXPECT_EQ(pool[0].gruende, deutsch);
    EXPECT_EQ(pool[0].gruendeText, deutsch);

    // Prompts keep the German chips; the screen's follow the interface language.
    const testing_records::LabelTranslator englisch("kx::Arbeitspool");
    // The same call under the translator: gruende must come out unchanged, and only gruendeText
    // carries the "en:" mark.
    const auto uebersetzt = Arbeitspool::pool(p, {}, {dms}, montagMorgen);
    ASSERT_EQ(uebersetzt.size(), 1u);
    EXPECT_EQ(uebersetzt[0].gruende, deutsch);
    EXPECT_EQ(uebersetzt[0].gruendeText,
              (QStringList{QStringLiteral("en:Gate „Abnahme“ kritisch"), QStringLiteral("en:2 Arbeitstage bis Gate"),
                           QStringLiteral("en:fällig in 1 AT"), QStringLiteral("en:Skill „DMS“ ohne Träger"),
                           QStringLiteral("en:Prüf-/Abnahme-Aufgabe")}));
}

TEST(PoolEintragTest, EqualScoresKeepCreationThenStoredOrder)
{
    Project p = projektMit({});
    ProjektAufgabe spaet = aufgabe(QStringLiteral("spät angelegt"));
    spaet.createdAt = am(QDate(2025, 2, 1));
    ProjektAufgabe frueh1 = aufgabe(QStringLiteral("früh 1"));
    ProjektAufgabe frueh2 = aufgabe(QStringLiteral("früh 2"));
    ProjektAufgabe dringend = aufgabe(QStringLiteral("dringend"));
    // Twenty working days leave 25 - 20 = 5 points. That is enough to put the task first although
    // it was created last, since creation time only breaks ties.
    dringend.faellig = nachArbeitstagen(20);
    dringend.createdAt = am(QDate(2025, 2, 2));
    p.aufgaben = {spaet, frueh1, frueh2, dringend};
    const auto pool = Arbeitspool::pool(p, {}, {}, montagMorgen);
    EXPECT_EQ(titel(pool), (QStringList{"dringend", "früh 1", "früh 2", "spät angelegt"}));
    // A task with no term at all still belongs to the pool, with priority 0 and no chips.
    EXPECT_TRUE(pool[1].gruende.isEmpty());
    EXPECT_DOUBLE_EQ(pool[1].prioritaet, 0);
}

} // namespace
} // namespace kx
