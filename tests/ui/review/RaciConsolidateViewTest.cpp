/*
 * Runs the RACI consolidation sheet against a scripted LLM server and checks both what it shows
 * and what reaches the stored project. The fixture stores a five-row matrix. A typical test queues
 * an answer, opens the sheet, clicks its start button and waits for ladenBeendet before reading
 * cards, notes and the confirm button. Numbers in the scripted answers are zero-based positions in
 * the matrix, so the order of the fixture's rows matters. Confirming is the step that writes;
 * cancelling or a failed request must leave the five rows as they were.
 */
#include "sync/SyncEngine.h"
#include "ui/kit/KIStart.h"
#include "ui/kit/Kapsel.h"
#include "ui/review/RaciConsolidateView.h"
#include "ui/review/RaciZeilenKarte.h"

#include "BlattUmgebung.h"
#include "support/Warten.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace Qt::StringLiterals;

// Every row gets its own id but the same two roles, so a kept row can later be recognised by Eva
// and Jan.
RACIEintrag zeile(const QString& aufgabe)
{
    return {.id = QUuid::createUuid(), .aufgabe = aufgabe, .responsible = u"Eva"_s, .accountable = u"Jan"_s};
}

QStringList aufgaben(const std::vector<RACIEintrag>& raci)
{
    QStringList out;
    for (const RACIEintrag& r : raci)
        out.append(r.aufgabe);
    return out;
}

class RaciConsolidateViewTest : public test::BlattUmgebung {
protected:
    void SetUp() override
    {
        BlattUmgebung::SetUp();
        sync = std::make_unique<SyncEngine>();
        // The answers refer to these positions: 0 Konzept, 1 Umsetzung, 2 Konzept Review, 3
        // Altlast, 4 Test.
        setzeMatrix({zeile(u"Konzept"_s), zeile(u"Umsetzung"_s), zeile(u"Konzept Review"_s), zeile(u"Altlast"_s),
                     zeile(u"Test"_s)});
    }
    void TearDown() override
    {
        // Sheets are locals of the test bodies, so they are gone before the engine they were given
        // is destroyed here.
        sync.reset();
        BlattUmgebung::TearDown();
    }

    void setzeMatrix(std::vector<RACIEintrag> raci)
    {
        // The first call creates the project; later calls replace the rows of that same project,
        // so a sheet already open on projektId is affected too.
        Project p = projektId.isEmpty() ? projects->create(u"Neubau Nord"_s) : *projects->project(projektId);
        p.raci = std::move(raci);
        projects->update(p);
        projektId = p.id;
    }
    std::unique_ptr<RaciConsolidateView> oeffnen()
    {
        auto sheet = std::make_unique<RaciConsolidateView>(projektId, *projects, *sync);
        sheet->show();
        return sheet;
    }
    // Returns void because ASSERT_ macros require it. A failed ASSERT leaves only this helper, and
    // the calling test goes on.
    static void analysieren(RaciConsolidateView& sheet)
    {
        // The spy has to exist before the click, or an early signal would be missed.
        QSignalSpy fertig(&sheet, &RaciConsolidateView::ladenBeendet);
        ASSERT_NE(sheet.startZeile(), nullptr);
        ASSERT_TRUE(sheet.startZeile()->knopf()->isEnabled());
        sheet.startZeile()->knopf()->click();
        // The click itself must switch to loading, before any reply can have been processed.
        EXPECT_TRUE(sheet.laedt());
        // wait() sees only signals emitted after it starts, so one that has already arrived is
        // looked for first.
        ASSERT_TRUE(fertig.count() > 0 || fertig.wait(10000));
        EXPECT_FALSE(sheet.laedt());
    }
    // Hidden cards that are still children of the sheet are left out. Tests index the result and
    // expect it in the order of the answer's rows.
    static std::vector<RaciZeilenKarte*> karten(const RaciConsolidateView& sheet)
    {
        std::vector<RaciZeilenKarte*> out;
        for (auto* k : sheet.findChildren<RaciZeilenKarte*>())
            if (k->isVisible())
                out.push_back(k);
        return out;
    }

    std::unique_ptr<SyncEngine> sync;
    QString projektId;
};

TEST_F(RaciConsolidateViewTest, ShowsBeforeAndAfterAndKeepsRowsTheAnswerDoesNotAccountFor)
{
    // With five rows, sources 7, 9 and 10 point outside the matrix. The second row has a blank
    // deliverable, and the removals are one complete entry, one without a number and one empty
    // object. Row 4 (Test) is not mentioned at all.
    server->antworten({test::LLMTestServer::openAI(uR"({
        "zeilen": [
          {"aufgabe": "Konzept gesamt", "responsible": "Eva", "accountable": "Jan", "consulted": "  ", "quellen": [0, 7, 2]},
          {"aufgabe": "   ", "responsible": "Kim", "quellen": [1]},
          {"aufgabe": "Go-Live", "quellen": [9, 10]}],
        "entfernt": [{"nummer": 3, "grund": "doppelt"}, {"grund": "nur Grund"}, {}]})"_s)});
    auto sheet = oeffnen();
    // Opening the sheet must not send anything; only the start button does.
    EXPECT_TRUE(server->anfragen().isEmpty());
    EXPECT_FALSE(sheet->uebernehmenKnopf()->isEnabled());
    analysieren(*sheet);

    const QStringList texte = sichtbareTexte(*sheet);
    // The 3 counts all proposed rows, including the blank one that is not stored later.
    EXPECT_TRUE(texte.filter(u"Vorschlag: **5 → 3 Zeilen**"_s).size() == 1) << texte.join(u'|').toStdString();

    const auto k = karten(*sheet);
    ASSERT_EQ(k.size(), 3u);
    const QStringList erste = sichtbareTexte(*k[0]);
    // Source 7 has no row and drops out of the origin line. The blank consulted text is shown as
    // it came, while the absent informed role gets no letter.
    EXPECT_EQ(erste, (QStringList{u"Konzept gesamt"_s, u"R"_s, u"Eva"_s, u"A"_s, u"Jan"_s, u"C"_s, u"  "_s,
                                  u"aus: Konzept · Konzept Review"_s}));
    ASSERT_EQ(k[0]->findChildren<Kapsel*>().size(), 1);
    // The capsule counts the cited numbers 0, 7 and 2, not just the two that exist.
    EXPECT_EQ(k[0]->findChildren<Kapsel*>().front()->sichtbarerText(), u"führt 3 Zeilen zusammen"_s);
    // One source: no capsule and no origin line; a blank deliverable still has its card.
    EXPECT_TRUE(k[1]->findChildren<Kapsel*>().isEmpty());
    EXPECT_EQ(sichtbareTexte(*k[1]), (QStringList{u"   "_s, u"R"_s, u"Kim"_s}));
    // Both sources outside the matrix: capsule, and "aus: " with nothing after it.
    EXPECT_EQ(k[2]->findChildren<Kapsel*>().front()->sichtbarerText(), u"führt 2 Zeilen zusammen"_s);
    EXPECT_TRUE(sichtbareTexte(*k[2]).contains(u"aus: "_s));

    // All three removal entries count, even the empty one. Number 3 is resolved to the deliverable
    // Altlast.
    EXPECT_TRUE(texte.contains(u"Entfällt (3)"_s));
    EXPECT_TRUE(texte.contains(u"Altlast"_s));
    EXPECT_TRUE(texte.contains(u"doppelt"_s));
    EXPECT_TRUE(texte.contains(u"nur Grund"_s));
    // These are Umsetzung and Test. Umsetzung was cited only by the blank row, which does not use
    // up its source.
    EXPECT_TRUE(texte.contains(u"Bleibt unverändert (2)"_s));
    EXPECT_TRUE(texte.contains(u"Ohne Server-Anmeldung gibt es keinen Verlauf — die bisherige Matrix ist danach weg."_s));
    EXPECT_TRUE(sheet->uebernehmenKnopf()->isEnabled());

    // A row added after the request stays as well; the sheet follows the matrix.
    std::vector<RACIEintrag> jetzt = projects->project(projektId)->raci;
    // Appending to the stored rows keeps the ids of the existing ones.
    jetzt.push_back(zeile(u"Spät ergänzt"_s));
    setzeMatrix(jetzt);
    EXPECT_TRUE(sichtbareTexte(*sheet).contains(u"Bleibt unverändert (3)"_s));

    sheet->uebernehmenKnopf()->click();
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
    const Project p = gespeichert(projektId);
    // Usable proposals come first in answer order, then the kept rows in matrix order. Altlast and
    // the blank proposal are gone.
    EXPECT_EQ(aufgaben(p.raci),
              (QStringList{u"Konzept gesamt"_s, u"Go-Live"_s, u"Umsetzung"_s, u"Test"_s, u"Spät ergänzt"_s}));
    EXPECT_EQ(p.raci[0].responsible, u"Eva"_s);
    EXPECT_EQ(p.raci[0].consulted, u"  "_s);
    EXPECT_EQ(p.raci[0].informed, QString());
    EXPECT_EQ(p.raci[2].responsible, u"Eva"_s) << "a kept row keeps its roles";
}

TEST_F(RaciConsolidateViewTest, AnalyseNeedsTwoRows)
{
    // Each round overwrites the rows of the same project, starting by emptying it.
    for (const std::size_t anzahl : {0u, 1u, 2u}) {
        SCOPED_TRACE(anzahl);
        std::vector<RACIEintrag> raci;
        for (std::size_t i = 0; i < anzahl; ++i)
            raci.push_back(zeile(u"Zeile %1"_s.arg(i)));
        setzeMatrix(raci);
        auto sheet = oeffnen();
        EXPECT_EQ(sheet->startZeile()->knopf()->isEnabled(), anzahl >= 2);
    }
    EXPECT_TRUE(server->anfragen().isEmpty());
}

TEST_F(RaciConsolidateViewTest, ConfirmStaysDisabledWhenNoProposedRowIsUsable)
{
    // An answer with nothing to store never empties the matrix; cancelling changes nothing.
    for (const QString& antwort : {uR"({"zeilen": [], "entfernt": [{"nummer": 0}]})"_s,
                                   uR"({"zeilen": [{"responsible": "Eva", "quellen": [0, 1]}, {"aufgabe": " \t", "quellen": [2]}]})"_s}) {
        SCOPED_TRACE(antwort.toStdString());
        server->antworten({test::LLMTestServer::openAI(antwort)});
        auto sheet = oeffnen();
        analysieren(*sheet);
        // The answer was read successfully, so there is a result; whether it can be confirmed is
        // decided separately.
        EXPECT_TRUE(sheet->ergebnis().has_value());
        EXPECT_FALSE(sheet->uebernehmenKnopf()->isEnabled());
        // Return must not get round the disabled button and close the sheet.
        QTest::keyClick(sheet.get(), Qt::Key_Return);
        EXPECT_TRUE(sheet->isVisible());
        sheet->abbrechenKnopf()->click();
        EXPECT_EQ(gespeichert(projektId).raci.size(), 5u);
    }
}

TEST_F(RaciConsolidateViewTest, FailureIsShownInGermanAndTheMatrixStays)
{
    server->antworten({test::LLMTestServer::fehler(500)});
    auto sheet = oeffnen();
    // The helper works for failures as well, because ladenBeendet is also emitted when the request
    // fails.
    analysieren(*sheet);
    EXPECT_EQ(sheet->meldung()->text(), u"Konsolidierung fehlgeschlagen: Server-Fehler (HTTP 500)."_s);
    EXPECT_TRUE(karten(*sheet).empty());
    EXPECT_EQ(sheet->verlaufHinweis(), nullptr);
    EXPECT_FALSE(sheet->uebernehmenKnopf()->isEnabled());
    EXPECT_EQ(aufgaben(gespeichert(projektId).raci),
              (QStringList{u"Konzept"_s, u"Umsetzung"_s, u"Konzept Review"_s, u"Altlast"_s, u"Test"_s}));
}

TEST_F(RaciConsolidateViewTest, HistoryNoteNeedsAnAccountAndAnUploadedProject)
{
    server->antworten({test::LLMTestServer::openAI(uR"({"zeilen": [{"aufgabe": "Alles", "quellen": [0, 1, 2, 3, 4]}]})"_s)});
    sync->setKonto(ServerKonto{.url = u"http://127.0.0.1:9"_s, .tenant = u"t"_s, .username = u"pl"_s, .token = u"x"_s});
    struct Fall {
        std::optional<qint64> serverVersion;
        QString hinweis;
    };
    // The account is set for both cases, so the stored server version alone decides: without one
    // the sheet warns of the loss, with 7 it promises the history.
    for (const Fall& f : {Fall{std::nullopt, u"Ohne Server-Anmeldung gibt es keinen Verlauf — die bisherige Matrix ist danach weg."_s},
                          Fall{7, u"Der bisherige Stand bleibt im Verlauf und lässt sich wiederherstellen."_s}}) {
        Project p = *projects->project(projektId);
        p.serverVersion = f.serverVersion;
        projects->update(p);
        auto sheet = oeffnen();
        analysieren(*sheet);
        ASSERT_NE(sheet->verlaufHinweis(), nullptr);
        EXPECT_EQ(sheet->verlaufHinweis()->text(), f.hinweis);
    }
}

TEST_F(RaciConsolidateViewTest, CancelWhileAskingStopsTheRequest)
{
    test::LLMTestServer::Antwort stockt = test::LLMTestServer::openAI(uR"({"zeilen": [{"aufgabe": "Alles"}]})"_s, {.stueck = 8});
    // Only the first piece of the reply is kept and the server then stalls, so the request is
    // still open when the test cancels it.
    stockt.teile = stockt.teile.mid(0, 1);
    stockt.stocken = true;
    server->antworten({stockt});
    auto sheet = oeffnen();
    QSignalSpy fertig(sheet.get(), &RaciConsolidateView::ladenBeendet);
    sheet->startZeile()->knopf()->click();
    // Cancelling before the request has reached the server would test nothing, so its arrival is
    // awaited first.
    ASSERT_TRUE(test::warteBis([&] { return !server->anfragen().isEmpty(); }, 5000));
    ASSERT_EQ(server->anfragen().size(), 1);
    sheet->abbrechenKnopf()->click();
    EXPECT_FALSE(sheet->isVisible());
    // A cancelled request must still report its end, though without a result.
    ASSERT_TRUE(fertig.count() > 0 || fertig.wait(5000));
    EXPECT_FALSE(sheet->ergebnis().has_value());
    EXPECT_EQ(gespeichert(projektId).raci.size(), 5u);
}

} // namespace
} // namespace kx
