/*
 * Checks the risk cards of a project: their order, their edits, and what happens when a sync
 * changes the project under the user. A card is ordered by probability times impact, with closed
 * risks behind the rest. Edits go from the card into the store, and the view then moves the
 * existing cards instead of building new ones, which several tests prove by comparing pointers.
 * karten() lets the event loop run before it reads, so the helpers on top of it see the view after
 * it has followed the store.
 */
#include "BoardFixture.h"

#include "support/Kind.h"
#include "support/Sprache.h"

#include "ui/board/ProjectRisksView.h"
#include "ui/board/RisikoSection.h"
#include "ui/kit/GekuerzteZeile.h"
#include "ui/kit/LoeschKnopf.h"
#include "ui/kit/ZeilenListe.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include <QTest>

#include <gtest/gtest.h>

namespace kx::test {
namespace {

using RS = ProjektRisiko::RisikoStatus;

class ProjectRisksViewTest : public BoardFixture {
protected:
    // The two numbers are probability and impact, in that order; the cards offer 1 to 3 for each.
    // Their product is the score the cards are sorted by.
    static ProjektRisiko risiko(const QString& titel, qint64 w, qint64 a, RS status = RS::offen)
    {
        ProjektRisiko r;
        r.id = QUuid::createUuid();
        r.titel = titel;
        r.wahrscheinlichkeit = w;
        r.auswirkung = a;
        r.status = status;
        return r;
    }
    // The cards in their order, once the view has followed the store.
    static std::vector<RisikoSection*> karten(const ProjectRisksView& v)
    {
        QCoreApplication::processEvents();
        std::vector<RisikoSection*> out;
        // The list hands out plain widgets; the cast holds as long as this list contains nothing
        // but risk cards.
        for (QWidget* k : v.findChild<ZeilenListe*>(QStringLiteral("risikoKarten"))->zeilen())
            out.push_back(static_cast<RisikoSection*>(k));
        return out;
    }
    static QStringList titel(const ProjectRisksView& v)
    {
        QStringList r;
        for (const RisikoSection* k : karten(v))
            r << k->findChild<QLineEdit*>(QStringLiteral("risikoTitel"))->text();
        return r;
    }
    // Picks by the text the menu shows, so the word must be in the language of the card:
    // "mitigated" in English, "geschlossen" in German. Without a match nothing is triggered, and
    // the test has to notice by its own checks.
    static void statusWaehlen(RisikoSection* karte, const QString& roh)
    {
        QMenu* menu = karte->statusKnopf()->menu();
        Q_EMIT menu->aboutToShow();
        for (QAction* a : menu->actions())
            if (a->text() == roh)
                a->trigger();
    }
};

TEST_F(ProjectRisksViewTest, CardsMoveWithScoreAndClosingAndEveryEditSaves)
{
    aendern([&](Project& p) {
        p.risiken = {risiko(QStringLiteral("Lieferverzug"), 1, 2), risiko(QStringLiteral("Baugrund"), 2, 2),
                     risiko(QStringLiteral("Altlast"), 3, 3, RS::geschlossen)};
    });
    ProjectRisksView view(*projects, projektId);
    view.show();
    // The scores are 2 for Lieferverzug, 4 for Baugrund and 9 for Altlast. Altlast still comes
    // last, because being closed weighs more than its score.
    EXPECT_EQ(titel(view), (QStringList{QStringLiteral("Baugrund"), QStringLiteral("Lieferverzug"), QStringLiteral("Altlast")}));
    RisikoSection* liefer = karten(view)[1];

    const qint64 vorher = projects->changeCounter();
    // The buttons' ids are the scale values. Probability 3 times impact 2 gives 6, which lifts the
    // card above Baugrund with 4.
    liefer->wahrscheinlichkeit()->button(3)->click();
    EXPECT_EQ(projects->changeCounter(), vorher + 1);
    EXPECT_EQ(titel(view), (QStringList{QStringLiteral("Lieferverzug"), QStringLiteral("Baugrund"), QStringLiteral("Altlast")}));
    EXPECT_EQ(karten(view)[0], liefer) << "the card moves, it is not rebuilt";

    statusWaehlen(liefer, QStringLiteral("geschlossen"));
    // Closed with score 6, it lands even behind Altlast, which is closed with 9.
    EXPECT_EQ(titel(view).back(), QStringLiteral("Lieferverzug"));
    EXPECT_TRUE(liefer->findChild<QLineEdit*>(QStringLiteral("risikoTitel"))->font().strikeOut());
    statusWaehlen(liefer, QStringLiteral("offen"));
    EXPECT_EQ(titel(view).front(), QStringLiteral("Lieferverzug"));
    const qint64 nachOffen = projects->changeCounter();
    statusWaehlen(liefer, QStringLiteral("offen"));
    EXPECT_EQ(projects->changeCounter(), nachOffen + 1) << "the current status again still saves";

    QJsonObject gespeichert;
    for (const auto& v : aufPlatte().value(QStringLiteral("risiken")).toArray())
        if (v.toObject().value(QStringLiteral("titel")).toString() == QStringLiteral("Lieferverzug"))
            gespeichert = v.toObject();
    EXPECT_EQ(gespeichert.value(QStringLiteral("wahrscheinlichkeit")).toInt(), 3);
    EXPECT_EQ(gespeichert.value(QStringLiteral("status")).toString(), QStringLiteral("offen"));
}

// A sync that deletes the risk being typed in names what was typed until the
// user types in the view again; a risk that only moves keeps its card and names nothing.
TEST_F(ProjectRisksViewTest, ARiskDeletedWhileTypedInNamesWhatWasNotKept)
{
    aendern([&](Project& p) { p.risiken = {risiko(QStringLiteral("Lieferverzug"), 1, 2), risiko(QStringLiteral("Baugrund"), 2, 2)}; });
    ProjectRisksView view(*projects, projektId);
    view.show();
    // Focus and typed keys need an active window; without the wait below the keys could be lost.
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    // Lieferverzug scores 2 against Baugrund's 4, so it is the second card.
    QLineEdit* feld = karten(view)[1]->titelFeld();
    feld->setFocus();
    // Puts the cursor at the end without selecting, so the typed text is appended and does not
    // replace the title.
    feld->end(false);
    QTest::keyClicks(feld, QStringLiteral(" Werk"));

    // Scored up by a sync, the risk moves first: its card stays and the typing with it.
    Project vomServer = *projects->project(projektId);
    // Now 3 times 2, so 6 against 4: the card changes places while its field is being edited.
    vomServer.risiken[0].wahrscheinlichkeit = 3;
    projects->applyFromSync(vomServer);
    ASSERT_EQ(titel(view).front(), QStringLiteral("Lieferverzug Werk"));
    EXPECT_FALSE(view.verloren()->isVisibleTo(&view));

    // Taken from the store again, so that the deletion is the one thing this second sync changes.
    vomServer = *projects->project(projektId);
    // Matches the start of the title, so the risk is removed whether or not the typed word has
    // already reached the store.
    std::erase_if(vomServer.risiken, [](const ProjektRisiko& r) { return r.titel.startsWith(QStringLiteral("Lieferverzug")); });
    projects->applyFromSync(vomServer);
    ASSERT_EQ(titel(view), QStringList{QStringLiteral("Baugrund")});
    ASSERT_TRUE(view.verloren()->isVisibleTo(&view));
    EXPECT_EQ(view.verloren()->text(),
              QStringLiteral("Das Risiko wurde gelöscht, während du es bearbeitet hast: „Lieferverzug Werk“ ist nicht gespeichert."));
    // Typing in any card of the view is enough to clear the message; the card it spoke of no
    // longer exists.
    QTest::keyClicks(karten(view)[0]->titelFeld(), QStringLiteral("!"));
    EXPECT_FALSE(view.verloren()->isVisibleTo(&view));
}

// Status and source are stored as German words; the English card reads them
// in English and a choice from the menu still stores the word.
TEST_F(ProjectRisksViewTest, StatusAndSourceReadInEnglishAndAreStoredAsTheirWords)
{
    // Scores 9 and 1 fix the order, so the first card is the manual risk and the second the one
    // from KI.
    ProjektRisiko manuell = risiko(QStringLiteral("Lieferverzug"), 3, 3);
    manuell.quelle = QStringLiteral("manuell");
    ProjektRisiko ki = risiko(QStringLiteral("Baugrund"), 1, 1, RS::eingetreten);
    ki.quelle = QStringLiteral("KI");
    aendern([&](Project& p) { p.risiken = {manuell, ki}; });

    // English holds for as long as this object lives, so it comes before the view builds its
    // texts.
    const Englisch englisch;
    ProjectRisksView view(*projects, projektId);
    view.show();
    const std::vector<RisikoSection*> k = karten(view);
    ASSERT_EQ(k.size(), 2u);
    EXPECT_EQ(k[0]->statusKnopf()->text(), QStringLiteral("open"));
    EXPECT_EQ(k[1]->statusKnopf()->text(), QStringLiteral("occurred"));
    // voll() gives the whole text, so the check does not depend on how much of it fits the card.
    EXPECT_EQ(k[0]->findChild<GekuerzteZeile*>(QStringLiteral("risikoQuelle"))->voll(), QStringLiteral("manual"));
    EXPECT_EQ(k[1]->findChild<GekuerzteZeile*>(QStringLiteral("risikoQuelle"))->voll(), QStringLiteral("AI"));

    QMenu* menu = k[0]->statusKnopf()->menu();
    Q_EMIT menu->aboutToShow();
    QStringList eintraege;
    for (const QAction* a : menu->actions())
        eintraege << a->text();
    EXPECT_EQ(eintraege, (QStringList{QStringLiteral("open"), QStringLiteral("mitigated"), QStringLiteral("occurred"), QStringLiteral("closed")}));
    statusWaehlen(k[0], QStringLiteral("mitigated"));
    // The untouched source is read back too: showing it as "manual" must not write the English
    // word into the file.
    const QJsonArray gespeichert = aufPlatte().value(QStringLiteral("risiken")).toArray();
    ASSERT_FALSE(gespeichert.isEmpty());
    EXPECT_EQ(gespeichert[0].toObject().value(QStringLiteral("status")).toString(), QStringLiteral("gemindert"));
    EXPECT_EQ(gespeichert[0].toObject().value(QStringLiteral("quelle")).toString(), QStringLiteral("manuell"));
}

TEST_F(ProjectRisksViewTest, NewRiskGetsTheNextNumberAndAnEmptyTitleIsDeletedAsRisiko)
{
    aendern([&](Project& p) {
        p.kuerzel = QStringLiteral("NH");
        ProjektRisiko alt = risiko(QStringLiteral("alt"), 1, 1);
        alt.nummer = 7;
        p.risiken = {alt};
        // The counter stands above the highest number in use. The next risk becomes 9 + 1 = 10;
        // counting on from the stored 7 would give 8.
        p.nummernZaehler[QStringLiteral("risiko")] = 9;
    });
    ProjectRisksView view(*projects, projektId);
    view.show();
    view.hinzufuegen()->click();
    ASSERT_EQ(karten(view).size(), 2u);
    RisikoSection* neu = karten(view)[0]; // score 4 above score 1
    // The label with the code is looked for by its text among all labels of the card.
    bool nummer = false;
    for (QLabel* l : neu->findChildren<QLabel*>())
        nummer = nummer || l->text() == QStringLiteral("NH-R10");
    EXPECT_TRUE(nummer);
    // A new risk starts at 2 for probability, and with a score of 4 at 2 for impact as well.
    EXPECT_TRUE(neu->wahrscheinlichkeit()->button(2)->isChecked());
    EXPECT_EQ(neu->statusKnopf()->text(), QStringLiteral("offen"));

    // The answer has to be set before the click, because the question is asked and answered within
    // it.
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::confirm);
    neu->findChild<LoeschKnopf*>(QStringLiteral("risikoLoeschen"))->click();
    // A title left empty is replaced by the word Risiko. The invisible marks around it are Unicode
    // isolates, which keep a name in another writing direction from reordering the sentence.
    EXPECT_EQ(ModalQuestion::lastQuestion()->text, QStringLiteral("„\u2068Risiko\u2069“ wird entfernt."));
    EXPECT_EQ(projekt().risiken.size(), 1u);
    EXPECT_EQ(karten(view).size(), 1u);
}

// Typing a new title keeps the card's delete button (and the focus with it
// when the user tabs there); its question names the risk as it is called now.
TEST_F(ProjectRisksViewTest, RenamingKeepsTheDeleteButtonAndItsQuestionFollows)
{
    aendern([&](Project& p) { p.risiken = {risiko(QStringLiteral("Lieferverzug"), 3, 3)}; });
    ProjectRisksView view(*projects, projektId);
    view.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(karten(view).size(), 1u);
    RisikoSection* karte = karten(view)[0];
    auto* knopf = kind<LoeschKnopf>(karte, "risikoLoeschen");
    auto* titel = kind<QLineEdit>(karte, "risikoTitel");
    titel->setFocus();
    titel->end(false);
    QTest::keyClicks(titel, QStringLiteral(" Stahl"));
    QCoreApplication::processEvents();
    EXPECT_EQ(projekt().risiken[0].titel, QStringLiteral("Lieferverzug Stahl"));
    // The same object as before typing: a rebuilt button would lose the focus of a user who had
    // tabbed onto it.
    EXPECT_EQ(kind<LoeschKnopf>(karte, "risikoLoeschen"), knopf);
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::cancel);
    knopf->click();
    EXPECT_EQ(ModalQuestion::lastQuestion()->text, QStringLiteral("„\u2068Lieferverzug Stahl\u2069“ wird entfernt."));
    EXPECT_EQ(projekt().risiken.size(), 1u);
}

TEST_F(ProjectRisksViewTest, StoredValuesOutsideTheScaleMarkNoSegment)
{
    // 4 lies one above the scale. The group must then have no checked button instead of showing 3,
    // while the valid impact of 3 is still marked.
    aendern([&](Project& p) { p.risiken = {risiko(QStringLiteral("Import"), 4, 3)}; });
    ProjectRisksView view(*projects, projektId);
    view.show();
    ASSERT_EQ(karten(view).size(), 1u);
    EXPECT_EQ(karten(view)[0]->wahrscheinlichkeit()->checkedButton(), nullptr);
    EXPECT_TRUE(karten(view)[0]->auswirkung()->button(3)->isChecked());
}

} // namespace
} // namespace kx::test
