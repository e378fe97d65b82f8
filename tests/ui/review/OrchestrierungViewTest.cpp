/*
 * Drives the review sheet that asks a language model to assign pool tasks to project members, from
 * opening it to the saved project. Each test runs on a fixture with one project, its team and a
 * pool snapshot, and where a run is expected it first queues a canned answer on a local test
 * server. The usual path is to open the sheet, press start, wait for the end-of-loading signal,
 * check the rows and then apply or cancel. Results are read back from the store or from the
 * sheet's own state. Numbers in the answers are zero-based positions in the pool, so the fixture's
 * task setup decides which task an answer means.
 */
#include "ai/LLMEinstellungen.h"
#include "planning/PoolEintrag.h"
#include "ui/kit/KIStart.h"
#include "ui/review/OrchestrierungView.h"
#include "ui/review/OrchestrierungZeile.h"

#include "BlattUmgebung.h"
#include "support/Warten.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace Qt::StringLiterals;
using Status = ProjektAufgabe::Status;

// Both texts are compared as whole strings with the visible texts of the sheet, so a change of
// wording there, even of a dash, has to be made here too.
const QString nichtImTeam = u"Person nicht im Team gefunden — Vorschlag wird übersprungen."_s;
const QString keineVorschlaege = u"Keine Zuweisungs-Vorschläge — Pool leer oder keine passenden Skill-Profile."_s;

// Every call makes a fresh id, so two members with the same name are still two different people.
Beteiligter beteiligter(const QString& name)
{
    Beteiligter b;
    b.id = QUuid::createUuid();
    b.name = name;
    return b;
}

// The due day is counted from a fixed base day, not from today: offsets 2 and 20 always lie 18
// days apart.
ProjektAufgabe aufgabe(const QString& titel, Status status, int tageBisFaellig)
{
    ProjektAufgabe a;
    a.id = QUuid::createUuid();
    a.titel = titel;
    a.status = status;
    // Every task starts with this responsible name and no responsible id, which lets a test show
    // that applying an assignment leaves both alone.
    a.verantwortlich = u"Bauleitung"_s;
    a.createdAt = Date::fromDateTime(QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
    a.faellig = Date::fromDateTime(QDateTime(QDate(2026, 3, 6).addDays(tageBisFaellig), QTime(12, 0)));
    return a;
}

class OrchestrierungViewTest : public test::BlattUmgebung {
protected:
    // The base set-up has to run first, because the stores used below are inherited from it. Ids
    // and the pool are taken only after the project is filled.
    void SetUp() override
    {
        BlattUmgebung::SetUp();
        // Olaf is in the general list of persons but not in the project team. An answer that names
        // him must therefore stay unmatched.
        Person olaf;
        olaf.id = QUuid::createUuid();
        olaf.name = u"Olaf Pool"_s;
        personen->setPersonen({olaf});

        Project p = projects->create(u"Neubau Nord"_s);
        p.planungAktiv = true;
        // Kim Lee is there twice on purpose: the name fits two members, so it cannot be resolved
        // to one id.
        p.beteiligte = {beteiligter(u"Eva Müller"_s), beteiligter(u"Jan Meyer"_s), beteiligter(u"Kim Lee"_s),
                        beteiligter(u"Kim Lee"_s)};
        // Two planned tasks, one already in the pool and one accepted. The accepted one does not
        // count as open work, which is why the pool holds three entries and 2 is the highest valid
        // number.
        p.aufgaben = {aufgabe(u"Fassade planen"_s, Status::geplant, 2), aufgabe(u"Statik prüfen"_s, Status::geplant, 20),
                      aufgabe(u"Gerüst bestellen"_s, Status::imPool, 40),
                      aufgabe(u"Abgenommen"_s, Status::abgenommen, 1)};
        projects->update(p);
        projektId = p.id;
        eva = p.beteiligte[0].id;
        jan = p.beteiligte[1].id;
        // Built from the stored project. This is a snapshot: it does not follow later changes to
        // the project, so tests use it for the ids and titles as they were at opening.
        pool = Arbeitspool::pool(*projects->project(projektId), personen->personen(), personen->skills(), Date::now());
        ASSERT_EQ(pool.size(), 3u);
    }

    std::unique_ptr<OrchestrierungView> oeffnen()
    {
        auto sheet = std::make_unique<OrchestrierungView>(projektId, *projects, *personen);
        sheet->show();
        return sheet;
    }
    // Presses the start button and waits until the answer is shown.
    static void starten(OrchestrierungView& sheet)
    {
        // The spy must exist before the click, since a run that fails at once may emit the signal
        // inside the click.
        QSignalSpy fertig(&sheet, &OrchestrierungView::ladenBeendet);
        ASSERT_NE(sheet.startZeile(), nullptr);
        sheet.startZeile()->knopf()->click();
        // A missing provider fails at once; otherwise the sheet shows it is asking.
        if (fertig.isEmpty()) {
            EXPECT_TRUE(sheet.laedt());
            EXPECT_FALSE(sheet.uebernehmenKnopf()->isEnabled());
        }
        // QSignalSpy::wait only sees emissions that come after it is called, so the count is
        // checked first; otherwise a signal already received would cost the full ten seconds and
        // then fail. A failed ASSERT leaves only this helper, not the calling test.
        ASSERT_TRUE(fertig.count() > 0 || fertig.wait(10000));
        EXPECT_FALSE(sheet.laedt());
    }
    // Visibility also depends on the sheet itself, so this returns nothing once the sheet is
    // closed. Callers rely on the order matching that of the suggestions, for instance when they
    // take the last row.
    static std::vector<OrchestrierungZeile*> zeilen(const OrchestrierungView& sheet)
    {
        std::vector<OrchestrierungZeile*> out;
        for (auto* z : sheet.findChildren<OrchestrierungZeile*>())
            if (z->isVisible())
                out.push_back(z);
        return out;
    }
    // Looks the task up by id, not by its place in the project. The reference points into the
    // given project, which must outlive it.
    const ProjektAufgabe& task(const Project& p, std::size_t poolStelle)
    {
        const ProjektAufgabe* a = p.aufgabeMitId(pool[poolStelle].aufgabe.id);
        EXPECT_NE(a, nullptr);
        return *a;
    }

    QString projektId;
    QUuid eva;
    QUuid jan;
    std::vector<Arbeitspool::PoolEintrag> pool;
};


TEST_F(OrchestrierungViewTest, OpensWithoutFocusAndReturnStartsTheRun)
{
    server->antworten({test::LLMTestServer::openAI(uR"({"zuweisungen": []})"_s)});
    auto sheet = oeffnen();
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
    // Gives the event loop a moment, so that a control taking the focus late would be noticed.
    QTest::qWait(20);
    EXPECT_EQ(sheet->focusWidget(), nullptr) << "no control takes the focus by itself";
    QSignalSpy fertig(sheet.get(), &OrchestrierungView::ladenBeendet);
    // The key goes to the sheet and not to the button, so Return has to work with nothing focused.
    QTest::keyClick(sheet.get(), Qt::Key_Return);
    ASSERT_TRUE(fertig.count() > 0 || fertig.wait(10000));
    EXPECT_EQ(server->anfragen().size(), 1);
}

TEST_F(OrchestrierungViewTest, MatchesPersonsOnlyAgainstTheTeamAndAppliesSwitchedOnRowsToTheCurrentProject)
{
    // Thirteen entries, of which five yield no row: number 3 is past the end of the pool, -1 is
    // negative, one has no number, one has a blank person and one has none. The first name differs
    // from the team's in case, umlaut and surrounding whitespace and must still match.
    server->antworten({test::LLMTestServer::openAI(uR"json({"einschaetzung": "Fassade ist gate-kritisch.",
        "zuweisungen": [
          {"nummer": 0, "person": " eva MULLER\t", "begruendung": "Fassadenerfahrung"},
          {"nummer": 1, "person": "Jan"},
          {"nummer": 1, "person": "Eva Müller und Jan Meyer"},
          {"nummer": 2, "person": "Kim Lee"},
          {"nummer": 2, "person": "Jan Meyer (Bauleitung)"},
          {"nummer": 2, "person": "Olaf Pool"},
          {"nummer": 3, "person": "Eva Müller"},
          {"nummer": -1, "person": "Eva Müller"},
          {"person": "Eva Müller"},
          {"nummer": 0, "person": "  "},
          {"nummer": 0},
          {"nummer": 1, "person": "Jan Meyer", "begruendung": "Kapazität frei"},
          {"nummer": 2, "person": "Jan Meyer"}],
        "massnahmen": ["Statik-Know-how aufbauen"]})json"_s)});
    auto sheet = oeffnen();
    EXPECT_TRUE(server->anfragen().isEmpty()) << "nothing is asked before the start button";
    EXPECT_FALSE(sheet->uebernehmenKnopf()->isEnabled());

    starten(*sheet);
    ASSERT_EQ(server->anfragen().size(), 1);
    EXPECT_EQ(sheet->startZeile(), nullptr) << "one request per opening";

    struct Erwartet {
        std::size_t poolStelle;
        QString person;
        bool gefunden;
    };
    // Rows keep the order of the answer once the unusable entries are gone, so row 6 is its
    // twelfth entry. A matched row shows the team's spelling, an unmatched one the name as
    // answered. Several rows for one task are kept.
    const std::vector<Erwartet> erwartet{
        {0, u"Eva Müller"_s, true},          {1, u"Jan"_s, false},
        {1, u"Eva Müller und Jan Meyer"_s, false}, {2, u"Kim Lee"_s, false},
        {2, u"Jan Meyer (Bauleitung)"_s, false},   {2, u"Olaf Pool"_s, false},
        {1, u"Jan Meyer"_s, true},           {2, u"Jan Meyer"_s, true},
    };
    const auto& rows = sheet->vorschlaege();
    ASSERT_EQ(rows.size(), erwartet.size());
    ASSERT_EQ(zeilen(*sheet).size(), erwartet.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].aufgabeId, pool[erwartet[i].poolStelle].aufgabe.id);
        EXPECT_EQ(rows[i].titel, pool[erwartet[i].poolStelle].aufgabe.titel);
        EXPECT_EQ(rows[i].personName, erwartet[i].person);
        EXPECT_EQ(rows[i].beteiligterId.has_value(), erwartet[i].gefunden);
        EXPECT_TRUE(rows[i].aktiv);
    }
    EXPECT_EQ(rows[0].beteiligterId, eva);
    EXPECT_EQ(rows[0].begruendung, u"Fassadenerfahrung"_s);
    EXPECT_EQ(rows[6].beteiligterId, jan);

    const QStringList texte = sichtbareTexte(*sheet);
    EXPECT_TRUE(texte.contains(u"Fassade ist gate-kritisch."_s));
    EXPECT_TRUE(texte.contains(u"Zuweisungs-Vorschläge"_s));
    // Rows 1 to 5: a first name alone, two names in one, an ambiguous name, a name with an
    // addition, and a person outside the team. Partial matches do not count.
    EXPECT_EQ(texte.count(nichtImTeam), 5);
    EXPECT_TRUE(texte.contains(u"Statik-Know-how aufbauen"_s));
    EXPECT_TRUE(texte.contains(u"Maßnahmen sind Empfehlungen an dich — sie werden nicht automatisch umgesetzt."_s));
    EXPECT_FALSE(texte.contains(keineVorschlaege));
    EXPECT_TRUE(sheet->uebernehmenKnopf()->isEnabled());

    // The lead switches off the last row, and meanwhile the second task went into work.
    zeilen(*sheet).back()->schalter()->click();
    EXPECT_FALSE(sheet->vorschlaege().back().aktiv);
    Project jetzt = *projects->project(projektId);
    jetzt.setStatus(pool[1].aufgabe.id, Status::inBearbeitung, u"begonnen"_s, u"manuell"_s);
    projects->update(jetzt);
    // Taken after the status change, so an entry written by that change is not mistaken for one
    // written by applying.
    const std::size_t eintraegeVorher = jetzt.rueckmeldungen.size();

    sheet->uebernehmenKnopf()->click();
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
    EXPECT_FALSE(sheet->isVisible());

    // The status set while the sheet was open must survive, so applying has to work on the stored
    // project of that moment, not on a copy from opening.
    const Project p = gespeichert(projektId);
    EXPECT_EQ(task(p, 0).zugewiesenId, eva);
    EXPECT_EQ(task(p, 0).status, Status::imPool);
    EXPECT_EQ(task(p, 1).zugewiesenId, jan);
    EXPECT_EQ(task(p, 1).status, Status::inBearbeitung);
    EXPECT_EQ(task(p, 2).zugewiesenId, std::nullopt) << "a switched-off row is not applied";
    EXPECT_EQ(task(p, 2).status, Status::imPool);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(task(p, i).verantwortlich, u"Bauleitung"_s);
        EXPECT_EQ(task(p, i).verantwortlichId, std::nullopt);
    }
    // Only task 0 moves from planned to pool and gets an entry. Task 1 is already in work and just
    // receives its assignee; task 2 had its only matched row switched off.
    ASSERT_EQ(p.rueckmeldungen.size(), eintraegeVorher + 1);
    const Rueckmeldung& neu = p.rueckmeldungen.back();
    EXPECT_EQ(neu.aufgabeId, pool[0].aufgabe.id);
    EXPECT_EQ(neu.text, u"KI-Vorschlag bestätigt: Eva Müller"_s);
    EXPECT_EQ(neu.quelle, u"manuell"_s);
    EXPECT_EQ(p.beteiligte.size(), 4u) << "no pool person is adopted";
}

// The apply button follows the switches: it needs at least one row that is both on and matched to
// a member.
TEST_F(OrchestrierungViewTest, ApplyNeedsASwitchedOnMatchedRow)
{
    server->antworten({test::LLMTestServer::openAI(
        uR"({"zuweisungen": [{"nummer": 0, "person": "Jan Meyer"}, {"nummer": 1, "person": "Niemand"}]})"_s)});
    auto sheet = oeffnen();
    starten(*sheet);
    const auto rows = zeilen(*sheet);
    ASSERT_EQ(rows.size(), 2u);
    // No assessment and no measures: neither box nor heading nor note.
    const QStringList texte = sichtbareTexte(*sheet);
    EXPECT_FALSE(texte.contains(u"Maßnahmen-Vorschläge"_s));
    EXPECT_FALSE(texte.contains(u"Maßnahmen sind Empfehlungen an dich — sie werden nicht automatisch umgesetzt."_s));

    EXPECT_TRUE(sheet->uebernehmenKnopf()->isEnabled());
    rows[0]->schalter()->click();
    EXPECT_FALSE(sheet->uebernehmenKnopf()->isEnabled()) << "only an unmatched row is on";
    rows[1]->schalter()->click();
    EXPECT_FALSE(sheet->uebernehmenKnopf()->isEnabled()) << "every row is off";
    // With the button off, Return must not apply either; an unchanged counter shows that nothing
    // was written to the store.
    const qint64 zaehler = projects->changeCounter();
    QTest::keyClick(sheet.get(), Qt::Key_Return);
    EXPECT_EQ(projects->changeCounter(), zaehler);
    rows[0]->schalter()->click();
    EXPECT_TRUE(sheet->uebernehmenKnopf()->isEnabled());
}

TEST_F(OrchestrierungViewTest, TwoRowsForOneTaskApplyInOrderAndOnlyTheFirstMovesItsStatus)
{
    Project p = *projects->project(projektId);
    const QUuid id = pool[0].aufgabe.id;
    const auto row = [&](const QUuid& wer, const QString& name) {
        return OrchestrierungView::Vorschlag{.id = QUuid::createUuid(), .aufgabeId = id, .titel = u"x"_s,
                                             .personName = name, .beteiligterId = wer};
    };
    const std::size_t vorher = p.rueckmeldungen.size();
    // Works directly on the local project, without sheet or store. The first row moves the planned
    // task into the pool and logs Eva; the second finds it there already, so it replaces the
    // assignee with Jan but adds no entry.
    OrchestrierungView::zuweisen(p, {row(eva, u"Eva Müller"_s), row(jan, u"Jan Meyer"_s)});
    EXPECT_EQ(p.aufgabeMitId(id)->zugewiesenId, jan);
    EXPECT_EQ(p.aufgabeMitId(id)->status, Status::imPool);
    ASSERT_EQ(p.rueckmeldungen.size(), vorher + 1);
    EXPECT_EQ(p.rueckmeldungen.back().text, u"KI-Vorschlag bestätigt: Eva Müller"_s);
}

TEST_F(OrchestrierungViewTest, FailureIsShownInGermanOnceAndChangesNothing)
{
    server->antworten({test::LLMTestServer::fehler(500)});
    const Project vorher = gespeichert(projektId);
    auto sheet = oeffnen();
    starten(*sheet);
    EXPECT_EQ(sheet->meldung()->text(), u"Orchestrierung fehlgeschlagen: Server-Fehler (HTTP 500)."_s);
    EXPECT_TRUE(sheet->meldung()->isVisible());
    EXPECT_FALSE(sichtbareTexte(*sheet).contains(keineVorschlaege)) << "a failure has one reason, not a guess besides it";
    // A failed run uses up the single request of this opening too; the start row does not come
    // back for another try.
    EXPECT_EQ(sheet->startZeile(), nullptr);
    EXPECT_FALSE(sheet->uebernehmenKnopf()->isEnabled());
    sheet->abbrechenKnopf()->click();
    EXPECT_EQ(gespeichert(projektId), vorher);
}

TEST_F(OrchestrierungViewTest, WithoutProviderTheStartButtonIsOffAndSaysWhy)
{
    const QString hinweis = u"Braucht einen LLM-Zugang — in den Einstellungen hinterlegen (optional)."_s;
    // Empty settings stand for no configured access, and must be stored before the sheet opens to
    // test its initial state.
    ASSERT_TRUE(LLMEinstellungen::shared().speichern({}));
    auto sheet = oeffnen();
    ASSERT_NE(sheet->startZeile(), nullptr);
    QPushButton* start = sheet->startZeile()->knopf();
    EXPECT_FALSE(start->isEnabled());
    EXPECT_EQ(start->toolTip(), hinweis);
    // Sent to the row, not the disabled button, to check that the keyboard does not get round the
    // lock.
    QTest::keyClick(sheet->startZeile(), Qt::Key_Return);
    EXPECT_FALSE(sheet->gestartet());
    EXPECT_TRUE(server->anfragen().isEmpty());

    // Configured while the sheet is open: the run can start, and the hint goes.
    ASSERT_TRUE(LLMEinstellungen::shared().speichern(
        {ProviderPreset::openai, server->baseURL() + u"/v1"_s, u"m"_s, u"k"_s}));
    // The pointer from before is used again, so the sheet has to update the existing button when
    // the settings change, not build a new one.
    EXPECT_TRUE(start->isEnabled());
    EXPECT_EQ(start->toolTip(), QString());
}

TEST_F(OrchestrierungViewTest, EmptyPoolStillAsks)
{
    Project p = *projects->project(projektId);
    // With no tasks left, even number 0 is out of range, so the suggestion is dropped. The
    // assessment is still shown, next to the note that there are no suggestions.
    p.aufgaben.clear();
    projects->update(p);
    server->antworten({test::LLMTestServer::openAI(uR"({"einschaetzung": "Nichts zu tun.", "zuweisungen": [{"nummer": 0, "person": "Eva Müller"}]})"_s)});
    auto sheet = oeffnen();
    starten(*sheet);
    EXPECT_EQ(server->anfragen().size(), 1);
    EXPECT_TRUE(sheet->vorschlaege().empty());
    EXPECT_TRUE(sichtbareTexte(*sheet).contains(keineVorschlaege));
    EXPECT_TRUE(sichtbareTexte(*sheet).contains(u"Nichts zu tun."_s));
}

TEST_F(OrchestrierungViewTest, CancelWhileAskingStopsTheRequestAndChangesNothing)
{
    test::LLMTestServer::Antwort stockt = test::LLMTestServer::openAI(uR"({"zuweisungen": [{"nummer": 0, "person": "Eva Müller"}]})"_s, {.stueck = 10});
    // Keeps only the first piece of the answer and then stalls, so the run stays in progress until
    // it is cancelled.
    stockt.teile = stockt.teile.mid(0, 1);
    stockt.stocken = true;
    server->antworten({stockt});
    const Project vorher = gespeichert(projektId);
    auto sheet = oeffnen();
    QSignalSpy fertig(sheet.get(), &OrchestrierungView::ladenBeendet);
    sheet->startZeile()->knopf()->click();
    // Cancelling earlier could hit a request that has not reached the server yet, and the test
    // would not cover stopping a running one.
    ASSERT_TRUE(test::warteBis([&] { return !server->anfragen().isEmpty(); }, 5000));
    ASSERT_EQ(server->anfragen().size(), 1);
    EXPECT_TRUE(sheet->abbrechenKnopf()->isEnabled());
    sheet->abbrechenKnopf()->click();
    EXPECT_FALSE(sheet->isVisible());
    // The stalled stream would hold the request for minutes; the cancel ends it now.
    ASSERT_TRUE(fertig.count() > 0 || fertig.wait(5000));
    EXPECT_TRUE(sheet->vorschlaege().empty());
    // A cancel counts as a normal end: loading finishes, but no error is recorded.
    EXPECT_FALSE(sheet->fehler().has_value());
    EXPECT_EQ(gespeichert(projektId), vorher);
}

} // namespace
} // namespace kx
