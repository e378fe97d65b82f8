/*
 * Checks the rule engine trigger by trigger and then what happens to its hits. Flows::auswerten
 * compares a project with its active rules on a reference day and returns hits, laeufe turns hits
 * into history entries with a time and an outcome, and neueLaeufe keeps those not yet recorded.
 * The trigger text links the steps: it is part of the debounce key and stays German, while text
 * and anzeige give the wording for the screen. Most tests walk a table of cases, each with a label
 * that is printed on failure.
 */
#include "rules/Flows.h"

#include "RegelTesting.h"

#include "base/Clock.h"
#include "model/LabelTranslator.h"
#include "support/Sprache.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <limits>

namespace kx {
namespace {

using namespace Qt::StringLiterals;
using namespace regel_test;
using T = Flow::Trigger;
using A = Flow::Aktion;
using M = Flow::Modus;

const QDate mittwoch(2025, 3, 12);

// With one rule in the project, each hit in a test can be traced to that rule.
Project projektMitRegel(const Flow& flow)
{
    Project p;
    p.id = QStringLiteral("p");
    p.name = QStringLiteral("Projekt");
    p.flows = {flow};
    return p;
}

// Reduces the hits to their stored trigger texts. Tests that look at the task, the gate or the
// rule of a hit call Flows::auswerten themselves.
QStringList auswerten(const Project& p, const Date& tag = heute, const std::vector<Person>& personen = {})
{
    return ausloeser(Flows::auswerten(p, personen, tag));
}

TEST(FlowsTest, StandardRulesAreFiveActiveRulesWithFreshIds)
{
    struct Erwartet {
        const char* name;
        T trigger;
        A aktion;
        M modus;
        std::optional<double> schwelle;
    };
    // The order of the table is part of the contract, since the next test picks the rule for tasks
    // without an owner by its index 4.
    const Erwartet erwartet[] = {
        {"Zur Abnahme ohne Prüfaufgabe → Prüfaufgabe vorschlagen", T::zurAbnahmeOhnePruefTask, A::pruefTaskErzeugen, M::viaPLDialog, {}},
        {"Extern still > 5 AT → Nachfass-Entwurf", T::externStill, A::nachfassEntwurf, M::direkt, 5.0},
        {"Gate-Kriterien erfüllt → Gate-Wizard vorschlagen", T::gateKriterienErfuellt, A::wizardVorschlagen, M::direkt, {}},
        {"Frist überschritten → Status-Vorschlag", T::fristUeberschritten, A::statusVorschlag, M::viaPLDialog, {}},
        {"Aufgabe ohne Verantwortlichen → Benachrichtigung", T::taskOhneOwner, A::benachrichtigung, M::direkt, {}},
    };
    const auto erste = Flows::standardFlows();
    const auto zweite = Flows::standardFlows();
    ASSERT_EQ(erste.size(), std::size(erwartet));
    for (std::size_t i = 0; i < erste.size(); ++i) {
        const Flow& f = erste[i];
        EXPECT_EQ(f.name, QString::fromUtf8(erwartet[i].name));
        EXPECT_TRUE(f.aktiv);
        EXPECT_EQ(f.trigger, erwartet[i].trigger) << i;
        EXPECT_EQ(f.aktion, erwartet[i].aktion) << i;
        EXPECT_EQ(f.modus, erwartet[i].modus) << i;
        EXPECT_EQ(f.schwelle, erwartet[i].schwelle) << i;
        EXPECT_FALSE(f.id.isNull());
        // Each call must create new ids, otherwise two projects with the standard rules would
        // share them. The inner loop checks that the ids also differ within one set.
        EXPECT_NE(f.id, zweite[i].id);
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(f.id, erste[j].id);
    }
}

TEST(FlowsTest, NoRulesOrOnlyInactiveRulesYieldNothing)
{
    Project p;
    p.aufgaben = {eintrag(QStringLiteral("Ohne Owner"))};
    // The entry helper fills in a responsible name, so it has to be cleared before the rule for
    // tasks without an owner can apply.
    p.aufgaben[0].verantwortlich.clear();
    EXPECT_TRUE(Flows::auswerten(p, {}, heute).empty());

    p.flows = Flows::standardFlows();
    for (Flow& f : p.flows)
        f.aktiv = false;
    EXPECT_TRUE(Flows::auswerten(p, {}, heute).empty());
    EXPECT_TRUE(Flows::laeufe({}).empty());
    EXPECT_TRUE(Flows::neueLaeufe({}, {}).empty());

    // Switching on this one rule shows that the empty result before came from the inactive rules
    // and not from a project without a matching situation.
    p.flows[4].aktiv = true;
    EXPECT_EQ(auswerten(p), QStringList{QStringLiteral("„Ohne Owner“ ohne Verantwortlichen")});
}

TEST(FlowsTest, AwaitingAcceptanceWithoutReviewTask)
{
    struct Fall {
        const char* was;
        Art art;
        Status status;
        std::optional<Status> pruefStatus; // a review task pointing at the entry
        bool treffer;
    };
    // The trigger needs a task in zurAbnahme that no other entry reviews. An existing review entry
    // silences it whatever its own status, so an accepted one does not bring the hit back.
    const Fall faelle[] = {
        {"task awaiting acceptance", Art::task, Status::zurAbnahme, {}, true},
        {"open review task exists", Art::task, Status::zurAbnahme, Status::geplant, false},
        {"accepted review task exists", Art::task, Status::zurAbnahme, Status::abgenommen, false},
        {"milestone awaiting acceptance", Art::milestone, Status::zurAbnahme, {}, false},
        {"task in test", Art::task, Status::inTest, {}, false},
    };
    for (const Fall& f : faelle) {
        Project p = projektMitRegel(regel(T::zurAbnahmeOhnePruefTask));
        const ProjektAufgabe a = eintrag(QStringLiteral("Konzept"), f.art, f.status);
        ProjektAufgabe fremd = eintrag(QStringLiteral("Anderes"), Art::task, Status::geplant);
        fremd.prueftFuerId = QUuid::createUuid(); // reviews something else
        p.aufgaben = {fremd, a};
        if (f.pruefStatus) {
            // The review entry is a topic and not a task, because the link in prueftFuerId decides
            // and not the kind of entry.
            ProjektAufgabe pruef = eintrag(QStringLiteral("Prüfen: Konzept"), Art::topic, *f.pruefStatus);
            pruef.prueftFuerId = a.id;
            p.aufgaben.push_back(pruef);
        }
        const auto treffer = Flows::auswerten(p, {}, heute);
        // The bool converts to 0 or 1, which is the number of hits expected. The assertion stops
        // the test before treffer[0] is read from an empty list.
        ASSERT_EQ(treffer.size(), std::size_t(f.treffer)) << f.was;
        if (f.treffer) {
            EXPECT_EQ(treffer[0].ausloeser, QStringLiteral("„Konzept“ wartet auf Abnahme"));
            EXPECT_EQ(treffer[0].aufgabeId, a.id);
            EXPECT_EQ(treffer[0].gateId, std::nullopt);
        }
    }
}

TEST(FlowsTest, OverdueItemsCountWallClockDaysToTheStartOfTheReferenceDay)
{
    struct Fall {
        const char* was;
        Date faellig;
        Date heute;
        Art art;
        Status status;
        const char* erwartet; // nullptr: no hit
    };
    const QDate gestern = mittwoch.addDays(-1);
    // An item is overdue when it was due before the start of the reference day, and the number
    // counts full days up to that start. Yesterday 15:00 is nine hours before midnight, which
    // gives 0 days but still a hit; noon three days ago is two and a half days before and gives 2.
    // The kind of entry does not matter, and an accepted one does not hit.
    const Fall faelle[] = {
        {"yesterday 15:00", am(gestern, 15), heute, Art::task, Status::geplant, "„X“ seit 0 Tag(en) überfällig"},
        {"yesterday 00:00", am(gestern, 0), heute, Art::task, Status::geplant, "„X“ seit 1 Tag(en) überfällig"},
        {"three days ago at noon", am(mittwoch.addDays(-3)), heute, Art::task, Status::inTest, "„X“ seit 2 Tag(en) überfällig"},
        {"today 00:00", am(mittwoch, 0), heute, Art::task, Status::geplant, nullptr},
        {"today 23:59", am(mittwoch, 23, 59), heute, Art::task, Status::geplant, nullptr},
        {"accepted", am(gestern, 0), heute, Art::task, Status::abgenommen, nullptr},
        {"topic", am(gestern, 0), heute, Art::topic, Status::geplant, "„X“ seit 1 Tag(en) überfällig"},
        {"appointment", am(gestern, 0), heute, Art::termin, Status::zurAbnahme, "„X“ seit 1 Tag(en) überfällig"},
        {"milestone", am(gestern, 0), heute, Art::milestone, Status::imPool, "„X“ seit 1 Tag(en) überfällig"},
        {"accepted topic", am(gestern, 0), heute, Art::topic, Status::abgenommen, nullptr},
        // Two calendar days across the spring change, although only 47 hours passed.
        {"midnight before summer time", am(QDate(2025, 3, 29), 0), am(QDate(2025, 3, 31), 9), Art::task, Status::geplant,
         "„X“ seit 2 Tag(en) überfällig"},
        // One calendar day across the autumn change, although 48.5 hours passed.
        {"before winter time", am(QDate(2025, 10, 25), 0, 30), am(QDate(2025, 10, 27), 9), Art::task, Status::geplant,
         "„X“ seit 1 Tag(en) überfällig"},
    };
    for (const Fall& f : faelle) {
        Project p = projektMitRegel(regel(T::fristUeberschritten));
        ProjektAufgabe a = eintrag(QStringLiteral("X"), f.art, f.status);
        a.faellig = f.faellig;
        // The entry without a due date comes first and must yield nothing, so a single hit belongs
        // to the second entry.
        p.aufgaben = {eintrag(QStringLiteral("ohne Termin")), a};
        const auto treffer = Flows::auswerten(p, {}, f.heute);
        if (!f.erwartet) {
            EXPECT_TRUE(treffer.empty()) << f.was;
            continue;
        }
        ASSERT_EQ(treffer.size(), 1u) << f.was;
        EXPECT_EQ(treffer[0].ausloeser, QString::fromUtf8(f.erwartet)) << f.was;
        EXPECT_EQ(treffer[0].aufgabeId, a.id) << f.was;
    }
}

// One external participant and their feedback, evaluated on the reference day.
struct StilleFall {
    const char* was;
    std::optional<double> schwelle;
    Date letzteRueckmeldung;
    Date heute;
    const char* erwartet;
};

TEST(FlowsTest, ExternalSilenceCountsWorkingDaysAgainstTheThreshold)
{
    // The count must exceed the threshold. From Tuesday 4 March to Wednesday 12 March are six
    // working days, and 6 > 5 hits; from 5 March they are five, and 5 > 5 does not. Decimals are
    // cut, so three days hit against 2.9 and miss against 3.9. Values that are not finite or do
    // not fit 64 bits fall back to 5: taken literally, infinity could not be exceeded and -1e300
    // would hit, and the cases expect the opposite.
    const StilleFall faelle[] = {
        {"six working days, standard threshold", 5.0, am(QDate(2025, 3, 4), 17), heute, "„Eva Extern“ still seit 6 AT"},
        {"five working days", 5.0, am(QDate(2025, 3, 5), 8), heute, nullptr},
        {"no threshold means five", {}, am(QDate(2025, 3, 4)), heute, "„Eva Extern“ still seit 6 AT"},
        {"Friday read on Monday", 0.0, am(QDate(2025, 3, 7), 16), am(QDate(2025, 3, 10), 9), "„Eva Extern“ still seit 1 AT"},
        {"2.9 counts as 2", 2.9, am(QDate(2025, 3, 7)), heute, "„Eva Extern“ still seit 3 AT"},
        {"3.9 counts as 3", 3.9, am(QDate(2025, 3, 7)), heute, nullptr},
        {"not a number counts as five", std::numeric_limits<double>::quiet_NaN(), am(QDate(2025, 3, 5)), heute, nullptr},
        {"not a number counts as five (hit)", std::numeric_limits<double>::quiet_NaN(), am(QDate(2025, 3, 4)), heute,
         "„Eva Extern“ still seit 6 AT"},
        {"infinity counts as five", std::numeric_limits<double>::infinity(), am(QDate(2025, 3, 4)), heute,
         "„Eva Extern“ still seit 6 AT"},
        {"beyond 64 bits counts as five", -1e300, am(QDate(2025, 3, 5)), heute, nullptr},
        {"largest whole 64-bit threshold", 9.2e18, am(QDate(2020, 1, 1)), heute, nullptr},
    };
    for (const StilleFall& f : faelle) {
        Project p = projektMitRegel(regel(T::externStill, f.schwelle));
        p.beteiligte = {beteiligter(QStringLiteral("Eva Extern"))};
        ProjektAufgabe a = eintrag(QStringLiteral("Lieferung"));
        // The participant is one of two names in the text and is written in lower case, so the
        // match has to split the text and ignore case.
        a.verantwortlich = QStringLiteral("Max Muster / eva extern");
        p.aufgaben = {a};
        p.rueckmeldungen = {rueckmeldung(a, f.letzteRueckmeldung)};
        const QStringList erwartet = f.erwartet ? QStringList{QString::fromUtf8(f.erwartet)} : QStringList{};
        EXPECT_EQ(auswerten(p, f.heute), erwartet) << f.was;
        // Silence concerns a participant, so the hit refers to neither a task nor a gate.
        EXPECT_TRUE(std::ranges::all_of(Flows::auswerten(p, {}, f.heute), [](const Flows::Treffer& t) {
            return !t.aufgabeId && !t.gateId;
        })) << f.was;
    }
}

TEST(FlowsTest, ExternalSilenceOnlyCountsTasksThatBelongToTheParticipant)
{
    const Date lange = am(QDate(2025, 2, 3));
    const Date kurz = am(QDate(2025, 3, 11));
    const Beteiligter eva = beteiligter(QStringLiteral("Eva"));
    const Beteiligter intern = beteiligter(QStringLiteral("Ida"), QUuid::createUuid());
    const Beteiligter anderer = beteiligter(QStringLiteral("Otto"));

    struct Fall {
        const char* was;
        // Each case changes the task through a plain function pointer, which the lambdas convert
        // to because they capture nothing. The participants are passed in for that reason.
        void (*setze)(ProjektAufgabe&, const Beteiligter& eva, const Beteiligter& anderer);
        bool gehoert;
    };
    // An id in verantwortlichId outranks the name in the text: with Otto's id set, the text "Eva"
    // no longer counts for her. An assignment counts beside it, so she still owns a task Otto
    // answers for. A name has to match as a whole, and "Eva Maria" is someone else.
    const Fall faelle[] = {
        {"named in the text", [](ProjektAufgabe& a, const Beteiligter&, const Beteiligter&) { a.verantwortlich = QStringLiteral("Eva"); }, true},
        {"assigned", [](ProjektAufgabe& a, const Beteiligter& e, const Beteiligter&) { a.zugewiesenId = e.id; }, true},
        {"responsible by id", [](ProjektAufgabe& a, const Beteiligter& e, const Beteiligter&) { a.verantwortlichId = e.id; }, true},
        {"named, but another is responsible by id",
         [](ProjektAufgabe& a, const Beteiligter&, const Beteiligter& o) {
             a.verantwortlich = QStringLiteral("Eva");
             a.verantwortlichId = o.id;
         },
         false},
        {"assigned while another is responsible",
         [](ProjektAufgabe& a, const Beteiligter& e, const Beteiligter& o) {
             a.verantwortlichId = o.id;
             a.zugewiesenId = e.id;
         },
         true},
        {"only a first name part", [](ProjektAufgabe& a, const Beteiligter&, const Beteiligter&) { a.verantwortlich = QStringLiteral("Eva Maria"); }, false},
    };
    for (const Fall& f : faelle) {
        Project p = projektMitRegel(regel(T::externStill));
        p.beteiligte = {intern, eva, anderer};
        ProjektAufgabe alt = eintrag(QStringLiteral("Alt"));
        alt.verantwortlich.clear();
        f.setze(alt, eva, anderer);
        // Recent feedback on a task of nobody in particular changes nothing.
        ProjektAufgabe fremd = eintrag(QStringLiteral("Fremd"));
        p.aufgaben = {fremd, alt};
        p.rueckmeldungen = {rueckmeldung(alt, lange), rueckmeldung(fremd, kurz)};
        // The feedback dates from Monday 3 February. Twenty working days up to the end of February
        // and seven more up to 11 March make 27.
        const QStringList erwartet = f.gehoert ? QStringList{QStringLiteral("„Eva“ still seit 27 AT")} : QStringList{};
        const QStringList treffer = auswerten(p);
        // In the cases where Otto is responsible he gets a hit of his own, so the list is narrowed
        // to Eva before comparing.
        EXPECT_EQ(treffer.filter(QStringLiteral("Eva")), erwartet) << f.was;
    }

    // The latest entry over all of a participant's tasks counts; a linked
    // participant and one without feedback never hit.
    Project p = projektMitRegel(regel(T::externStill));
    p.beteiligte = {intern, eva, anderer};
    ProjektAufgabe erste = eintrag(QStringLiteral("Erste"));
    // Ida is named here too, with old feedback, but she is linked to a person and must not hit.
    erste.verantwortlich = QStringLiteral("Eva, Ida");
    ProjektAufgabe zweite = eintrag(QStringLiteral("Zweite"));
    zweite.zugewiesenId = eva.id;
    p.aufgaben = {erste, zweite};
    // The later entry is stored first, so taking the last one in the list would give 27 days
    // instead of 7.
    p.rueckmeldungen = {rueckmeldung(zweite, am(QDate(2025, 3, 3))), rueckmeldung(erste, lange)};
    EXPECT_EQ(auswerten(p), QStringList{QStringLiteral("„Eva“ still seit 7 AT")});
}

TEST(FlowsTest, TaskWithoutOwner)
{
    struct Fall {
        const char* was;
        Art art;
        Status status;
        const char* verantwortlich;
        bool zugewiesen;
        bool verantwortlichId;
        bool treffer;
    };
    // A task has an owner as soon as one of three things is set: a text that is more than blanks,
    // a responsible id or an assigned id. Accepted tasks and other kinds of entry are left out,
    // while a task awaiting acceptance still counts.
    const Fall faelle[] = {
        {"blanks only", Art::task, Status::geplant, " \t ", false, false, true},
        {"empty", Art::task, Status::zurAbnahme, "", false, false, true},
        {"only assigned", Art::task, Status::geplant, "", true, false, false},
        {"only responsible id", Art::task, Status::geplant, " ", false, true, false},
        {"a name", Art::task, Status::geplant, "Eva", false, false, false},
        {"accepted", Art::task, Status::abgenommen, "", false, false, false},
        {"milestone", Art::milestone, Status::geplant, "", false, false, false},
        {"topic", Art::topic, Status::geplant, "", false, false, false},
    };
    for (const Fall& f : faelle) {
        Project p = projektMitRegel(regel(T::taskOhneOwner));
        ProjektAufgabe a = eintrag(QStringLiteral("Aufräumen"), f.art, f.status);
        a.verantwortlich = QString::fromUtf8(f.verantwortlich);
        // The ids are fresh and belong to no participant of the project, so the mere presence of
        // an id is enough for the rule.
        if (f.zugewiesen)
            a.zugewiesenId = QUuid::createUuid();
        if (f.verantwortlichId)
            a.verantwortlichId = QUuid::createUuid();
        p.aufgaben = {a};
        const auto treffer = Flows::auswerten(p, {}, heute);
        ASSERT_EQ(treffer.size(), std::size_t(f.treffer)) << f.was;
        if (f.treffer) {
            EXPECT_EQ(treffer[0].ausloeser, QStringLiteral("„Aufräumen“ ohne Verantwortlichen"));
            EXPECT_EQ(treffer[0].aufgabeId, a.id);
        }
    }
}

TEST(FlowsTest, GateCriteriaFulfilledWhenEveryAssignedItemIsAccepted)
{
    struct Fall {
        const char* was;
        std::vector<std::pair<Art, Status>> eintraege;
        bool freigegeben;
        bool treffer;
    };
    // All entries of a gate count, topics included, and one open entry blocks the hit. A gate
    // without entries does not hit although nothing in it is open, and a gate already released is
    // not reported again.
    const Fall faelle[] = {
        {"single accepted task", {{Art::task, Status::abgenommen}}, false, true},
        {"one task still open", {{Art::task, Status::abgenommen}, {Art::task, Status::zurAbnahme}}, false, false},
        {"no item", {}, false, false},
        {"released gate", {{Art::task, Status::abgenommen}}, true, false},
        {"an accepted topic counts", {{Art::topic, Status::abgenommen}}, false, true},
        {"an open topic counts", {{Art::task, Status::abgenommen}, {Art::topic, Status::geplant}}, false, false},
    };
    for (const Fall& f : faelle) {
        Project p = projektMitRegel(regel(T::gateKriterienErfuellt));
        const ProjektGate offen = gate(QStringLiteral("G0"));
        const ProjektGate g = gate(QStringLiteral("G1 Konzept"), std::nullopt, 1, f.freigegeben);
        // G0 holds an open task in every case. It must neither hit itself nor keep G1 from
        // hitting, so entries have to be judged gate by gate.
        p.gates = {offen, g};
        p.aufgaben = {aufgabeIn(offen, QStringLiteral("offen"))};
        for (const auto& [art, status] : f.eintraege) {
            ProjektAufgabe a = eintrag(QStringLiteral("a"), art, status);
            a.gateId = g.id;
            p.aufgaben.push_back(a);
        }
        p.aufgaben.push_back(eintrag(QStringLiteral("ohne Gate"))); // belongs to no gate
        const auto treffer = Flows::auswerten(p, {}, heute);
        ASSERT_EQ(treffer.size(), std::size_t(f.treffer)) << f.was;
        if (f.treffer) {
            EXPECT_EQ(treffer[0].ausloeser, QStringLiteral("Gate „G1 Konzept“ vollständig abgenommen"));
            EXPECT_EQ(treffer[0].gateId, g.id);
            EXPECT_EQ(treffer[0].aufgabeId, std::nullopt);
        }
    }
}

// The ratio divides the working days left until the target date by the remaining effort, and the
// trigger fires when it is below the threshold. The rule's own threshold comes first, then the
// project's eskalationsSchwelle.
TEST(FlowsTest, RatioBelowThreshold)
{
    // The threshold is written in the user's number format; the cases below are German.
    if (QLocale().name() != QStringLiteral("de_DE"))
        GTEST_SKIP() << "no de_DE locale here (" << QLocale().name().toStdString() << ")";
    const Date inFuenfAT = am(QDate(2025, 3, 19)); // five working days after the reference day
    struct Fall {
        const char* was;
        std::optional<Date> ziel;
        double restPT;
        std::optional<double> schwelle;
        double eskalationsSchwelle;
        const char* erwartet;
    };
    // Five days for 10 units of effort give 0.50, and for 4 units 1.25. A ratio equal to the
    // threshold does not hit. A target date today or in the past gives 0 and not a negative ratio,
    // so a threshold of 0 cannot be undercut. Without a target date or without remaining effort
    // there is no ratio and no hit.
    const Fall faelle[] = {
        {"0.5 against the project's 1.0", inFuenfAT, 10, {}, 1.0, "Gate „G“ Ratio 0,50 < 1"},
        {"equal to the threshold", inFuenfAT, 5, {}, 1.0, nullptr},
        {"rule threshold wins", inFuenfAT, 10, 0.8, 1.0, "Gate „G“ Ratio 0,50 < 0,8"},
        {"rule threshold below the ratio", inFuenfAT, 10, 0.4, 1.0, nullptr},
        {"project threshold", inFuenfAT, 4, {}, 1.5, "Gate „G“ Ratio 1,25 < 1,5"},
        {"target date today", am(mittwoch, 20), 3, {}, 1.0, "Gate „G“ Ratio 0,00 < 1"},
        {"target date passed", am(QDate(2025, 1, 2)), 3, 0.01, 1.0, "Gate „G“ Ratio 0,00 < 0,01"},
        {"no target date", std::nullopt, 10, {}, 1.0, nullptr},
        {"no remaining effort", inFuenfAT, 0, {}, 1.0, nullptr},
        {"ratio zero against threshold zero", am(mittwoch, 20), 3, 0.0, 1.0, nullptr},
    };
    for (const Fall& f : faelle) {
        Project p = projektMitRegel(regel(T::ratioUnterSchwelle, f.schwelle));
        p.eskalationsSchwelle = f.eskalationsSchwelle;
        const ProjektGate g = gate(QStringLiteral("G"), f.ziel);
        p.gates = {g};
        p.aufgaben = {aufgabeIn(g, QStringLiteral("Arbeit"), f.restPT)};
        // Zero effort is also given as an accepted task, so nothing is left to do at this gate.
        if (f.restPT == 0)
            p.aufgaben[0].status = Status::abgenommen;
        const auto treffer = Flows::auswerten(p, {}, heute);
        if (!f.erwartet) {
            EXPECT_TRUE(treffer.empty()) << f.was;
            continue;
        }
        ASSERT_EQ(treffer.size(), 1u) << f.was;
        EXPECT_EQ(treffer[0].ausloeser, QString::fromUtf8(f.erwartet)) << f.was;
        EXPECT_EQ(treffer[0].gateId, g.id) << f.was;
    }
}

TEST(FlowsTest, HitsComeGroupedByRuleInStoredOrder)
{
    Project p;
    const ProjektGate spaet = gate(QStringLiteral("Spät"), am(QDate(2025, 3, 13)), 2);
    // This gate is stored second but has the lower order number, 1 against 2, and its hit must
    // come first.
    const ProjektGate frueh = gate(QStringLiteral("Früh"), am(QDate(2025, 3, 13)), 1);
    p.gates = {spaet, frueh};
    // Each gate has 5 units of effort and one working day left. The earlier gate gives 1 / 5 =
    // 0.20; the later one also carries the effort before it, so it gives 1 / 10 = 0.10.
    p.aufgaben = {aufgabeIn(spaet, QStringLiteral("b"), 5), aufgabeIn(frueh, QStringLiteral("a"), 5)};
    for (ProjektAufgabe& a : p.aufgaben)
        a.verantwortlich.clear();
    Flow aus = regel(T::fristUeberschritten);
    aus.aktiv = false;
    // This task is overdue, so the inactive rule in the middle would show up in the result if it
    // were evaluated.
    p.aufgaben[0].faellig = am(QDate(2025, 3, 1));
    // The last two rules look for the same thing. Each reports its own hits, and within a rule the
    // tasks keep their stored order, "b" before "a".
    p.flows = {regel(T::ratioUnterSchwelle), aus, regel(T::taskOhneOwner), regel(T::taskOhneOwner)};
    const auto treffer = Flows::auswerten(p, {}, heute);
    EXPECT_EQ(ausloeser(treffer), (QStringList{
                                      QStringLiteral("Gate „Früh“ Ratio 0,20 < 1"),
                                      QStringLiteral("Gate „Spät“ Ratio 0,10 < 1"),
                                      QStringLiteral("„b“ ohne Verantwortlichen"),
                                      QStringLiteral("„a“ ohne Verantwortlichen"),
                                      QStringLiteral("„b“ ohne Verantwortlichen"),
                                      QStringLiteral("„a“ ohne Verantwortlichen"),
                                  }));
    ASSERT_EQ(treffer.size(), 6u);
    EXPECT_EQ(treffer[0].flow, p.flows[0]);
    EXPECT_EQ(treffer[2].flow.id, p.flows[2].id);
    EXPECT_EQ(treffer[5].flow.id, p.flows[3].id);
}

TEST(FlowsTest, OutcomeNamesTheActionAndNeverClaimsAStatusChangeRan)
{
    struct Fall {
        A aktion;
        M modus;
        const char* ergebnis;
        bool vorschlag;
    };
    // Three groups show here. The first three actions could change the project, so they end as
    // suggestions even in direct mode. The analysis waits to be started in either mode, and the
    // mode shows in the flag alone. The remaining actions follow their mode in both the text and
    // the flag.
    const Fall faelle[] = {
        {A::pruefTaskErzeugen, M::direkt, "Prüfaufgabe erzeugen → Vorschlag im PL-Dialog", true},
        {A::pruefTaskErzeugen, M::viaPLDialog, "Prüfaufgabe erzeugen → Vorschlag im PL-Dialog", true},
        {A::taskErzeugen, M::direkt, "Aufgabe erzeugen → Vorschlag im PL-Dialog", true},
        {A::taskErzeugen, M::viaPLDialog, "Aufgabe erzeugen → Vorschlag im PL-Dialog", true},
        {A::statusVorschlag, M::direkt, "Status-Vorschlag → Vorschlag im PL-Dialog", true},
        {A::statusVorschlag, M::viaPLDialog, "Status-Vorschlag → Vorschlag im PL-Dialog", true},
        {A::kiAnalyse, M::direkt, "KI-Analyse anstoßen → bereit, wartet auf Auslösung", false},
        {A::kiAnalyse, M::viaPLDialog, "KI-Analyse anstoßen → bereit, wartet auf Auslösung", true},
        {A::benachrichtigung, M::viaPLDialog, "Benachrichtigung → Vorschlag im PL-Dialog", true},
        {A::benachrichtigung, M::direkt, "Benachrichtigung → direkt ausgeführt", false},
        {A::nachfassEntwurf, M::viaPLDialog, "Nachfass-Entwurf → Vorschlag im PL-Dialog", true},
        {A::nachfassEntwurf, M::direkt, "Nachfass-Entwurf → direkt ausgeführt", false},
        {A::wizardVorschlagen, M::viaPLDialog, "Wizard vorschlagen → Vorschlag im PL-Dialog", true},
        {A::wizardVorschlagen, M::direkt, "Wizard vorschlagen → direkt ausgeführt", false},
    };
    const QDateTime jetzt(QDate(2025, 3, 12), QTime(10, 30, 15));
    Clock::setFixed(jetzt);
    // Resets the clock when the test function is left, also through a failed ASSERT, which returns
    // early. Otherwise the fixed time would leak into later tests in the same process.
    const struct Zuruecksetzen {
        ~Zuruecksetzen() { Clock::reset(); }
    } zuruecksetzen;
    for (const Fall& f : faelle) {
        Flow flow = regel(T::taskOhneOwner, std::nullopt, f.aktion, f.modus);
        flow.name = QStringLiteral("Meine Regel");
        const Flows::Treffer t{.flow = flow, .ausloeser = QStringLiteral("„x“ ohne Verantwortlichen"), .aufgabeId = {}, .gateId = {}};
        // The same hit goes in twice, so the ids can be compared: the two entries agree in content
        // but need ids of their own.
        const auto l = Flows::laeufe({t, t});
        ASSERT_EQ(l.size(), 2u);
        EXPECT_EQ(l[0].ergebnis, QString::fromUtf8(f.ergebnis));
        EXPECT_EQ(l[0].alsVorschlag, f.vorschlag) << f.ergebnis;
        EXPECT_EQ(l[0].flowId, flow.id);
        EXPECT_EQ(l[0].flowName, QStringLiteral("Meine Regel"));
        EXPECT_EQ(l[0].ausloeser, t.ausloeser);
        EXPECT_EQ(l[0].zeit, Date::fromDateTime(jetzt));
        EXPECT_NE(l[0].id, l[1].id);
    }
}

TEST(FlowsTest, HistoryTextsStayGermanUnderAnEnglishInterface)
{
    const Flow flow = regel(T::taskOhneOwner, std::nullopt, A::statusVorschlag);
    {
        // The translator puts "en:" in front of texts from the given context, which makes a
        // translated string easy to recognise. It is active until the end of this block, so the
        // labels checked afterwards are German again.
        const testing_records::LabelTranslator englisch("Flow");
        EXPECT_EQ(Flow::uiLabel(T::taskOhneOwner), QStringLiteral("en:Aufgabe ohne Verantwortlichen"));
        // The outcome is stored in the history and compared on later runs, so it must not follow
        // the interface language.
        EXPECT_EQ(Flows::ergebnis(flow), QStringLiteral("Status-Vorschlag → Vorschlag im PL-Dialog"));
        EXPECT_EQ(Flow::text(T::taskOhneOwner), QStringLiteral("Aufgabe ohne Verantwortlichen"));
    }
    const QStringList labels{Flow::uiLabel(T::zurAbnahmeOhnePruefTask), Flow::uiLabel(T::fristUeberschritten),
                             Flow::uiLabel(T::externStill),             Flow::uiLabel(T::taskOhneOwner),
                             Flow::uiLabel(T::gateKriterienErfuellt),   Flow::uiLabel(T::ratioUnterSchwelle)};
    EXPECT_EQ(labels, (QStringList{QStringLiteral("Aufgabe zur Abnahme ohne Prüfaufgabe"), QStringLiteral("Frist überschritten"),
                                   QStringLiteral("Externe still seit n AT"), QStringLiteral("Aufgabe ohne Verantwortlichen"),
                                   QStringLiteral("Gate-Kriterien erfüllt"), QStringLiteral("Ratio unter Schwelle")}));
}

// The stored trigger text is the debounce key, so it stays German; a screen
// shows the same hit in the interface language.
TEST(FlowsTest, HitsCarryTheirTriggerTextForTheScreenBesideTheStoredOne)
{
    Project p = projektMitRegel(regel(T::taskOhneOwner));
    p.flows.push_back(regel(T::fristUeberschritten));
    // The title contains a placeholder mark. It has to reach both texts unchanged, so a title must
    // not be filled in as if it were part of the pattern.
    ProjektAufgabe a = eintrag(QStringLiteral("Aufräumen %1"), Art::task, Status::geplant);
    a.verantwortlich.clear();
    a.faellig = am(mittwoch.addDays(-3));
    p.aufgaben = {a};
    {
        const testing_records::LabelTranslator englisch("kx::Flows");
        const auto treffer = Flows::auswerten(p, {}, heute);
        // One task triggers both rules, and the hits follow the order of the rules.
        ASSERT_EQ(treffer.size(), 2u);
        EXPECT_EQ(treffer[0].ausloeser, QStringLiteral("„Aufräumen %1“ ohne Verantwortlichen"));
        EXPECT_EQ(treffer[0].text, QStringLiteral("en:„Aufräumen %1“ ohne Verantwortlichen"));
        EXPECT_EQ(treffer[1].ausloeser, QStringLiteral("„Aufräumen %1“ seit 2 Tag(en) überfällig"));
        EXPECT_EQ(treffer[1].text, QStringLiteral("en:„Aufräumen %1“ seit 2 Tag(en) überfällig"));
    }
    // Evaluated again without the translator, the stored text keeps "Tag(en)" and the screen text
    // picks the proper plural, so the two differ even in German.
    const auto deutsch = Flows::auswerten(p, {}, heute);
    ASSERT_EQ(deutsch.size(), 2u);
    EXPECT_EQ(deutsch[1].ausloeser, QStringLiteral("„Aufräumen %1“ seit 2 Tag(en) überfällig"));
    EXPECT_EQ(deutsch[1].text, QStringLiteral("„Aufräumen %1“ seit 2 Tagen überfällig")) << "the screen reads German's plural";
}

// English counts the days of an overdue item as one or many, on the hit and
// on a stored history text, while the stored text keeps German's "Tag(en)".
TEST(FlowsTest, OverdueDaysReadAsOneOrManyInEnglish)
{
    const test::Englisch englisch;
    // The items are due at noon, so part of a day is lost in the count: two days back leaves one
    // and a half days and reads 1, four days back reads 3.
    for (const auto& [tageZurueck, deutsch, angezeigt] :
         {std::tuple{2, u"„X %1“ seit 1 Tag(en) überfällig"_s, u"“X %1” overdue for 1 day"_s},
          std::tuple{4, u"„X %1“ seit 3 Tag(en) überfällig"_s, u"“X %1” overdue for 3 days"_s}}) {
        Project p = projektMitRegel(regel(T::fristUeberschritten));
        ProjektAufgabe a = eintrag(u"X %1"_s, Art::task, Status::geplant);
        a.faellig = am(mittwoch.addDays(-tageZurueck));
        p.aufgaben = {a};
        const auto treffer = Flows::auswerten(p, {}, heute);
        ASSERT_EQ(treffer.size(), 1u);
        EXPECT_EQ(treffer[0].ausloeser, deutsch);
        EXPECT_EQ(treffer[0].text, angezeigt);
        // The screen text can also be recovered from the stored German alone, which matters for
        // history entries whose hit no longer exists.
        EXPECT_EQ(Flows::anzeige(deutsch), angezeigt);
    }
}

// Silence of one working day reads as one in English, on the hit and on the
// stored text, which stays German.
TEST(FlowsTest, SilentWorkingDaysReadAsOneOrManyInEnglish)
{
    const test::Englisch englisch;
    for (const auto& [seit, heuteAm, deutsch, angezeigt] :
         {std::tuple{am(QDate(2025, 3, 7), 16), am(QDate(2025, 3, 10), 9), u"„Eva“ still seit 1 AT"_s,
                     u"“Eva” silent for 1 working day"_s},
          std::tuple{am(QDate(2025, 3, 4), 17), heute, u"„Eva“ still seit 6 AT"_s, u"“Eva” silent for 6 working days"_s}}) {
        // The threshold is 0, so that a silence of one working day already hits and the singular
        // can be tested.
        Project p = projektMitRegel(regel(T::externStill, 0.0));
        p.beteiligte = {beteiligter(u"Eva"_s)};
        ProjektAufgabe a = eintrag(u"Lieferung"_s);
        a.verantwortlich = u"Eva"_s;
        p.aufgaben = {a};
        p.rueckmeldungen = {rueckmeldung(a, seit)};
        const auto treffer = Flows::auswerten(p, {}, heuteAm);
        ASSERT_EQ(treffer.size(), 1u);
        EXPECT_EQ(treffer[0].ausloeser, deutsch);
        EXPECT_EQ(treffer[0].text, angezeigt);
        EXPECT_EQ(Flows::anzeige(deutsch), angezeigt);
    }
}

// The history keeps German; a screen reads what the engine wrote in the
// interface language and leaves every other text as stored.
TEST(FlowsTest, StoredHistoryTextsReadInTheInterfaceLanguage)
{
    const Flow flow = regel(T::taskOhneOwner, std::nullopt, A::benachrichtigung, M::direkt);
    // These texts do not have the form of anything the engine writes: the first merely begins like
    // a gate hit, and the last is empty. They must pass through unchanged in both languages.
    const QStringList fremde{QStringLiteral("Gate „G1“"), QStringLiteral("Projekt-Onboarding"), QString()};
    for (const QString& text : fremde)
        EXPECT_EQ(Flows::anzeige(text), text);
    // Without a translator the display still replaces "Tag(en)", with "Tagen" for 3 and "Tag" for
    // 1. The "%2" in the title must survive that replacement.
    EXPECT_EQ(Flows::anzeige(QStringLiteral("„A %2“ seit 3 Tag(en) überfällig")), QStringLiteral("„A %2“ seit 3 Tagen überfällig"));
    EXPECT_EQ(Flows::anzeige(QStringLiteral("„A“ seit 1 Tag(en) überfällig")), QStringLiteral("„A“ seit 1 Tag überfällig"));

    const testing_records::LabelTranslator englisch("kx::Flows");
    const struct {
        QString gespeichert;
        QString angezeigt;
    } faelle[] = {
        {QStringLiteral("„A %2“ seit 3 Tag(en) überfällig"), QStringLiteral("en:„A %2“ seit 3 Tag(en) überfällig")},
        {QStringLiteral("Gate „G“ Ratio 0,50 < 1"), QStringLiteral("en:Gate „G“ Ratio 0,50 < 1")},
        {QStringLiteral("„Eva“ still seit 6 AT"), QStringLiteral("en:„Eva“ still seit 6 AT")},
        {Flows::ergebnis(flow), QStringLiteral("en:Benachrichtigung → direkt ausgeführt")},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(Flows::anzeige(f.gespeichert), f.angezeigt) << f.gespeichert.toStdString();
    // Even with the translator active, the outcome written for the history is German.
    EXPECT_EQ(Flows::ergebnis(flow), QStringLiteral("Benachrichtigung → direkt ausgeführt"));
    for (const QString& text : fremde)
        EXPECT_EQ(Flows::anzeige(text), text);
}

// Entries as a caller would have stored them for the given hits.
std::vector<FlowLauf> gespeichert(const std::vector<Flows::Treffer>& treffer, double sekunden, const QString& ergebnis = {})
{
    // The entries come from the engine itself, so their rule id and trigger text match the hits,
    // and just the time and, if wanted, the outcome are replaced.
    std::vector<FlowLauf> l = Flows::laeufe(treffer);
    for (FlowLauf& e : l) {
        e.zeit = Date::fromSeconds(sekunden);
        // A null string means the computed outcome is kept. An empty string that is not null would
        // replace it.
        if (!ergebnis.isNull())
            e.ergebnis = ergebnis;
    }
    return l;
}

// A hit is compared with the latest history entry of the same rule and the same trigger text. It
// is dropped when that entry has the outcome the rule would produce now, and recorded otherwise.
TEST(FlowsTest, DebounceRecordsEachSituationOnceWhileItsOutcomeStays)
{
    const Flow flow = regel(T::taskOhneOwner, std::nullopt, A::benachrichtigung, M::viaPLDialog);
    const auto treffer = [&](const QString& text) {
        return Flows::Treffer{.flow = flow, .ausloeser = text, .aufgabeId = {}, .gateId = {}};
    };
    const Flows::Treffer a = treffer(QStringLiteral("„A“ ohne Verantwortlichen"));
    const Flows::Treffer b = treffer(QStringLiteral("„B“ ohne Verantwortlichen"));
    // This is the outcome the rule above produces in its dialog mode, so an entry carrying it
    // counts as the same situation.
    const QString gleich = QStringLiteral("Benachrichtigung → Vorschlag im PL-Dialog");
    const QString anders = QStringLiteral("Benachrichtigung → direkt ausgeführt");

    const auto erste = Flows::neueLaeufe({a, b}, {});
    ASSERT_EQ(erste.size(), 2u);
    EXPECT_EQ(erste[0].ausloeser, a.ausloeser);
    EXPECT_TRUE(Flows::neueLaeufe({a, b}, erste).empty());
    // "A" is already in the history, so "B" alone is recorded, although it comes first in this
    // list.
    EXPECT_EQ(Flows::neueLaeufe({b, a}, gespeichert({a}, 1)).size(), 1u) << "a new trigger text is a new situation";

    std::vector<FlowLauf> veraendert = erste;
    for (FlowLauf& l : veraendert)
        l.ergebnis += QStringLiteral("xy");
    EXPECT_EQ(Flows::neueLaeufe({a, b}, veraendert).size(), 2u) << "a changed outcome counts as new";

    // Two hits of one run with one key: both kept while new, both dropped once known.
    EXPECT_EQ(Flows::neueLaeufe({a, a}, {}).size(), 2u);
    // Hits are compared with the history and not with each other, so one stored entry is enough to
    // drop both copies.
    EXPECT_TRUE(Flows::neueLaeufe({a, a}, gespeichert({a}, 1)).empty());

    struct Fall {
        const char* was;
        std::vector<FlowLauf> bisher;
        bool neu;
    };
    const auto eins = [&](double zeit, const QString& ergebnis) { return gespeichert({a}, zeit, ergebnis).front(); };
    // The time decides and not the position. In the second case the entry from second 2 has the
    // other outcome, so the hit is new although a matching entry from second 1 follows it. With
    // equal times the entry met first wins, and age plays no part.
    const Fall faelle[] = {
        {"latest entry has the same outcome", {eins(1, anders), eins(2, gleich)}, false},
        {"latest entry has another outcome", {eins(2, anders), eins(1, gleich)}, true},
        {"equal times: the first met stays (same)", {eins(5, gleich), eins(5, anders)}, false},
        {"equal times: the first met stays (other)", {eins(5, anders), eins(5, gleich)}, true},
        {"no time window: very old entry", {eins(-1e9, gleich)}, false},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(Flows::neueLaeufe({a}, f.bisher).size(), std::size_t(f.neu)) << f.was;

    // The trigger text is the same and the rule id differs, so another rule that finds the same
    // situation gets an entry of its own.
    Flows::Treffer andereRegel = a;
    andereRegel.flow.id = QUuid::createUuid();
    EXPECT_EQ(Flows::neueLaeufe({andereRegel}, gespeichert({a}, 1)).size(), 1u) << "the key holds the rule id";
}

TEST(FlowsTest, DebounceKeyIsTheUpperCaseRuleIdAndTheTriggerText)
{
    // The id is given in lower case with braces, and the key must hold it in upper case without
    // them, joined to the text by a bar. A different spelling would make existing history entries
    // look unknown.
    const QUuid id = QUuid::fromString(QStringLiteral("{0a1b2c3d-4e5f-6789-abcd-ef0123456789}"));
    EXPECT_EQ(Flows::schluessel(id, QStringLiteral("„X“ seit 2 Tag(en) überfällig")),
              QStringLiteral("0A1B2C3D-4E5F-6789-ABCD-EF0123456789|„X“ seit 2 Tag(en) überfällig"));
}

} // namespace
} // namespace kx
