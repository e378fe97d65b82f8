/*
 * Operates the rule editor through its widgets and compares, after each input, what is visible
 * with what is stored in the project. Helpers imitate user input, and gespeicherteRegel reads the
 * rule back from the store. The editor has no save step: choices and name keystrokes are written
 * at once, a threshold when it is confirmed or the sheet closes. Further tests change things from
 * outside while the editor is open, by switching AI functions on, deleting the rule or applying a
 * sync, and check that it follows without writing to the wrong rule.
 */
#include "ai/KI.h"
#include "base/UserDefaults.h"
#include "ui/kit/SegmentWahl.h"
#include "ui/kit/WizardChrome.h"
#include "ui/kit/ZahlFeld.h"
#include "rules/Flows.h"
#include "ui/rules/FlowEditorView.h"
#include "support/Sprache.h"
#include "RegelnFixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace kx::test {
namespace {

using namespace Qt::StringLiterals;

class FlowEditorViewTest : public RegelnFixture {
protected:
    // A project with one rule, and the editor open on it.
    FlowEditorView& oeffnen(const Flow& f)
    {
        Project p;
        p.flows = {f};
        projectId = anlegen(p);
        // The editor is given ids, not the rule itself, so it can notice when the rule disappears
        // from the project. The returned reference is valid until editor is reset or replaced.
        editor = std::make_unique<FlowEditorView>(*projects, projectId, f.id);
        editor->show();
        return *editor;
    }
    // Reads the store afresh on each call and returns a copy. It needs at least one rule in the
    // project.
    Flow gespeicherteRegel() { return gespeichert(projectId).flows.at(0); }
    // setCurrentIndex does not emit activated, which Qt reserves for a choice made by the user, so
    // the signal is emitted by hand. Without it an editor listening for activated would store
    // nothing.
    static void waehle(QComboBox* box, const QString& text)
    {
        const int i = box->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        box->setCurrentIndex(i);
        Q_EMIT box->activated(i);
    }
    // Return confirms the entry. With an empty text no keys are typed, so this confirms a cleared
    // field.
    static void eingeben(ZahlFeld* feld, const QString& text)
    {
        feld->clear();
        QTest::keyClicks(feld, text);
        QTest::keyClick(feld, Qt::Key_Return);
    }
    static QStringList eintraege(const QComboBox* box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out.append(box->itemText(i));
        return out;
    }
    void TearDown() override
    {
        // The editor refers to the project store, so it must go before the base fixture is torn
        // down.
        editor.reset();
        RegelnFixture::TearDown();
    }
    QString projectId;
    std::unique_ptr<FlowEditorView> editor;
};

TEST_F(FlowEditorViewTest, OnlySilenceAndRatioShowAThresholdRow)
{
    // An empty text means that the threshold row is hidden for this trigger.
    const std::vector<std::pair<Flow::Trigger, QString>> faelle{
        {Flow::Trigger::zurAbnahmeOhnePruefTask, {}}, {Flow::Trigger::fristUeberschritten, {}},
        {Flow::Trigger::externStill, u"Ab wie vielen AT"_s}, {Flow::Trigger::taskOhneOwner, {}},
        {Flow::Trigger::gateKriterienErfuellt, {}}, {Flow::Trigger::ratioUnterSchwelle, u"Ab welcher Ratio"_s},
    };
    FlowEditorView& e = oeffnen(regel(u"R"_s, Flow::Trigger::externStill));
    EXPECT_EQ(eintraege(teil<QComboBox>(&e, "flowTrigger")).size(), 6);
    EXPECT_TRUE(teil<ZahlFeld>(&e, "schwelleFeld")->text().isEmpty()) << "no threshold stored";
    EXPECT_EQ(teil<ZahlFeld>(&e, "schwelleFeld")->placeholderText(), u"z. B. 5"_s);
    for (const auto& [trigger, zeile] : faelle) {
        waehle(teil<QComboBox>(&e, "flowTrigger"), Flow::uiLabel(trigger));
        EXPECT_EQ(gespeicherteRegel().trigger, trigger);
        // isVisibleTo asks whether the row would show inside the editor, whatever the state of the
        // window itself.
        EXPECT_EQ(teil<QWidget>(&e, "schwelleZeile")->isVisibleTo(&e), !zeile.isEmpty()) << zeile.toStdString();
        if (!zeile.isEmpty())
            EXPECT_EQ(teil<QLabel>(&e, "schwelleLabel")->text(), zeile);
    }
}

TEST_F(FlowEditorViewTest, TheThresholdIsReadInTheLocaleAndKeptAcrossTriggers)
{
    Flow f = regel(u"R"_s, Flow::Trigger::externStill);
    f.schwelle = 5.0;
    FlowEditorView& e = oeffnen(f);
    EXPECT_EQ(teil<ZahlFeld>(&e, "schwelleFeld")->text(), u"5"_s);

    // Text that is no number, or no finite one, leaves the threshold as it is.
    for (const QString& falsch : {u"abc"_s, u"inf"_s, u"nan"_s}) {
        // Qt's own number conversion accepts inf and nan, so these need a check beyond "is it a
        // number". After each refusal the field returns to the stored 5.
        eingeben(teil<ZahlFeld>(&e, "schwelleFeld"), falsch);
        EXPECT_EQ(gespeicherteRegel().schwelle, 5.0) << falsch.toStdString();
        EXPECT_EQ(teil<ZahlFeld>(&e, "schwelleFeld")->text(), u"5"_s) << falsch.toStdString();
    }
    // The working days the label names may follow the number.
    eingeben(teil<ZahlFeld>(&e, "schwelleFeld"), u"3 AT"_s);
    EXPECT_EQ(gespeicherteRegel().schwelle, 3.0);
    // The decimal comma is read as such: 2,75 is stored as 2.75 and shown with a comma again
    // below.
    eingeben(teil<ZahlFeld>(&e, "schwelleFeld"), u"2,75"_s);
    EXPECT_EQ(gespeicherteRegel().schwelle, 2.75);

    // A user leaves the field before reaching the trigger box. waehle calls the box directly, so
    // the focus is given up by hand.
    teil<ZahlFeld>(&e, "schwelleFeld")->clearFocus();
    waehle(teil<QComboBox>(&e, "flowTrigger"), Flow::uiLabel(Flow::Trigger::ratioUnterSchwelle));
    EXPECT_EQ(teil<QLabel>(&e, "schwelleLabel")->text(), u"Ab welcher Ratio"_s);
    EXPECT_EQ(teil<ZahlFeld>(&e, "schwelleFeld")->text(), u"2,75"_s);
    // The same suffix was accepted above for externStill; whether it may follow the number depends
    // on the trigger.
    eingeben(teil<ZahlFeld>(&e, "schwelleFeld"), u"4 AT"_s);
    EXPECT_EQ(gespeicherteRegel().schwelle, 2.75) << "a ratio is no count of working days";
    teil<ZahlFeld>(&e, "schwelleFeld")->clearFocus();
    waehle(teil<QComboBox>(&e, "flowTrigger"), Flow::uiLabel(Flow::Trigger::taskOhneOwner));
    EXPECT_FALSE(teil<QWidget>(&e, "schwelleZeile")->isVisibleTo(&e));
    EXPECT_EQ(gespeicherteRegel().schwelle, 2.75) << "a hidden threshold stays in the rule";

    waehle(teil<QComboBox>(&e, "flowTrigger"), Flow::uiLabel(Flow::Trigger::externStill));
    // Empty and unreadable input differ: "abc" keeps the old threshold, an empty field removes it.
    eingeben(teil<ZahlFeld>(&e, "schwelleFeld"), QString());
    EXPECT_FALSE(gespeicherteRegel().schwelle.has_value()) << "an emptied field stores no threshold";
}

TEST_F(FlowEditorViewTest, StatusActionsShowTheProposalHintInsteadOfTheModeAndKeepTheMode)
{
    // modus says whether the mode row is shown, ki whether the AI hint is. The proposal hint is
    // expected exactly when the mode row is hidden.
    struct Fall {
        Flow::Aktion aktion;
        bool modus;
        bool ki;
    };
    const std::vector<Fall> faelle{
        {Flow::Aktion::benachrichtigung, true, false}, {Flow::Aktion::nachfassEntwurf, true, false},
        {Flow::Aktion::kiAnalyse, true, true},         {Flow::Aktion::wizardVorschlagen, true, false},
        {Flow::Aktion::pruefTaskErzeugen, false, false}, {Flow::Aktion::taskErzeugen, false, false},
        {Flow::Aktion::statusVorschlag, false, false},
    };
    // The rule starts with the mode direkt and passes through all seven actions in one editor, so
    // an action that overwrote the mode would show up in the next check.
    FlowEditorView& e = oeffnen(regel(u"R"_s, Flow::Trigger::taskOhneOwner, Flow::Aktion::benachrichtigung, Flow::Modus::direkt));
    for (const Fall& f : faelle) {
        waehle(teil<QComboBox>(&e, "flowAktion"), Flow::uiLabel(f.aktion));
        const Flow r = gespeicherteRegel();
        EXPECT_EQ(r.aktion, f.aktion);
        EXPECT_EQ(r.modus, Flow::Modus::direkt) << "the mode is never touched by the action";
        EXPECT_EQ(teil<QWidget>(&e, "modusZeile")->isVisibleTo(&e), f.modus) << Flow::text(f.aktion).toStdString();
        EXPECT_EQ(teil<WizardHinweis>(&e, "vorschlagHinweis")->isVisibleTo(&e), !f.modus) << Flow::text(f.aktion).toStdString();
        EXPECT_EQ(teil<WizardHinweis>(&e, "kiHinweis")->isVisibleTo(&e), f.ki) << Flow::text(f.aktion).toStdString();
    }
    // The last case hid the mode row. Going back must bring it up with segment 0, the stored
    // direkt.
    waehle(teil<QComboBox>(&e, "flowAktion"), Flow::uiLabel(Flow::Aktion::benachrichtigung));
    EXPECT_EQ(teil<SegmentWahl>(&e, "modusWahl")->gewaehlt(), 0) << "the old mode is shown again";
    QTest::mouseClick(teil<SegmentWahl>(&e, "modusWahl")->knopf(1), Qt::LeftButton);
    EXPECT_EQ(gespeicherteRegel().modus, Flow::Modus::viaPLDialog);
}

TEST_F(FlowEditorViewTest, WithAIOffTheAIActionIsOfferedOnlyWhileTheRuleHasIt)
{
    // Written before the editor opens, so its action list is built with AI functions off.
    KI::aktivDefault.write(UserDefaults::shared(), false);
    FlowEditorView& e = oeffnen(regel(u"R"_s, Flow::Trigger::taskOhneOwner, Flow::Aktion::kiAnalyse));
    // The rule still has kiAnalyse, so all seven actions are listed; dropping it would leave the
    // box unable to show the stored choice.
    EXPECT_EQ(teil<QComboBox>(&e, "flowAktion")->count(), 7);
    EXPECT_EQ(teil<QComboBox>(&e, "flowAktion")->currentText(), u"KI-Analyse anstoßen"_s);

    // Once another action is chosen, the AI action leaves the list and six remain.
    waehle(teil<QComboBox>(&e, "flowAktion"), Flow::uiLabel(Flow::Aktion::nachfassEntwurf));
    EXPECT_EQ(eintraege(teil<QComboBox>(&e, "flowAktion")),
              (QStringList{u"Benachrichtigung"_s, u"Nachfass-Entwurf"_s, u"Wizard vorschlagen"_s, u"Prüfaufgabe erzeugen"_s,
                           u"Aufgabe erzeugen"_s, u"Status-Vorschlag"_s}));
    EXPECT_EQ(teil<QComboBox>(&e, "flowAktion")->currentText(), u"Nachfass-Entwurf"_s);

    // Switching AI functions on rebuilds the open editor.
    KI::aktivDefault.write(UserDefaults::shared(), true);
    // The box is looked up anew for each check, as a rebuild may replace it. The chosen action
    // must survive the refilling.
    EXPECT_EQ(teil<QComboBox>(&e, "flowAktion")->count(), 7);
    EXPECT_EQ(teil<QComboBox>(&e, "flowAktion")->currentText(), u"Nachfass-Entwurf"_s);
}

TEST_F(FlowEditorViewTest, TheNameIsWrittenOnEveryChangeWithoutResettingTheField)
{
    FlowEditorView& e = oeffnen(regel(u"Alt"_s, Flow::Trigger::taskOhneOwner));
    EXPECT_EQ(teil<QLineEdit>(&e, "flowName")->text(), u"Alt"_s);
    const qint64 vorher = projects->changeCounter();
    teil<QLineEdit>(&e, "flowName")->setFocus();
    // With the old name selected, the first key replaces it instead of adding to it.
    teil<QLineEdit>(&e, "flowName")->selectAll();
    QTest::keyClicks(teil<QLineEdit>(&e, "flowName"), u"Neu x"_s);
    // Five keys make five updates: N, Ne, Neu, Neu with a blank, Neu x. The fourth counts too,
    // although trimming leaves the stored name the same.
    EXPECT_EQ(projects->changeCounter(), vorher + 5) << "one update per keystroke";
    EXPECT_EQ(gespeicherteRegel().name, u"Neu x"_s);
    QTest::keyClick(teil<QLineEdit>(&e, "flowName"), Qt::Key_Space);
    EXPECT_EQ(gespeicherteRegel().name, u"Neu x"_s) << "blanks at the end are trimmed";
    EXPECT_EQ(teil<QLineEdit>(&e, "flowName")->text(), u"Neu x "_s) << "the field being typed in keeps what was typed";
}

// In English the field shows a program's name in English; what the field
// holds is stored German while it reads as that name, and as typed otherwise.
TEST_F(FlowEditorViewTest, AProgramsNameShowsInEnglishAndIsStoredGermanWhileTheFieldReadsAsIt)
{
    const Englisch englisch;
    const Flow standard = Flows::standardFlows().at(3);
    FlowEditorView& e = oeffnen(standard);
    QLineEdit* name = teil<QLineEdit>(&e, "flowName");
    EXPECT_EQ(name->text(), u"Deadline passed → Status suggestion"_s);
    name->setFocus();
    // Puts the cursor at the end without selecting anything, so the next key is appended.
    name->end(false);
    QTest::keyClicks(name, u"!"_s);
    // With the added character the text no longer equals the shown English name, so it is stored
    // literally.
    EXPECT_EQ(gespeicherteRegel().name, u"Deadline passed → Status suggestion!"_s);
    QTest::keyClick(name, Qt::Key_Backspace);
    EXPECT_EQ(gespeicherteRegel().name, standard.name) << "back to the shown name, back to the German one";
    // Finishing the edit refreshes the field, which must show the English name and not the German
    // one just stored.
    Q_EMIT name->editingFinished();
    EXPECT_EQ(name->text(), u"Deadline passed → Status suggestion"_s);
    EXPECT_EQ(gespeicherteRegel().name, standard.name);
}

// A threshold typed and not confirmed is kept however the sheet closes, also
// when its window's focus change comes late or not at all.
TEST_F(FlowEditorViewTest, ATypedThresholdIsStoredWhenTheSheetCloses)
{
    Project p;
    p.flows = {regel(u"R"_s, Flow::Trigger::externStill)};
    projectId = anlegen(p);
    struct Weg {
        const char* name;
        // When false, the window is not activated first, so storing must not depend on a focus
        // change.
        bool aktiv;
        std::function<void(FlowEditorView&)> schliessen;
    };
    const std::vector<Weg> wege{
        {"Escape", true, [](FlowEditorView& e) { QTest::keyClick(&e, Qt::Key_Escape); }},
        {"close control, window not active", false, [](FlowEditorView& e) { e.close(); }},
    };
    // Each round types a different number, 3 and then 4, so the second cannot pass on the value
    // left by the first.
    int wert = 3;
    for (const Weg& weg : wege) {
        SCOPED_TRACE(weg.name);
        // This opens a sheet that deletes itself after closing, unlike the fixture's editor. The
        // QPointer becomes null once that has happened.
        QPointer<FlowEditorView> e = FlowEditorView::oeffnen(nullptr, *projects, projectId, p.flows[0].id);
        if (weg.aktiv) {
            e->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(e));
        }
        ZahlFeld* feld = teil<ZahlFeld>(e, "schwelleFeld");
        feld->setFocus();
        feld->selectAll();
        // No Return follows, so closing the sheet is the only thing that can store the number.
        QTest::keyClicks(feld, QString::number(wert));
        weg.schliessen(*e);
        EXPECT_EQ(gespeicherteRegel().schwelle, double(wert));
        // Deferred deletions normally wait for the event loop; this carries them out now so that
        // the pointer can be checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(e) << "the sheet goes once closed";
        ++wert;
    }
}

TEST_F(FlowEditorViewTest, ADeletedRuleTurnsIntoNotFoundAndLaterWritesChangeNothing)
{
    FlowEditorView& e = oeffnen(regel(u"R"_s, Flow::Trigger::taskOhneOwner));
    EXPECT_FALSE(teil<QLabel>(&e, "flowFehlt")->isVisibleTo(&e));
    // Fetched while the rule still exists, so that keys can be sent to the field after the form is
    // hidden.
    QLineEdit* name = teil<QLineEdit>(&e, "flowName");
    EXPECT_TRUE(projects->aendern(projectId, [](Project& p) { p.flows.clear(); }));
    EXPECT_TRUE(teil<QLabel>(&e, "flowFehlt")->isVisibleTo(&e));
    EXPECT_EQ(teil<QLabel>(&e, "flowFehlt")->text(), u"Flow nicht gefunden."_s);
    EXPECT_FALSE(teil<QWidget>(&e, "flowFormular")->isVisibleTo(&e));

    // An unchanged counter shows that no update took place at all, which comparing the content
    // alone would not.
    const qint64 vorher = projects->changeCounter();
    QTest::keyClicks(name, u"x"_s);
    EXPECT_EQ(projects->changeCounter(), vorher);
    EXPECT_TRUE(gespeichert(projectId).flows.empty());
}

// A sync that takes the rule away while the user types in it: what was typed
// goes to no other rule, and the sheet says it was not kept.
TEST_F(FlowEditorViewTest, ARuleDeletedBySyncWhileTypingSaysWhatWasNotKeptAndTouchesNoOtherRule)
{
    const struct {
        const char* feld;
        QString getippt;
    } faelle[] = {{"flowName", u"Freigabe"_s}, {"schwelleFeld", u"9"_s}};
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.feld);
        // This rule also has a threshold and moves to position 0 once the first is erased. A late
        // write that went by position instead of id would change its name or its 2.
        Flow andere = regel(u"Andere"_s, Flow::Trigger::externStill);
        andere.schwelle = 2;
        Project p;
        p.flows = {regel(u"R"_s, Flow::Trigger::externStill), andere};
        projectId = anlegen(p);
        editor = std::make_unique<FlowEditorView>(*projects, projectId, p.flows.front().id);
        editor->show();
        editor->activateWindow();
        // The window must be active so that the field really has the focus, as it does while
        // someone types.
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
        auto* feld = teil<QLineEdit>(editor.get(), fall.feld);
        feld->setFocus();
        // Selects the existing text, so the typed text replaces it and can be looked for whole in
        // the message.
        QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(feld, fall.getippt);
        QLabel* verloren = teil<QLabel>(editor.get(), "flowVerloren");
        EXPECT_FALSE(verloren->isVisibleTo(editor.get()));

        // Starting from the project as stored makes the missing rule the only difference the sync
        // brings.
        Project vomServer = gespeichert(projectId);
        vomServer.flows.erase(vomServer.flows.begin());
        projects->applyFromSync(vomServer);
        // Lets the event loop run briefly so the editor can react to the synced project.
        QTest::qWait(20);
        EXPECT_EQ(teil<QLabel>(editor.get(), "flowFehlt")->text(), u"Flow nicht gefunden."_s);
        EXPECT_TRUE(verloren->isVisibleTo(editor.get()));
        EXPECT_TRUE(verloren->text().contains(u"„"_s + fall.getippt + u"“"_s)) << verloren->text().toStdString();
        EXPECT_TRUE(verloren->text().contains(u"nicht gespeichert"_s)) << verloren->text().toStdString();

        // Closing normally stores a threshold still being typed, so it is done here before
        // checking that the remaining rule is untouched.
        editor->close();
        const Flow bleibt = gespeichert(projectId).flows.at(0); // a copy: the project read is a temporary
        EXPECT_EQ(bleibt.name, u"Andere"_s);
        EXPECT_EQ(bleibt.schwelle, 2.0);
        editor.reset();
    }
}

} // namespace
} // namespace kx::test
