/*
 * Checks how the demand for each skill is set against the capacity of the team, and which
 * escalation sentences follow from that and from the gates. Arbeitspool::engpaesse turns open
 * tasks and linked persons into one record per required skill; eskalationen reports gates that are
 * critical or under the project's threshold, and skills that nobody in the team has. The capacity
 * is scaled to the time until the next gate. Later tests cover the output language, where a report
 * stays in fixed German and a screen follows the interface. Tests that change the process-wide
 * locale put it back at their end.
 */
#include "planning/SkillEngpass.h"

#include "PlanungTesting.h"
#include "model/LabelTranslator.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <clocale>
#include <cmath>
#include <string>

namespace kx {
namespace {

using namespace planung_test;
using Status = ProjektAufgabe::Status;



// Passing std::nullopt as the effort builds a task without an estimate, which is counted
// differently from one with 0.
ProjektAufgabe mitSkills(std::optional<double> rest, std::vector<QUuid> skills, Status status = Status::geplant)
{
    ProjektAufgabe a = aufgabe(QStringLiteral("t"), rest);
    a.skillIds = std::move(skills);
    a.status = status;
    return a;
}

class SkillEngpassTest : public ::testing::Test {
protected:
    const Skill sap = skill(QStringLiteral("SAP"));
    const Skill dms = skill(QStringLiteral("DMS"));
    // Members are initialised in the order of their declaration, so sap must stay above this one:
    // the lambda reads sap.id. Skill level 1, the lowest used here, is enough to count as a
    // bearer.
    Person bearer = [this] {
        Person p = person(QStringLiteral("Bea"), 5.0);
        p.skills = {SkillLevel{sap.id, 1}};
        return p;
    }();

    // Returns a pointer into the given vector, which must outlive it, or null if the skill has no
    // record.
    const Arbeitspool::SkillEngpass* finde(const std::vector<Arbeitspool::SkillEngpass>& records, const Skill& s)
    {
        for (const auto& r : records)
            if (r.skillId == s.id)
                return &r;
        return nullptr;
    }
};

TEST_F(SkillEngpassTest, HorizonRunsToTheNextUnreleasedTargetDate)
{
    struct Fall {
        const char* was;
        std::vector<ProjektGate> gates;
        double kapazitaet;
    };
    // The weekly capacity of 5 PT is multiplied by working days / 5, but at least by 1: 12 days
    // give 2.4 × 5 = 12, while 3 days stay at 5. In the last case the gate "vorbei" lies on the
    // same Monday at 9:00, one hour before "now", and the one 7 days ahead is released, so the 15
    // days of "offen" apply.
    const Fall faelle[] = {
        {"12 working days: factor 2.4", {gate(QStringLiteral("G"), nachArbeitstagen(12))}, 12.0},
        {"3 working days: factor 1, not 0.6", {gate(QStringLiteral("G"), nachArbeitstagen(3))}, 5.0},
        {"no gate: one week", {}, 5.0},
        {"earliest of several", {gate(QStringLiteral("spät"), nachArbeitstagen(20)), gate(QStringLiteral("früh"), nachArbeitstagen(10))}, 10.0},
        {"released gates and past dates do not count",
         {gate(QStringLiteral("frei"), nachArbeitstagen(7), 0, true), gate(QStringLiteral("vorbei"), am(montag, 9)),
          gate(QStringLiteral("offen"), nachArbeitstagen(15))},
         15.0},
    };
    for (const Fall& f : faelle) {
        Project p = projektMit({bearer});
        p.gates = f.gates;
        p.aufgaben = {mitSkills(3.0, {sap.id})};
        const auto records = Arbeitspool::engpaesse(p, {bearer}, montagMorgen);
        ASSERT_EQ(records.size(), 1u) << f.was;
        EXPECT_DOUBLE_EQ(records[0].kapazitaetPT, f.kapazitaet) << f.was;
        EXPECT_EQ(records[0].traeger, 1) << f.was;
        // This overload gets no skill catalogue, so the records carry ids but no names.
        EXPECT_TRUE(records[0].name.isEmpty()) << f.was;
    }
}

TEST_F(SkillEngpassTest, DemandIsSharedAmongTheRequiredSkills)
{
    Project p = projektMit({bearer});
    ProjektAufgabe meilenstein = mitSkills(7.0, {sap.id});
    // Milestones create no demand, so these 7 PT must not show up under SAP.
    meilenstein.art = ProjektAufgabe::Art::milestone;
    // The effort is divided equally among a task's skills, and a missing estimate counts as 1 PT.
    // Naming the same skill twice does not double the demand. Work in progress, in test or
    // awaiting acceptance still counts in full; accepted tasks do not.
    p.aufgaben = {
        mitSkills(4.0, {sap.id, dms.id}),
        mitSkills(std::nullopt, {sap.id, dms.id}),
        mitSkills(1.0, {dms.id, dms.id}),
        mitSkills(1.0, {sap.id}, Status::inBearbeitung),
        mitSkills(1.0, {sap.id}, Status::inTest),
        mitSkills(1.0, {sap.id}, Status::zurAbnahme),
        mitSkills(9.0, {sap.id}, Status::abgenommen),
        meilenstein,
        mitSkills(2.0, {}),
    };
    const auto records = Arbeitspool::engpaesse(p, {bearer}, montagMorgen);
    ASSERT_EQ(records.size(), 2u);
    // 4 / 2 from the shared task, 1 / 2 from the one without an estimate, and 1 PT for each of the
    // three statuses between start and acceptance.
    EXPECT_DOUBLE_EQ(finde(records, sap)->nachfragePT, 2.0 + 0.5 + 3.0);
    EXPECT_DOUBLE_EQ(finde(records, dms)->nachfragePT, 2.0 + 0.5 + 1.0);
}

TEST_F(SkillEngpassTest, BearersAreLinkedInternalStaffOnly)
{
    // A bearer without a stated capacity: he counts as a person but contributes 0 PT.
    Person ohneKapazitaet = person(QStringLiteral("Olaf"));
    ohneKapazitaet.skills = {SkillLevel{dms.id, 5}};
    Person agent = person(QStringLiteral("Agent"), 5.0, Person::Typ::kiAgent);
    agent.skills = {SkillLevel{sap.id, 5}, SkillLevel{dms.id, 5}};
    // Fremd is in the pool but not among the project's participants, so his SAP skill must not
    // relieve the team.
    Person fremd = person(QStringLiteral("Fremd"), 5.0);
    fremd.skills = {SkillLevel{sap.id, 5}};
    const Skill keiner = skill(QStringLiteral("Cobol"));

    Project p = projektMit({bearer, ohneKapazitaet, agent});
    // The tasks name the skills in the order SAP, DMS, Cobol, unknown. SAP has a finite load and
    // therefore drops to the end of the records.
    p.aufgaben = {mitSkills(10.0, {sap.id}), mitSkills(1.0, {dms.id}), mitSkills(2.0, {keiner.id}),
                  mitSkills(3.0, {QUuid::createUuid()})};
    const std::vector<Person> pool{bearer, ohneKapazitaet, agent, fremd};
    const auto records = Arbeitspool::engpaesse(p, pool, {sap, dms, keiner}, montagMorgen);
    ASSERT_EQ(records.size(), 4u);
    // Infinite loads first, in the order the skills were first required, then finite ones.
    EXPECT_EQ(records[0].name, QStringLiteral("DMS"));
    EXPECT_EQ(records[0].traeger, 1);
    EXPECT_EQ(records[0].kapazitaetPT, 0.0);
    // Demand against zero capacity gives an infinite load rather than an error, whether the bearer
    // lacks capacity or there is no bearer.
    EXPECT_TRUE(std::isinf(records[0].last()));
    EXPECT_EQ(records[1].name, QStringLiteral("Cobol"));
    EXPECT_EQ(records[1].traeger, 0);
    EXPECT_EQ(records[2].name, QStringLiteral("?"));
    EXPECT_EQ(records[3].name, QStringLiteral("SAP"));
    EXPECT_EQ(records[3].traeger, 1);
    // Only Bea counts for SAP: 10 PT of demand against her 5 PT.
    EXPECT_DOUBLE_EQ(records[3].last(), 2.0);

    // The criterion is the number of bearers, not the load. DMS has one bearer and so gives no
    // sentence despite its infinite load, and neither does the overloaded SAP.
    EXPECT_EQ(Arbeitspool::eskalationen(p, pool, {sap, dms, keiner}, montagMorgen),
              (QStringList{QStringLiteral("Skill „Cobol“ wird gebraucht, hat aber keinen Träger im Team."),
                           QStringLiteral("Skill „?“ wird gebraucht, hat aber keinen Träger im Team.")}));
}

TEST_F(SkillEngpassTest, ProjectWithoutSkillRequirementsHasNoRecords)
{
    Project p = projektMit({bearer});
    p.aufgaben = {mitSkills(3.0, {})};
    EXPECT_TRUE(Arbeitspool::engpaesse(p, {bearer}, montagMorgen).empty());
    EXPECT_TRUE(Arbeitspool::eskalationen(p, {bearer}, {}, montagMorgen).isEmpty());
}

TEST(EskalationenTest, GateSentences)
{
    struct Fall {
        const char* was;
        double schwelle;
        std::optional<Date> ziel;
        bool freigegeben;
        std::vector<std::optional<double>> reste;
        QStringList saetze;
    };
    // Stands for a task without an estimate in the lists of efforts below.
    const std::optional<double> ohne;
    // The ratio is working days left divided by remaining effort, so 6 / 5 = 1.20 is reported
    // under 1.5 but not under 1.0. In the grey case the two missing estimates count as 1 PT each:
    // 2 / (1 + 1 + 1) = 0.67. A red gate gets the critical sentence instead of the ratio, never
    // both. Released gates and gates without a target date stay silent, whatever the threshold.
    const Fall faelle[] = {
        {"yellow gate under 1.5", 1.5, nachArbeitstagen(6), false, {5.0},
         {QStringLiteral("Gate „G“ unter der Schwelle (Ratio 1.20 < 1.5).")}},
        {"yellow gate above 1.0", 1.0, nachArbeitstagen(6), false, {5.0}, {}},
        {"red gate: only the critical sentence", 5.0, nachArbeitstagen(2), false, {5.0},
         {QStringLiteral("Gate „G“ ist kritisch (überfällig oder Puffer reicht nicht).")}},
        {"grey gate under the threshold", 1.0, nachArbeitstagen(2), false, {1.0, ohne, ohne},
         {QStringLiteral("Gate „G“ unter der Schwelle (Ratio 0.67 < 1.0).")}},
        {"released gate", 5.0, am(montag.addDays(-5)), true, {5.0}, {}},
        {"no target date", 5.0, std::nullopt, false, {5.0}, {}},
    };
    for (const Fall& f : faelle) {
        Project p = projektMit({});
        p.eskalationsSchwelle = f.schwelle;
        p.gates = {gate(QStringLiteral("G"), f.ziel, 0, f.freigegeben)};
        for (const auto& rest : f.reste)
            p.aufgaben.push_back(aufgabeIn(p.gates[0], QStringLiteral("t"), rest));
        EXPECT_EQ(Arbeitspool::eskalationen(p, {}, {}, montagMorgen), f.saetze) << f.was;
    }
}

TEST(EskalationenTest, SentencesAreTheSameUnderGermanAndEnglishLocales)
{
    Project p = projektMit({});
    p.eskalationsSchwelle = 2.5;
    p.gates = {gate(QStringLiteral("G"), nachArbeitstagen(6))};
    p.aufgaben = {aufgabeIn(p.gates[0], QStringLiteral("t"), 3.0)};
    const QStringList erwartet{QStringLiteral("Gate „G“ unter der Schwelle (Ratio 2.00 < 2.5).")};

    const QLocale vorher;
    // Copied into a string, because a later setlocale call may overwrite the buffer behind the
    // returned pointer.
    const std::string numerisch = std::setlocale(LC_NUMERIC, nullptr);
    const std::pair<const char*, QLocale::Language> umgebungen[] = {{"de_DE.UTF-8", QLocale::German}, {"C.UTF-8", QLocale::English}};
    for (const auto& [name, sprache] : umgebungen) {
        // setlocale returns null if the system lacks this locale. Without the check the loop would
        // compare under the old setting and prove nothing.
        ASSERT_NE(std::setlocale(LC_NUMERIC, name), nullptr) << name;
        QLocale::setDefault(QLocale(sprache));
        // Six days for 3 PT give 2.00. German formatting would write a comma here, through the C
        // library as well as through QLocale.
        EXPECT_EQ(Arbeitspool::eskalationen(p, {}, {}, montagMorgen), erwartet) << name;
    }
    std::setlocale(LC_NUMERIC, numerisch.c_str());
    QLocale::setDefault(vorher);
}

// A report keeps German with a point; a screen follows the interface language
// in words and figures.
TEST(EskalationenTest, ScreenSentencesFollowTheInterfaceLanguage)
{
    Project p = projektMit({});
    p.eskalationsSchwelle = 2.5;
    p.gates = {gate(QStringLiteral("G"), nachArbeitstagen(6))};
    p.aufgaben = {aufgabeIn(p.gates[0], QStringLiteral("t"), 3.0)};
    const QLocale vorher;
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_EQ(Arbeitspool::eskalationen(p, {}, {}, montagMorgen, Arbeitspool::Ausgabe::bildschirm),
              QStringList{QStringLiteral("Gate „G“ unter der Schwelle (Ratio 2,00 < 2,5).")});
    {
        // The translator and the default locale are separate: the first supplies the words, the
        // second the decimal sign.
        const testing_records::LabelTranslator englisch("kx::Arbeitspool");
        QLocale::setDefault(QLocale(QLocale::English));
        EXPECT_EQ(Arbeitspool::eskalationen(p, {}, {}, montagMorgen, Arbeitspool::Ausgabe::bildschirm),
                  QStringList{QStringLiteral("en:Gate „G“ unter der Schwelle (Ratio 2.00 < 2.5).")});
        QLocale::setDefault(QLocale(QLocale::German));
        // Without the Ausgabe argument the text is meant for a report, so neither the active
        // translator nor the German decimal comma may reach it.
        EXPECT_EQ(Arbeitspool::eskalationen(p, {}, {}, montagMorgen),
                  QStringList{QStringLiteral("Gate „G“ unter der Schwelle (Ratio 2.00 < 2.5).")});
    }
    QLocale::setDefault(vorher);
}

TEST(EskalationenTest, GateSentencesComeBeforeSkillSentences)
{
    const Skill s = skill(QStringLiteral("Recht"));
    Project p = projektMit({});
    // Stored in reverse on purpose: the sentences follow reihenfolge, so A comes first although it
    // is the second element. Hence gates[1] below is A.
    p.gates = {gate(QStringLiteral("B"), nachArbeitstagen(1), 1), gate(QStringLiteral("A"), am(montag.addDays(-1)), 0)};
    ProjektAufgabe a = aufgabeIn(p.gates[1], QStringLiteral("t"), 2.0);
    a.skillIds = {s.id};
    p.aufgaben = {a};
    EXPECT_EQ(Arbeitspool::eskalationen(p, {}, {s}, montagMorgen),
              (QStringList{QStringLiteral("Gate „A“ ist kritisch (überfällig oder Puffer reicht nicht)."),
                           QStringLiteral("Gate „B“ ist kritisch (überfällig oder Puffer reicht nicht)."),
                           QStringLiteral("Skill „Recht“ wird gebraucht, hat aber keinen Träger im Team.")}));
}

TEST(SkillAbdeckungTest, CountsOpenTasksWithAndWithoutSkills)
{
    EXPECT_EQ(Arbeitspool::skillAbdeckung({}), (Arbeitspool::SkillAbdeckung{0, 0}));

    Project a = projektMit({});
    // The coverage also counts projects whose planning is switched off.
    a.planungAktiv = false;
    a.aufgaben = {mitSkills(1.0, {QUuid::createUuid()}), mitSkills(1.0, {}), mitSkills(1.0, {QUuid::createUuid()}, Status::abgenommen)};
    Project b = projektMit({});
    ProjektAufgabe thema = mitSkills(1.0, {QUuid::createUuid()});
    thema.art = ProjektAufgabe::Art::topic;
    b.aufgaben = {thema, mitSkills(1.0, {QUuid::createUuid()}, Status::zurAbnahme)};
    // The first number is the open tasks with skills, the second all open tasks. Project a gives 1
    // of 2, as its accepted task drops out, and b gives 1 of 1, because the topic is ignored:
    // together 2 of 3.
    EXPECT_EQ(Arbeitspool::skillAbdeckung({a, b}), (Arbeitspool::SkillAbdeckung{2, 3}));
}

} // namespace
} // namespace kx
