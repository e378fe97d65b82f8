/*
 * Exercises the view in which process templates are created, edited, deleted and filled with
 * steps, both embedded and as a sheet of its own. A test sets up the template pool, builds the
 * view with view(), types or clicks in fields found by object name, and compares the pool in
 * memory or on disk with the cards. Edits reach the store at once, without a save button, and a
 * change in the store redraws the cards already there. One embedded view lives at a time in
 * m_view, and a new one ends the old together with its cards.
 */
#include "ProzessFixture.h"

#include "support/Fotoalbum.h"
#include "support/Sprache.h"
#include "support/Warten.h"
#include "ui/kit/FeldHinweis.h"
#include "ui/kit/ZahlFeld.h"
#include "ui/processes/ProzessSchrittZeile.h"
#include "ui/processes/ProzessvorlageKarte.h"
#include "ui/processes/ProzessvorlagenView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

#include <optional>

namespace kx::test {
namespace {

using namespace Qt::StringLiterals;

class ProzessvorlagenViewTest : public ProzessFixture {
protected:
    // Looked up afresh on each call. Tests call it again after a change to see the current cards
    // and their order.
    static std::vector<ProzessvorlageKarte*> karten(const ProzessvorlagenView& v)
    {
        return zeilenVon<ProzessvorlageKarte>(&v, "vorlagenKarten");
    }
    // Built at a fixed size but not shown; tests that need the keyboard focus or a real click show
    // it themselves. Cards, rows and fields of an earlier view dangle after this call.
    ProzessvorlagenView& view()
    {
        m_view = std::make_unique<ProzessvorlagenView>(*personen, true);
        m_view->resize(900, 800);
        return *m_view;
    }
    // Taken from the store and not from the cards, so it tells what was saved even for fields that
    // show something else.
    QStringList namen() const
    {
        QStringList out;
        for (const Prozessvorlage& v : personen->prozessvorlagen())
            out << v.name;
        return out;
    }
    std::vector<qint64> nummern() const
    {
        std::vector<qint64> out;
        for (const Prozessvorlage& v : personen->prozessvorlagen())
            out.push_back(v.nummer);
        return out;
    }
    // Goes through the field and the button like a user. The view must exist, and a name that
    // leaves the button disabled adds nothing, as click() then has no effect.
    void anlegen(const QString& name)
    {
        teil<QLineEdit>(m_view.get(), "neueVorlage")->setText(name);
        teil<QPushButton>(m_view.get(), "vorlageAnlegen")->click();
    }

    // The view on screen with the keyboard in the field, as when the user clicked into it.
    void fokus(QWidget* feld)
    {
        // The order matters: a window must be shown and active before one of its fields can hold
        // the focus.
        m_view->show();
        QApplication::setActiveWindow(m_view.get());
        feld->setFocus();
        // A failed ASSERT returns from this helper only; the calling test runs on without the
        // focus.
        ASSERT_TRUE(test::warteBis([&] { return feld->hasFocus(); }));
    }
    // Types text key by key, characters outside ASCII too.
    static void tippen(QWidget* feld, const QString& text)
    {
        // The character travels in the event's text and the key stays unknown, since letters such
        // as umlauts have no need of a matching key code here.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, feld, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    std::unique_ptr<ProzessvorlagenView> m_view;
};

TEST_F(ProzessvorlagenViewTest, StandardTemplatesAreAddedOnceNumberedAndComparedWithoutCase)
{
    ProzessvorlagenView& v = view();
    EXPECT_FALSE(teil(&v, "keineVorlagen")->isHidden());
    // Collects the labels of the empty notice in the order they were added as children, heading
    // first.
    const QStringList texte = [&] {
        QStringList t;
        for (QLabel* l : teil(&v, "keineVorlagen")->findChildren<QLabel*>())
            t << l->text();
        return t;
    }();
    EXPECT_EQ(texte, (QStringList{u"Noch keine Vorlagen."_s,
                                  u"Oben „Standardvorlagen laden“ bringt Onboarding, Kickoff-Vorbereitung und Gate-Review mit."_s}));

    teil<QPushButton>(&v, "standardvorlagen")->click();
    const QStringList standard{u"Projekt-Onboarding"_s, u"Kickoff-Vorbereitung"_s, u"Gate-/Phasen-Review"_s,
                               u"Projektabschluss"_s};
    EXPECT_EQ(namen(), standard);
    ASSERT_EQ(karten(v).size(), 4u);
    EXPECT_EQ(teil<QLabel>(karten(v)[3], "vorlageNummer")->text(), u"PV-4"_s);
    EXPECT_EQ(teil<QLabel>(karten(v)[0], "vorlageAnzahl")->text(), u"8 Schritte"_s);
    EXPECT_FALSE(karten(v)[0]->aufgeklappt());
    EXPECT_TRUE(teil(&v, "keineVorlagen")->isHidden());
    // The numbers follow the order of the templates, so the fourth card reads PV-4.
    std::vector<qint64> eins_bis_vier{1, 2, 3, 4};
    std::vector<qint64> gespeichert;
    for (const Prozessvorlage& x : poolAufPlatte().prozessvorlagen)
        gespeichert.push_back(x.nummer);
    EXPECT_EQ(gespeichert, eins_bis_vier);

    const qint64 zaehler = personen->changeCounter();
    // Waits out pending writes before counting, so the comparison below sees only what the second
    // click causes. With nothing missing, it must neither change the pool nor write.
    personen->flush();
    const qint64 schreiben = personen->writer().finishedCount();
    teil<QPushButton>(&v, "standardvorlagen")->click();
    personen->flush();
    EXPECT_EQ(personen->changeCounter(), zaehler);
    EXPECT_EQ(personen->writer().finishedCount(), schreiben);
    EXPECT_EQ(namen(), standard);

    // A renamed built-in counts as missing; a name in other letters does not.
    teil<QLineEdit>(karten(v)[0], "vorlageName")->setText(u"PROJEKT-onboarding"_s);
    // setText() does not emit textEdited(), which stands for typing, so the test emits it to have
    // the new name stored.
    Q_EMIT teil<QLineEdit>(karten(v)[0], "vorlageName")->textEdited(u"PROJEKT-onboarding"_s);
    teil<QLineEdit>(karten(v)[1], "vorlageName")->setText(u"Kickoff neu"_s);
    Q_EMIT teil<QLineEdit>(karten(v)[1], "vorlageName")->textEdited(u"Kickoff neu"_s);
    // "PROJEKT-onboarding" still matches its built-in, "Kickoff neu" no longer does. So exactly
    // one template is added, at the end, with number 5 after the highest 4.
    teil<QPushButton>(&v, "standardvorlagen")->click();
    EXPECT_EQ(namen(), (QStringList{u"PROJEKT-onboarding"_s, u"Kickoff neu"_s, u"Gate-/Phasen-Review"_s,
                                    u"Projektabschluss"_s, u"Kickoff-Vorbereitung"_s}));
    EXPECT_EQ(poolAufPlatte().prozessvorlagen.back().nummer, 5);
}

TEST_F(ProzessvorlagenViewTest, NewTemplatesAreTrimmedAndNumberedAfterTheHighestNumber)
{
    ProzessvorlagenView& v = view();
    // Spaces in front and a tab behind must not reach the stored name.
    anlegen(u"  Audit\t"_s);
    ASSERT_EQ(personen->prozessvorlagen().size(), 1u);
    const Prozessvorlage neu = poolAufPlatte().prozessvorlagen[0];
    EXPECT_EQ(neu.name, u"Audit"_s);
    EXPECT_EQ(neu.kategorie, ProzessKategorie::sonstiges);
    EXPECT_EQ(neu.nummer, 1);
    EXPECT_TRUE(neu.schritte.empty());
    EXPECT_EQ(teil<QLineEdit>(&v, "neueVorlage")->text(), QString());

    // A name of blanks counts as empty: the button is disabled, and Return, which does not go
    // through the button, must add nothing either.
    teil<QLineEdit>(&v, "neueVorlage")->setText(u" \t "_s);
    EXPECT_FALSE(teil<QPushButton>(&v, "vorlageAnlegen")->isEnabled());
    QTest::keyClick(teil<QLineEdit>(&v, "neueVorlage"), Qt::Key_Return);
    EXPECT_EQ(personen->prozessvorlagen().size(), 1u);

    struct Fall {
        qint64 geloescht;
        std::vector<qint64> danach;
    };
    // Deleting 3 leaves 2 as the highest number, so the new template gets 3 again. Deleting 1
    // leaves 3 as the highest, so it gets 4 and the gap at 1 stays.
    for (const Fall& f : {Fall{3, {1, 2, 3}}, Fall{1, {2, 3, 4}}}) {
        // An empty pool starts again at number 1, so both rounds begin with 1, 2, 3 in one and the
        // same view.
        personen->setProzessvorlagen({});
        anlegen(u"Eins"_s);
        anlegen(u"Zwei"_s);
        anlegen(u"Drei"_s);
        ASSERT_EQ(nummern(), (std::vector<qint64>{1, 2, 3}));
        ModalQuestion::setNextAnswer(ModalQuestion::Answer::confirm);
        // Numbers count from 1, cards from 0.
        teil<QToolButton>(karten(v)[std::size_t(f.geloescht - 1)], "vorlageLoeschen")->click();
        anlegen(u"Neu"_s);
        EXPECT_EQ(nummern(), f.danach) << "deleted " << f.geloescht;
    }
}

TEST_F(ProzessvorlagenViewTest, DeletingAsksAndLeavesStartedProcessesAlone)
{
    const Prozessvorlage vorlageA = vorlage(u"Audit"_s, ProzessKategorie::review, {schritt(u"Prüfen"_s)});
    personen->setProzessvorlagen({vorlageA});
    personen->save();
    // The process is made from the template before the deletion. Comparing the whole process at
    // the end catches a change in any compared field, not just a missing process.
    ProzessInstanz run = ProzessInstanz::aus(vorlageA, Date::now());
    const QString id = projektMit({run});
    ProzessvorlagenView& v = view();

    // The answer has to be waiting before the click, because the question is answered inside it.
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::cancel);
    teil<QToolButton>(karten(v)[0], "vorlageLoeschen")->click();
    ASSERT_TRUE(ModalQuestion::lastQuestion().has_value());
    EXPECT_EQ(ModalQuestion::lastQuestion()->title, u"Vorlage löschen?"_s);
    EXPECT_EQ(ModalQuestion::lastQuestion()->text,
              u"„\u2068Audit\u2069“ wird tenant-weit gelöscht. Bereits gestartete Prozesse bleiben unberührt."_s);
    EXPECT_EQ(poolAufPlatte().prozessvorlagen.size(), 1u);

    ModalQuestion::setNextAnswer(ModalQuestion::Answer::confirm);
    teil<QToolButton>(karten(v)[0], "vorlageLoeschen")->click();
    EXPECT_TRUE(poolAufPlatte().prozessvorlagen.empty());
    EXPECT_TRUE(karten(v).empty());
    EXPECT_EQ(aufPlatte(id).prozesse, std::vector<ProzessInstanz>{run});
}

TEST_F(ProzessvorlagenViewTest, TypingAfterAddingAStepNamesItAndAddsNoSecond)
{
    personen->setProzessvorlagen({vorlage(u"Audit"_s, ProzessKategorie::sonstiges)});
    ProzessvorlagenView& v = view();
    // The real focus is part of what is tested here, so the view must be the active window before
    // the click.
    v.show();
    v.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    ProzessvorlageKarte* k = karten(v)[0];
    k->setAufgeklappt(true);
    QCoreApplication::processEvents();
    QTest::mouseClick(teil<QPushButton>(k, "schrittHinzufuegen"), Qt::LeftButton);
    QCoreApplication::processEvents();
    // The keys go to whatever has the focus after the click. Were that still the button, the space
    // in the typed text would press it and add a second step.
    ASSERT_TRUE(QApplication::focusWidget());
    QTest::keyClicks(QApplication::focusWidget(), u"Freigabe einholen"_s);
    QCoreApplication::processEvents();
    // A copy, so it stays valid whatever happens to the pool afterwards.
    const std::vector<ProzessSchritt> schritte = personen->prozessvorlagen()[0].schritte;
    ASSERT_EQ(schritte.size(), 1u);
    EXPECT_EQ(schritte[0].titel, u"Freigabe einholen"_s) << "the default title is typed over";
}

TEST_F(ProzessvorlagenViewTest, StepsAreAddedEditedAndRemovedAtOnce)
{
    personen->setProzessvorlagen({vorlage(u"Audit"_s, ProzessKategorie::sonstiges)});
    ProzessvorlagenView& v = view();
    ProzessvorlageKarte* k = karten(v)[0];
    k->setAufgeklappt(true);
    teil<QPushButton>(k, "schrittHinzufuegen")->click();
    ASSERT_EQ(zeilenVon<ProzessSchrittZeile>(k, "schritte").size(), 1u);
    EXPECT_EQ(teil<QLabel>(k, "vorlageAnzahl")->text(), u"1 Schritt"_s);
    // Used until the step is removed, which relies on the row staying the same widget while its
    // role and its flag are edited.
    ProzessSchrittZeile* z = zeilenVon<ProzessSchrittZeile>(k, "schritte")[0];
    EXPECT_EQ(z->titel()->text(), u"Neuer Schritt"_s);

    QTest::keyClicks(z->rolle(), u"PL"_s);
    z->optional()->click();
    teil<QComboBox>(k, "vorlageKategorie")->setCurrentIndex(2);
    // Emitted by hand, as setting the index alone does not count as a choice by the user. Index 2
    // stands for the review category, as checked below.
    Q_EMIT teil<QComboBox>(k, "vorlageKategorie")->activated(2);
    // All edits are read from disk together: the role and the flag must not have overwritten each
    // other or the default title.
    ProzessSchritt s = poolAufPlatte().prozessvorlagen[0].schritte[0];
    EXPECT_EQ(s.titel, u"Neuer Schritt"_s);
    EXPECT_EQ(s.rolle, u"PL"_s);
    EXPECT_TRUE(s.optional);
    EXPECT_FALSE(s.fristTage.has_value());
    EXPECT_EQ(poolAufPlatte().prozessvorlagen[0].kategorie, ProzessKategorie::review);

    const qint64 zaehler = personen->changeCounter();
    // Removing a step asks no question and is one single change to the pool.
    z->entfernen()->click();
    EXPECT_EQ(personen->changeCounter(), zaehler + 1);
    EXPECT_TRUE(poolAufPlatte().prozessvorlagen[0].schritte.empty());
    EXPECT_EQ(teil<QLabel>(k, "vorlageAnzahl")->text(), u"0 Schritte"_s);
}

// The deadline days are read whole on Return, as every number field reads:
// spaces around a number count for nothing, text that is no whole number in
// a century either way is named at the field and leaves the stored days.
TEST_F(ProzessvorlagenViewTest, TheDeadlineFieldTakesAWholeSignedNumberOrNamesTheText)
{
    // Starts at 7, a value none of the cases expects, so a case that stores nothing cannot pass by
    // chance.
    personen->setProzessvorlagen({vorlage(u"Audit"_s, ProzessKategorie::sonstiges, {schritt(u"Prüfen"_s, 7)})});
    ProzessvorlagenView& v = view();
    karten(v)[0]->setAufgeklappt(true);
    ZahlFeld* frist = zeilenVon<ProzessSchrittZeile>(karten(v)[0], "schritte")[0]->frist();
    EXPECT_EQ(frist->text(), u"7"_s);
    fokus(frist);
    struct Fall {
        QString getippt;
        std::optional<qint64> gespeichert;
        QString hinweis;
    };
    // The cases run in order on one field. A refused text expects 8 because "8 " was the last one
    // accepted before it. The range includes both ends: -36500 is stored, 36501 is refused. The
    // empty text at the end clears the days.
    const Fall faelle[] = {
        {u"5"_s, 5, {}},
        {u"+6"_s, 6, {}},
        {u"-2"_s, -2, {}},
        {u"0"_s, 0, {}},
        {u" 5"_s, 5, {}},
        {u"3 Tg"_s, 3, {}},
        {u"4 Tage"_s, 4, {}},
        {u"8 "_s, 8, {}},
        {u"5a"_s, 8, u"„5a“ ist keine Zahl"_s},
        {u"1,5"_s, 8, u"„1,5“ ist keine ganze Zahl"_s},
        {u"2 Wochen"_s, 8, u"„2 Wochen“ ist keine Zahl"_s},
        {u"nan"_s, 8, u"„nan“ ist keine Zahl"_s},
        {u"1e9"_s, 8, u"„1e9“ ist keine Zahl"_s},
        {u"36501"_s, 8, u"„36501“ liegt nicht zwischen -36500 und 36500"_s},
        {u"9223372036854775807"_s, 8, u"„9223372036854775807“ liegt nicht zwischen -36500 und 36500"_s},
        {u"-36500"_s, -36500, {}},
        {u""_s, std::nullopt, {}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.getippt.toStdString());
        // Select all and delete, so each case starts from an empty field; for the empty case this
        // deletion is the whole input.
        QTest::keyClick(frist, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(frist, Qt::Key_Backspace);
        tippen(frist, f.getippt);
        QTest::keyClick(frist, Qt::Key_Return);
        EXPECT_EQ(poolAufPlatte().prozessvorlagen[0].schritte[0].fristTage, f.gespeichert);
        EXPECT_EQ(FeldHinweis::text(frist), f.hinweis);
        // After an accepted entry the field shows the bare number, so "3 Tg" becomes "3". A
        // refused entry stays as typed, next to the hint that names it.
        const QString gezeigt = f.gespeichert ? QString::number(*f.gespeichert) : QString();
        EXPECT_EQ(frist->text(), f.hinweis.isEmpty() ? gezeigt : f.getippt);
    }

    // The English screen shows "d" beside the field and reads the days as English writes them.
    {
        const test::Englisch englisch;
        // Replaces the view, so v and frist from above must not be used any more. The view is
        // built while englisch is alive.
        ProzessvorlagenView& w = view();
        karten(w)[0]->setAufgeklappt(true);
        ZahlFeld* feld = zeilenVon<ProzessSchrittZeile>(karten(w)[0], "schritte")[0]->frist();
        fokus(feld);
        // The field starts out empty after the last case above, and neighbouring values differ, so
        // an entry that is not stored shows up.
        for (const auto& [getippt, tage] : {std::pair{u"2 days"_s, 2}, std::pair{u"1 day"_s, 1}, std::pair{u"5 d"_s, 5}}) {
            SCOPED_TRACE(getippt.toStdString());
            QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier);
            // Typing replaces the selected text, so no separate deletion is needed.
            tippen(feld, getippt);
            QTest::keyClick(feld, Qt::Key_Return);
            EXPECT_EQ(poolAufPlatte().prozessvorlagen[0].schritte[0].fristTage, tage);
            EXPECT_EQ(FeldHinweis::text(feld), QString());
        }
    }

    // Pictures are taken only when this yields an album; otherwise the test ends with the checks
    // above.
    if (auto album = test::Fotoalbum::ausUmgebung(u"prozessvorlage-frist"_s)) {
        for (const bool englisch : {false, true}) {
            // The optional lets one loop run both languages: it stays empty in the first round and
            // is filled, before the view is built, in the second.
            std::optional<test::Englisch> sprache;
            if (englisch)
                sprache.emplace();
            ProzessvorlagenView& w = view();
            karten(w)[0]->setAufgeklappt(true);
            ZahlFeld* feld = zeilenVon<ProzessSchrittZeile>(karten(w)[0], "schritte")[0]->frist();
            fokus(feld);
            QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier);
            // 36501 is refused by the range in the table above, so the German picture includes the
            // hint at the field.
            tippen(feld, englisch ? u"1,5"_s : u"36501"_s);
            QTest::keyClick(feld, Qt::Key_Return);
            album->inGroessen(w, englisch ? u"en"_s : u"de"_s);
        }
    }
}

TEST_F(ProzessvorlagenViewTest, AFieldBeingTypedInKeepsItsTextWhenThePoolChangesElsewhere)
{
    personen->setProzessvorlagen({vorlage(u"Audit"_s, ProzessKategorie::sonstiges)});
    ProzessvorlagenView& v = view();
    QLineEdit* name = teil<QLineEdit>(karten(v)[0], "vorlageName");
    fokus(name);
    // The X goes in after "Au", giving "AuXdit" with the cursor at 3. A field filled again from
    // the store would lose the text or move the cursor, so both are checked.
    name->setCursorPosition(2);
    QTest::keyClicks(name, u"X"_s);
    EXPECT_EQ(personen->prozessvorlagen()[0].name, u"AuXdit"_s);

    // Another window changes the same template: the name field stays as typed, the rest follows.
    Prozessvorlage anders = personen->prozessvorlagen()[0];
    // Two fields differ, so the test can tell them apart: the name is held back because its field
    // has the focus, the description is taken over.
    anders.name = u"Fremd"_s;
    anders.beschreibung = u"Von woanders"_s;
    personen->updateProzessvorlage(anders);
    EXPECT_EQ(name->text(), u"AuXdit"_s);
    EXPECT_EQ(name->cursorPosition(), 3);
    EXPECT_EQ(teil<QPlainTextEdit>(karten(v)[0], "vorlageBeschreibung")->toPlainText(), u"Von woanders"_s);
}

TEST_F(ProzessvorlagenViewTest, OnlyTheSheetHasFertigAMinimumSizeAndAListLimit)
{
    ProzessvorlagenView& eingebettet = view();
    EXPECT_EQ(eingebettet.findChild<QPushButton*>(u"fertig"_s), nullptr);
    // Qt's value for no maximum height at all.
    EXPECT_EQ(teil<QScrollArea>(&eingebettet, "vorlagenListe")->maximumHeight(), QWIDGETSIZE_MAX);

    // Created without a parent, so the unique_ptr is its sole owner.
    std::unique_ptr<QDialog> blatt(ProzessvorlagenView::alsBlatt(*personen, nullptr));
    // With this attribute set, closing would delete the dialog while the unique_ptr still holds
    // it, and the last check would read a dead object.
    blatt->setAttribute(Qt::WA_DeleteOnClose, false);
    auto* v = blatt->findChild<ProzessvorlagenView*>();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(blatt->minimumSize(), QSize(620, 460));
    EXPECT_EQ(teil<QScrollArea>(v, "vorlagenListe")->maximumHeight(), 420);
    blatt->show();
    QApplication::setActiveWindow(blatt.get());
    teil<QLineEdit>(v, "neueVorlage")->setFocus();
    ASSERT_TRUE(test::warteBis([&] { return teil<QLineEdit>(v, "neueVorlage")->hasFocus(); }));
    QTest::keyClicks(teil<QLineEdit>(v, "neueVorlage"), u"Audit"_s);
    // In a QDialog, Return usually presses the default button. Here it must reach the name field
    // alone and leave the sheet open.
    QTest::keyClick(teil<QLineEdit>(v, "neueVorlage"), Qt::Key_Return);
    EXPECT_EQ(namen(), QStringList{u"Audit"_s});
    EXPECT_TRUE(blatt->isVisible()) << "Return creates the template and leaves the sheet open";
    ASSERT_NE(v->findChild<QPushButton*>(u"fertig"_s), nullptr);
    v->findChild<QPushButton*>(u"fertig"_s)->click();
    EXPECT_FALSE(blatt->isVisible());
}

TEST_F(ProzessvorlagenViewTest, AChangedTemplateRedrawsItsCardInPlaceAndLeavesTheOthersAlone)
{
    // Kept as a local copy so that later changes go out with the same ids, by which the pool's
    // templates stay recognisable.
    std::vector<Prozessvorlage> vorlagen{
        vorlage(u"A"_s, ProzessKategorie::onboarding, {schritt(u"A1"_s), schritt(u"A2"_s)}),
        vorlage(u"B"_s, ProzessKategorie::vorbereitung, {schritt(u"B1"_s)}),
        vorlage(u"C"_s, ProzessKategorie::sonstiges, {schritt(u"C1"_s)}),
    };
    personen->setProzessvorlagen(vorlagen);
    ProzessvorlagenView& v = view();
    v.show();
    ASSERT_EQ(karten(v).size(), 3u);
    // Cards and rows are remembered as QPointers, which turn null if the widget is deleted. The
    // rows form one flat list in card order: two of A, one of B, one of C.
    std::vector<QPointer<ProzessvorlageKarte>> vorher;
    std::vector<QPointer<ProzessSchrittZeile>> zeilen;
    for (ProzessvorlageKarte* k : karten(v)) {
        vorher.emplace_back(k);
        for (ProzessSchrittZeile* z : zeilenVon<ProzessSchrittZeile>(k, "schritte"))
            zeilen.emplace_back(z);
    }
    ASSERT_EQ(zeilen.size(), 4u);

    Prozessvorlage b = vorlagen[1];
    b.schritte[0].titel = u"B1 neu"_s;
    personen->updateProzessvorlage(b);
    // Carries out pending deletions, so that a card or row that was replaced is really gone before
    // the pointers are compared.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(karten(v).size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(karten(v)[i], vorher[i].data()) << i;
    // Runs on across the cards, matching the flat order in which the rows were collected.
    std::size_t n = 0;
    for (ProzessvorlageKarte* k : karten(v))
        for (ProzessSchrittZeile* z : zeilenVon<ProzessSchrittZeile>(k, "schritte"))
            EXPECT_EQ(z, zeilen[n++].data()) << n;
    EXPECT_EQ(zeilenVon<ProzessSchrittZeile>(karten(v)[1], "schritte")[0]->titel()->text(), u"B1 neu"_s);

    // Without A the list holds B and C. Its card must be deleted, and the other two move up one
    // place as the same widgets.
    vorlagen.erase(vorlagen.begin());
    personen->setProzessvorlagen(vorlagen);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(vorher[0].isNull());
    ASSERT_EQ(karten(v).size(), 2u);
    EXPECT_EQ(karten(v)[0], vorher[1].data());
    EXPECT_EQ(karten(v)[1], vorher[2].data());
}

} // namespace
} // namespace kx::test
