/*
 * Drives a whole FlowsSection with clicks and project changes, then compares what its cards show
 * with what the project holds. Opening a section already evaluates the active rules: the hits go
 * to the cards, and those not yet recorded go to the front of the project's history, which keeps
 * 200 entries. While a rule's editor is open no evaluation takes place; closing it makes up for
 * that. Tests look cards up by rule id or by position, which follows the order of the stored
 * rules. The answer to a modal question has to be set before the click that asks it.
 */
#include "base/Tageswechsel.h"
#include "ui/kit/AktionsChip.h"
#include "ui/kit/Kapsel.h"
#include "ui/rules/FlowEditorView.h"
#include "ui/rules/FlowKarte.h"
#include "ui/rules/FlowVerlaufView.h"
#include "ui/rules/FlowsSection.h"
#include "ui/kit/GekuerzteZeile.h"
#include "support/Sprache.h"
#include "support/Warten.h"
#include "RegelnFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace kx::test {
namespace {

using namespace Qt::StringLiterals;

// Adds one shown section to the rule fixture, owned here so that a test can work with a plain
// reference to it.
class FlowsSectionTest : public RegelnFixture {
protected:
    // The reference is valid until the next call: the new section is built first, then the
    // assignment destroys the old one. Tests that loop over cases therefore bind it anew in each
    // pass.
    FlowsSection& zeigen(const QString& id)
    {
        section = std::make_unique<FlowsSection>(kontext(), id);
        section->resize(900, 900);
        section->show();
        return *section;
    }
    // Uses the accessible names because a row can be a button or a label, and a button's text has
    // each "&" doubled while the accessible name is plain.
    static QStringList zeilenTexte(const FlowKarte& k)
    {
        QStringList out;
        for (QWidget* z : trefferZeilen(k))
            out.append(z->accessibleName());
        return out;
    }
    // Flushes first so that writes still waiting are counted too. Two equal results then mean that
    // nothing was written in between.
    qint64 schreibvorgaenge()
    {
        projects->flush();
        return projects->writer().finishedCount();
    }
    // The section was built on the fixture's context, so it has to be gone before the base class
    // takes its own state down.
    void TearDown() override
    {
        section.reset();
        RegelnFixture::TearDown();
    }
    std::unique_ptr<FlowsSection> section;
};

TEST_F(FlowsSectionTest, StandardRulesAreTakenOverAndOnlyNewHitsAreWritten)
{
    Project p;
    // Each task meets one rule: this one, due on 5 March, is 5 days overdue on 10 March, and the
    // other has nobody responsible.
    ProjektAufgabe frist = vergeben(u"Angebot"_s);
    frist.faellig = Date::fromDateTime(QDateTime(QDate(2026, 3, 5), QTime(12, 0)));
    p.aufgaben = {aufgabe(u"Ohne Besitzer"_s), frist};
    const QString id = anlegen(p);
    FlowsSection& s = zeigen(id);
    // Without rules the section offers the standard set and hides the chip for adding a single
    // rule; the click below swaps the two.
    ASSERT_TRUE(teil<QWidget>(&s, "keineFlows")->isVisibleTo(&s));
    EXPECT_FALSE(teil<AktionsChip>(&s, "flowHinzufuegen")->isVisibleTo(&s));
    EXPECT_TRUE(flowKarten(&s).empty());

    QTest::mouseClick(teil<QPushButton>(&s, "standardFlows"), Qt::LeftButton);
    const Project nachher = gespeichert(id);
    ASSERT_EQ(nachher.flows.size(), 5u);
    EXPECT_EQ(nachher.flows[0].name, u"Zur Abnahme ohne Prüfaufgabe → Prüfaufgabe vorschlagen"_s);
    EXPECT_EQ(flowKarten(&s).size(), 5u);
    EXPECT_FALSE(teil<QWidget>(&s, "keineFlows")->isVisibleTo(&s));
    EXPECT_TRUE(teil<AktionsChip>(&s, "flowHinzufuegen")->isVisibleTo(&s));
    // One history entry per hit, in hit order: the overdue rule comes before the owner rule.
    ASSERT_EQ(nachher.flowLaeufe.size(), 2u);
    EXPECT_EQ(nachher.flowLaeufe[0].ausloeser, u"„Angebot“ seit 5 Tag(en) überfällig"_s);
    EXPECT_EQ(nachher.flowLaeufe[1].ausloeser, u"„Ohne Besitzer“ ohne Verantwortlichen"_s);
    // Card 4 belongs to the owner rule, the last of the five; the overdue rule is card 3.
    EXPECT_EQ(zeilenTexte(*flowKarten(&s)[4]), QStringList{u"„Ohne Besitzer“ ohne Verantwortlichen"_s});

    // Takes both the change counter and the finished writes, so a write that leaves the counter
    // alone would be noticed as well.
    const qint64 zaehler = projects->changeCounter();
    const qint64 geschrieben = schreibvorgaenge();
    QTest::mouseClick(teil<AktionsChip>(&s, "jetztAuswerten"), Qt::LeftButton);
    EXPECT_EQ(projects->changeCounter(), zaehler) << "nothing new, nothing written";
    EXPECT_EQ(schreibvorgaenge(), geschrieben);
    EXPECT_EQ(s.treffer().size(), 2u);
    // The card resolves the plural, "5 Tagen", while the history entry checked above keeps "5
    // Tag(en)".
    EXPECT_EQ(zeilenTexte(*flowKarten(&s)[3]), QStringList{u"„Angebot“ seit 5 Tagen überfällig"_s});
}

TEST_F(FlowsSectionTest, NewEntriesGoInFrontAndTheHistoryKeeps200)
{
    Project p;
    p.flows = {regel(u"Besitzer"_s, Flow::Trigger::taskOhneOwner)};
    for (int i = 0; i < 10; ++i)
        p.aufgaben.push_back(aufgabe(u"T%1"_s.arg(i)));
    // 195 old entries and 10 new hits make 205, five over the limit. The new ones take places 0 to
    // 9, "alt 0" moves to 10, "alt 189" ends at 199, and "alt 190" to "alt 194" fall out.
    for (int i = 0; i < 195; ++i)
        p.flowLaeufe.push_back(lauf(u"Alt"_s, u"alt %1"_s.arg(i)));
    const QString id = anlegen(p);
    zeigen(id);

    const Project nachher = gespeichert(id);
    ASSERT_EQ(nachher.flowLaeufe.size(), 200u);
    // T0 stands first, so the new entries go in as one block in hit order. Putting them in front
    // one at a time would turn the order round.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(nachher.flowLaeufe[std::size_t(i)].ausloeser, u"„T%1“ ohne Verantwortlichen"_s.arg(i));
    EXPECT_EQ(nachher.flowLaeufe[10].ausloeser, u"alt 0"_s);
    EXPECT_EQ(nachher.flowLaeufe[199].ausloeser, u"alt 189"_s) << "the five oldest are dropped";
}

TEST_F(FlowsSectionTest, MoreThan200NewEntriesKeepTheFirst200AndTheRestIsNewAgainNextTime)
{
    Project p;
    p.flows = {regel(u"Besitzer"_s, Flow::Trigger::taskOhneOwner)};
    // 205 hits meet an empty history: T0 to T199 are stored and T200 to T204 do not fit.
    for (int i = 0; i < 205; ++i)
        p.aufgaben.push_back(aufgabe(u"T%1"_s.arg(i)));
    const QString id = anlegen(p);
    FlowsSection& s = zeigen(id);

    Project nachher = gespeichert(id);
    ASSERT_EQ(nachher.flowLaeufe.size(), 200u);
    EXPECT_EQ(nachher.flowLaeufe.front().ausloeser, u"„T0“ ohne Verantwortlichen"_s);
    EXPECT_EQ(nachher.flowLaeufe.back().ausloeser, u"„T199“ ohne Verantwortlichen"_s);

    // The second run finds T0 to T199 recorded and only T200 to T204 new. All five are written in
    // a single change, go to the front and push T195 to T199 out. A hit that was cut off is thus
    // delayed, not lost.
    const qint64 zaehler = projects->changeCounter();
    s.auswerten();
    EXPECT_EQ(projects->changeCounter(), zaehler + 1) << "the five cut off count as new again";
    nachher = gespeichert(id);
    ASSERT_EQ(nachher.flowLaeufe.size(), 200u);
    EXPECT_EQ(nachher.flowLaeufe.front().ausloeser, u"„T200“ ohne Verantwortlichen"_s);
}

TEST_F(FlowsSectionTest, CardsTellOffNoHitsAndShowAtMostFiveHits)
{
    Project p;
    // Three rules stand for the three states of a card: switched off, on without a hit, and on
    // with seven. The first and the last share their trigger, so only aktiv can explain why the
    // first has no rows.
    Flow aus = regel(u"Aus"_s, Flow::Trigger::taskOhneOwner);
    aus.aktiv = false;
    const Flow still = regel(u"Frist"_s, Flow::Trigger::fristUeberschritten);
    const Flow viele = regel(u"Besitzer"_s, Flow::Trigger::taskOhneOwner);
    p.flows = {aus, still, viele};
    for (int i = 0; i < 7; ++i)
        p.aufgaben.push_back(aufgabe(u"T%1"_s.arg(i)));
    FlowsSection& s = zeigen(anlegen(p));

    FlowKarte* k = flowKarte(&s, aus.id);
    ASSERT_NE(k, nullptr);
    EXPECT_DOUBLE_EQ(k->deckkraft(), 0.6);
    EXPECT_EQ(teil<QLabel>(k, "flowHinweis")->text(), u"Aus — wird nicht ausgewertet."_s);
    EXPECT_TRUE(trefferZeilen(*k).empty());
    EXPECT_FALSE(teil<QCheckBox>(k, "flowSchalter")->isChecked());

    k = flowKarte(&s, still.id);
    EXPECT_DOUBLE_EQ(k->deckkraft(), 1.0);
    EXPECT_EQ(teil<QLabel>(k, "flowHinweis")->text(), u"Keine Treffer."_s);
    EXPECT_TRUE(teil<QLabel>(k, "flowHinweis")->isVisibleTo(k));
    EXPECT_EQ(teil<QLabel>(k, "flowRegel")->text(), u"Frist überschritten → Benachrichtigung"_s);

    k = flowKarte(&s, viele.id);
    // The note and the rows exclude each other: it is shown for a rule that is off or has no hits,
    // and hidden here.
    EXPECT_FALSE(teil<QLabel>(k, "flowHinweis")->isVisibleTo(k));
    ASSERT_EQ(trefferZeilen(*k).size(), 5u);
    // The first five of the seven hits get a row, T0 to T4, and the other 7 - 5 = 2 are only
    // counted in the line below them.
    EXPECT_EQ(trefferZeilen(*k)[4]->accessibleName(), u"„T4“ ohne Verantwortlichen"_s);
    EXPECT_TRUE(teil<QLabel>(k, "flowMehr")->isVisibleTo(k));
    EXPECT_EQ(teil<QLabel>(k, "flowMehr")->text(), u"… und 2 weitere"_s);
}

// Open over midnight, a deadline passed at midnight is a hit on the card, as
// in a section opened then.
TEST_F(FlowsSectionTest, ADeadlinePassedAtMidnightIsAHitAsInAFreshSection)
{
    // Three seconds before midnight. pruefen is called after each change of the clock, so the test
    // need not wait for the day change to be noticed. The task is due on this date and so is not
    // overdue yet.
    Clock::setFixed(QDateTime(jetzt.date(), QTime(23, 59, 57)));
    Tageswechsel::programm().pruefen();
    Project p;
    const Flow frist = regel(u"Frist"_s, Flow::Trigger::fristUeberschritten);
    p.flows = {frist};
    ProjektAufgabe a = vergeben(u"Angebot"_s);
    a.faellig = Date::fromDateTime(QDateTime(jetzt.date(), QTime(0, 0)));
    p.aufgaben = {a};
    const QString id = anlegen(p);
    FlowsSection& gefolgt = zeigen(id);
    ASSERT_TRUE(trefferZeilen(*flowKarte(&gefolgt, frist.id)).empty());

    // Five seconds later by the clock the date has moved on by one, which makes the task 1 day
    // overdue.
    Clock::setFixed(QDateTime(jetzt.date().addDays(1), QTime(0, 0, 2)));
    Tageswechsel::programm().pruefen();
    QApplication::processEvents();
    // A second section beside the one held by the fixture, so that both are open on the same
    // project and can be compared row by row.
    FlowsSection frisch(kontext(), id);
    frisch.resize(900, 900);
    frisch.show();
    QApplication::processEvents();
    EXPECT_EQ(zeilenTexte(*flowKarte(&frisch, frist.id)), QStringList{u"„Angebot“ seit 1 Tag überfällig"_s});
    EXPECT_EQ(zeilenTexte(*flowKarte(&gefolgt, frist.id)), zeilenTexte(*flowKarte(&frisch, frist.id)));
    // Two sections have evaluated the hit by now, and the later one must recognise the entry the
    // earlier one wrote.
    EXPECT_EQ(projects->project(id)->flowLaeufe.size(), 1u) << "the hit is written once";
}

// In a narrow column a long rule name ends in "…" before the badges, and
// reads whole in its tool tip; a short one stays whole.
TEST_F(FlowsSectionTest, ALongRuleNameEndsInAnEllipsisBeforeItsBadges)
{
    Project p;
    // The name contains markup so that the tool tip check covers escaping too: it must show the
    // tags as text and not turn "sofort" bold.
    const Flow lang = regel(u"Gate-Kriterien erfüllt → Gate-Wizard vorschlagen <b>sofort</b>"_s, Flow::Trigger::taskOhneOwner);
    const Flow kurz = regel(u"Frist"_s, Flow::Trigger::fristUeberschritten);
    p.flows = {lang, kurz};
    FlowsSection& s = zeigen(anlegen(p));
    // Takes the width from 900 down to 400 so that the long name no longer fits. The events have
    // to run before positions and shortened texts are read.
    s.resize(400, 900);
    QCoreApplication::processEvents();

    const QLabel* name = teil<QLabel>(flowKarte(&s, lang.id), "flowName");
    EXPECT_TRUE(name->text().endsWith(u'…')) << name->text().toStdString();
    // An ellipsis alone proves little: the shortened text, measured in the label's own font, must
    // also fit into the label.
    EXPECT_LE(QFontMetrics(name->font()).horizontalAdvance(name->text()), name->width());
    const QWidget* badges = teil<QWidget>(flowKarte(&s, lang.id), "flowBadges");
    EXPECT_LE(name->geometry().right(), badges->geometry().left());
    EXPECT_EQ(name->toolTip(), lang.name.toHtmlEscaped());
    EXPECT_EQ(teil<QLabel>(flowKarte(&s, kurz.id), "flowName")->text(), u"Frist"_s);
}

TEST_F(FlowsSectionTest, ATaskHitOpensItsTaskWhileGateAndParticipantHitsArePlainText)
{
    Project p;
    const ProjektGate g = gate(u"G1"_s);
    // The data gives each rule exactly one hit: this accepted task completes gate G1, the next one
    // belongs to a participant who has been silent, and the last has nobody responsible.
    ProjektAufgabe fertig = vergeben(u"Abnahme"_s);
    fertig.status = ProjektAufgabe::Status::abgenommen;
    fertig.gateId = g.id;
    // The underscore is needed because extern is a C++ keyword.
    Beteiligter extern_;
    extern_.id = QUuid::createUuid();
    extern_.name = u"Firma Still"_s;
    ProjektAufgabe zugeteilt = aufgabe(u"Zulieferung"_s);
    zugeteilt.verantwortlichId = extern_.id;
    // The only response is from Monday 2 March. By 10 March that is 8 calendar days, yet the row
    // is expected to say 7 AT, so the count is not one of plain calendar days.
    Rueckmeldung r;
    r.id = QUuid::createUuid();
    r.aufgabeId = zugeteilt.id;
    r.datum = Date::fromDateTime(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    const ProjektAufgabe offen = aufgabe(u"Offen & frei"_s);
    p.gates = {g};
    p.beteiligte = {extern_};
    p.rueckmeldungen = {r};
    p.aufgaben = {fertig, zugeteilt, offen};
    const Flow besitzer = regel(u"Besitzer"_s, Flow::Trigger::taskOhneOwner);
    const Flow gateRegel = regel(u"Gate"_s, Flow::Trigger::gateKriterienErfuellt);
    const Flow stille = regel(u"Still"_s, Flow::Trigger::externStill);
    p.flows = {besitzer, gateRegel, stille};
    FlowsSection& s = zeigen(anlegen(p));

    ASSERT_EQ(trefferZeilen(*flowKarte(&s, besitzer.id)).size(), 1u);
    // The widget type tells the rows apart: a hit with a task is a QPushButton that can be
    // clicked, the others are a QLabel.
    auto* link = qobject_cast<QPushButton*>(trefferZeilen(*flowKarte(&s, besitzer.id))[0]);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->text(), u"„Offen && frei“ ohne Verantwortlichen"_s) << "an & in data is no mnemonic";
    QTest::mouseClick(link, Qt::LeftButton);
    // Comparing the whole list also rules out that one click opens the task twice or opens another
    // one.
    EXPECT_EQ(geoeffnet, std::vector<QUuid>{offen.id});

    for (const Flow& f : {gateRegel, stille}) {
        ASSERT_EQ(trefferZeilen(*flowKarte(&s, f.id)).size(), 1u) << f.name.toStdString();
        EXPECT_NE(qobject_cast<QLabel*>(trefferZeilen(*flowKarte(&s, f.id))[0]), nullptr) << f.name.toStdString();
    }
    EXPECT_EQ(trefferZeilen(*flowKarte(&s, gateRegel.id))[0]->accessibleName(), u"Gate „G1“ vollständig abgenommen"_s);
    EXPECT_EQ(trefferZeilen(*flowKarte(&s, stille.id))[0]->accessibleName(), u"„Firma Still“ still seit 7 AT"_s);
}

TEST_F(FlowsSectionTest, BadgesFollowActionAndMode)
{
    using A = Flow::Aktion;
    using M = Flow::Modus;
    // One case: the action and mode stored in a rule, and the badge names its card must show, in
    // this order.
    struct Fall {
        A aktion;
        M modus;
        QStringList badges;
    };
    // In the first case the action overrides the mode: a status suggestion set to direkt still
    // shows "via PL-Dialog". The KI analysis keeps the badge of its mode and adds "nur manuell" in
    // either mode.
    const std::vector<Fall> faelle{
        {A::statusVorschlag, M::direkt, {u"via PL-Dialog"_s}},
        {A::kiAnalyse, M::direkt, {u"direkt"_s, u"nur manuell"_s}},
        {A::kiAnalyse, M::viaPLDialog, {u"via PL-Dialog"_s, u"nur manuell"_s}},
        {A::nachfassEntwurf, M::direkt, {u"direkt"_s}},
        {A::benachrichtigung, M::viaPLDialog, {u"via PL-Dialog"_s}},
    };
    // Looked up by badge name. For a name that is not in the map, value() returns a default pair
    // with an empty text, so an unexpected badge does not match a real tool tip.
    const QMap<QString, std::pair<Kit::Role, QString>> art{
        {u"via PL-Dialog"_s, {Kit::Role::purple, u"Statuswirksam — wirkt nur nach Bestätigung im PL-Dialog."_s}},
        {u"direkt"_s, {Kit::Role::secondary, u"Unkritisch — läuft ohne Rückfrage (Benachrichtigung, Entwurf, Hinweis)."_s}},
        {u"nur manuell"_s, {Kit::Role::orange, u"KI-Lauf: sammelt Treffer, startet aber nur auf ausdrückliche Auslösung."_s}},
    };
    Project p;
    for (const Fall& f : faelle)
        p.flows.push_back(regel(u"R"_s, Flow::Trigger::taskOhneOwner, f.aktion, f.modus));
    FlowsSection& s = zeigen(anlegen(p));
    // Has to hold before the loop, which uses one index for both the cards and the cases.
    ASSERT_EQ(flowKarten(&s).size(), faelle.size());
    for (std::size_t i = 0; i < faelle.size(); ++i) {
        QStringList gezeigt;
        for (Kapsel* b : badges(*flowKarten(&s)[i])) {
            gezeigt.append(b->accessibleName());
            EXPECT_EQ(b->toolTip(), art.value(b->accessibleName()).second);
            EXPECT_EQ(b->teile().back().role, art.value(b->accessibleName()).first);
        }
        EXPECT_EQ(gezeigt, faelle[i].badges) << "case " << i;
    }
}

// The names the program gives rules read in the interface language while
// unchanged, and stay German in the project however long an English session
// looks at them; a name the user gave reads as typed in both languages.
TEST_F(FlowsSectionTest, ProgramNamedRulesReadInTheInterfaceLanguageAndStayGerman)
{
    // Names in stored order: the five standard rules, of which the second is renamed by the test,
    // then the rule added by hand.
    const QStringList deutsch{u"Zur Abnahme ohne Prüfaufgabe → Prüfaufgabe vorschlagen"_s, u"Nachfassen & Co"_s,
                              u"Gate-Kriterien erfüllt → Gate-Wizard vorschlagen"_s, u"Frist überschritten → Status-Vorschlag"_s,
                              u"Aufgabe ohne Verantwortlichen → Benachrichtigung"_s, u"Neuer Flow"_s};
    const struct {
        bool englisch;
        QStringList karten;
    } faelle[] = {
        {false, deutsch},
        {true,
         {u"For acceptance without a review task → Suggest review task"_s, u"Nachfassen & Co"_s,
          u"Gate criteria met → Suggest gate wizard"_s, u"Deadline passed → Status suggestion"_s,
          u"Task without a responsible person → Notification"_s, u"New flow"_s}},
    };
    for (const auto& fall : faelle) {
        // Exists in the second pass only and ends with it. It is in place before the click that
        // creates the standard rules, so the pass also shows that rules created in an English
        // session are stored under German names.
        std::optional<Englisch> englisch;
        if (fall.englisch)
            englisch.emplace();
        const QString id = anlegen(Project{});
        FlowsSection& s = zeigen(id);
        QTest::mouseClick(teil<QPushButton>(&s, "standardFlows"), Qt::LeftButton);
        // Renames a standard rule directly in the project. From then on the name counts as the
        // user's own and must no longer be translated.
        EXPECT_TRUE(projects->aendern(id, [](Project& p) { p.flows[1].name = u"Nachfassen & Co"_s; }));
        // The added rule opens its editor with the name field shown; closing it unchanged stores nothing.
        QTest::mouseClick(teil<AktionsChip>(&s, "flowHinzufuegen"), Qt::LeftButton);
        ASSERT_NE(s.editor(), nullptr);
        EXPECT_EQ(s.editor()->findChild<QLineEdit*>(u"flowName"_s)->text(), fall.karten.back());
        QTest::mouseClick(s.editor()->findChild<QPushButton*>(u"fertigKnopf"_s), Qt::LeftButton);
        // The editor may still exist when the click returns, so the test waits for it to go before
        // it reads the cards.
        ASSERT_TRUE(warteBis([&] { return s.editor() == nullptr; }));

        QStringList karten;
        // Takes the full name, because text() could be the shortened form when the column is
        // narrow.
        for (const FlowKarte* k : flowKarten(&s))
            karten << teil<GekuerzteZeile>(k, "flowName")->voll();
        EXPECT_EQ(karten, fall.karten) << "English " << fall.englisch;
        QStringList namen;
        for (const Flow& f : gespeichert(id).flows)
            namen << f.name;
        // The same German list is expected after both passes, whatever the cards displayed.
        EXPECT_EQ(namen, deutsch) << "English " << fall.englisch;
    }
}

TEST_F(FlowsSectionTest, AnAddedRuleOpensTheEditorAndEveryWayOfClosingItEvaluates)
{
    Project p;
    // One rule has to exist beforehand, since the chip for adding is hidden in a section without
    // rules. The task has nobody responsible, so it will be the first hit of the added rule.
    p.flows = {regel(u"Frist"_s, Flow::Trigger::fristUeberschritten)};
    p.aufgaben = {aufgabe(u"Offen"_s)};
    const QString id = anlegen(p);
    FlowsSection& s = zeigen(id);
    ASSERT_TRUE(teil<AktionsChip>(&s, "flowHinzufuegen")->isVisibleTo(&s));

    QTest::mouseClick(teil<AktionsChip>(&s, "flowHinzufuegen"), Qt::LeftButton);
    const Project nachher = gespeichert(id);
    ASSERT_EQ(nachher.flows.size(), 2u);
    // Refers into nachher, the project as stored right after the click. The id is what the rest of
    // the test uses to find the card again.
    const Flow& neu = nachher.flows[1];
    EXPECT_EQ(neu.name, u"Neuer Flow"_s);
    EXPECT_TRUE(neu.aktiv);
    EXPECT_EQ(neu.trigger, Flow::Trigger::taskOhneOwner);
    EXPECT_EQ(neu.aktion, Flow::Aktion::benachrichtigung);
    EXPECT_EQ(neu.modus, Flow::Modus::direkt);
    EXPECT_FALSE(neu.schwelle.has_value());
    ASSERT_NE(s.editor(), nullptr);
    EXPECT_EQ(s.editor()->flowId(), neu.id);
    EXPECT_TRUE(trefferZeilen(*flowKarte(&s, neu.id)).empty()) << "no evaluation while the editor is open";

    // Each way of closing evaluates: a task added meanwhile shows up as a hit.
    const std::vector<std::function<void(FlowEditorView&)>> schliessen{
        [](FlowEditorView& e) { QTest::keyClick(&e, Qt::Key_Escape); },
        [](FlowEditorView& e) { QTest::mouseClick(e.findChild<QPushButton*>(u"fertigKnopf"_s), Qt::LeftButton); },
        [](FlowEditorView& e) { QTest::keyClick(&e, Qt::Key_Return); },
        [](FlowEditorView& e) { e.close(); },
    };
    // The first pass closes the editor that adding the rule opened; later passes add a task and
    // reopen it with the card's edit button. "Offen" alone gives one hit and each later pass one
    // more, hence i + 1. The fourth pass ends at 4, still within the five rows a card shows.
    for (std::size_t i = 0; i < schliessen.size(); ++i) {
        if (i > 0) {
            EXPECT_TRUE(projects->aendern(id, [&](Project& x) { x.aufgaben.push_back(aufgabe(u"Neu %1"_s.arg(i))); }));
            QTest::mouseClick(teil<QToolButton>(flowKarte(&s, neu.id), "flowBearbeiten"), Qt::LeftButton);
        }
        ASSERT_NE(s.editor(), nullptr);
        schliessen[i](*s.editor());
        ASSERT_TRUE(warteBis([&] { return s.editor() == nullptr; })) << "way " << i;
        EXPECT_EQ(trefferZeilen(*flowKarte(&s, neu.id)).size(), i + 1) << "way " << i;
    }
}

TEST_F(FlowsSectionTest, SwitchingOffAndOnWritesNoSecondEntry)
{
    Project p;
    const Flow f = regel(u"Besitzer"_s, Flow::Trigger::taskOhneOwner);
    p.flows = {f};
    p.aufgaben = {aufgabe(u"Offen"_s)};
    const QString id = anlegen(p);
    FlowsSection& s = zeigen(id);
    // Opening the section has already recorded the hit once; this is the entry that must stay the
    // only one.
    ASSERT_EQ(gespeichert(id).flowLaeufe.size(), 1u);

    // The card is looked up by id for each step instead of being kept, so the test does not rely
    // on the same widget surviving the switch.
    QTest::mouseClick(teil<QCheckBox>(flowKarte(&s, f.id), "flowSchalter"), Qt::LeftButton);
    EXPECT_FALSE(gespeichert(id).flows[0].aktiv);
    EXPECT_FALSE(teil<QCheckBox>(flowKarte(&s, f.id), "flowSchalter")->isChecked());
    EXPECT_EQ(teil<QLabel>(flowKarte(&s, f.id), "flowHinweis")->text(), u"Aus — wird nicht ausgewertet."_s);
    EXPECT_TRUE(s.treffer().empty());

    // Switching on evaluates again and brings the row back. The history is compared with the hit
    // first, so it stays at one entry.
    QTest::mouseClick(teil<QCheckBox>(flowKarte(&s, f.id), "flowSchalter"), Qt::LeftButton);
    const Project nachher = gespeichert(id);
    EXPECT_TRUE(nachher.flows[0].aktiv);
    EXPECT_EQ(trefferZeilen(*flowKarte(&s, f.id)).size(), 1u);
    EXPECT_EQ(nachher.flowLaeufe.size(), 1u) << "the same hit with the same outcome is not recorded again";
}

TEST_F(FlowsSectionTest, DeletingAsksFirstAndKeepsTheHistory)
{
    Project p;
    const Flow f = regel(u"Besitzer"_s, Flow::Trigger::taskOhneOwner);
    p.flows = {f};
    p.aufgaben = {aufgabe(u"Offen"_s)};
    const QString id = anlegen(p);
    FlowsSection& s = zeigen(id);

    // Set before the click, because the question is asked and answered while the click is being
    // handled.
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::cancel);
    QTest::mouseClick(teil<QToolButton>(flowKarte(&s, f.id), "flowLoeschen"), Qt::LeftButton);
    ASSERT_TRUE(ModalQuestion::lastQuestion());
    EXPECT_EQ(ModalQuestion::lastQuestion()->title, u"Flow löschen?"_s);
    // The name is enclosed in U+2068 and U+2069, the Unicode isolate marks, which keep a name
    // written right to left from changing the order of the sentence around it.
    EXPECT_EQ(ModalQuestion::lastQuestion()->text, u"„\u2068Besitzer\u2069“ wird entfernt. Der Verlauf bleibt erhalten."_s);
    EXPECT_EQ(ModalQuestion::lastQuestion()->confirmText, u"Löschen"_s);
    // Cancelling must leave the rule in the project.
    EXPECT_EQ(gespeichert(id).flows.size(), 1u);

    ModalQuestion::setNextAnswer(ModalQuestion::Answer::confirm);
    QTest::mouseClick(teil<QToolButton>(flowKarte(&s, f.id), "flowLoeschen"), Qt::LeftButton);
    const Project nachher = gespeichert(id);
    EXPECT_TRUE(nachher.flows.empty());
    ASSERT_EQ(nachher.flowLaeufe.size(), 1u);
    // The entry keeps the id of the deleted rule, so code that reads the history has to cope with
    // ids for which no rule exists.
    EXPECT_EQ(nachher.flowLaeufe[0].flowId, f.id);
    EXPECT_TRUE(flowKarten(&s).empty());
    EXPECT_TRUE(teil<QWidget>(&s, "keineFlows")->isVisibleTo(&s));
}

TEST_F(FlowsSectionTest, TheHistoryOpensAgainAfterEachWayOfClosingIt)
{
    // A project without rules or entries is enough, since the history can be opened before
    // anything has run.
    FlowsSection& s = zeigen(anlegen(Project{}));
    const std::vector<std::function<void(FlowVerlaufView&)>> schliessen{
        [](FlowVerlaufView& v) { QTest::mouseClick(v.findChild<QPushButton*>(u"fertigKnopf"_s), Qt::LeftButton); },
        [](FlowVerlaufView& v) { QTest::keyClick(&v, Qt::Key_Escape); },
        [](FlowVerlaufView& v) { v.close(); },
    };
    for (std::size_t i = 0; i < schliessen.size(); ++i) {
        QTest::mouseClick(teil<AktionsChip>(&s, "verlaufZeigen"), Qt::LeftButton);
        ASSERT_NE(s.verlauf(), nullptr) << "way " << i;
        EXPECT_TRUE(s.verlauf()->isVisible());
        schliessen[i](*s.verlauf());
        // Accepts both outcomes, a null pointer or a sheet that is hidden but not yet deleted, so
        // no waiting is needed. The next pass then shows that the chip opens it again.
        EXPECT_FALSE(s.verlauf() && s.verlauf()->isVisible()) << "way " << i;
    }
}

TEST_F(FlowsSectionTest, ProjectSetUpIsForAdminsAndTheGateLineFollowsTheGates)
{
    struct Fall {
        std::optional<QString> rolle;
        std::vector<ProjektGate> gates;
        bool einrichten;
        bool gateZeile;
    };
    // A project without a server role can be set up just as by an admin. The gate line depends on
    // the gates alone: an open G1 shows it, while a released G1 or no gate at all hides it.
    const std::vector<Fall> faelle{
        {u"projekt_user"_s, {gate(u"G1"_s)}, false, true},
        {u"projekt_admin"_s, {gate(u"G1"_s, true)}, true, false},
        {std::nullopt, {}, true, false},
    };
    for (const Fall& f : faelle) {
        Project p;
        p.serverRolle = f.rolle;
        p.gates = f.gates;
        FlowsSection& s = zeigen(anlegen(p));
        EXPECT_EQ(teil<AktionsChip>(&s, "projektEinrichten")->isEnabled(), f.einrichten) << f.rolle.value_or(u"-"_s).toStdString();
        // The tool tip gives the reason only while the chip is disabled; an enabled chip has none.
        EXPECT_EQ(teil<AktionsChip>(&s, "projektEinrichten")->toolTip(), f.einrichten ? QString() : u"Projekt einrichten nur für Projekt-Admins"_s);
        EXPECT_EQ(teil<QLabel>(&s, "gateHinweis")->isVisibleTo(&s), f.gateZeile) << f.rolle.value_or(u"-"_s).toStdString();
    }
    // Releasing the last open gate takes the line away.
    Project p;
    // One gate is released and one is open, so a single open gate is enough to show the line.
    p.gates = {gate(u"G1"_s, true), gate(u"G2"_s)};
    const QString id = anlegen(p);
    FlowsSection& s = zeigen(id);
    EXPECT_TRUE(teil<QLabel>(&s, "gateHinweis")->isVisibleTo(&s));
    // No events are handled before the check that follows, so the section has to react within this
    // call.
    EXPECT_TRUE(projects->aendern(id, [](Project& x) { x.gates[1].freigegeben = true; }));
    EXPECT_FALSE(teil<QLabel>(&s, "gateHinweis")->isVisibleTo(&s));
}

TEST_F(FlowsSectionTest, AnotherProjectIdIsEvaluatedAtOnce)
{
    Project a;
    a.flows = {regel(u"Besitzer"_s, Flow::Trigger::taskOhneOwner)};
    a.aufgaben = {aufgabe(u"In A"_s)};
    Project b = a;
    // b is a copy of a and would otherwise share the rule's id; a new one keeps the rules of the
    // two projects apart.
    b.flows[0].id = QUuid::createUuid();
    b.aufgaben = {aufgabe(u"In B"_s)};
    const QString idA = anlegen(a);
    const QString idB = anlegen(b);
    FlowsSection& s = zeigen(idA);
    ASSERT_EQ(s.treffer().size(), 1u);

    // Neither auswerten nor the event loop runs after this, so the call itself must evaluate
    // project B and drop the hit of project A.
    s.setProjectId(idB);
    ASSERT_EQ(s.treffer().size(), 1u);
    EXPECT_EQ(s.treffer()[0].ausloeser, u"„In B“ ohne Verantwortlichen"_s);
    EXPECT_EQ(zeilenTexte(*flowKarten(&s)[0]), QStringList{u"„In B“ ohne Verantwortlichen"_s});
    // The hit found after the switch is also recorded, in the history of project B.
    EXPECT_EQ(gespeichert(idB).flowLaeufe.size(), 1u);
}

} // namespace
} // namespace kx::test
