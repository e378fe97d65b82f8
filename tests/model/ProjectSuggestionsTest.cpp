/*
 * Checks how a project carries out suggestions once they are accepted or rejected. A test adds one
 * with vorschlag(), fills in the fields its kind needs through the returned reference, and then
 * decides it. The decision is stored with state and time and cannot be repeated. Depending on the
 * kind, accepting changes status or effort, writes history entries, creates a task, or merges,
 * links or separates a pair of duplicates.
 */
#include "model/Project.h"

#include "RecordTesting.h"
#include "TaskFixtures.h"

using namespace kx;
using namespace kx::testing_records;

namespace {

using Status = ProjektAufgabe::Status;
using Typ = PLVorschlag::Typ;
using Zustand = PLVorschlag::Zustand;
using Aktion = Project::DuplikatAktion;
using RTyp = Rueckmeldung::Typ;

// Holds two tasks in different states, because some suggestions treat a planned task differently
// from one already under way. Several tests call SetUp once per table row, which also assigns
// geplant and inTest again.
class ProjectSuggestionsTest : public PinnedClock {
protected:
    void SetUp() override
    {
        PinnedClock::SetUp();
        p = Project{}; // cases call SetUp again for a fresh project
        p.planungAktiv = true;
        p.aufgaben = {aufgabe("Fassade planen", Status::geplant), aufgabe("Fassade entwerfen", Status::inTest)};
        // Gives the planned task an effort of its own, which a reported value must replace.
        p.aufgaben[0].restaufwandPT = 3.0;
        p.beteiligte = {Beteiligter{QUuid::createUuid(), "Anna Weber"}, Beteiligter{QUuid::createUuid(), "Jan Kühn"}};
        ProjektGate gate;
        gate.id = QUuid::createUuid();
        p.gates.push_back(gate);
        geplant = p.aufgaben[0].id;
        inTest = p.aufgaben[1].id;
    }

    // The reference points into p.vorschlaege and may dangle after the next call, so set the
    // fields and decide before adding another suggestion.
    PLVorschlag& vorschlag(Typ typ, std::optional<QUuid> aufgabeId = std::nullopt)
    {
        PLVorschlag v;
        v.id = QUuid::createUuid();
        // The two sources end up in different places: quelle goes into history entries, while
        // quelleLabel becomes the source of a new task and part of the text for a task that is
        // likely done.
        v.quelle = QStringLiteral("meeting:20260301-100000");
        v.quelleLabel = QStringLiteral("Baubesprechung");
        v.typ = typ;
        v.beschreibung = QStringLiteral("Beschreibung");
        v.aufgabeId = aufgabeId;
        p.vorschlaege.push_back(v);
        return p.vorschlaege.back();
    }

    // Passes false for an unadjusted suggestion, which leads to the state uebernommen. The action
    // matters only for duplicates.
    void uebernehmen(const PLVorschlag& v, Aktion aktion = Aktion::zusammenfuehren)
    {
        p.vorschlagUebernehmen(v.id, false, aktion);
    }

    const PLVorschlag& zuletzt() const { return p.vorschlaege.back(); }
    // Finds the task by id, since merging removes a task and shifts the positions.
    const ProjektAufgabe& task(const QUuid& id) const { return aufgabeIn(p, id); }

    // Leaves out ids and times, so a whole history can be compared with a short list.
    std::vector<std::pair<RTyp, QString>> verlauf() const
    {
        std::vector<std::pair<RTyp, QString>> result;
        for (const auto& r : p.rueckmeldungen)
            result.emplace_back(r.typ, r.text);
        return result;
    }

    Project p;
    QUuid geplant, inTest;
};

} // namespace

TEST_F(ProjectSuggestionsTest, DecidedOnceWithStateAndTime)
{
    PLVorschlag& v = vorschlag(Typ::thema, geplant);
    const QUuid id = v.id;
    // The true marks the suggestion as adjusted by the user, hence the state angepasst.
    p.vorschlagUebernehmen(id, true, Aktion::zusammenfuehren);
    EXPECT_EQ(zuletzt().zustand, Zustand::angepasst);
    EXPECT_EQ(zuletzt().entschiedenAm, now());

    // With the clock a day ahead, a second decision that rewrote the time would make the projects
    // differ.
    Clock::setFixed(pinned.addDays(1));
    const Project before = p;
    p.vorschlagUebernehmen(id, false, Aktion::zusammenfuehren);
    p.vorschlagAblehnen(id);
    p.vorschlagUebernehmen(QUuid::createUuid(), false, Aktion::zusammenfuehren);
    EXPECT_EQ(p, before);

    vorschlag(Typ::thema, geplant);
    uebernehmen(zuletzt());
    EXPECT_EQ(zuletzt().zustand, Zustand::uebernommen);
}

TEST_F(ProjectSuggestionsTest, StatusChange)
{
    // Without a target status the suggestion still counts as accepted, but the task and the
    // history stay as they are.
    PLVorschlag& ohne = vorschlag(Typ::statusaenderung, geplant);
    uebernehmen(ohne);
    EXPECT_EQ(zuletzt().zustand, Zustand::uebernommen);
    EXPECT_EQ(task(geplant).status, Status::geplant);
    EXPECT_TRUE(p.rueckmeldungen.empty());

    PLVorschlag& mit = vorschlag(Typ::statusaenderung, geplant);
    // With a target, the change runs with the suggestion's description as text and its quelle as
    // source.
    mit.zielStatus = Status::abgenommen;
    uebernehmen(mit);
    EXPECT_EQ(task(geplant).status, Status::abgenommen);
    ASSERT_EQ(p.rueckmeldungen.size(), 1u);
    EXPECT_EQ(p.rueckmeldungen[0].text, "Beschreibung");
    EXPECT_EQ(p.rueckmeldungen[0].quelle, "meeting:20260301-100000");
}

TEST_F(ProjectSuggestionsTest, DelayAndExternalReportWithEffort)
{
    // The task is chosen by a flag, because SetUp assigns the ids again after the table is built.
    // restNachher is compared only in rows that report an effort.
    struct Case {
        const char* what;
        Typ typ;
        bool geplanteAufgabe;
        std::optional<double> rest;
        Status statusNachher;
        std::optional<double> restNachher;
        std::vector<RTyp> eintraege;
    };
    // A delay sets the reported effort and starts a planned task, while a task in test keeps its
    // status. The delay entry comes first and the status change second. An external report that
    // carries an effort is treated in the same way.
    const Case cases[] = {
        {"delay on a task in test", Typ::verzoegerung, false, 2.0, Status::inTest, 2.0, {RTyp::verzoegerung}},
        {"delay on a planned task starts it", Typ::verzoegerung, true, 2.0, Status::inBearbeitung, 2.0,
         {RTyp::verzoegerung, RTyp::statuswechsel}},
        {"delay without effort keeps the task's", Typ::verzoegerung, false, std::nullopt, Status::inTest,
         std::nullopt, {RTyp::verzoegerung}},
        {"external report with effort", Typ::externRueckmeldung, true, 1.0, Status::inBearbeitung, 1.0,
         {RTyp::verzoegerung, RTyp::statuswechsel}},
    };
    for (const Case& c : cases) {
        SetUp();
        const QUuid id = c.geplanteAufgabe ? geplant : inTest;
        // Read before the decision, because without a reported effort this value must survive.
        const std::optional<double> restVorher = task(id).restaufwandPT;
        PLVorschlag& v = vorschlag(c.typ, id);
        v.restaufwandPT = c.rest;
        uebernehmen(v);
        EXPECT_EQ(task(id).status, c.statusNachher) << c.what;
        EXPECT_EQ(task(id).restaufwandPT, c.rest ? c.restNachher : restVorher) << c.what;
        std::vector<RTyp> typen;
        for (const auto& r : p.rueckmeldungen)
            typen.push_back(r.typ);
        EXPECT_EQ(typen, c.eintraege) << c.what;
        // The entry records what was reported, so it stays empty when no effort was given, even if
        // the task has one.
        EXPECT_EQ(p.rueckmeldungen[0].restaufwandPT, c.rest) << c.what;
        EXPECT_EQ(p.rueckmeldungen[0].aufgabeId, id) << c.what;
    }
}

TEST_F(ProjectSuggestionsTest, HistoryOfADeletedTaskIsStillWritten)
{
    // No task has this id. The entries are written with it all the same, and no task is created
    // for it.
    const QUuid weg = QUuid::createUuid();
    uebernehmen(vorschlag(Typ::verzoegerung, weg));
    uebernehmen(vorschlag(Typ::thema, weg));
    ASSERT_EQ(p.rueckmeldungen.size(), 2u);
    EXPECT_EQ(p.rueckmeldungen[0].aufgabeId, weg);
    EXPECT_EQ(p.rueckmeldungen[1].typ, RTyp::thema);
    EXPECT_EQ(p.rueckmeldungen[1].aufgabeId, weg);
    EXPECT_EQ(p.aufgaben.size(), 2u);
}

TEST_F(ProjectSuggestionsTest, ExternalReportWithStatusOrOnlyATopic)
{
    // An external report with a target status writes the entry erledigt first, then the status
    // change.
    PLVorschlag& mitStatus = vorschlag(Typ::externRueckmeldung, inTest);
    mitStatus.zielStatus = Status::abgenommen;
    uebernehmen(mitStatus);
    EXPECT_EQ(task(inTest).status, Status::abgenommen);

    // With neither status nor effort the report is only noted as a topic, and the task does not
    // move.
    uebernehmen(vorschlag(Typ::externRueckmeldung, geplant));
    EXPECT_EQ(task(geplant).status, Status::geplant);
    using E = std::pair<RTyp, QString>;
    EXPECT_EQ(verlauf(), (std::vector<E>{{RTyp::erledigt, "Beschreibung"}, {RTyp::statuswechsel, "Beschreibung"},
                                         {RTyp::thema, "Beschreibung"}}));
}

TEST_F(ProjectSuggestionsTest, NewTaskTakesTheSuggestionsFields)
{
    PLVorschlag& v = vorschlag(Typ::neuerTask);
    v.neuerTitel = QStringLiteral("Gerüst stellen");
    // The kind arrives as text and is translated into the task's enum; unknown text falls back to
    // an ordinary task.
    v.neueArt = QStringLiteral("milestone");
    v.faellig = now();
    // Written in lower case to show that the participant is found regardless of case. The task
    // keeps the text as given and also gets the participant's id.
    v.ownerName = QStringLiteral("anna weber");
    v.gateId = p.gates[0].id;
    v.belegSessionId = QStringLiteral("20260301-100000");
    uebernehmen(v);

    ASSERT_EQ(p.aufgaben.size(), 3u);
    // The description goes into the notes because the suggestion has its own title. The source is
    // the readable label, not the key in quelle.
    ProjektAufgabe expected;
    expected.id = p.aufgaben[2].id;
    expected.titel = QStringLiteral("Gerüst stellen");
    expected.art = ProjektAufgabe::Art::milestone;
    expected.faellig = now();
    expected.verantwortlich = QStringLiteral("anna weber");
    expected.verantwortlichId = p.beteiligte[0].id;
    expected.gateId = p.gates[0].id;
    expected.notizen = QStringLiteral("Beschreibung");
    expected.quelle = QStringLiteral("Baubesprechung");
    expected.createdAt = now();
    expected.herkunftSessionId = QStringLiteral("20260301-100000");
    EXPECT_EQ(p.aufgaben[2], expected);
    // The expected id was copied from the result, so the comparison above could not notice a null
    // id.
    EXPECT_FALSE(expected.id.isNull());
    EXPECT_TRUE(p.rueckmeldungen.empty());
}

TEST_F(ProjectSuggestionsTest, NewTaskFallbacks)
{
    struct Case {
        const char* what;
        const char* neuerTitel;
        const char* neueArt;
        const char* owner;
        bool gateGeloescht;
        const char* titel;
        ProjektAufgabe::Art art;
        bool mitVerantwortlichem;
        const char* notizen;
    };
    // Without a title the description takes its place and the notes stay empty, so the text does
    // not appear twice; the last row shows the same for a title equal to the description. Two
    // owners remain as text, but no single id can be stored. A gate the project no longer has is
    // dropped.
    const Case cases[] = {
        {"title from the description", "", "", "Jan Kühn", false, "Beschreibung", ProjektAufgabe::Art::task, true, ""},
        {"unknown kind", "Neu", "Meilenstein", "", false, "Neu", ProjektAufgabe::Art::task, false, "Beschreibung"},
        {"two owners", "Neu", "termin", "Anna Weber / Jan Kühn", false, "Neu", ProjektAufgabe::Art::termin, false,
         "Beschreibung"},
        {"deleted gate", "Beschreibung", "topic", "", true, "Beschreibung", ProjektAufgabe::Art::topic, false, ""},
    };
    for (const Case& c : cases) {
        SetUp();
        PLVorschlag& v = vorschlag(Typ::neuerTask);
        v.neuerTitel = QString::fromUtf8(c.neuerTitel);
        v.neueArt = QString::fromUtf8(c.neueArt);
        v.ownerName = QString::fromUtf8(c.owner);
        // A fresh id stands for a gate that has been deleted.
        v.gateId = c.gateGeloescht ? QUuid::createUuid() : p.gates[0].id;
        uebernehmen(v);
        const ProjektAufgabe& a = p.aufgaben.back();
        EXPECT_EQ(a.titel, QString::fromUtf8(c.titel)) << c.what;
        EXPECT_EQ(a.art, c.art) << c.what;
        EXPECT_EQ(a.verantwortlich, QString::fromUtf8(c.owner)) << c.what;
        EXPECT_EQ(a.verantwortlichId.has_value(), c.mitVerantwortlichem) << c.what;
        EXPECT_EQ(a.gateId.has_value(), !c.gateGeloescht) << c.what;
        EXPECT_EQ(a.notizen, QString::fromUtf8(c.notizen)) << c.what;
    }
}

TEST_F(ProjectSuggestionsTest, DuplicateMergeKeepsTheTaskOfAufgabeId)
{
    // Both tasks have a booking, so one lost in the merge would show in the count.
    p.aufgaben[0].taetigkeiten = {buchung(4.0)};
    p.aufgaben[1].taetigkeiten = {buchung(1.5)};
    PLVorschlag& v = vorschlag(Typ::duplikat, inTest);
    // The task in aufgabeId survives, and the one in duplikatVonId is merged into it and removed.
    // Here that keeps "Fassade entwerfen", although it is stored second.
    v.duplikatVonId = geplant;
    uebernehmen(v, Aktion::zusammenfuehren);
    EXPECT_EQ(titel(p), std::vector<QString>{"Fassade entwerfen"});
    EXPECT_EQ(p.aufgaben[0].taetigkeiten.size(), 2u); // both bookings kept
    EXPECT_TRUE(p.keinDuplikatPaare.empty());
    EXPECT_EQ(zuletzt().zustand, Zustand::uebernommen);
}

TEST_F(ProjectSuggestionsTest, DuplicateLinkAddsReferencesAndRemembersThePairOnce)
{
    // Linking twice adds a second reference to both tasks but stores the pair just once.
    for (int i = 0; i < 2; ++i) {
        PLVorschlag& v = vorschlag(Typ::duplikat, geplant);
        v.duplikatVonId = inTest;
        uebernehmen(v, Aktion::verknuepfen);
    }
    const QString key = Project::duplikatPaarKey(geplant, inTest);
    EXPECT_EQ(p.keinDuplikatPaare, std::vector<QString>{key});
    ASSERT_EQ(task(geplant).kontext.size(), 2u);
    ASSERT_EQ(task(inTest).kontext.size(), 2u);

    KontextRef expected;
    expected.id = task(geplant).kontext[0].id;
    expected.art = KontextRef::Art::link;
    // Each reference carries the title of the other task, and it counts as confirmed because the
    // user accepted the link.
    expected.titel = QStringLiteral("Verwandt: Fassade entwerfen");
    expected.quelle = KontextRef::Quelle::ki;
    expected.bestaetigt = true;
    EXPECT_EQ(task(geplant).kontext[0], expected);
    EXPECT_EQ(task(inTest).kontext[0].titel, "Verwandt: Fassade planen");
    EXPECT_NE(task(inTest).kontext[0].id, task(geplant).kontext[0].id);
}

TEST_F(ProjectSuggestionsTest, DuplicatePairIsRememberedWithoutChangingTasks)
{
    struct Case {
        const char* what;
        std::optional<QUuid> von;
        bool ablehnen;
        Aktion aktion;
        bool gemerkt;
    };
    const QUuid weg = QUuid::createUuid();
    // A pair is remembered as soon as both ids are given, even if one of the tasks is missing; in
    // that case the remaining task gets no reference either. Without a second id there is no pair
    // to store. Rejecting a duplicate has the same effect as accepting it as no duplicate, and the
    // action in those rows is not used.
    const Case cases[] = {
        {"no duplicate", std::nullopt, false, Aktion::keinDuplikat, false},
        {"accepted as not a duplicate", inTest, false, Aktion::keinDuplikat, true},
        {"linked with a missing task", weg, false, Aktion::verknuepfen, true},
        {"rejected", inTest, true, Aktion::zusammenfuehren, true},
        {"rejected without second task", std::nullopt, true, Aktion::zusammenfuehren, false},
    };
    for (const Case& c : cases) {
        SetUp();
        const std::vector<ProjektAufgabe> vorher = p.aufgaben;
        PLVorschlag& v = vorschlag(Typ::duplikat, geplant);
        v.duplikatVonId = c.von;
        if (c.ablehnen)
            p.vorschlagAblehnen(v.id);
        else
            uebernehmen(v, c.aktion);
        EXPECT_EQ(p.aufgaben, vorher) << c.what;
        EXPECT_EQ(p.keinDuplikatPaare.size(), c.gemerkt ? 1u : 0u) << c.what;
        if (c.gemerkt) {
            // The ids are passed here in the opposite order to the link test, so the key must not
            // depend on their order.
            EXPECT_EQ(p.keinDuplikatPaare[0], Project::duplikatPaarKey(*c.von, geplant)) << c.what;
        }
        EXPECT_EQ(zuletzt().zustand, c.ablehnen ? Zustand::abgelehnt : Zustand::uebernommen) << c.what;
    }
}

TEST_F(ProjectSuggestionsTest, RejectingOtherKindsChangesOnlyTheSuggestion)
{
    for (Typ typ : allCases<Typ>()) {
        // Rejecting a duplicate also remembers the pair, so that kind has its own test above.
        if (typ == Typ::duplikat)
            continue;
        SetUp();
        PLVorschlag& v = vorschlag(typ, geplant);
        // Target status and second task are filled for all kinds, so a rejection that carried
        // something out would be noticed.
        v.zielStatus = Status::abgenommen;
        v.duplikatVonId = inTest;
        // Copied before the decision; state and time are the only differences allowed.
        Project expected = p;
        expected.vorschlaege.back().zustand = Zustand::abgelehnt;
        expected.vorschlaege.back().entschiedenAm = now();
        p.vorschlagAblehnen(v.id);
        EXPECT_EQ(p, expected) << enumText(typ);
    }
}

TEST_F(ProjectSuggestionsTest, LikelyDoneGoesToReviewNeverStraightToDone)
{
    // The task is only put up for acceptance. As planning is active, this opens a review task,
    // which leaves the final decision to a person.
    uebernehmen(vorschlag(Typ::vermutlichErledigt, geplant));
    EXPECT_EQ(task(geplant).status, Status::zurAbnahme);
    ASSERT_EQ(p.rueckmeldungen.size(), 1u);
    EXPECT_EQ(p.rueckmeldungen[0].text, "vermutlich erledigt (Baubesprechung) — bitte prüfen");
    EXPECT_EQ(p.rueckmeldungen[0].quelle, "meeting:20260301-100000");
    ASSERT_EQ(p.aufgaben.size(), 3u);
    EXPECT_EQ(p.aufgaben[2].titel, "Prüfen & abnehmen: Fassade planen");

    for (Status s : {Status::zurAbnahme, Status::abgenommen}) {
        // Set directly instead of through setStatus, so it adds no entry and no review. A task
        // already waiting or accepted stays untouched, and the history keeps its single entry.
        p.aufgaben[1].status = s;
        const std::vector<ProjektAufgabe> vorher = p.aufgaben;
        uebernehmen(vorschlag(Typ::vermutlichErledigt, inTest));
        EXPECT_EQ(p.aufgaben, vorher);
        EXPECT_EQ(zuletzt().zustand, Zustand::uebernommen);
    }
    EXPECT_EQ(p.rueckmeldungen.size(), 1u);
}

TEST_F(ProjectSuggestionsTest, KindsAboutATaskNeedItsId)
{
    for (Typ typ : allCases<Typ>()) {
        // A new task has no existing task to refer to, so it is the one kind that works without an
        // id.
        if (typ == Typ::neuerTask)
            continue;
        SetUp();
        PLVorschlag& v = vorschlag(typ);
        // The other fields are filled in, so the missing aufgabeId is the only reason for nothing
        // to happen. The suggestion is still marked as accepted.
        v.zielStatus = Status::abgenommen;
        v.restaufwandPT = 1.0;
        v.duplikatVonId = inTest;
        Project expected = p;
        expected.vorschlaege.back().zustand = Zustand::uebernommen;
        expected.vorschlaege.back().entschiedenAm = now();
        // For a duplicate this action would remember the pair, but with one id missing no key is
        // stored.
        uebernehmen(v, Aktion::keinDuplikat);
        EXPECT_EQ(p, expected) << enumText(typ);
    }
}
