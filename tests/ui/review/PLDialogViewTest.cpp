/*
 * Drives the suggestion inbox of a project through real widgets and checks both what the sheet
 * shows and what a second store reads back from projects.json. A fixture prepares one project with
 * eight tasks at known positions, a fixed clock and a local LLM test server. A test usually stores
 * suggestions first, then opens the sheet, clicks buttons on its cards and reads the result from
 * the widgets or the saved project. The store is the shared state: the sheet redraws when it
 * changes, whether by a decision, an edit or a sync. The later tests run the AI backlog check
 * against queued server answers, which must be in place before the check button is clicked.
 */
#include "ai/Config.h"
#include "ai/KI.h"
#include "ai/LLMSettingsStore.h"
#include "base/Clock.h"
#include "base/UserDefaults.h"
#include "model/PLVorschlagText.h"
#include "stores/ProjectStore.h"
#include "support/LLMTestServer.h"
#include "support/TestEnvironment.h"
#include "support/Warten.h"
#include "support/OhneKIUmgebung.h"
#include "support/Sprache.h"
#include "ui/kit/FeldHinweis.h"
#include "ui/kit/Kapsel.h"
#include "ui/kit/ZahlFeld.h"
#include "ui/kit/ZeilenListe.h"
#include "ui/kit/GekuerzteZeile.h"
#include "ui/review/PLDialogView.h"
#include "ui/review/PLEntschiedeneListe.h"
#include "ui/review/PLVorschlagKarte.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <limits>

namespace kx {
namespace {

using namespace Qt::StringLiterals;
using Typ = PLVorschlag::Typ;
using Zustand = PLVorschlag::Zustand;
using Status = ProjektAufgabe::Status;
using Aktion = PLDialogInhalt::Aktion;

// Builds a task with a fresh id, so two tasks with similar titles stay distinct and can be told
// apart after a merge.
ProjektAufgabe aufgabe(const QString& titel, Status status = Status::geplant,
                       ProjektAufgabe::Art art = ProjektAufgabe::Art::task)
{
    ProjektAufgabe a;
    a.id = QUuid::createUuid();
    a.titel = titel;
    a.status = status;
    a.art = art;
    return a;
}

// Leaves the state at its default, which the inbox counts as open; a test that needs a decided
// suggestion sets the state itself. The source key is the same in every suggestion built here, so
// the grouping checked below follows the label, not the key.
PLVorschlag vorschlag(Typ typ, const QString& label, std::optional<QUuid> aufgabeId = std::nullopt,
                      const QString& beschreibung = {})
{
    PLVorschlag v;
    v.id = QUuid::createUuid();
    v.quelle = u"meeting:20260305-143000"_s;
    v.quelleLabel = label;
    v.typ = typ;
    v.aufgabeId = aufgabeId;
    v.beschreibung = beschreibung;
    return v;
}

// Button captions in row order, so one comparison checks which buttons exist and how they are
// arranged.
QStringList texte(const QList<QPushButton*>& knoepfe)
{
    QStringList out;
    for (const QPushButton* b : knoepfe)
        out << b->text();
    return out;
}

// Holds the objects in dependency order: the settings need the server's address, the project lives
// in the store, and the sheet works on a reference to that store. Setup builds them in this order
// and teardown takes them down in reverse.
class PLDialogViewTest : public test::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        kx::test::ohneKIUmgebung();
        // Fixed so that dates can be compared exactly: decisions carry this moment, and findings
        // of the backlog check land in a group dated 6 March.
        Clock::setFixed(QDateTime(QDate(2026, 3, 6), QTime(10, 0)));
        server = std::make_unique<test::LLMTestServer>();
        // Points the provider at the local server, with a model and a key filled in, so the check
        // button is enabled unless a test takes the access away.
        EXPECT_TRUE(LLMSettingsStore::save({ProviderPreset::openai, server->baseURL() + u"/v1"_s, u"m"_s, u"k"_s}));
        store = std::make_unique<ProjectStore>();
        Project p = store->create(u"Neubau Nord"_s);
        projektId = p.id;
        // Tests address these tasks by position through task(i), so the order matters. Positions 0
        // to 6 count as open for the backlog check; 7 is accepted and falls outside it. Append new
        // tasks at the end, and mind that an open one would change the numbers the server answers
        // refer to.
        p.aufgaben = {aufgabe(u"Fassade planen"_s),
                      aufgabe(u"Fassadenplanung"_s),
                      aufgabe(u"Gerüst stellen"_s, Status::inTest),
                      aufgabe(u"Statik prüfen"_s),
                      aufgabe(u"Angebote einholen"_s, Status::imPool),
                      aufgabe(u"Baugenehmigung"_s, Status::inTest),
                      aufgabe(u"Kran mieten"_s),
                      aufgabe(u"Bauschild"_s, Status::abgenommen)};
        // The project was edited as a local copy; only this call brings the tasks into the store.
        store->update(p);
    }
    void TearDown() override
    {
        // The sheet goes first because it refers to the store; the clock is released only after
        // both are gone.
        view.reset();
        store.reset();
        server.reset();
        Clock::reset();
        IsolatedTest::TearDown();
    }

    // Looks the project up on each call and dereferences the result unchecked, so the project must
    // exist in the store. Callers that want to change it copy it first and hand the copy back.
    const Project& projekt() const { return *store->project(projektId); }
    // Resolves a position in the list as it is now. Once a decision has removed a task, positions
    // may mean other tasks, so ids needed later are fetched beforehand.
    QUuid task(int i) const { return projekt().aufgaben[std::size_t(i)].id; }
    // Replaces the whole suggestion list and leaves the rest of the project as it is. With a sheet
    // open, this also serves as a change from outside.
    void setVorschlaege(std::vector<PLVorschlag> vs)
    {
        Project p = projekt();
        p.vorschlaege = std::move(vs);
        store->update(p);
    }
    // Opens a sheet whose two callbacks note the id they get and whether the sheet was visible at
    // that moment. They read the view member when called, so they see the sheet just built. The
    // returned reference is good until the view member is reset or replaced.
    PLDialogView& oeffne()
    {
        view = std::make_unique<PLDialogView>(
            *store, projektId, [this](const QString& id) { geoeffnetesMeeting = {id, view->isVisible()}; },
            [this](const QUuid& id) { geoeffneteAufgabe = {id, view->isVisible()}; });
        view->show();
        return *view;
    }
    // The project as a fresh start reads it from projects.json.
    Project gespeichert() const
    {
        // Writes pending changes out before the second store reads the file; without it that store
        // could see an older state.
        store->flush();
        ProjectStore neu;
        const Project* p = neu.project(projektId);
        EXPECT_NE(p, nullptr) << "nicht in projects.json";
        // Returned by value, since the store it came from ends with this function. If the project
        // is missing, the expectation above has failed and an empty project comes back.
        return p ? *p : Project{};
    }
    // The suggestion must be in the project, as the search result is dereferenced unchecked. The
    // reference points into p: on a temporary project it holds only within the same expression, so
    // a longer use needs a copy.
    static const PLVorschlag& in(const Project& p, const QUuid& id)
    {
        return *std::ranges::find(p.vorschlaege, id, &PLVorschlag::id);
    }
    // Finds the card and its button anew by id on each call, so it works after a redraw. The
    // assertions end only this helper; the test itself goes on after a failure here.
    void klick(const PLVorschlag& v, Aktion aktion)
    {
        PLVorschlagKarte* karte = view->karte(v.id);
        ASSERT_TRUE(karte) << v.beschreibung.toStdString();
        QPushButton* b = karte->knopf(aktion);
        ASSERT_TRUE(b) << v.beschreibung.toStdString();
        // A disabled button ignores click(), so a wrongly disabled one shows up as a missing
        // effect in the checks that follow.
        b->click();
        QCoreApplication::processEvents();
        // processEvents() does not deliver deferred deletions posted at the same loop level, so
        // they are sent explicitly. Otherwise cards removed by the redraw could linger into the
        // next check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Keeps the event loop turning while waiting, which the network answer and the redraw need. It
    // reads the view, so it can't be used once the sheet is destroyed.
    void warteAufPruefung()
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !view->hygieneLaeuft(); }, 20000));
    }

    std::unique_ptr<test::LLMTestServer> server;
    std::unique_ptr<ProjectStore> store;
    std::unique_ptr<PLDialogView> view;
    QString projektId;
    // What the links handed on, and whether the sheet was still visible then.
    std::optional<std::pair<QString, bool>> geoeffnetesMeeting;
    // Empty until the callback runs, so checking it for a value shows that the link was followed
    // at all.
    std::optional<std::pair<QUuid, bool>> geoeffneteAufgabe;
};

// ---- the inbox ----

TEST_F(PLDialogViewTest, OpenSuggestionsStandInGroupsOfTheirOriginInStoredOrder)
{
    // The two entries of the 3 March meeting are stored with another origin between them, so the
    // test can tell grouping by label from merely joining neighbours.
    const auto a1 = vorschlag(Typ::statusaenderung, u"Jour fixe 3. März"_s, task(2), u"Gerüst fertig"_s);
    const auto b = vorschlag(Typ::thema, u"Backlog-Hygiene 5. März"_s, task(6), u"Kran verwaist"_s);
    const auto a2 = vorschlag(Typ::verzoegerung, u"Jour fixe 3. März"_s, task(3), u"Statik später"_s);
    // An empty origin label puts the card into the group for the rest.
    const auto ohne = vorschlag(Typ::neuerTask, QString(), std::nullopt, u"Baustrom beantragen"_s);
    auto erledigt = vorschlag(Typ::thema, u"Jour fixe 3. März"_s, task(0), u"schon entschieden"_s);
    // Shares its label with an open group but is decided, so it must appear in the decided count
    // and not among the cards.
    erledigt.zustand = Zustand::abgelehnt;
    setVorschlaege({a1, b, erledigt, a2, ohne});
    PLDialogView& v = oeffne();

    // Groups follow the first appearance of their label in storage: a1 opens the first, b the
    // second, ohne the last. The headings are shown in capitals.
    EXPECT_EQ(v.gruppenLabels(), (QStringList{u"JOUR FIXE 3. MÄRZ"_s, u"BACKLOG-HYGIENE 5. MÄRZ"_s, u"SONSTIGE"_s}));
    QList<QUuid> reihe;
    for (const PLVorschlagKarte* k : v.karten())
        reihe << k->vorschlag().id;
    // a2 moves up next to a1 although b is stored between them; within a group the stored order
    // holds.
    EXPECT_EQ(reihe, (QList<QUuid>{a1.id, a2.id, b.id, ohne.id}));
    EXPECT_TRUE(v.anzahlKapsel()->isVisible());
    // Five suggestions are stored and one is decided, which leaves four.
    EXPECT_EQ(v.anzahlKapsel()->sichtbarerText(), u"4 offen"_s);
    EXPECT_FALSE(v.leerText()->isVisible());
    EXPECT_EQ(v.entschiedenListe()->umschalter()->text(), u"1 entschieden"_s);

    // Each decision redraws at once: the card leaves, an emptied group goes, the count follows.
    klick(b, Aktion::ablehnen);
    EXPECT_EQ(v.gruppenLabels(), (QStringList{u"JOUR FIXE 3. MÄRZ"_s, u"SONSTIGE"_s}));
    EXPECT_EQ(v.anzahlKapsel()->sichtbarerText(), u"3 offen"_s);
    EXPECT_EQ(v.entschiedenListe()->umschalter()->text(), u"2 entschieden"_s);
    for (const auto& x : {a1, a2, ohne})
        klick(x, Aktion::ablehnen);
    // With nothing open the count capsule disappears instead of showing zero, and the empty text
    // takes its place.
    EXPECT_TRUE(v.karten().isEmpty());
    EXPECT_FALSE(v.anzahlKapsel()->isVisible());
    EXPECT_TRUE(v.leerText()->isVisible());
    EXPECT_EQ(v.leerText()->text(),
              u"Inbox leer — neue Vorschläge kommen aus Meeting-Übernahmen und der Backlog-Prüfung."_s);
}

// Thirty-one dated decisions plus one undated give 32 entries, two more than the list shows. The
// test checks which two are left out and then, with a shorter list, where the undated one stands.
TEST_F(PLDialogViewTest, DecidedListFoldsOutNewestFirstAtMostThirtyRowsUndatedLast)
{
    std::vector<PLVorschlag> vs;
    const QDateTime basis(QDate(2026, 2, 1), QTime(9, 0));
    for (int i = 0; i < 31; ++i) {
        auto v = vorschlag(Typ::thema, u"Alt"_s, task(0), u"Entscheidung %1"_s.arg(i));
        v.zustand = Zustand::uebernommen;
        // One day apart from 1 February: entry 1 falls on 2 February, entry 30 on 3 March.
        v.entschiedenAm = Date::fromDateTime(basis.addDays(i));
        vs.push_back(v);
    }
    auto ohneDatum = vorschlag(Typ::neuerTask, u"Alt"_s, std::nullopt, QString());
    ohneDatum.neuerTitel = u"Ohne Datum"_s;
    ohneDatum.zustand = Zustand::abgelehnt;
    // Stored first on purpose, so only the sorting by date can bring it to the end.
    vs.insert(vs.begin(), ohneDatum);
    setVorschlaege(vs);
    PLDialogView& v = oeffne();

    PLEntschiedeneListe* liste = v.entschiedenListe();
    EXPECT_EQ(liste->umschalter()->text(), u"32 entschieden"_s);
    // The list starts folded in: the switch shows the count, but no rows exist yet.
    EXPECT_TRUE(liste->zeilenTexte().isEmpty());
    liste->umschalter()->click();
    const QStringList zeilen = liste->zeilenTexte();
    // Newest first, the rows run from entry 30 down to entry 1. Entry 0 and the undated one fall
    // beyond the limit, while the switch still counts 32.
    ASSERT_EQ(zeilen.size(), 30);
    EXPECT_EQ(zeilen.front(), u"Thema/Issue | Entscheidung 30 | übernommen | 3. März"_s);
    EXPECT_EQ(zeilen.back(), u"Thema/Issue | Entscheidung 1 | übernommen | 2. Feb."_s);

    // With fewer decisions the undated one stands last, showing its new title and no date.
    vs.erase(vs.begin() + 1, vs.begin() + 25);
    // Entries 0 to 23 are gone, so the undated one and entries 24 to 30 remain: eight rows, within
    // the limit. The list stays folded out across this change.
    setVorschlaege(vs);
    QCoreApplication::processEvents();
    EXPECT_EQ(liste->zeilenTexte().back(), u"Neue Aufgabe | Ohne Datum | abgelehnt"_s);
    liste->umschalter()->click();
    EXPECT_TRUE(liste->zeilenTexte().isEmpty());
}

// Compares widget addresses before and after a change in the store. A rebuilt card or row could
// show the right text and still fail here, because replacing widgets would also drop focus and
// typed text.
TEST_F(PLDialogViewTest, AChangedSuggestionIsShownInPlaceAndTheOtherCardsAndRowsStay)
{
    const auto a1 = vorschlag(Typ::thema, u"Jour fixe 3. März"_s, task(0), u"Gerüst fertig"_s);
    const auto a2 = vorschlag(Typ::thema, u"Jour fixe 3. März"_s, task(1), u"Statik später"_s);
    auto d1 = vorschlag(Typ::thema, u"Alt"_s, task(2), u"Kran verwaist"_s);
    auto d2 = vorschlag(Typ::thema, u"Alt"_s, task(3), u"Bauschild fehlt"_s);
    // Goes through pointers so that the two suggestions themselves are changed, not copies. Both
    // get the same date; the rows then keep the stored order.
    for (PLVorschlag* d : {&d1, &d2}) {
        d->zustand = Zustand::abgelehnt;
        d->entschiedenAm = Date::fromDateTime(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    }
    setVorschlaege({a1, a2, d1, d2});
    PLDialogView& v = oeffne();
    v.entschiedenListe()->umschalter()->click();
    // Asks for the rows afresh on each use, so the later comparison sees the list after the
    // redraw.
    const auto entschiedenZeilen = [&] { return v.entschiedenListe()->findChild<ZeilenListe*>()->zeilen(); };
    PLVorschlagKarte* karte1 = v.karte(a1.id);
    PLVorschlagKarte* karte2 = v.karte(a2.id);
    // Guarded: a row deleted at once could leave its address to a new one.
    ASSERT_EQ(entschiedenZeilen().size(), 2u);
    const QPointer<QWidget> zeile1 = entschiedenZeilen()[0];
    const QPointer<QWidget> zeile2 = entschiedenZeilen()[1];

    // Changes one open and one decided suggestion, positions 0 and 2. Positions 1 and 3 stay as
    // they were and show that their neighbours' change leaves them alone.
    EXPECT_TRUE(store->aendern(projektId, [](Project& p) {
        p.vorschlaege[0].beschreibung = u"Gerüst steht"_s;
        p.vorschlaege[2].beschreibung = u"Kran zurück"_s;
    }));
    QCoreApplication::processEvents();
    EXPECT_EQ(v.karte(a1.id), karte1);
    EXPECT_EQ(v.karte(a2.id), karte2);
    EXPECT_TRUE(karte1->beschreibung()->text().contains(u"Gerüst steht"_s)) << karte1->beschreibung()->text().toStdString();
    // A guarded pointer turns null when its row is destroyed, so this fails if a row was replaced,
    // even by one at the same address.
    ASSERT_TRUE(zeile1 && zeile2);
    EXPECT_EQ(entschiedenZeilen(), (std::vector<QWidget*>{zeile1.data(), zeile2.data()}));
    EXPECT_EQ(v.entschiedenListe()->zeilenTexte(),
              (QStringList{u"Thema/Issue | Kran zurück | abgelehnt | 2. März"_s, u"Thema/Issue | Bauschild fehlt | abgelehnt | 2. März"_s}));
}

// Uses one complete duplicate, two whose tasks are partly gone, and a status change with a meeting
// behind it, to show what a card falls back to when a field has nothing to offer.
TEST_F(PLDialogViewTest, CardShowsKindScoreTaskEvidenceAndMeetingLink)
{
    auto dup = vorschlag(Typ::duplikat, u"Backlog-Hygiene 5. März"_s, task(0));
    dup.duplikatVonId = task(1);
    dup.score = 87;
    dup.belegText = u"gleiche Fassade"_s;
    // A random id stands for a task that is no longer in the project. This suggestion also has no
    // score and no evidence text.
    auto dupOhneZiel = vorschlag(Typ::duplikat, u"Backlog-Hygiene 5. März"_s, QUuid::createUuid(), u"Roh"_s);
    dupOhneZiel.duplikatVonId = task(1);
    auto dupOhneVon = dupOhneZiel;
    // Cards are looked up by id, so the copy needs its own. It then swaps the gap: the task exists
    // and the source task is gone.
    dupOhneVon.id = QUuid::createUuid();
    dupOhneVon.aufgabeId = task(0);
    dupOhneVon.duplikatVonId = QUuid::createUuid();
    auto status = vorschlag(Typ::statusaenderung, u"Jour fixe 3. März"_s, task(2), u"Gerüst steht"_s);
    status.belegSessionId = u"20260305-143000"_s;
    status.zielStatus = Status::zurAbnahme;
    setVorschlaege({dup, dupOhneZiel, dupOhneVon, status});
    PLDialogView& v = oeffne();

    const PLVorschlagKarte* k = v.karte(dup.id);
    EXPECT_EQ(k->artKapsel()->sichtbarerText(), u"Mögliches Duplikat"_s);
    EXPECT_EQ(k->scoreText()->text(), u"Ähnlichkeit 87 %"_s);
    EXPECT_EQ(k->aufgabeText()->text(), u"Fassade planen"_s);
    // The sentence names the source task first and the card's own task second. The invisible
    // characters around each title are Unicode direction isolates, which keep a title's writing
    // direction from disturbing the sentence; the comparison must include them.
    EXPECT_EQ(k->beschreibung()->text(), u"„\u2068Fassadenplanung\u2069“ meint vermutlich dasselbe wie „\u2068Fassade planen\u2069“."_s);
    EXPECT_EQ(k->belegText()->text(), u"gleiche Fassade"_s);
    // The link depends on the id of a meeting session, which this suggestion lacks.
    EXPECT_FALSE(k->meetingLink()->isVisible());
    // A task that is gone: no title in the header, "?" in the sentence; a missing source task: the raw text.
    EXPECT_FALSE(v.karte(dupOhneZiel.id)->aufgabeText()->isVisible());
    EXPECT_FALSE(v.karte(dupOhneZiel.id)->scoreText()->isVisible());
    EXPECT_EQ(v.karte(dupOhneZiel.id)->beschreibung()->text(),
              u"„\u2068Fassadenplanung\u2069“ meint vermutlich dasselbe wie „\u2068?\u2069“."_s);
    EXPECT_EQ(v.karte(dupOhneVon.id)->beschreibung()->text(), u"Roh"_s);
    // No evidence text: the origin stands in the evidence box.
    EXPECT_EQ(v.karte(dupOhneVon.id)->belegText()->text(), u"Backlog-Hygiene 5. März"_s);

    const PLVorschlagKarte* s = v.karte(status.id);
    EXPECT_EQ(s->wirkungText()->text(),
              u"Übernehmen setzt die Aufgabe auf „zur Abnahme“ — mit Audit-Eintrag samt Beleg. Abgenommen (grün) wird sie "
              "erst nach der Prüfung."_s);
    ASSERT_TRUE(s->meetingLink()->isVisible());
    s->meetingLink()->click();
    ASSERT_TRUE(geoeffnetesMeeting);
    EXPECT_EQ(geoeffnetesMeeting->first, u"20260305-143000"_s);
    EXPECT_FALSE(geoeffnetesMeeting->second) << "the sheet closes before the meeting opens";
    // Following the link is no decision, so the saved suggestion is still open.
    EXPECT_EQ(in(gespeichert(), status.id).zustand, Zustand::offen);
}

// Calls the text function directly, without a sheet. It gets only the suggestion, so a task id
// that belongs to no project is enough.
TEST_F(PLDialogViewTest, EffectLineFollowsKindAndFields)
{
    // Builds a suggestion with a fixed description, lets the case change it and returns its effect
    // line. The description matters: a new task without its own title is announced under it.
    const auto mit = [](Typ typ, auto aendern) {
        PLVorschlag v = vorschlag(typ, u"x"_s, QUuid::createUuid(), u"Baustrom beantragen"_s);
        aendern(v);
        return PLDialogInhalt::wirkung(v);
    };
    const auto nichts = [](PLVorschlag&) {};
    // An empty optional means there is no effect line at all, as for a status change that names no
    // target.
    struct Fall {
        std::optional<QString> wirkung;
        std::optional<QString> erwartet;
    };
    // Order of precedence in the cases: with a target status, external feedback announces the
    // acceptance step, even if the target is another status and an effort is given too. Only
    // without a target does the effort count, and with neither the status stays. The effort is
    // written with a German comma, 2.5 as 2,5, and without decimals when whole.
    const std::vector<Fall> faelle{
        {mit(Typ::statusaenderung, nichts), std::nullopt},
        {mit(Typ::statusaenderung, [](PLVorschlag& v) { v.zielStatus = Status::inBearbeitung; }),
         u"Übernehmen setzt die Aufgabe auf „in Bearbeitung“ — mit Audit-Eintrag samt Beleg."_s},
        {mit(Typ::verzoegerung, [](PLVorschlag& v) { v.restaufwandPT = 2.5; }),
         u"Übernehmen loggt die Verzögerung an der Aufgabe und setzt den Restaufwand auf 2,5 PT; eine geplante Aufgabe "
         "wechselt dabei auf „in Bearbeitung“."_s},
        {mit(Typ::verzoegerung, nichts),
         u"Übernehmen loggt die Verzögerung an der Aufgabe; eine geplante Aufgabe wechselt dabei auf „in Bearbeitung“."_s},
        {mit(Typ::neuerTask, nichts), u"Übernehmen legt „\u2068Baustrom beantragen\u2069“ als neue Aufgabe im Board an."_s},
        {mit(Typ::neuerTask, [](PLVorschlag& v) { v.neuerTitel = u"Baustrom"_s; v.ownerName = u"Eva Roth"_s; }),
         u"Übernehmen legt „\u2068Baustrom\u2069“ als neue Aufgabe im Board an (Verantwortlich: \u2068Eva Roth\u2069)."_s},
        {mit(Typ::externRueckmeldung, [](PLVorschlag& v) { v.zielStatus = Status::geplant; v.restaufwandPT = 1; }),
         u"Übernehmen loggt die Extern-Meldung und stellt die Aufgabe „zur Abnahme“ (Vier-Augen-Prüfung folgt)."_s},
        {mit(Typ::externRueckmeldung, [](PLVorschlag& v) { v.restaufwandPT = 3; }),
         u"Übernehmen loggt die Extern-Meldung und setzt den Restaufwand auf 3 PT."_s},
        {mit(Typ::externRueckmeldung, nichts),
         u"Übernehmen loggt die Extern-Meldung als Thema an der Aufgabe — Status bleibt unverändert."_s},
    };
    // The index in the message counts from 0 in the order of the table.
    for (std::size_t i = 0; i < faelle.size(); ++i)
        EXPECT_EQ(faelle[i].wirkung, faelle[i].erwartet) << "Fall " << i;
}

// The button row depends on the kind and, for the kinds with the normal row, on whether a task is
// attached. The same kind appears with and without a task to separate the two.
TEST_F(PLDialogViewTest, ActionRowOffersTheButtonsOfEachKind)
{
    auto dup = vorschlag(Typ::duplikat, u"H"_s, task(0));
    dup.duplikatVonId = task(1);
    const auto erledigt = vorschlag(Typ::vermutlichErledigt, u"H"_s, task(5));
    const auto thema = vorschlag(Typ::thema, u"H"_s, task(6), u"verwaist"_s);
    const auto themaOhne = vorschlag(Typ::thema, u"H"_s, std::nullopt, u"allgemein"_s);
    const auto extern_ = vorschlag(Typ::externRueckmeldung, u"H"_s, task(4), u"Lieferant meldet fertig"_s);
    const auto neu = vorschlag(Typ::neuerTask, u"H"_s, std::nullopt, u"Baustrom"_s);
    setVorschlaege({dup, erledigt, thema, themaOhne, extern_, neu});
    PLDialogView& v = oeffne();

    // Shared tail of the rows below; a card with a task puts one more button in front of it.
    const QStringList normal{u"Übernehmen"_s, u"Anpassen"_s, u"Ablehnen"_s};
    EXPECT_EQ(texte(v.karte(dup.id)->knoepfe()), (QStringList{u"Zusammenführen"_s, u"Verknüpfen"_s, u"Kein Duplikat"_s}));
    EXPECT_EQ(v.karte(dup.id)->knopf(Aktion::keinDuplikat)->toolTip(),
              u"Merkt sich das Paar — wird nicht erneut vorgeschlagen"_s);
    EXPECT_EQ(texte(v.karte(erledigt.id)->knoepfe()), (QStringList{u"→ zur Abnahme"_s, u"Bleibt offen"_s}));
    EXPECT_EQ(texte(v.karte(thema.id)->knoepfe()), QStringList{u"Aufgabe öffnen"_s} + normal);
    EXPECT_EQ(texte(v.karte(extern_.id)->knoepfe()), QStringList{u"Aufgabe öffnen"_s} + normal);
    // Without a task there is nothing to open, so the first button is missing.
    EXPECT_EQ(texte(v.karte(themaOhne.id)->knoepfe()), normal);
    EXPECT_EQ(texte(v.karte(neu.id)->knoepfe()), normal);

    // While adapted only the two editor buttons show; the other cards keep their rows.
    klick(thema, Aktion::anpassen);
    EXPECT_EQ(texte(v.karte(thema.id)->knoepfe()), (QStringList{u"Übernehmen (angepasst)"_s, u"Abbrechen"_s}));
    EXPECT_EQ(texte(v.karte(extern_.id)->knoepfe()), QStringList{u"Aufgabe öffnen"_s} + normal);

    // "Aufgabe öffnen" closes the sheet first and leaves the suggestion open.
    klick(extern_, Aktion::aufgabeOeffnen);
    ASSERT_TRUE(geoeffneteAufgabe);
    // Adapting one card and opening a task from another do not get in each other's way: the
    // callback gets the task of the card that was clicked.
    EXPECT_EQ(geoeffneteAufgabe->first, task(4));
    EXPECT_FALSE(geoeffneteAufgabe->second);
    EXPECT_EQ(in(gespeichert(), extern_.id).zustand, Zustand::offen);
}

// ---- deciding ----

TEST_F(PLDialogViewTest, EveryKindDecidedFromTheInboxTakesEffectInTheSavedProject)
{
    // Twelve suggestions, decided one after another in one sheet. Several share a task, so an
    // effect can only be attributed by its kind; keep that in mind when adding a case.
    auto status = vorschlag(Typ::statusaenderung, u"Jour fixe"_s, task(2), u"Gerüst abgenommen"_s);
    status.zielStatus = Status::zurAbnahme;
    auto verzug = vorschlag(Typ::verzoegerung, u"Jour fixe"_s, task(3), u"Statik dauert"_s);
    verzug.restaufwandPT = 4.5;
    auto neu = vorschlag(Typ::neuerTask, u"Jour fixe"_s, std::nullopt, u"Für den Kran"_s);
    neu.neuerTitel = u"Baustrom beantragen"_s;
    neu.ownerName = u"Eva Roth"_s;
    auto extern_ = vorschlag(Typ::externRueckmeldung, u"Extern"_s, task(4), u"Angebote liegen vor"_s);
    extern_.zielStatus = Status::zurAbnahme;
    auto merge = vorschlag(Typ::duplikat, u"Hygiene"_s, task(0));
    merge.duplikatVonId = task(1);
    // Linked, not merged: both tasks must survive, and the pair counts as settled afterwards.
    auto link = vorschlag(Typ::duplikat, u"Hygiene"_s, task(3));
    link.duplikatVonId = task(6);
    auto keins = vorschlag(Typ::duplikat, u"Hygiene"_s, task(2));
    keins.duplikatVonId = task(5);
    // The same pair a second time under another id, to show that a pair already remembered is not
    // stored twice.
    auto keinsNochmal = keins;
    keinsNochmal.id = QUuid::createUuid();
    const auto abnahme = vorschlag(Typ::vermutlichErledigt, u"Hygiene"_s, task(5));
    const auto offenBleiben = vorschlag(Typ::vermutlichErledigt, u"Hygiene"_s, task(6));
    const auto thema = vorschlag(Typ::thema, u"Hygiene"_s, task(6), u"Kran ohne Verantwortlichen"_s);
    const auto nein = vorschlag(Typ::verzoegerung, u"Jour fixe"_s, task(0), u"falsch verstanden"_s);
    setVorschlaege({status, verzug, neu, extern_, merge, link, keins, keinsNochmal, abnahme, offenBleiben, thema, nein});
    // Fetched before the clicks, because the merge removes a task and positions may shift after
    // it.
    const QUuid kran = task(6);
    const QUuid statik = task(3);
    const QUuid geruest = task(2);
    const QUuid genehmigung = task(5);
    PLDialogView& v = oeffne();
    const qint64 vorher = store->changeCounter();

    // Suggestion, button to press and the state expected on disk. Refusing, keeping open and
    // denying a duplicate all end as declined; the rest end as taken.
    const std::vector<std::tuple<PLVorschlag, Aktion, Zustand>> entscheidungen{
        {status, Aktion::uebernehmen, Zustand::uebernommen},   {verzug, Aktion::uebernehmen, Zustand::uebernommen},
        {neu, Aktion::uebernehmen, Zustand::uebernommen},      {extern_, Aktion::uebernehmen, Zustand::uebernommen},
        {merge, Aktion::zusammenfuehren, Zustand::uebernommen}, {link, Aktion::verknuepfen, Zustand::uebernommen},
        {keins, Aktion::keinDuplikat, Zustand::abgelehnt},      {keinsNochmal, Aktion::keinDuplikat, Zustand::abgelehnt},
        {abnahme, Aktion::zurAbnahme, Zustand::uebernommen},   {offenBleiben, Aktion::bleibtOffen, Zustand::abgelehnt},
        {thema, Aktion::uebernehmen, Zustand::uebernommen},    {nein, Aktion::ablehnen, Zustand::abgelehnt},
    };
    for (const auto& [vs, aktion, _] : entscheidungen)
        klick(vs, aktion);
    // One store change per click, twelve in all, although a decision may touch the suggestion, its
    // task and the feedback list together. A decision saved in two steps would raise the count and
    // could leave half of it on disk.
    EXPECT_EQ(store->changeCounter(), vorher + qint64(entscheidungen.size()));
    EXPECT_TRUE(v.karten().isEmpty());

    const Project p = gespeichert();
    for (const auto& [vs, _, zustand] : entscheidungen) {
        EXPECT_EQ(in(p, vs.id).zustand, zustand) << vs.beschreibung.toStdString();
        // Exact equality works only because the clock stands still.
        EXPECT_EQ(in(p, vs.id).entschiedenAm, Date::now());
    }
    // A missing task yields a marker text instead of a null access, so the merge can be checked by
    // comparing titles.
    const auto titel = [&](const QUuid& id) { return p.aufgabeMitId(id) ? p.aufgabeMitId(id)->titel : u"(weg)"_s; };
    const auto statusVon = [&](const QUuid& id) {
        return p.aufgabeMitId(id) ? std::optional(p.aufgabeMitId(id)->status) : std::nullopt;
    };
    // Counts the entries for one task and one kind, so a decision logged twice is noticed as well
    // as one not logged.
    const auto rueckmeldungen = [&](const QUuid& id, Rueckmeldung::Typ typ) {
        return std::ranges::count_if(p.rueckmeldungen, [&](const Rueckmeldung& r) { return r.aufgabeId == id && r.typ == typ; });
    };
    EXPECT_EQ(statusVon(*status.aufgabeId), Status::zurAbnahme);
    EXPECT_EQ(rueckmeldungen(*verzug.aufgabeId, Rueckmeldung::Typ::verzoegerung), 1);
    ASSERT_TRUE(p.aufgabeMitId(*verzug.aufgabeId));
    // The effort is set and the planned task moves to work in progress, just as the effect line
    // announces.
    EXPECT_EQ(p.aufgabeMitId(*verzug.aufgabeId)->restaufwandPT, 4.5);
    EXPECT_EQ(statusVon(*verzug.aufgabeId), Status::inBearbeitung);
    const auto neue = std::ranges::find(p.aufgaben, u"Baustrom beantragen"_s, &ProjektAufgabe::titel);
    ASSERT_NE(neue, p.aufgaben.end());
    EXPECT_EQ(neue->verantwortlich, u"Eva Roth"_s);
    EXPECT_EQ(neue->status, Status::geplant);
    EXPECT_EQ(rueckmeldungen(*extern_.aufgabeId, Rueckmeldung::Typ::erledigt), 1);
    // This task was still in the pool; the feedback takes it straight to the acceptance step.
    EXPECT_EQ(statusVon(*extern_.aufgabeId), Status::zurAbnahme);
    // The merge drops the source task and keeps the one the card belongs to.
    EXPECT_EQ(titel(*merge.duplikatVonId), u"(weg)"_s);
    EXPECT_EQ(titel(*merge.aufgabeId), u"Fassade planen"_s);
    ASSERT_TRUE(p.aufgabeMitId(kran)) << "a linked duplicate stays";
    // The link is recorded on the source task, under the title of the card's own task.
    EXPECT_TRUE(std::ranges::any_of(p.aufgabeMitId(kran)->kontext,
                                    [](const KontextRef& k) { return k.titel == u"Verwandt: Statik prüfen"_s; }));
    EXPECT_EQ(statusVon(*abnahme.aufgabeId), Status::zurAbnahme);
    EXPECT_EQ(statusVon(*offenBleiben.aufgabeId), Status::geplant);
    EXPECT_EQ(rueckmeldungen(kran, Rueckmeldung::Typ::thema), 1);
    // Linking and "Kein Duplikat" remember their pairs, each once; "Bleibt offen" remembers none.
    EXPECT_EQ(p.keinDuplikatPaare,
              (std::vector<QString>{Project::duplikatPaarKey(statik, kran), Project::duplikatPaarKey(geruest, genehmigung)}));
}

// Adapts three kinds in one sheet: one with a title field, one with an effort field and one with
// neither. At most one card is in the editor at a time, which the sheet tracks by the card's id.
TEST_F(PLDialogViewTest, AdaptEditorLoadsTheSuggestionAndAcceptsTheEditsAsAdapted)
{
    auto neu = vorschlag(Typ::neuerTask, u"Jour fixe"_s, std::nullopt, u"Für den Kran"_s);
    neu.neuerTitel = u"Baustrom"_s;
    auto verzug = vorschlag(Typ::verzoegerung, u"Jour fixe"_s, task(3), u"Statik dauert"_s);
    verzug.restaufwandPT = 4;
    auto thema = vorschlag(Typ::thema, u"Jour fixe"_s, task(6), u"Kran klären"_s);
    // This kind has no effort field in the editor, so the value can only survive if the card
    // passes it through.
    thema.restaufwandPT = 3.25;
    setVorschlaege({neu, verzug, thema});
    PLDialogView& v = oeffne();
    const QUuid statik = task(3);

    // The editor shows the fields of the kind, filled from the suggestion.
    klick(neu, Aktion::anpassen);
    // The pointer is used again after another card was adapted and cancelled; that relies on cards
    // being kept while their suggestion is open.
    PLVorschlagKarte* k = v.karte(neu.id);
    EXPECT_TRUE(k->editor()->isVisible());
    EXPECT_FALSE(k->beschreibung()->isVisible());
    EXPECT_TRUE(k->titelFeld()->isVisible());
    EXPECT_FALSE(k->restZeile()->isVisible());
    EXPECT_EQ(k->titelFeld()->text(), u"Baustrom"_s);
    EXPECT_EQ(k->beschreibungFeld()->toPlainText(), u"Für den Kran"_s);

    // Adapting another card drops the first one's edits; "Abbrechen" saves nothing.
    k->titelFeld()->setText(u"verworfen"_s);
    klick(verzug, Aktion::anpassen);
    EXPECT_FALSE(k->editor()->isVisible());
    EXPECT_EQ(v.anpassenId(), verzug.id);
    EXPECT_TRUE(v.karte(verzug.id)->restZeile()->isVisible());
    EXPECT_FALSE(v.karte(verzug.id)->titelFeld()->isVisible());
    EXPECT_EQ(v.karte(verzug.id)->restFeld()->text(), u"4"_s);
    // An unchanged counter shows that cancelling does not even write the same data again.
    const qint64 vorher = store->changeCounter();
    klick(verzug, Aktion::abbrechen);
    EXPECT_EQ(store->changeCounter(), vorher);
    EXPECT_FALSE(v.anpassenId());
    klick(neu, Aktion::anpassen);
    // The title typed before the switch to the other card is gone; the editor loads from the
    // suggestion each time it opens.
    EXPECT_EQ(k->titelFeld()->text(), u"Baustrom"_s);

    // Return in the editor keeps the sheet open.
    k->titelFeld()->setFocus();
    QTest::keyClick(k->titelFeld(), Qt::Key_Return);
    EXPECT_TRUE(v.isVisible());

    // A cleared title makes the description the task's title.
    k->titelFeld()->clear();
    k->beschreibungFeld()->setPlainText(u"Baustrom für den Kran beantragen"_s);
    klick(neu, Aktion::angepasstUebernehmen);
    EXPECT_FALSE(v.anpassenId());

    klick(verzug, Aktion::anpassen);
    QLineEdit* rest = v.karte(verzug.id)->restFeld();
    // The field already holds 4; without clearing it, the typed keys would join that digit.
    rest->clear();
    QTest::keyClicks(rest, u"2,5"_s);
    klick(verzug, Aktion::angepasstUebernehmen);

    // A kind without the effort field gives its effort back unchanged.
    klick(thema, Aktion::anpassen);
    klick(thema, Aktion::angepasstUebernehmen);

    const Project p = gespeichert();
    EXPECT_EQ(in(p, neu.id).zustand, Zustand::angepasst);
    EXPECT_EQ(in(p, neu.id).neuerTitel, QString());
    // No title was left, so the task carries the description as its title.
    EXPECT_NE(std::ranges::find(p.aufgaben, u"Baustrom für den Kran beantragen"_s, &ProjektAufgabe::titel), p.aufgaben.end());
    EXPECT_EQ(in(p, verzug.id).zustand, Zustand::angepasst);
    // The edited effort replaces 4 in the suggestion and reaches the task, so both places are
    // checked.
    EXPECT_EQ(in(p, verzug.id).restaufwandPT, 2.5);
    EXPECT_EQ(p.aufgabeMitId(statik)->restaufwandPT, 2.5);
    EXPECT_EQ(in(p, thema.id).zustand, Zustand::angepasst);
    EXPECT_EQ(in(p, thema.id).restaufwandPT, 3.25);
}

// A sync while the lead adapts a card: the fields keep what is typed and the
// keyboard, and taking the adaptation takes it. A sync that decides or removes the card being
// adapted takes nothing typed onto another card and says what was not kept.
// An adapted effort in the other language's form is named at its field and
// nothing is taken until it reads as a number.
TEST_F(PLDialogViewTest, AnAdaptedEffortThatIsNoNumberIsNamedAndNotTaken)
{
    // Switches the language for as long as it lives. It comes before the sheet, so the sheet is
    // built in English.
    const test::Englisch englisch;
    auto verzug = vorschlag(Typ::verzoegerung, u"Jour fixe"_s, task(3), u"Statik dauert"_s);
    verzug.restaufwandPT = 4;
    setVorschlaege({verzug});
    PLDialogView& v = oeffne();
    klick(verzug, Aktion::anpassen);
    QLineEdit* rest = v.karte(verzug.id)->restFeld();
    // Selecting the old text lets the first key replace it.
    rest->selectAll();
    QTest::keyClicks(rest, u"1,5"_s);
    klick(verzug, Aktion::angepasstUebernehmen);
    EXPECT_EQ(v.anpassenId(), verzug.id) << "the edits stay open";
    EXPECT_EQ(FeldHinweis::text(rest), u"“1,5” is not a number here — use 1.5"_s);
    // Read back from disk: refusing the text leaves the suggestion open there too, not just on
    // screen.
    EXPECT_EQ(in(gespeichert(), verzug.id).zustand, Zustand::offen);

    rest->selectAll();
    QTest::keyClicks(rest, u"1.5"_s);
    klick(verzug, Aktion::angepasstUebernehmen);
    // The same card takes the corrected text, so a refused attempt does not block the next one.
    EXPECT_FALSE(v.anpassenId());
    EXPECT_EQ(in(gespeichert(), verzug.id).zustand, Zustand::angepasst);
    EXPECT_EQ(in(gespeichert(), verzug.id).restaufwandPT, 1.5);
}

// Every key typed into an adapted effort reaches the field, in either language.
// Return names text that is no number, or lies out of range, at the field; taking
// the card then takes nothing and the stored effort stays until the text reads.
TEST_F(PLDialogViewTest, AnAdaptedEffortTakesEveryKeyAndNamesWhatDoesNotRead)
{
    struct Fall {
        bool englisch;
        QString getippt;
        std::optional<double> wert; // taken; none: named with `hinweis`
        QString hinweis;
    };
    // In German the dot groups thousands, so 1.500 reads as 1500 while 1.5 is no valid grouping
    // and gets the comma form suggested. 1,5,5 reads in neither form, so no suggestion follows. -1
    // and 200000 are numbers outside 0 to 100000 and are named as such. An exponent is accepted
    // when complete, as in 1e3, but not as 2e.
    const std::vector<Fall> faelle = {
        {false, u"2,5"_s, 2.5, {}},
        {false, u"1.500"_s, 1500, {}},
        {false, u"1.5"_s, std::nullopt, u"„1.5“ ist hier keine Zahl — schreibe 1,5"_s},
        {false, u"1,5,5"_s, std::nullopt, u"„1,5,5“ ist keine Zahl"_s},
        {false, u"-1"_s, std::nullopt, u"„-1“ liegt nicht zwischen 0 und 100000"_s},
        {false, u"1e3"_s, 1000, {}},
        {false, u"-"_s, std::nullopt, u"„-“ ist keine Zahl"_s},
        {true, u"1.5"_s, 1.5, {}},
        {true, u"1,5"_s, std::nullopt, u"“1,5” is not a number here — use 1.5"_s},
        {true, u"2e"_s, std::nullopt, u"“2e” is not a number"_s},
        {true, u"200000"_s, std::nullopt, u"“200000” is not between 0 and 100000"_s},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.getippt.toStdString() + (f.englisch ? " en" : " de"));
        // Lives for one pass only. The sheet is reset at the end of the pass, before the language
        // goes back, so no sheet sees the change.
        std::optional<test::Englisch> englisch;
        if (f.englisch)
            englisch.emplace();
        auto verzug = vorschlag(Typ::verzoegerung, u"Jour fixe"_s, task(3), u"Statik dauert"_s);
        verzug.restaufwandPT = 4;
        // Replaces what the previous pass left behind, so an accepted suggestion does not carry
        // over.
        setVorschlaege({verzug});
        PLDialogView& v = oeffne();
        klick(verzug, Aktion::anpassen);
        ZahlFeld* rest = v.karte(verzug.id)->restFeld();
        rest->setFocus();
        rest->selectAll();
        QTest::keyClicks(rest, f.getippt);
        EXPECT_EQ(rest->text(), f.getippt) << "no key is refused";
        // Return checks the text without taking the card. For text that reads, the hint stays
        // empty.
        QTest::keyClick(rest, Qt::Key_Return);
        EXPECT_TRUE(v.isVisible());
        EXPECT_EQ(FeldHinweis::text(rest), f.hinweis);

        klick(verzug, Aktion::angepasstUebernehmen);
        // Copied within the same expression, as the project it is taken from is a temporary.
        const PLVorschlag gesehen = in(gespeichert(), verzug.id);
        if (f.wert) {
            EXPECT_FALSE(v.anpassenId());
            EXPECT_EQ(gesehen.zustand, Zustand::angepasst);
            EXPECT_EQ(gesehen.restaufwandPT, f.wert);
        } else {
            EXPECT_EQ(v.anpassenId(), verzug.id) << "the edits stay open";
            EXPECT_EQ(gesehen.zustand, Zustand::offen);
            // The stored effort is still the 4 from before, not zero or a partly read number.
            EXPECT_EQ(gesehen.restaufwandPT, 4.0);
            EXPECT_EQ(rest->text(), f.getippt) << "what was typed stays to be corrected";
            EXPECT_EQ(FeldHinweis::text(rest), f.hinweis);
        }
        view.reset();
    }
}

// Uses real mouse and key events instead of the click helper, because the keyboard focus is part
// of what is checked. Two syncs follow: one that changes another card and one that removes the
// card being adapted.
TEST_F(PLDialogViewTest, ASyncWhileAdaptingKeepsTheTypingOrSaysWhatWasNotKept)
{
    auto neu = vorschlag(Typ::neuerTask, u"Jour fixe"_s, std::nullopt, u"Für den Kran"_s);
    neu.neuerTitel = u"Baustrom"_s;
    auto zweiter = vorschlag(Typ::neuerTask, u"Jour fixe"_s, std::nullopt, u"Gerüst"_s);
    zweiter.neuerTitel = u"Gerüst stellen"_s;
    setVorschlaege({neu, zweiter});
    PLDialogView& v = oeffne();
    v.activateWindow();
    // A widget reports focus only in an active window, so the focus checks would fail without
    // this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    QLabel* verloren = v.findChild<QLabel*>(u"anpassungVerloren"_s);
    ASSERT_TRUE(verloren);

    QTest::mouseClick(v.karte(neu.id)->knopf(Aktion::anpassen), Qt::LeftButton);
    QLineEdit* titel = v.karte(neu.id)->titelFeld();
    ASSERT_TRUE(titel->hasFocus());
    QTest::keyClick(titel, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(titel, u"Baustrom beantragen"_s);
    // A copy of the current project with one change to the other suggestion, applied the way a
    // sync delivers it.
    Project vomServer = projekt();
    std::ranges::find(vomServer.vorschlaege, zweiter.id, &PLVorschlag::id)->beschreibung = u"Gerüst prüfen"_s;
    store->applyFromSync(vomServer);
    // Gives the event loop time to run a redraw that the sync has queued, so the checks see the
    // sheet after it.
    QTest::qWait(20);
    EXPECT_TRUE(titel->hasFocus());
    EXPECT_EQ(titel->text(), u"Baustrom beantragen"_s);
    EXPECT_FALSE(verloren->isVisible());
    QTest::mouseClick(v.karte(neu.id)->knopf(Aktion::angepasstUebernehmen), Qt::LeftButton);
    QTest::qWait(20);
    EXPECT_FALSE(v.anpassenId());
    const Project erst = gespeichert();
    EXPECT_EQ(in(erst, neu.id).zustand, Zustand::angepasst);
    EXPECT_NE(std::ranges::find(erst.aufgaben, u"Baustrom beantragen"_s, &ProjektAufgabe::titel), erst.aufgaben.end());

    // The second card is taken elsewhere while its title is typed.
    QTest::mouseClick(v.karte(zweiter.id)->knopf(Aktion::anpassen), Qt::LeftButton);
    titel = v.karte(zweiter.id)->titelFeld();
    ASSERT_TRUE(titel->hasFocus());
    QTest::keyClick(titel, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(titel, u"Kran stellen"_s);
    // Copied again, since the earlier copy was made before the first card was accepted and would
    // bring back its open state.
    vomServer = projekt();
    vomServer.vorschlaege.erase(std::ranges::find(vomServer.vorschlaege, zweiter.id, &PLVorschlag::id));
    store->applyFromSync(vomServer);
    QTest::qWait(20);
    // With its suggestion gone the adaptation ends by itself. The message quotes the typed title,
    // so the user can enter it again.
    EXPECT_FALSE(v.anpassenId());
    EXPECT_TRUE(verloren->isVisible());
    EXPECT_TRUE(verloren->text().contains(u"„Kran stellen“"_s)) << verloren->text().toStdString();
    EXPECT_TRUE(verloren->text().contains(u"nicht übernommen"_s)) << verloren->text().toStdString();
    const Project p = gespeichert();
    // The typed title became no task, and the decision on the first card is untouched by the sync.
    EXPECT_EQ(std::ranges::find(p.aufgaben, u"Kran stellen"_s, &ProjektAufgabe::titel), p.aufgaben.end());
    EXPECT_EQ(in(p, neu.id).zustand, Zustand::angepasst);
}

// The program's own texts of a suggestion are project data in German; the
// English inbox reads them in English and leaves them German on disk.
TEST_F(PLDialogViewTest, TheProgramsTextsOfASuggestionReadInEnglishAndStayGermanOnDisk)
{
    // Three suggestions use the program's own text templates and one uses free text, to show which
    // texts are translated. They are stored before the language changes, so the data on disk
    // starts out German.
    auto hygiene = vorschlag(Typ::thema, PLVorschlagText::backlogHygiene(u"5. März"_s), task(6),
                             PLVorschlagText::verwaist(u"Kran mieten"_s));
    auto gate = vorschlag(Typ::neuerTask, PLVorschlagText::gateAnalyse(), std::nullopt, u"Prüfbericht"_s);
    gate.belegText = PLVorschlagText::ohneZitatGate(u"G1"_s);
    auto link = vorschlag(Typ::externRueckmeldung, PLVorschlagText::statusLink(u"Nora"_s), task(3),
                          PLVorschlagText::externMeldung(u"Statik prüfen"_s, u"fertig"_s));
    link.belegText = PLVorschlagText::externBeleg(u"fertig"_s);
    auto eigen = vorschlag(Typ::statusaenderung, u"Jour fixe 3. März"_s, task(2), u"Gerüst steht"_s);
    setVorschlaege({hygiene, gate, link, eigen});

    const test::Englisch englisch;
    PLDialogView& v = oeffne();
    // Only the template part is translated; the inserted date and name stay as they were stored.
    // The free label of the meeting is merely put in capitals.
    EXPECT_EQ(v.gruppenLabels(),
              (QStringList{u"BACKLOG HYGIENE 5. MÄRZ"_s, u"GATE ANALYSIS"_s, u"STATUS LINK · NORA"_s, u"JOUR FIXE 3. MÄRZ"_s}));
    const PLVorschlagKarte* h = v.karte(hygiene.id);
    EXPECT_EQ(h->artKapsel()->sichtbarerText(), u"Issue"_s);
    EXPECT_EQ(h->beschreibung()->text(), u"“Kran mieten” is orphaned (no one responsible, no due date) — assign or close it."_s);
    EXPECT_EQ(h->belegText()->text(), u"Backlog hygiene 5. März"_s) << "the origin stands in for missing evidence";
    EXPECT_EQ(v.karte(gate.id)->belegText()->text(), u"No quote — the gate analysis found “G1” incomplete."_s);
    EXPECT_EQ(v.karte(link.id)->beschreibung()->text(), u"“Statik prüfen”: reported as done"_s);
    EXPECT_EQ(v.karte(link.id)->belegText()->text(), u"Feedback through the status link (reported as done)"_s);
    EXPECT_EQ(v.karte(eigen.id)->artKapsel()->sichtbarerText(), u"Status change"_s);
    // Free text passes through unchanged, while the kind on the same card is in English.
    EXPECT_EQ(v.karte(eigen.id)->beschreibung()->text(), u"Gerüst steht"_s);

    // Adapted without touching the text, the description keeps its stored form.
    klick(hygiene, Aktion::anpassen);
    EXPECT_EQ(v.karte(hygiene.id)->beschreibungFeld()->toPlainText(),
              u"“Kran mieten” is orphaned (no one responsible, no due date) — assign or close it."_s);
    klick(hygiene, Aktion::angepasstUebernehmen);

    const Project p = gespeichert();
    // The editor was filled with the English sentence, yet the German one is saved, because
    // nothing was edited. Saving the field's text as it stands would put English into the project
    // data.
    EXPECT_EQ(in(p, hygiene.id).beschreibung,
              u"„Kran mieten“ ist verwaist (kein Verantwortlicher, keine Frist) — zuordnen oder schließen."_s);
    EXPECT_EQ(in(p, link.id).quelleLabel, u"Status-Link · Nora"_s);
    EXPECT_EQ(in(p, gate.id).belegText, u"Ohne Zitat — die Gate-Analyse hat „G1“ als unvollständig erkannt."_s);
}

// ---- AI backlog check ----

TEST_F(PLDialogViewTest, BacklogCheckFilesItsFindingsAndSkipsDeclaredNonDuplicates)
{
    // Open items: 0 Fassade planen, 1 Fassadenplanung, 2 Gerüst stellen, 3 Statik prüfen,
    // 4 Angebote einholen, 5 Baugenehmigung, 6 Kran mieten.
    Project p = projekt();
    // The pair is declared as 3 and 4 while the answer names it as 4 and 3, so the match must not
    // depend on the order.
    p.keinDuplikatPaare = {Project::duplikatPaarKey(task(3), task(4))};
    const auto alt = vorschlag(Typ::thema, u"Jour fixe"_s, task(0), u"alt"_s);
    p.vorschlaege = {alt};
    store->update(p);
    // Four findings, two of which are filed: the pair 0 and 1, and number 5. The pair 4 and 3 is
    // declared different, and number 7 lies outside the open items listed above.
    auto antwort = test::LLMTestServer::openAI(uR"({"duplikate": [
            {"a": 0, "b": 1, "score": 87, "begruendung": "beide Fassade"},
            {"a": 4, "b": 3, "score": 90, "begruendung": "erklärt verschieden"}],
        "vermutlich_erledigt": [{"nummer": 5, "begruendung": "Bescheid liegt vor"}],
        "verwaiste": [{"nummer": 7}]})"_s);
    // The delay leaves time to look at the running state and to decide a card before the answer
    // arrives.
    antwort.ersteVerzoegerungMs = 300;
    server->antworten({antwort});
    PLDialogView& v = oeffne();

    ASSERT_TRUE(v.pruefKnopf()->isVisible());
    EXPECT_EQ(v.pruefKnopf()->text(), u"Backlog prüfen (KI)"_s);
    v.pruefKnopf()->click();
    EXPECT_TRUE(v.hygieneLaeuft());
    EXPECT_EQ(v.pruefKnopf()->text(), u"KI prüft …"_s);
    EXPECT_FALSE(v.pruefKnopf()->isEnabled());
    EXPECT_TRUE(v.pruefAbbrechenKnopf()->isVisible());
    // The inbox stays usable while the LLM works; its decision is kept.
    klick(alt, Aktion::ablehnen);
    warteAufPruefung();
    EXPECT_TRUE(v.pruefKnopf()->isEnabled());
    EXPECT_FALSE(v.pruefAbbrechenKnopf()->isVisible());
    EXPECT_FALSE(v.meldung()->isVisible());
    // Both the duplicates and the other findings come from a single request.
    ASSERT_EQ(server->anfragen().size(), 1);

    const Project g = gespeichert();
    // The findings are added behind the existing suggestion. Its refusal, made during the run,
    // must not be overwritten by the state from the start of the check.
    ASSERT_EQ(g.vorschlaege.size(), 3u);
    EXPECT_EQ(g.vorschlaege[0].zustand, Zustand::abgelehnt);
    const PLVorschlag& dup = g.vorschlaege[1];
    EXPECT_EQ(dup.typ, Typ::duplikat);
    // The first number of the pair becomes the card's task, the second the source task that a
    // merge would remove.
    EXPECT_EQ(dup.aufgabeId, task(0));
    EXPECT_EQ(dup.duplikatVonId, task(1));
    EXPECT_EQ(dup.score, 87);
    EXPECT_EQ(dup.belegText, u"beide Fassade"_s);
    EXPECT_EQ(g.vorschlaege[2].typ, Typ::vermutlichErledigt);
    EXPECT_EQ(g.vorschlaege[2].aufgabeId, task(5));
    EXPECT_EQ(g.vorschlaege[2].zustand, Zustand::offen);
    // The label takes its date from the fixed clock. The older group is gone because its only card
    // was declined.
    EXPECT_EQ(v.gruppenLabels(), QStringList{u"BACKLOG-HYGIENE 6. MÄRZ"_s});
    EXPECT_EQ(v.karten().size(), 2);
}

// Four runs in the same sheet: a server error, an answer without findings, a cancelled request and
// a backlog with nothing open. In each of them the stored suggestions stay at one.
TEST_F(PLDialogViewTest, BacklogCheckReportsFailureCleanBacklogAndCancel)
{
    const auto alt = vorschlag(Typ::thema, u"Jour fixe"_s, task(0), u"alt"_s);
    setVorschlaege({alt});
    PLDialogView& v = oeffne();

    server->antworten({test::LLMTestServer::fehler(500)});
    v.pruefKnopf()->click();
    warteAufPruefung();
    EXPECT_EQ(v.meldung()->kind(), MessageBar::Kind::error);
    EXPECT_TRUE(v.meldung()->text().startsWith(u"Hygiene-Prüfung fehlgeschlagen: "_s)) << v.meldung()->text().toStdString();
    // Longer than the fixed beginning, so a cause must follow it.
    EXPECT_GT(v.meldung()->text().size(), u"Hygiene-Prüfung fehlgeschlagen: "_s.size());
    EXPECT_EQ(gespeichert().vorschlaege.size(), 1u);

    // An answer without a usable finding: the all-clear, nothing stored.
    server->antworten({test::LLMTestServer::openAI(uR"({"verwaiste": [{"nummer": -1}], "duplikate": [{"a": 2, "b": 2}]})"_s)});
    v.pruefKnopf()->click();
    EXPECT_FALSE(v.meldung()->isVisible()) << "a new run clears the message line";
    warteAufPruefung();
    EXPECT_EQ(v.meldung()->text(), u"Backlog sauber — keine neuen Auffälligkeiten."_s);
    EXPECT_EQ(gespeichert().vorschlaege.size(), 1u);

    // A cancelled run stops its request and files nothing.
    auto stockt = test::LLMTestServer::openAI(uR"({"verwaiste": [{"nummer": 6}]})"_s, {.stueck = 8});
    // Only the first piece of the answer is sent and then the server stalls, so the run can't
    // finish before it is cancelled. The finding itself would be valid, as number 6 is an open
    // task; if it were filed, the cancel did not work.
    stockt.teile = stockt.teile.mid(0, 1);
    stockt.stocken = true;
    server->antworten({stockt});
    const auto anfragen = server->anfragen().size();
    v.pruefKnopf()->click();
    // Waits until the request has reached the server, so the cancel hits a request under way and
    // not one still to be sent.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->anfragen().size() > anfragen; }, 10000));
    v.pruefAbbrechenKnopf()->click();
    warteAufPruefung();
    EXPECT_EQ(v.meldung()->text(), u"Backlog-Prüfung abgebrochen."_s);
    // Exactly one more request: cancelling does not lead to another attempt.
    EXPECT_EQ(server->anfragen().size(), anfragen + 1);
    EXPECT_EQ(gespeichert().vorschlaege.size(), 1u);

    // Nothing open to check: no request, the all-clear.
    Project p = projekt();
    for (ProjektAufgabe& a : p.aufgaben)
        a.status = Status::abgenommen;
    store->update(p);
    v.pruefKnopf()->click();
    warteAufPruefung();
    EXPECT_EQ(v.meldung()->text(), u"Backlog sauber — keine neuen Auffälligkeiten."_s);
    // The count is the same as after the cancelled run, so this run asked the server nothing.
    EXPECT_EQ(server->anfragen().size(), anfragen + 1);
}

// A decision the store refuses while the check runs stays on the line when
// the check then ends with its all-clear.
TEST_F(PLDialogViewTest, ADecisionRefusedDuringTheCheckOutlastsItsAllClear)
{
    const auto alt = vorschlag(Typ::thema, u"Jour fixe"_s, task(0), u"alt"_s);
    setVorschlaege({alt});
    PLDialogView& v = oeffne();
    auto langsam = test::LLMTestServer::openAI(uR"({"verwaiste": [], "duplikate": []})"_s);
    // Long enough for the sync and the decision to fall within the run; the assertion below
    // catches the case where they don't.
    langsam.ersteVerzoegerungMs = 600;
    server->antworten({langsam});
    v.pruefKnopf()->click();
    Project unschreibbar = projekt();
    // JSON has no form for NaN, so a project with this value can't be written and the next
    // decision is refused. It comes in through the sync path, which puts it into the store's copy.
    unschreibbar.eskalationsSchwelle = std::numeric_limits<double>::quiet_NaN();
    store->applyFromSync(unschreibbar);
    klick(alt, Aktion::ablehnen);
    ASSERT_EQ(v.meldung()->kind(), MessageBar::Kind::error);
    const QString abgelehnt = v.meldung()->text();
    ASSERT_TRUE(v.hygieneLaeuft()) << "the check ended before the decision";
    warteAufPruefung();
    EXPECT_EQ(v.meldung()->kind(), MessageBar::Kind::error);
    // The later result is added on a new line and the bar stays an error. Replacing the text would
    // hide that the decision was not saved.
    EXPECT_EQ(v.meldung()->text(), abgelehnt + u"\nBacklog sauber — keine neuen Auffälligkeiten."_s);
}

// Destroys the sheet while the request is under way. The finding still has to arrive in the store,
// so the run must not depend on the widgets.
TEST_F(PLDialogViewTest, BacklogCheckOutlivesTheSheet)
{
    auto langsam = test::LLMTestServer::openAI(uR"({"verwaiste": [{"nummer": 6, "begruendung": "niemand"}]})"_s);
    langsam.ersteVerzoegerungMs = 300;
    server->antworten({langsam});
    PLDialogView& v = oeffne();
    EXPECT_TRUE(v.leerText()->isVisible());
    v.pruefKnopf()->click();
    // While the check runs the empty inbox shows neither its empty text nor a card.
    EXPECT_FALSE(v.leerText()->isVisible());
    EXPECT_TRUE(v.karten().isEmpty());
    view.reset();
    // Watches the store, because the helper that waits for the check would access the sheet, which
    // is gone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !projekt().vorschlaege.empty(); }, 20000));
    const Project g = gespeichert();
    ASSERT_EQ(g.vorschlaege.size(), 1u);
    // An orphaned task is filed as an issue. Number 6 is resolved to the task's title, and the
    // text is the program's own German sentence, not the reason given by the server.
    EXPECT_EQ(g.vorschlaege[0].typ, Typ::thema);
    EXPECT_EQ(g.vorschlaege[0].beschreibung,
              u"„Kran mieten“ ist verwaist (kein Verantwortlicher, keine Frist) — zuordnen oder schließen."_s);
}

// Two conditions with different effects: switching AI off hides the button, while a missing access
// leaves it visible but disabled, with the reason in its tooltip.
TEST_F(PLDialogViewTest, BacklogCheckButtonFollowsTheAISwitchAndTheProviderAccess)
{
    PLDialogView& v = oeffne();
    EXPECT_TRUE(v.pruefKnopf()->isEnabled());
    // Takes effect on the open sheet at once, without a reopen, and leaves the button for closing
    // in place.
    KI::aktivDefault.write(UserDefaults::shared(), false);
    EXPECT_FALSE(v.pruefKnopf()->isVisible());
    EXPECT_TRUE(v.fertigKnopf()->isVisible());
    KI::aktivDefault.write(UserDefaults::shared(), true);
    EXPECT_TRUE(v.pruefKnopf()->isVisible());

    EXPECT_TRUE(LLMSettingsStore::save({ProviderPreset::openai, server->baseURL() + u"/v1"_s, u"m"_s, QString()}));
    // Clears the key that the setup had stored, so the provider has no access left.
    EXPECT_TRUE(LLMSettingsStore::saveKey(QString()));
    // Hiding and showing the sheet makes it look at the access again before the button is checked.
    v.hide();
    v.show();
    EXPECT_TRUE(v.pruefKnopf()->isVisible());
    EXPECT_FALSE(v.pruefKnopf()->isEnabled());
    EXPECT_EQ(v.pruefKnopf()->toolTip(), u"Braucht einen LLM-Zugang — in den Einstellungen hinterlegen (optional).\n\n"
                                         u"Duplikate, vermutlich Erledigtes und Verwaistes finden"_s);
}

} // namespace
} // namespace kx
