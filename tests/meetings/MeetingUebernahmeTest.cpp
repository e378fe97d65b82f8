/*
 * Follows the outcome of a meeting into a project in three stages. First the analysis is turned
 * into task candidates, matched against the project's tasks, participants and gates. Then numbered
 * answers about running tasks are resolved against the list of open tasks that was sent out.
 * Finally the chosen candidates of both kinds are applied, the tasks directly and the feedback as
 * open suggestions. A shared fixture supplies the project, the session and a fixed clock.
 */
#include "meetings/MeetingUebernahme.h"

#include "base/Clock.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace Qt::StringLiterals;
using Art = ProjektAufgabe::Art;
using Status = ProjektAufgabe::Status;
using Kandidat = MeetingUebernahme::TaskKandidat;

ProjektAufgabe aufgabe(const QString& titel, Art art = Art::task, Status status = Status::geplant)
{
    ProjektAufgabe a;
    a.id = QUuid::createUuid();
    a.titel = titel;
    a.art = art;
    a.status = status;
    return a;
}

// The rank in reihenfolge is independent of the position in the project's list, so gates can stand
// out of order or share a rank.
ProjektGate gate(const QString& name, qint64 reihenfolge, bool frei)
{
    return {.id = QUuid::createUuid(), .name = name, .freigegeben = frei, .reihenfolge = reihenfolge};
}

Todo todo(const QString& text, std::optional<QString> owner = std::nullopt, bool done = false)
{
    return {.id = QUuid::createUuid(), .aufgabe = text, .owner = std::move(owner), .done = done};
}

class MeetingUebernahmeTest : public test::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        // Pinned to the day after the meeting, so a date from the clock can be told from one taken
        // from the session, and comparisons with Date::now() hold exactly.
        Clock::setFixed(QDateTime(QDate(2026, 3, 6), QTime(10, 0)));
        projekt.id = u"20260101-090000"_s;
        projekt.name = u"Nordbau"_s;
        projekt.beteiligte = {{.id = QUuid::createUuid(), .name = u"Eva Roth"_s},
                              {.id = QUuid::createUuid(), .name = u"Jan Meyer"_s}};
        session.id = u"20260305-143000"_s;
        session.title = u"Baubesprechung"_s;
        session.createdAt = Date::fromDateTime(QDateTime(QDate(2026, 3, 5), QTime(14, 30)));
        // The analysis is optional; an empty one is set here because the tests write through
        // session.analysis-> without checking.
        session.analysis = Analysis{};
    }
    void TearDown() override
    {
        // The fixed time would otherwise carry over into later tests of the same process.
        Clock::reset();
        IsolatedTest::TearDown();
    }

    Project projekt;
    Session session;
};

TEST_F(MeetingUebernahmeTest, ActionItemsBecomeCandidatesUnlessDoneOrTakenOver)
{
    const ProjektGate frei = gate(u"G0"_s, 0, true);
    const ProjektGate spaet = gate(u"G2"_s, 2, false);
    const ProjektGate ersterVonZwei = gate(u"G1a"_s, 1, false);
    const ProjektGate zweiterVonZwei = gate(u"G1b"_s, 1, false);
    // G0 has the lowest rank but is released, and G2 comes first in the list but has rank 2. That
    // leaves rank 1 twice, and G1a wins because it stands before G1b.
    projekt.gates = {spaet, frei, ersterVonZwei, zweiterVonZwei};

    Todo schonDa = todo(u"Alt und umbenannt"_s);
    ProjektAufgabe vorher = aufgabe(u"Inzwischen ganz anders"_s, Art::topic, Status::abgenommen);
    vorher.herkunftTodoId = schonDa.id;
    projekt.aufgaben = {vorher, aufgabe(u"Angebot einholen"_s)};

    Todo mitFrist = todo(u"Gerüst bestellen"_s, u"EVA ROTH"_s);
    mitFrist.fristDatum = Date::fromDateTime(QDateTime(QDate(2026, 3, 13), QTime(0, 0)));
    // Of these five, the finished one and schonDa drop out, so three become candidates; the two
    // recommendations below bring the total to the five expected.
    session.analysis->todos = {
        todo(u"Erledigtes"_s, std::nullopt, true),
        schonDa,
        mitFrist,
        todo(u"  ANGEBOT einholen!"_s, u"Eva Roth und Jan Meyer"_s),
        todo(u"?!"_s),
    };
    session.analysis->empfehlungen = {u"Statik früh prüfen"_s, u"angebot einholen"_s};

    const std::vector<Kandidat> k = MeetingUebernahme::aufbereiten(session, projekt);
    ASSERT_EQ(k.size(), 5u);

    EXPECT_EQ(k[0].titel, u"Gerüst bestellen"_s);
    EXPECT_TRUE(k[0].aktiv);
    EXPECT_FALSE(k[0].dublette);
    EXPECT_EQ(k[0].art, Art::task);
    EXPECT_EQ(k[0].ownerName, u"Eva Roth"_s) << "one named participant gives the stored name";
    EXPECT_EQ(k[0].beteiligterId, projekt.beteiligte[0].id);
    EXPECT_EQ(k[0].faellig, mitFrist.fristDatum);
    EXPECT_EQ(k[0].gateId, ersterVonZwei.id) << "lowest unreleased, first of equals";
    EXPECT_EQ(k[0].quellTodoId, mitFrist.id);

    // A known title starts off and marked; two named participants link neither.
    EXPECT_EQ(k[1].titel, u"  ANGEBOT einholen!"_s);
    EXPECT_FALSE(k[1].aktiv);
    EXPECT_TRUE(k[1].dublette);
    // With two names found, the text is kept as written instead of being replaced by a stored
    // name.
    EXPECT_EQ(k[1].ownerName, u"Eva Roth und Jan Meyer"_s);
    EXPECT_FALSE(k[1].beteiligterId);

    // A title without letters or digits counts as known.
    EXPECT_TRUE(k[2].dublette);
    EXPECT_FALSE(k[2].aktiv);

    for (std::size_t i : {3u, 4u}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(k[i].art, Art::topic);
        EXPECT_FALSE(k[i].aktiv);
        EXPECT_TRUE(k[i].ownerName.isEmpty());
        EXPECT_FALSE(k[i].gateId || k[i].faellig || k[i].quellTodoId || k[i].beteiligterId);
    }
    // Still off although the title is new, so for topics the start state does not depend on the
    // duplicate mark.
    EXPECT_FALSE(k[3].dublette);
    EXPECT_TRUE(k[4].dublette);
}

TEST_F(MeetingUebernahmeTest, NoDefaultGateWhenAllReleasedOrNone)
{
    EXPECT_FALSE(MeetingUebernahme::standardGate(projekt));
    projekt.gates = {gate(u"A"_s, 0, true), gate(u"B"_s, 1, true)};
    EXPECT_FALSE(MeetingUebernahme::standardGate(projekt));
    // Without an analysis the result is an empty list, not an error.
    session.analysis.reset();
    EXPECT_TRUE(MeetingUebernahme::aufbereiten(session, projekt).empty());
}

TEST_F(MeetingUebernahmeTest, AnswerNumbersCountOpenTasksOfTheSentListOnly)
{
    const ProjektAufgabe a = aufgabe(u"Fundament"_s);
    const ProjektAufgabe b = aufgabe(u"Dach"_s, Art::milestone);
    projekt.aufgaben = {aufgabe(u"Thema"_s, Art::topic), a, aufgabe(u"Fertig"_s, Art::task, Status::abgenommen), b};
    // The topic and the accepted task are left out while the milestone stays, so Fundament is 0
    // and Dach is 1. In projekt.aufgaben they sit at 1 and 3, so looking numbers up there would
    // hit the wrong tasks.
    const std::vector<ProjektAufgabe> gesendet = MeetingUebernahme::offeneAufgaben(projekt);
    ASSERT_EQ(gesendet.size(), 2u);

    auto eintrag = [](std::optional<int> nummer, std::optional<QString> typ, std::optional<QString> aussage = {},
                      std::optional<double> rest = {}) {
        return MeetingRueckmeldungen::Kandidat{.nummer = nummer, .typ = typ, .aussage = aussage, .restaufwandPt = rest};
    };
    MeetingRueckmeldungen antwort;
    // Numbers count from 0. The first entry points to Dach; 2 is past the end, -1 is below the
    // range, and the fourth has no number. An unknown type, a capitalised one and a missing one
    // are dropped too, since types must match exactly. The last two both name Fundament and stay,
    // which gives three results in the order of the answer.
    antwort.kandidaten = {
        eintrag(1, u"verzoegerung"_s, u"Dach dauert"_s, 2.5),
        eintrag(2, u"erledigt"_s),
        eintrag(-1, u"erledigt"_s),
        eintrag(std::nullopt, u"thema"_s),
        eintrag(0, u"statuswechsel"_s),
        eintrag(0, u"Erledigt"_s),
        eintrag(0, std::nullopt),
        eintrag(0, u"erledigt"_s),
        eintrag(0, u"thema"_s, u"Beton fehlt"_s),
    };
    const auto k = MeetingUebernahme::rueckmeldungen(antwort, gesendet);
    ASSERT_EQ(k.size(), 3u);
    EXPECT_EQ(k[0].aufgabeId, b.id);
    EXPECT_EQ(k[0].aufgabenTitel, u"Dach"_s);
    EXPECT_EQ(k[0].typ, Rueckmeldung::Typ::verzoegerung);
    EXPECT_EQ(k[0].restaufwandPT, 2.5);
    EXPECT_EQ(k[1].aufgabeId, a.id);
    EXPECT_EQ(k[1].typ, Rueckmeldung::Typ::erledigt);
    // A missing statement arrives as an empty string, not as an unset value.
    EXPECT_TRUE(k[1].aussage.isEmpty());
    EXPECT_EQ(k[2].aufgabeId, a.id) << "two statements on one task stay two candidates";
    EXPECT_EQ(k[2].aussage, u"Beton fehlt"_s);
    EXPECT_TRUE(k[0].aktiv && k[1].aktiv && k[2].aktiv);
    EXPECT_NE(k[1].id, k[2].id);
}

TEST_F(MeetingUebernahmeTest, ApplyAddsChosenTasksAndOpenSuggestions)
{
    const ProjektGate g = gate(u"G1"_s, 0, false);
    const ProjektGate weg = gate(u"Gelöscht"_s, 1, false);
    projekt.gates = {g};
    const ProjektAufgabe offen = aufgabe(u"Fundament"_s);
    projekt.aufgaben = {offen};
    const QUuid todoId = QUuid::createUuid();
    const Date tag = Date::fromDateTime(QDateTime(QDate(2026, 3, 13), QTime(0, 0)));
    const std::vector<Kandidat> kandidaten = {
        {.id = QUuid::createUuid(), .aktiv = true, .titel = u"Gerüst"_s, .art = Art::task, .faellig = tag,
         .ownerName = u"Eva Roth"_s, .beteiligterId = projekt.beteiligte[0].id, .gateId = g.id, .quellTodoId = todoId},
        {.id = QUuid::createUuid(), .aktiv = false, .titel = u"Abgewählt"_s},
        // Gate and participant removed while the sheet was open are not linked.
        {.id = QUuid::createUuid(), .aktiv = true, .titel = u"Statik"_s, .art = Art::topic, .ownerName = u"Ex"_s,
         .beteiligterId = QUuid::createUuid(), .gateId = weg.id},
    };
    using R = MeetingUebernahme::RueckmeldungKandidat;
    const std::vector<R> rueck = {
        {.id = QUuid::createUuid(), .aktiv = true, .aufgabeId = offen.id, .aufgabenTitel = u"Fundament"_s,
         .typ = Rueckmeldung::Typ::erledigt},
        {.id = QUuid::createUuid(), .aktiv = true, .aufgabeId = offen.id, .aufgabenTitel = u"Fundament"_s,
         .typ = Rueckmeldung::Typ::verzoegerung, .aussage = u"Zwei Tage später"_s, .restaufwandPT = 1.5},
        {.id = QUuid::createUuid(), .aktiv = false, .aufgabeId = offen.id, .typ = Rueckmeldung::Typ::thema},
    };
    // The copy shows that applying leaves the existing task as it was, even though one feedback
    // reports it as finished.
    const Project vorher = projekt;
    MeetingUebernahme::anwenden(projekt, session, kandidaten, rueck);

    // One old task plus the two active candidates; the deselected one adds nothing.
    ASSERT_EQ(projekt.aufgaben.size(), 3u);
    EXPECT_EQ(projekt.aufgaben[0], vorher.aufgaben[0]);
    const ProjektAufgabe& t = projekt.aufgaben[1];
    EXPECT_EQ(t.titel, u"Gerüst"_s);
    EXPECT_EQ(t.art, Art::task);
    EXPECT_EQ(t.status, Status::geplant);
    EXPECT_EQ(t.faellig, tag);
    EXPECT_EQ(t.verantwortlich, u"Eva Roth"_s);
    EXPECT_EQ(t.verantwortlichId, projekt.beteiligte[0].id);
    EXPECT_EQ(t.gateId, g.id);
    EXPECT_EQ(t.quelle, u"Baubesprechung"_s);
    EXPECT_EQ(t.herkunftSessionId, session.id);
    EXPECT_EQ(t.herkunftTodoId, todoId);
    EXPECT_EQ(t.createdAt, Date::now());
    EXPECT_EQ(t.nummer, 0);
    EXPECT_TRUE(t.notizen.isEmpty() && t.kategorie.isEmpty() && !t.aufwandPT && !t.sprintId);
    const ProjektAufgabe& thema = projekt.aufgaben[2];
    EXPECT_EQ(thema.art, Art::topic);
    EXPECT_EQ(thema.verantwortlich, u"Ex"_s);
    // The name survives as text while the unknown participant and gate ids are dropped, so the
    // task holds no dangling link.
    EXPECT_FALSE(thema.verantwortlichId);
    EXPECT_FALSE(thema.gateId);
    EXPECT_FALSE(thema.herkunftTodoId);

    ASSERT_EQ(projekt.vorschlaege.size(), 2u);
    const PLVorschlag& fertig = projekt.vorschlaege[0];
    // A report of erledigt becomes a proposed change to zurAbnahme, not to abgenommen.
    EXPECT_EQ(fertig.typ, PLVorschlag::Typ::statusaenderung);
    EXPECT_EQ(fertig.zielStatus, Status::zurAbnahme);
    EXPECT_EQ(fertig.beschreibung, u"Fundament"_s) << "empty statement: the task title describes it";
    // The title fills in for the description only; the evidence text stays empty because there was
    // no statement to quote.
    EXPECT_TRUE(fertig.belegText.isEmpty());
    EXPECT_EQ(fertig.quelle, u"meeting:20260305-143000"_s);
    // The day comes from the session's createdAt, 5 March, not from the clock, which stands at 6
    // March.
    EXPECT_EQ(fertig.quelleLabel, u"Meeting „Baubesprechung“ · 5. März"_s);
    EXPECT_EQ(fertig.belegSessionId, session.id);
    EXPECT_EQ(fertig.aufgabeId, offen.id);
    EXPECT_EQ(fertig.zustand, PLVorschlag::Zustand::offen);
    EXPECT_EQ(fertig.erstelltAm, Date::now());
    EXPECT_FALSE(fertig.belegZeitmarke || fertig.gateId || fertig.faellig || fertig.score || fertig.entschiedenAm);
    const PLVorschlag& spaeter = projekt.vorschlaege[1];
    EXPECT_EQ(spaeter.typ, PLVorschlag::Typ::verzoegerung);
    // A delay carries the remaining effort instead of a target status.
    EXPECT_FALSE(spaeter.zielStatus);
    EXPECT_EQ(spaeter.beschreibung, u"Zwei Tage später"_s);
    EXPECT_EQ(spaeter.belegText, u"Zwei Tage später"_s);
    EXPECT_EQ(spaeter.restaufwandPT, 1.5);
}

} // namespace
} // namespace kx
