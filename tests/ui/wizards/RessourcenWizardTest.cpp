/*
 * Drives a wizard that takes on a person or agent and spreads the result over two stores: the
 * person pool and the chosen projects. The kind picked on the first page decides what follows:
 * internal people and agents get a pool entry, externals exist only as project participants. Tests
 * go through the pages for kind, details, projects and closing, compare the preview lines, finish,
 * and read both stores back. Further tests cover store changes while the wizard is open, keyboard
 * use and the reading of numbers.
 */
#include "ui/wizards/RessourcenWizard.h"

#include "stores/SessionStore.h"
#include "support/Warten.h"
#include "ui/kit/FeldHinweis.h"
#include "ui/wizards/WizardUmgebung.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QApplication>

#include <gtest/gtest.h>

#include <cmath>

namespace kx {
namespace {

using namespace Qt::StringLiterals;
using Typ = RessourcenAufnahme::Typ;

// Provides three skills, one team and two projects, with no people in the pool. A test that finds
// one pool entry therefore knows the wizard made it.
class RessourcenWizardTest : public test::WizardUmgebung {
protected:
    void SetUp() override
    {
        WizardUmgebung::SetUp();
        // The order matters: a later test renames BIM through index 1 of the skill list.
        personen->addSkill(u"Statik"_s);
        personen->addSkill(u"BIM"_s);
        personen->addSkill(u"Vergabe"_s);
        personen->addTeam(u"Planung"_s);
        Project a;
        a.name = u"Hafen Nord"_s;
        a.kuerzel = u"HAF"_s;
        idA = anlegen(a).id;
        // Gives the second project a later time, so that the newest-first order of the store is
        // fixed: Brücke Ost before Hafen Nord.
        Clock::advance(1000);
        Project b;
        b.name = u"Brücke Ost"_s;
        b.kuerzel = u"BRO"_s;
        idB = anlegen(b).id;
    }

    static void typ(RessourcenWizard& w, const QString& karte) { finde<QAbstractButton>(w, karte)->click(); }
    // Finds the field by its label. The call names the base class because this overload hides the
    // inherited one.
    static void tippen(RessourcenWizard& w, const QString& feld, const QString& text)
    {
        WizardUmgebung::tippen(finde<QLineEdit>(w, feld), text);
    }

    // Only ids are kept; tests fetch the current project by id when they need it.
    QString idA;
    QString idB;
};

// The full path for an internal person: one pool entry, and in both projects a participant, two
// tasks and a history entry.
TEST_F(RessourcenWizardTest, InternalPersonJoinsTwoProjectsWithTasksOwnedByItsParticipants)
{
    RessourcenWizard w(*projects, *personen, idA);
    zeigen(w);
    weiter(w);
    EXPECT_FALSE(w.weiterKnopf()->isEnabled()) << "no name yet";
    // The blanks and the tab around the name are dropped for the heading and for storing.
    tippen(w, u"Name"_s, u"  Mia Berg \t"_s);
    EXPECT_EQ(w.kopfZeilen(), (QStringList{u"Ressource aufnehmen"_s, u"Mia Berg"_s}));
    tippen(w, u"E-Mail"_s, u" mia@firma.de "_s);
    tippen(w, u"Kapazität (PT/Woche)"_s, u"4,5"_s);
    finde<QCheckBox>(w, u"Statik"_s)->click();
    finde<QCheckBox>(w, u"BIM"_s)->click();
    QComboBox* team = finde<QComboBox>(w, u"Team"_s);
    // Index 0 means no team, so 1 is Planung. As the index is set in code, activated has to be
    // sent by hand.
    team->setCurrentIndex(1);
    Q_EMIT team->activated(1);
    weiter(w);
    EXPECT_TRUE(finde<QCheckBox>(w, u"Hafen Nord"_s)->isChecked()) << "the opening project is ticked";
    // Added to the project the wizard was opened from, which makes two.
    finde<QCheckBox>(w, u"Brücke Ost"_s)->click();
    weiter(w);
    tippen(w, u"Zugangs-Hinweis"_s, u" SSO "_s);
    // Store order is newest first.
    const QStringList zeilen{u"„Mia Berg“ wird als interne Ressource im Mitarbeiter-Pool angelegt"_s,
                             u"Als Beteiligte(r) zugeordnet: Brücke Ost, Hafen Nord"_s, u"2 Onboarding-Aufgaben je Projekt"_s};
    EXPECT_EQ(wirkung(w), zeilen);
    const qint64 projektZaehler = projects->changeCounter();
    const qint64 poolZaehler = personen->changeCounter();
    abschliessen(w);
    // One update per project, with participant, tasks and history together, and one for the pool.
    EXPECT_EQ(projects->changeCounter(), projektZaehler + 2);
    EXPECT_EQ(personen->changeCounter(), poolZaehler + 1);

    const std::vector<Person> pool = poolGespeichert();
    ASSERT_EQ(pool.size(), 1u);
    const Person& mia = pool[0];
    EXPECT_EQ(mia.name, u"Mia Berg"_s);
    // Kept as typed, blanks included, unlike the name.
    EXPECT_EQ(mia.email, u" mia@firma.de "_s);
    EXPECT_EQ(mia.typ, Person::Typ::intern);
    // "4,5" was read with a decimal comma.
    EXPECT_EQ(mia.kapazitaetPT, 4.5);
    // The day rate was left blank and stays unset; it does not become zero.
    EXPECT_FALSE(mia.tagessatz.has_value());
    EXPECT_EQ(mia.teamId, personen->teams()[0].id);
    ASSERT_EQ(mia.skills.size(), 2u);
    // Ticking a skill sets no level, so both get the default of 3.
    for (const SkillLevel& s : mia.skills)
        EXPECT_EQ(s.level, 3);
    EXPECT_NE(mia.nummer, 0);

    // Collects the participant ids over both projects; two different ids at the end show that each
    // project got its own participant for the same person.
    QSet<QUuid> beteiligtenIds;
    for (const QString& id : {idA, idB}) {
        const Project s = gespeichert(id);
        ASSERT_EQ(s.beteiligte.size(), 1u);
        const Beteiligter& b = s.beteiligte[0];
        beteiligtenIds.insert(b.id);
        // The way back to the pool: both participants point to the one new person.
        EXPECT_EQ(b.personId, mia.id);
        EXPECT_EQ(b.name, u"Mia Berg"_s);
        EXPECT_TRUE(b.organisation.isEmpty());
        ASSERT_EQ(s.aufgaben.size(), 2u);
        EXPECT_EQ(s.aufgaben[0].titel, u"Zugänge einrichten: Mia Berg"_s);
        EXPECT_EQ(s.aufgaben[1].titel, u"Einarbeitung planen: Mia Berg"_s);
        for (const ProjektAufgabe& a : s.aufgaben) {
            // The hint is trimmed and put after "Zugang: " in the notes of both tasks.
            EXPECT_EQ(a.notizen, u"Zugang: SSO"_s);
            EXPECT_EQ(a.verantwortlich, u"Mia Berg"_s);
            EXPECT_EQ(a.verantwortlichId, b.id) << "tasks name the participant, never the pool person";
            EXPECT_EQ(a.quelle, u"Ressourcen-Onboarding"_s);
            EXPECT_NE(a.nummer, 0);
        }
        // The responsible id must resolve within the project, here to exactly one participant.
        EXPECT_EQ(s.zustaendige(s.aufgaben[0]).size(), 1u);
        ASSERT_EQ(s.flowLaeufe.size(), 1u);
        // The history entry carries the id of the participant it created, so it differs between
        // the projects.
        EXPECT_EQ(s.flowLaeufe[0].flowId, b.id);
        // The history keeps the stored wording; the screen reads its counts.
        QStringList gespeichert = zeilen;
        // Only the line with the task count is worded differently in the history.
        gespeichert.replace(2, u"2 Onboarding-Aufgabe(n) je Projekt"_s);
        EXPECT_EQ(s.flowLaeufe[0].ergebnis, gespeichert.join(u" · "_s));
        EXPECT_EQ(s.flowLaeufe[0].ausloeser, u"Mia Berg"_s);
    }
    EXPECT_EQ(beteiligtenIds.size(), 2);
}

// Boxes must be updated in place when a store changes. Comparing widget pointers before and after
// shows this; a rebuilt page could look the same and still lose ticks or focus.
TEST_F(RessourcenWizardTest, StoreChangesKeepTheBoxesOfOtherRecordsAndWhatIsTicked)
{
    RessourcenWizard w(*projects, *personen, idA);
    zeigen(w);
    weiter(w);
    tippen(w, u"Name"_s, u"Mia"_s);
    QCheckBox* statik = finde<QCheckBox>(w, u"Statik"_s);
    QCheckBox* bim = finde<QCheckBox>(w, u"BIM"_s);
    statik->click();
    QComboBox* team = finde<QComboBox>(w, u"Team"_s);

    // A skill renamed and another added elsewhere: every box stays, the ticked one ticked.
    std::vector<Skill> skills = personen->skills();
    skills[1].name = u"BIM 2"_s;
    // Replaces the whole list; the renamed skill keeps its id, as only its name was changed in the
    // copy.
    personen->setSkills(std::move(skills));
    personen->addSkill(u"Akustik"_s);
    personen->addTeam(u"Bau"_s);
    // Lets queued events run, so the page can take in the store changes before it is read.
    QApplication::processEvents();
    EXPECT_EQ(finde<QCheckBox>(w, u"Statik"_s), statik);
    EXPECT_TRUE(statik->isChecked());
    // Same widget under a new label, and still not ticked.
    EXPECT_EQ(finde<QCheckBox>(w, u"BIM 2"_s), bim);
    EXPECT_FALSE(bim->isChecked());
    EXPECT_TRUE(finde<QCheckBox>(w, u"Akustik"_s));
    EXPECT_EQ(finde<QComboBox>(w, u"Team"_s), team);
    EXPECT_EQ(team->count(), 3) << "none, Planung, Bau";

    // The projects step: a renamed project keeps its ticked box.
    weiter(w);
    QCheckBox* hafen = finde<QCheckBox>(w, u"Hafen Nord"_s);
    QCheckBox* bruecke = finde<QCheckBox>(w, u"Brücke Ost"_s);
    // Changes a copy and hands it back to the store; the id stays the same, so the box can be
    // matched to it.
    Project a = *projects->project(idA);
    a.name = u"Hafen Süd"_s;
    projects->update(a);
    QApplication::processEvents();
    EXPECT_EQ(finde<QCheckBox>(w, u"Hafen Süd"_s), hafen);
    EXPECT_TRUE(hafen->isChecked());
    EXPECT_EQ(finde<QCheckBox>(w, u"Brücke Ost"_s), bruecke);
}

// Return on the kind the keyboard is on goes on with that kind, not with the one checked before.
TEST_F(RessourcenWizardTest, ReturnOnAFocusedKindGoesOnWithThatKind)
{
    // Opened without a project, so none is ticked in advance.
    RessourcenWizard w(*projects, *personen, std::nullopt);
    zeigen(w);
    ASSERT_EQ(w.eingabe().typ, Typ::intern);
    auto* extern_ = finde<QAbstractButton>(w, u"Extern"_s);
    // Moves only the focus. Internal is still the kind in force until Return is pressed.
    extern_->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(extern_->hasFocus());
    // One key press has to do two things in order: take over the focused kind, then go on to the
    // next page.
    QTest::keyClick(extern_, Qt::Key_Return);
    EXPECT_EQ(w.eingabe().typ, Typ::extern_);
    EXPECT_TRUE(extern_->isChecked());
    EXPECT_EQ(w.index(), 1) << "the default button went on";
}

// An external person is held back until a project is chosen, and then leaves the pool empty.
TEST_F(RessourcenWizardTest, ExternalNeedsAProjectAndStaysOutOfThePool)
{
    RessourcenWizard w(*projects, *personen, std::nullopt);
    zeigen(w);
    typ(w, u"Extern"_s);
    weiter(w);
    tippen(w, u"Name"_s, u"Kai Lenz"_s);
    tippen(w, u"Organisation"_s, u"Statikbüro Lenz"_s);
    tippen(w, u"Funktion / Rolle"_s, u"Prüfstatiker"_s);
    weiter(w);
    // Nothing is ticked because the wizard was opened without a project.
    EXPECT_FALSE(w.weiterKnopf()->isEnabled());
    EXPECT_EQ(hinweise(w), QStringList{u"Externe brauchen mindestens ein Projekt — außerhalb eines Projekts gibt es sie im Modell nicht."_s});
    // The input object enforces the rule as well, apart from the locked button.
    EXPECT_FALSE(w.eingabe().abschlussMoeglich());
    EXPECT_EQ(w.eingabe().fehlendText(), u"Externe brauchen mindestens ein Projekt."_s);
    finde<QCheckBox>(w, u"Hafen Nord"_s)->click();
    EXPECT_TRUE(w.weiterKnopf()->isEnabled());
    weiter(w);
    // Creating tasks is on from the start, so this click turns it off and the task line is missing
    // from the preview.
    finde<QCheckBox>(w, u"Onboarding-Aufgaben in den gewählten Projekten anlegen"_s)->click();
    EXPECT_EQ(wirkung(w), (QStringList{u"„Kai Lenz“ wird als externer Beteiligter geführt — kein Pool-Eintrag, keine Kapazität"_s,
                                       u"Als Beteiligte(r) zugeordnet: Hafen Nord"_s}));
    abschliessen(w);
    EXPECT_TRUE(poolGespeichert().empty());
    const Project s = gespeichert(idA);
    ASSERT_EQ(s.beteiligte.size(), 1u);
    EXPECT_EQ(s.beteiligte[0].organisation, u"Statikbüro Lenz"_s);
    EXPECT_EQ(s.beteiligte[0].funktion, u"Prüfstatiker"_s);
    // With no pool entry there is nothing to point to.
    EXPECT_FALSE(s.beteiligte[0].personId.has_value());
    EXPECT_TRUE(s.aufgaben.empty());
    // The history entry is written even though no tasks were made.
    EXPECT_EQ(s.flowLaeufe.size(), 1u);
    EXPECT_TRUE(gespeichert(idB).beteiligte.empty());
}

// Two cases in one run: details left over from another kind, and a ticked project removed before
// finishing.
TEST_F(RessourcenWizardTest, AgentKeepsOnlyItsBudgetAndAProjectGoneMeanwhileIsSkipped)
{
    RessourcenWizard w(*projects, *personen, idA);
    zeigen(w);
    weiter(w);
    tippen(w, u"Name"_s, u"Bot-9"_s);
    // Capacity and skill are entered while the kind is still internal. After the change to agent
    // they must not reach the stored person.
    tippen(w, u"Kapazität (PT/Woche)"_s, u"5"_s);
    finde<QCheckBox>(w, u"Statik"_s)->click();
    zurueck(w);
    typ(w, u"KI-Agent"_s);
    weiter(w);
    // Words after the number are accepted in this field: "1200 je Woche" is stored as 1200.
    tippen(w, u"Budget je Woche"_s, u"1200 je Woche"_s);
    weiter(w);
    finde<QCheckBox>(w, u"Brücke Ost"_s)->click();
    weiter(w);
    SessionStore sessions;
    // Removed after it was ticked. Both the preview and the saving have to drop it and go on with
    // the project that is left.
    projects->remove(*projects->project(idB), sessions);
    EXPECT_EQ(wirkung(w)[1], u"Als Beteiligte(r) zugeordnet: Hafen Nord"_s);
    abschliessen(w);
    const std::vector<Person> pool = poolGespeichert();
    ASSERT_EQ(pool.size(), 1u);
    EXPECT_EQ(pool[0].typ, Person::Typ::kiAgent);
    EXPECT_EQ(pool[0].budgetProWoche, 1200.0);
    // An agent has a weekly budget but no capacity, day rate, team or skills, even where some were
    // entered earlier.
    EXPECT_FALSE(pool[0].kapazitaetPT || pool[0].tagessatz || pool[0].teamId);
    EXPECT_TRUE(pool[0].skills.empty());
    const Project s = gespeichert(idA);
    ASSERT_EQ(s.aufgaben.size(), 2u);
    // The second task depends on the kind: rights and budget limit for an agent, planning the
    // introduction for an internal person.
    EXPECT_EQ(s.aufgaben[1].titel, u"Rechte und Budgetgrenze festlegen: Bot-9"_s);
    // No access hint was typed, so the notes stay empty and have no bare "Zugang: " prefix.
    EXPECT_TRUE(s.aufgaben[1].notizen.isEmpty());
    EXPECT_EQ(projects->projects().size(), 1u);
}

// Numbers read in the interface language, grouping included: a German
// "1.500" is 1500, never 1.5; text that is no finite number stays unset.
TEST_F(RessourcenWizardTest, NumberTextsReadAsTheLanguageWritesThem)
{
    const QLocale deutsch(QLocale::German, QLocale::Germany);
    const QLocale englisch(QLocale::English, QLocale::UnitedStates);
    // Each case pairs a language and a text with the expected number; an empty optional means
    // refused. The locale is held by reference, so both locales have to outlive the table.
    const struct {
        const QLocale& locale;
        QString text;
        std::optional<double> wert;
    } faelle[] = {
        {deutsch, u"4,5"_s, 4.5},          {deutsch, u"1.500"_s, 1500.0},      {deutsch, u"1.234,50"_s, 1234.5},
        {deutsch, u" 4\n"_s, 4.0},         {deutsch, u"-2"_s, -2.0},           {deutsch, u"0"_s, 0.0},
        {deutsch, u"4.5"_s, std::nullopt}, {deutsch, u"1,234.50"_s, std::nullopt}, {deutsch, u"4 PT"_s, std::nullopt},
        {deutsch, u"0x1p3"_s, std::nullopt}, {deutsch, u""_s, std::nullopt},   {deutsch, u"inf"_s, std::nullopt},
        {deutsch, u"nan"_s, std::nullopt}, {deutsch, u"1e999"_s, std::nullopt},
        {englisch, u"4.5"_s, 4.5},         {englisch, u"1,500"_s, 1500.0},     {englisch, u"1,234.50"_s, 1234.5},
        {englisch, u"4,5"_s, std::nullopt}, {englisch, u"1.234,50"_s, std::nullopt},
    };
    // Comparing the optionals tells "0", a valid zero, from a refused text. "1.234,50" gives
    // 1234.5 in German and is refused in English.
    for (const auto& f : faelle)
        EXPECT_EQ(RessourcenAufnahme::zahl(f.text, f.locale), f.wert) << f.text.toStdString() << " in "
                                                                      << f.locale.name().toStdString();

    // Through the sheet: text that is no number holds the page with a message
    // at its field, and what is typed is stored as it reads.
    RessourcenWizard w(*projects, *personen, std::nullopt);
    zeigen(w);
    weiter(w);
    tippen(w, u"Name"_s, u"Ole"_s);
    // In German the dot groups thousands, and "4.5" has no group of three digits after it, so it
    // is refused, not guessed.
    tippen(w, u"Kapazität (PT/Woche)"_s, u"4.5"_s);
    // Here the dot is a valid grouping and the sign after the number is dropped, which gives 1500.
    tippen(w, u"Tagessatz (€/PT, optional)"_s, u"1.500 €"_s);
    auto* kapazitaet = finde<QLineEdit>(w, u"Kapazität (PT/Woche)"_s);
    // This step must fail: the checks below look for the same field, still visible, with its
    // message.
    weiter(w);
    EXPECT_TRUE(kapazitaet->isVisible()) << "the page is held";
    EXPECT_EQ(FeldHinweis::text(kapazitaet), u"„4.5“ ist hier keine Zahl — schreibe 4,5"_s);
    // The refused text is left in place for the user to correct.
    EXPECT_EQ(kapazitaet->text(), u"4.5"_s);
    // Selects the refused text so that the new entry replaces it.
    kapazitaet->selectAll();
    // zahl() refuses a unit, as "4 PT" in the table shows, but the field accepts one.
    tippen(w, u"Kapazität (PT/Woche)"_s, u"4,5 PT"_s);
    weiter(w);
    // The field is hidden once the next page is shown.
    EXPECT_FALSE(kapazitaet->isVisible());
    // Passes the projects page with nothing ticked, which is allowed for an internal person.
    weiter(w);
    abschliessen(w);
    const std::vector<Person> pool = poolGespeichert();
    ASSERT_EQ(pool.size(), 1u);
    EXPECT_EQ(pool[0].kapazitaetPT, 4.5);
    EXPECT_EQ(pool[0].tagessatz, 1500.0);
    // The pool was also saved without an error.
    EXPECT_FALSE(personen->speicherFehler().has_value());
}

} // namespace
} // namespace kx
