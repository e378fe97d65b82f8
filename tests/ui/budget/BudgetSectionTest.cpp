/*
 * Drives one project's budget section as a user would and compares what it shows with what the
 * store holds. Widgets are found by object name, rows are read through their inhalt, and input
 * goes in by keys, clicks or emitted signals. Control runs both ways: a commit in a field or
 * picker must land in the store as one counted change, and a change made directly in the store
 * must show up in the open section. The second way takes time, so the tests wait for a visible
 * effect before they compare further.
 */
#include "BudgetFixture.h"

#include "ui/budget/BudgetSection.h"
#include "ui/budget/BudgetZeile.h"
#include "ui/budget/PaarZeile.h"
#include "support/Sprache.h"
#include "ui/kit/FeldHinweis.h"
#include "ui/kit/SectionCard.h"
#include "ui/people/AbrechnungsartenAuswahl.h"
#include "ui/kit/ZahlFeld.h"
#include "ui/kit/ZeilenListe.h"

#include <QComboBox>
#include <QLabel>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kx::test {
namespace {

// Gives no value when the label is absent, so a test can tell a pair that is not shown from one
// with some text.
std::optional<QString> wertVon(const std::vector<PaarZeile::Paar>& paare, const QString& label)
{
    for (const PaarZeile::Paar& p : paare)
        if (p.label == label)
            return p.wert;
    return std::nullopt;
}

// The object names are a contract with the section: renaming a widget there breaks the lookup
// here. The function returns a value, which rules out ASSERT, so the failure is recorded with the
// name before the caller gets the null pointer.
template<class T> T* teil(const QWidget& seite, const char* name)
{
    T* w = seite.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// The rows of a gate or milestone list, in list order.
std::vector<BudgetZeile*> zeilen(const QWidget& seite, const char* liste)
{
    std::vector<BudgetZeile*> out;
    // The cast is unchecked and holds just for lists filled with BudgetZeile, here gateZeilen and
    // meilensteinZeilen.
    for (QWidget* w : teil<ZeilenListe>(seite, liste)->zeilen())
        out.push_back(static_cast<BudgetZeile*>(w));
    return out;
}

QStringList namen(const std::vector<BudgetZeile*>& zeilen)
{
    QStringList n;
    // A row without an identifier yields its bare name, with no leading space.
    for (const BudgetZeile* z : zeilen)
        n << (z->inhalt().kennung.isEmpty() ? z->inhalt().name : z->inhalt().kennung + u' ' + z->inhalt().name);
    return n;
}

class BudgetSectionTest : public BudgetFixture {
protected:
    BudgetSection& zeige(const QString& id)
    {
        // The former section goes when the new one is assigned, and widget pointers taken from it
        // go with it; geoeffnet keeps what earlier sections reported.
        section = std::make_unique<BudgetSection>(id, *projects, *personen, [this](const QUuid& a) { geoeffnet.append(a); });
        section->resize(1100, 900);
        section->show();
        // The rows take their size once the layouts have had their turn.
        QCoreApplication::processEvents();
        return *section;
    }
    // A project whose tasks plan `plan` PT in all.
    QString projektMitPlan(std::optional<double> budget, double plan, std::optional<double> satz = std::nullopt)
    {
        return anlegen([&](Project& p) {
            p.budgetPT = budget;
            p.standardTagessatz = satz;
            // Split over two tasks so that the plan has to be summed: 9 becomes 5 + 4. A plan of 4
            // or less would leave A without a positive estimate.
            p.aufgaben = {aufgabe(u"A"_s, plan - 4.0), aufgabe(u"B"_s, 4.0)};
        });
    }
    // Types into a field and commits it with Return.
    void eingeben(ZahlFeld* feld, const QString& text)
    {
        feld->setFocus();
        feld->setText(text);
        QTest::keyClick(feld, Qt::Key_Return);
        // Return and leaving the field together must count as one change; the counter check in
        // NumberFieldsCommitInTheLocale relies on it.
        feld->clearFocus();
    }

    std::unique_ptr<BudgetSection> section;
    // Filled by the section's callback with the id of the milestone task that a click opens.
    QList<QUuid> geoeffnet;
};

TEST_P(BudgetSectionTest, UnknownOrRemovedProjectShowsOnlyTheNote)
{
    BudgetSection& s = zeige(u"fehlt"_s);
    EXPECT_TRUE(teil<QLabel>(s, "projektFehlt")->isVisible());
    EXPECT_EQ(teil<QLabel>(s, "projektFehlt")->text(), u"Projekt nicht gefunden."_s);
    EXPECT_FALSE(teil<SectionCard>(s, "methodeKarte")->isVisible());

    const QString id = projektMitPlan(10.0, 9.0);
    BudgetSection& t = zeige(id);
    EXPECT_FALSE(teil<QLabel>(t, "projektFehlt")->isVisible());
    // Taken while the project exists; the field outlives the project, as the section stays open
    // and just hides its parts.
    ZahlFeld* budget = teil<ZahlFeld>(t, "budgetFeld");
    entfernen(id);
    ASSERT_TRUE(warteBis([&] { return teil<QLabel>(t, "projektFehlt")->isVisible(); }));
    EXPECT_FALSE(teil<BudgetZeile>(t, "projektBudgetZeile")->isVisible());
    // A commit after the project went re-creates nothing.
    const qint64 vorher = projects->changeCounter();
    budget->setText(u"12"_s);
    // setText does not emit editingFinished, so the signal is sent by hand to reach the commit
    // path.
    emit budget->editingFinished();
    EXPECT_EQ(projects->project(id), nullptr);
    // The unchanged counter also rules out a write that would leave no project behind.
    EXPECT_EQ(projects->changeCounter(), vorher);
}

// The project's light line and euro line for the budget cases that matter.
TEST_P(BudgetSectionTest, ProjectLightFiguresAndBar)
{
    // An empty optional means that the pair is not shown or the bar has no fill, which is not the
    // same as a shown zero.
    struct Fall {
        std::optional<double> budget;
        double plan;
        std::optional<double> satz;
        QString ampel;
        QString figur;
        std::optional<QString> puffer, ueberzug, auslastung, euroBudget;
        std::optional<double> balken;
        Kit::Role balkenRolle;
    };
    // 9 of 10 PT is 90 % and tight with 1.0 PT left; 12 of 10 is 120 %, 2.0 PT over, with the bar
    // held at 1.0. A budget of 0 has no ratio, yet the whole plan of 12.0 PT counts as overrun. In
    // euros it reads 0 € at a rate of 800, while a rate of 0 gives no euro budget.
    const std::vector<Fall> faelle{
        {10.0, 9.0, std::nullopt, u"eng"_s, zahl(u"Plan 9.0 PT / Budget 10.0 PT"_s), zahl(u"1.0 PT"_s), std::nullopt, u"90 %"_s,
         std::nullopt, 0.9, Kit::Role::orange},
        {10.0, 12.0, std::nullopt, u"überzogen"_s, zahl(u"Plan 12.0 PT / Budget 10.0 PT"_s), std::nullopt, zahl(u"2.0 PT"_s),
         u"120 %"_s, std::nullopt, 1.0, Kit::Role::red},
        {std::nullopt, 12.0, 800.0, u"kein Budget"_s, zahl(u"Plan 12.0 PT"_s), std::nullopt, std::nullopt, std::nullopt,
         std::nullopt, std::nullopt, Kit::Role::secondary},
        {0.0, 12.0, 800.0, u"kein Budget"_s, zahl(u"Plan 12.0 PT / Budget 0.0 PT"_s), std::nullopt, zahl(u"12.0 PT"_s), std::nullopt,
         u"0 €"_s, 0.0, Kit::Role::secondary},
        {10.0, 5.0, 0.0, u"im Rahmen"_s, zahl(u"Plan 5.0 PT / Budget 10.0 PT"_s), zahl(u"5.0 PT"_s), std::nullopt, u"50 %"_s,
         std::nullopt, 0.5, Kit::Role::green},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.figur.toStdString());
        // Each case gets its own project and section, so nothing carries over from the case
        // before.
        BudgetSection& s = zeige(projektMitPlan(f.budget, f.plan, f.satz));
        const BudgetZeile::Inhalt& z = teil<BudgetZeile>(s, "projektBudgetZeile")->inhalt();
        EXPECT_EQ(z.name, f.ampel);
        EXPECT_EQ(z.figur, f.figur);
        EXPECT_EQ(wertVon(z.paare, u"Puffer"_s), f.puffer);
        EXPECT_EQ(wertVon(z.paare, u"Überzug"_s), f.ueberzug);
        EXPECT_EQ(wertVon(z.paare, u"Auslastung"_s), f.auslastung);
        EXPECT_EQ(wertVon(teil<PaarZeile>(s, "euroZeile")->paare(), u"Budget"_s), f.euroBudget);
        // The plan pair stands in the euro line even without a rate; just the budget pair depends
        // on having both a budget and a rate.
        EXPECT_TRUE(wertVon(teil<PaarZeile>(s, "euroZeile")->paare(), u"Plan"_s).has_value());
        EXPECT_EQ(z.balken.has_value(), f.balken.has_value());
        if (f.balken)
            EXPECT_DOUBLE_EQ(*z.balken, *f.balken);
        EXPECT_EQ(z.balkenRolle, f.balkenRolle);
    }
    // Budget 0 leaves a stub, no budget no fill, an overrun the whole track.
    BudgetSection& null = zeige(projektMitPlan(0.0, 12.0));
    EXPECT_EQ(teil<BudgetZeile>(null, "projektBudgetZeile")->balkenGefuellt(), 3);
    BudgetSection& ohne = zeige(projektMitPlan(std::nullopt, 12.0));
    EXPECT_EQ(teil<BudgetZeile>(ohne, "projektBudgetZeile")->balkenGefuellt(), 0);
    BudgetSection& ueber = zeige(projektMitPlan(10.0, 12.0));
    const BudgetZeile* ueberZeile = teil<BudgetZeile>(ueber, "projektBudgetZeile");
    // The track is 16 pixels narrower than the row, and a ratio of 1.2 fills it without running
    // past its end.
    EXPECT_EQ(ueberZeile->balkenGefuellt(), ueberZeile->width() - 16);
}

TEST_P(BudgetSectionTest, EuroAndEffortHints)
{
    const QString id = anlegen([](Project& p) {
        // Three of five tasks carry an estimate, which is the 3/5 in the text below.
        p.aufgaben = {aufgabe(u"a"_s, 1.0), aufgabe(u"b"_s, 1.0), aufgabe(u"c"_s, 1.0), aufgabe(u"d"_s), aufgabe(u"e"_s)};
    });
    BudgetSection& s = zeige(id);
    // Neither a person nor the project has a day rate yet, so the euro hint shows.
    EXPECT_TRUE(teil<QLabel>(s, "euroHinweis")->isVisible());
    EXPECT_TRUE(teil<QLabel>(s, "aufwandHinweis")->isVisible());
    EXPECT_EQ(teil<QLabel>(s, "aufwandHinweis")->text(), u"Budget-Auslastung zählt nur Aufgaben mit gepflegtem Aufwand (3/5). Pflege "
                                          u"Aufwände im Board/Inspektor, damit Plan-PT vollständig ist."_s);

    // A day rate of 0 counts as set.
    Person eva;
    eva.id = QUuid::createUuid();
    eva.name = u"Eva"_s;
    // Zero is a set value, unlike an empty optional; the hint asks whether a rate exists, not
    // whether it is positive.
    eva.tagessatz = 0.0;
    personen->setPersonen({eva});
    personen->save();
    ASSERT_TRUE(warteBis([&] { return !teil<QLabel>(s, "euroHinweis")->isVisible(); }));
    // Emptying the pool brings the hint back, so the project's own rate is tested alone in the
    // next step.
    personen->setPersonen({});
    personen->save();
    ASSERT_TRUE(warteBis([&] { return teil<QLabel>(s, "euroHinweis")->isVisible(); }));
    aendern(id, [](Project& p) { p.standardTagessatz = 0.0; });
    ASSERT_TRUE(warteBis([&] { return !teil<QLabel>(s, "euroHinweis")->isVisible(); }));
    EXPECT_FALSE(wertVon(teil<PaarZeile>(s, "euroZeile")->paare(), u"Budget"_s)) << "a rate of 0 prices no budget";

    // With an estimate on all five tasks nothing is left out of the plan, and the hint has to go.
    aendern(id, [](Project& p) {
        for (ProjektAufgabe& a : p.aufgaben)
            a.aufwandPT = 2.0;
    });
    ASSERT_TRUE(warteBis([&] { return !teil<QLabel>(s, "aufwandHinweis")->isVisible(); }));
    // A project without tasks has 0 of 0 estimates, which must not count as incomplete.
    BudgetSection& leer = zeige(anlegen([](Project&) {}));
    EXPECT_FALSE(teil<QLabel>(leer, "aufwandHinweis")->isVisible());
}

// Each commit is one saved, counted change; what does not read as a number leaves the value.
TEST_P(BudgetSectionTest, NumberFieldsCommitInTheLocale)
{
    const QString id = projektMitPlan(std::nullopt, 9.0);
    BudgetSection& s = zeige(id);
    // A missing budget shows as an empty field with a dash as placeholder, so the dash is never
    // text to be parsed.
    EXPECT_EQ(teil<ZahlFeld>(s, "budgetFeld")->placeholderText(), u"—"_s);
    EXPECT_TRUE(teil<ZahlFeld>(s, "budgetFeld")->text().isEmpty());

    qint64 zaehler = projects->changeCounter();
    eingeben(teil<ZahlFeld>(s, "budgetFeld"), deutsch() ? u"1,5"_s : u"1.5"_s);
    EXPECT_EQ(projects->changeCounter(), zaehler + 1);
    // gespeichert flushes and reads through a new store, so this proves the value in the file and
    // not just in memory.
    EXPECT_EQ(gespeichert(id).budgetPT, 1.5);
    ASSERT_TRUE(warteBis([&] { return teil<BudgetZeile>(s, "projektBudgetZeile")->inhalt().figur.endsWith(zahl(u"Budget 1.5 PT"_s)); }));

    aendern(id, [](Project& p) { p.stundenProTag = 7.5; });
    // The field has to show 7.5 first; otherwise the refusals below would be compared with an
    // older text.
    ASSERT_TRUE(warteBis([&] { return teil<ZahlFeld>(s, "stundenFeld")->wert() == 7.5; }));
    // inf and nan can pass as floating-point numbers in a parser, so they are tried along with
    // plain letters.
    for (const QString& text : {u"abc"_s, u"inf"_s, u"nan"_s}) {
        zaehler = projects->changeCounter();
        eingeben(teil<ZahlFeld>(s, "stundenFeld"), text);
        EXPECT_EQ(projects->changeCounter(), zaehler) << text.toStdString();
        EXPECT_EQ(projects->project(id)->stundenProTag, 7.5) << text.toStdString();
        // After a refusal and leaving the field, the stored value stands there again in the
        // locale's form.
        EXPECT_EQ(teil<ZahlFeld>(s, "stundenFeld")->text(), deutsch() ? u"7,5"_s : u"7.5"_s);
    }
    // A typed 0 is stored as 0.0, while an emptied field clears the value; the two must not merge.
    eingeben(teil<ZahlFeld>(s, "stundenFeld"), u"0"_s);
    EXPECT_EQ(gespeichert(id).stundenProTag, 0.0);
    eingeben(teil<ZahlFeld>(s, "stundenFeld"), QString());
    EXPECT_EQ(gespeichert(id).stundenProTag, std::nullopt);

    // Shown with the locale's grouping, read back the same way.
    aendern(id, [](Project& p) { p.standardTagessatz = 1500.5; });
    ASSERT_TRUE(warteBis([&] { return teil<ZahlFeld>(s, "standardsatzFeld")->wert() == 1500.5; }));
    EXPECT_EQ(teil<ZahlFeld>(s, "standardsatzFeld")->text(), deutsch() ? u"1.500,5"_s : u"1,500.5"_s);
    eingeben(teil<ZahlFeld>(s, "standardsatzFeld"), deutsch() ? u"1.250,25"_s : u"1,250.25"_s);
    EXPECT_EQ(gespeichert(id).standardTagessatz, 1250.25);
}

// The project's budget in person-days and its day rate in euros, typed key by
// key in each language: the language's number is stored; the other language's
// separators are named at the field with the number meant, and nothing is
// stored or reset while the text stays to be corrected.
TEST_P(BudgetSectionTest, PersonDaysAndEurosTypedInEachLanguageAreStoredOrNamedAtTheField)
{
    // The body runs German and English by itself, so a second pass under C would add nothing.
    if (!deutsch())
        GTEST_SKIP() << "both languages are set up inside";
    struct Zeile {
        const char* feld;
        const char* getippt;
        std::optional<double> wert; // none: refused
        const char* meldung;
    };
    struct Sprache {
        bool englisch;
        std::vector<Zeile> zeilen;
    };
    // The entries run in order on one section, so a refused one must leave the value of the last
    // accepted one. In German 1.500 is grouping and gives 1500; 12.5 has no group of three digits,
    // is refused, and the budget stays at 1500.
    const Sprache sprachen[] = {
        {false,
         {{"budgetFeld", "12,5", 12.5, ""},
          {"budgetFeld", "1.500", 1500.0, ""},
          {"budgetFeld", "12.5", std::nullopt, "„12.5“ ist hier keine Zahl — schreibe 12,5"},
          {"budgetFeld", "12 PT", 12.0, ""},
          {"budgetFeld", "12 Tage", std::nullopt, "„12 Tage“ ist keine Zahl"},
          {"standardsatzFeld", "850", 850.0, ""},
          {"standardsatzFeld", "1.250,25", 1250.25, ""},
          {"standardsatzFeld", "1,250.25", std::nullopt, "„1,250.25“ ist hier keine Zahl — schreibe 1250,25"},
          {"standardsatzFeld", "850 EUR", 850.0, ""},
          {"standardsatzFeld", "850 $", std::nullopt, "„850 $“ ist keine Zahl"}}},
        {true,
         {{"budgetFeld", "12.5", 12.5, ""},
          {"budgetFeld", "1,500", 1500.0, ""},
          {"budgetFeld", "1,5", std::nullopt, "“1,5” is not a number here — use 1.5"},
          {"budgetFeld", "inf", std::nullopt, "“inf” is not a number"},
          {"standardsatzFeld", "850", 850.0, ""},
          {"standardsatzFeld", "1,250.25", 1250.25, ""},
          {"standardsatzFeld", "1.250,25", std::nullopt, "“1.250,25” is not a number here — use 1250.25"}}},
    };
    for (const Sprache& sprache : sprachen) {
        // Set up before the section is built, so its texts and fields start in English, and held
        // until the end of this pass.
        std::optional<Englisch> englisch;
        if (sprache.englisch)
            englisch.emplace();
        // A new project per language, so no number from the German pass can make an English check
        // succeed.
        const QString id = projektMitPlan(std::nullopt, 9.0);
        BudgetSection& s = zeige(id);
        // Focus has to come and go for real here, since a refused text stays while the field is
        // edited and is replaced on leaving.
        QApplication::setActiveWindow(&s);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
        for (const Zeile& z : sprache.zeilen) {
            SCOPED_TRACE(z.getippt);
            ZahlFeld* feld = teil<ZahlFeld>(s, z.feld);
            // Hides the fixture's method of the same name: this one reads the store in memory,
            // with no flush and no second store.
            const auto gespeichert = [&] {
                const Project* p = projects->project(id);
                return QByteArray(z.feld) == "budgetFeld" ? p->budgetPT : p->standardTagessatz;
            };
            const std::optional<double> vorher = gespeichert();
            feld->setFocus();
            // Select all first, so that the typed keys replace the shown value instead of joining
            // it.
            QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(feld, QString::fromUtf8(z.getippt));
            QTest::keyClick(feld, Qt::Key_Return);
            EXPECT_EQ(gespeichert(), z.wert ? z.wert : vorher);
            // Read before the field is left; an accepted entry expects an empty message, which
            // also shows that an earlier one was cleared.
            EXPECT_EQ(FeldHinweis::text(feld), QString::fromUtf8(z.meldung));
            // Taken, shown with the locale's grouping; refused, the text stays to be corrected.
            EXPECT_EQ(feld->text(), z.wert ? ZahlText::kurz(*z.wert, 2, feld->locale(), true) : QString::fromUtf8(z.getippt));
            feld->clearFocus();
            EXPECT_EQ(feld->wert(), gespeichert()) << "left, the field shows the stored value";
        }
    }
}

TEST_P(BudgetSectionTest, MethodAndUnitPickers)
{
    const QString id = anlegen([](Project& p) {
        p.methode = Projektmethode::scrum;
        p.aufgaben = {aufgabe(u"a"_s, 3.0)};
    });
    BudgetSection& s = zeige(id);
    EXPECT_EQ(teil<QComboBox>(s, "vorgehensmodell")->currentText(), u"Scrum / Agil"_s);
    EXPECT_EQ(teil<SectionCard>(s, "methodeKarte")->icon(), u"arrow.triangle.2.circlepath"_s);
    EXPECT_FALSE(teil<ZahlFeld>(s, "spFeld")->isVisible());
    EXPECT_FALSE(teil<QLabel>(s, "methodeHinweis")->text().contains(u"Story Points"_s));
    // A Scrum project without gates hides the gate card; the Kanban test below shows it because
    // gates exist.
    EXPECT_FALSE(teil<SectionCard>(s, "gatesKarte")->isVisible());

    const qint64 zaehler = projects->changeCounter();
    teil<QComboBox>(s, "vorgehensmodell")->setCurrentIndex(0);
    // Qt emits activated for a choice by the user and not for setCurrentIndex, so the test sends
    // the signal itself.
    emit teil<QComboBox>(s, "vorgehensmodell")->activated(0);
    EXPECT_EQ(projects->changeCounter(), zaehler + 1);
    const Project p = gespeichert(id);
    EXPECT_EQ(p.methode, Projektmethode::wasserfall);
    EXPECT_EQ(p.aufgaben[0].aufwandPT, 3.0) << "estimates stay";
    // Waterfall shows the gate card even with no gates, and then a note takes the place of the
    // rows.
    ASSERT_TRUE(warteBis([&] { return teil<SectionCard>(s, "gatesKarte")->isVisible(); }));
    EXPECT_EQ(teil<SectionCard>(s, "methodeKarte")->icon(), u"signpost.right.and.left"_s);
    EXPECT_TRUE(teil<QLabel>(s, "gatesLeer")->isVisible());
    EXPECT_EQ(teil<QLabel>(s, "gatesLeer")->text(), u"Noch keine Gates angelegt (Board-Tab)."_s);

    emit teil<QComboBox>(s, "schaetzeinheit")->activated(1);
    ASSERT_TRUE(warteBis([&] { return teil<ZahlFeld>(s, "spFeld")->isVisible(); }));
    // With no factor stored the text uses 1.00, the same value it falls back to for the negative
    // entry below.
    const QString satz = u" Story Points werden mit %1 PT/SP in Personentage übersetzt — Budget, Kosten und Auslastung "
                         u"rechnen weiter in PT."_s;
    EXPECT_EQ(teil<QLabel>(s, "methodeHinweis")->text(),
              u"Phasen und Quality-Gates führen die Struktur; Board und Zeitplan folgen den Gates."_s + satz.arg(zahl(u"1.00"_s)));
    eingeben(teil<ZahlFeld>(s, "spFeld"), deutsch() ? u"0,5"_s : u"0.5"_s);
    ASSERT_TRUE(warteBis([&] { return teil<QLabel>(s, "methodeHinweis")->text().endsWith(satz.arg(zahl(u"0.50"_s))); }));
    // A negative factor is stored as typed, but the text reckons with 1.00.
    eingeben(teil<ZahlFeld>(s, "spFeld"), u"-2"_s);
    ASSERT_TRUE(warteBis([&] { return teil<QLabel>(s, "methodeHinweis")->text().endsWith(satz.arg(zahl(u"1.00"_s))); }));
    // Back to PT hides the factor but keeps it.
    emit teil<QComboBox>(s, "schaetzeinheit")->activated(0);
    ASSERT_TRUE(warteBis([&] { return !teil<ZahlFeld>(s, "spFeld")->isVisible(); }));
    // Still -2.0: neither the fallback in the text nor the switch back to PT writes to the
    // project.
    EXPECT_EQ(gespeichert(id).ptProStoryPoint, -2.0);
}

TEST_P(BudgetSectionTest, GateAndMilestoneRowsInOrderWithIdentifiers)
{
    const QString id = anlegen([](Project& p) {
        p.kuerzel = u"ABC"_s;
        p.methode = Projektmethode::kanban;
        // B and the unnamed gate share order 1 and keep their order in the project, so the rows
        // show indices 1, 2, 0.
        p.gates = {gate(u"A"_s, 2), gate(u"B"_s, 1), gate(QString(), 1)};
        ProjektAufgabe maerz = aufgabe(u"März"_s);
        maerz.art = ProjektAufgabe::Art::milestone;
        maerz.faellig = tag(2026, 3, 1);
        // Has no due date and therefore comes last, although it is stored second.
        ProjektAufgabe offen = aufgabe(QString());
        offen.art = ProjektAufgabe::Art::milestone;
        ProjektAufgabe feb = aufgabe(u"Februar"_s);
        feb.art = ProjektAufgabe::Art::milestone;
        feb.faellig = tag(2026, 2, 1);
        feb.budgetPT = 4.0;
        ProjektAufgabe arbeit = aufgabe(u"Arbeit"_s, 5.0);
        // Naming Februar as a dependency is what counts this task's 5.0 PT to that milestone: 5 of
        // 4 PT is 125 %.
        arbeit.abhaengigkeiten = {feb.id};
        p.aufgaben = {maerz, offen, feb, arbeit};
    });
    BudgetSection& s = zeige(id);
    const Project& p = *projects->project(id);
    ASSERT_TRUE(teil<SectionCard>(s, "gatesKarte")->isVisible()) << "a Kanban project with gates shows them";
    // The store gives out the numbers, so they are read from the saved project instead of being
    // written into the expectation.
    const auto g = [&](int i) { return QString::number(p.gates[std::size_t(i)].nummer); };
    EXPECT_EQ(namen(zeilen(s, "gateZeilen")), (QStringList{u"ABC-G"_s + g(1) + u" B"_s, u"ABC-G"_s + g(2) + u" (Gate)"_s,
                                                  u"ABC-G"_s + g(0) + u" A"_s}));
    const auto m = [&](int i) { return u"ABC-"_s + QString::number(p.aufgaben[std::size_t(i)].nummer); };
    EXPECT_EQ(namen(zeilen(s, "meilensteinZeilen")),
              (QStringList{m(2) + u" Februar"_s, m(0) + u" März"_s, m(1) + u" (Meilenstein)"_s}));
    const BudgetZeile::Inhalt& feb = zeilen(s, "meilensteinZeilen")[0]->inhalt();
    EXPECT_EQ(feb.figur, zahl(u"5.0 PT / 4.0 PT"_s));
    EXPECT_EQ(feb.figurRolle, Kit::Role::red);
    EXPECT_EQ(wertVon(feb.paare, u"Auslastung"_s), u"125 %"_s);
    EXPECT_EQ(zeilen(s, "meilensteinZeilen")[1]->inhalt().figur, zahl(u"0.0 PT · kein Budget"_s));
    EXPECT_EQ(zeilen(s, "gateZeilen")[0]->inhalt().figur, zahl(u"0.0 PT · kein Budget"_s));

    // In a narrow column the pairs go onto further lines, and the row grows to show them
    // (with a day rate the milestone with work has four pairs).
    EXPECT_TRUE(projects->aendern(id, [](Project& p) { p.standardTagessatz = 123456.0; }));
    QCoreApplication::processEvents();
    // Fetched after the rate change, so the pointer is a row of the list as it now stands.
    BudgetZeile* zeile = zeilen(s, "meilensteinZeilen")[0];
    ASSERT_EQ(zeile->inhalt().paare.size(), 4u);
    // Height with the pairs on one line; the narrow layout must exceed it and the wide one must
    // return to it.
    const int breit = zeile->height();
    s.resize(260, 2400); // tall enough that nothing is squeezed: in the program a scroll area holds it
    QCoreApplication::processEvents();
    EXPECT_GT(zeile->heightForWidth(zeile->width()), breit) << "pairs on one line at " << zeile->width() << " px";
    // The row really gets the height it asks for at this width; asking alone would still leave
    // pairs cut off.
    EXPECT_EQ(zeile->height(), zeile->heightForWidth(zeile->width()));
    s.resize(1100, 900);
    QCoreApplication::processEvents();
    EXPECT_EQ(zeile->height(), breit);

    // The identifiers without a project code or before numbering.
    ProjektGate drei = gate(u"X"_s);
    drei.nummer = 3;
    EXPECT_EQ(BudgetSection::gateKennung(drei, QString()), u"G3"_s);
    EXPECT_EQ(BudgetSection::gateKennung(drei, u"ABC"_s), u"ABC-G3"_s);
    // Number 0 stands for a gate not yet numbered; even with a project code it gets no identifier
    // instead of ABC-G0.
    drei.nummer = 0;
    EXPECT_EQ(BudgetSection::gateKennung(drei, u"ABC"_s), QString());
}

TEST_P(BudgetSectionTest, MilestoneClickOpensItsTaskOnceGateRowsDoNot)
{
    const QString id = anlegen([](Project& p) {
        p.methode = Projektmethode::hybrid;
        p.gates = {gate(u"G"_s)};
        ProjektAufgabe spaet = aufgabe(u"Spät"_s);
        spaet.art = ProjektAufgabe::Art::milestone;
        spaet.faellig = tag(2026, 5, 1);
        ProjektAufgabe frueh = aufgabe(u"Früh"_s);
        frueh.art = ProjektAufgabe::Art::milestone;
        frueh.faellig = tag(2026, 4, 1);
        // Stored late before early, so row 0 belongs to task index 1 and a click that mixed up the
        // two orders would show.
        p.aufgaben = {spaet, frueh};
    });
    BudgetSection& s = zeige(id);
    const QUuid frueh = projects->project(id)->aufgaben[1].id;
    BudgetZeile* zeile = zeilen(s, "meilensteinZeilen")[0];
    EXPECT_EQ(zeile->cursor().shape(), Qt::PointingHandCursor);
    // Aimed 3 pixels above the lower edge, to prove that the whole row reacts and not just its
    // texts.
    QTest::mouseClick(zeile, Qt::LeftButton, {}, QPoint(zeile->width() / 2, zeile->height() - 3));
    EXPECT_EQ(geoeffnet, QList<QUuid>{frueh});
    BudgetZeile* gateZeile = zeilen(s, "gateZeilen")[0];
    EXPECT_NE(gateZeile->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(gateZeile, Qt::LeftButton, {}, gateZeile->rect().center());
    // Still one entry: the click on the gate row added nothing.
    EXPECT_EQ(geoeffnet.size(), 1);
    EXPECT_TRUE(teil<AbrechnungsartenAuswahl>(s, "abrechnungsarten")->isVisible());
}

// Rows are kept by their gate or milestone: a change, a reorder or a removal
// leaves the other rows' widgets, and a click opens the row's own milestone.
TEST_P(BudgetSectionTest, RowsStayWithTheirRecordsAcrossChangesAndReorders)
{
    const QString id = anlegen([](Project& p) {
        p.methode = Projektmethode::wasserfall;
        p.gates = {gate(u"Eins"_s, 1), gate(u"Zwei"_s, 2), gate(u"Drei"_s, 3)};
        // Früh falls due in April and Spät in May, so the rows start in stored order.
        for (const auto& [titel, monat] : {std::pair{u"Früh"_s, 4}, std::pair{u"Spät"_s, 5}}) {
            ProjektAufgabe m = aufgabe(titel);
            m.art = ProjektAufgabe::Art::milestone;
            m.faellig = tag(2026, monat, 1);
            p.aufgaben.push_back(m);
        }
    });
    BudgetSection& s = zeige(id);
    // Maps row names to widget pointers, so that a test can ask whether a record kept its widget
    // wherever it now stands.
    const auto nachName = [&](const char* liste) {
        QHash<QString, BudgetZeile*> out;
        for (BudgetZeile* z : zeilen(s, liste))
            out.insert(z->inhalt().name, z);
        return out;
    };
    const auto titel = [&](const char* liste) {
        QStringList out;
        for (const BudgetZeile* z : zeilen(s, liste))
            out << z->inhalt().name;
        return out;
    };
    // Remembered before the change; the comparisons below are on these pointers, not on texts.
    const auto gates = nachName("gateZeilen");
    const auto meilensteine = nachName("meilensteinZeilen");

    aendern(id, [](Project& p) {
        p.gates[0].name = u"Eins neu"_s;
        // Just the order values trade places; the gates keep their positions in the project, which
        // matters for the erase below.
        std::swap(p.gates[1].reihenfolge, p.gates[2].reihenfolge);
        // Moves Früh from April past Spät in May, so the two milestone rows must swap.
        p.aufgaben[0].faellig = tag(2026, 6, 1);
    });
    // value(0) gives an empty string for an empty list, so polling cannot run out of range.
    ASSERT_TRUE(warteBis([&] { return titel("gateZeilen").value(0) == u"Eins neu"_s; }));
    EXPECT_EQ(titel("gateZeilen"), (QStringList{u"Eins neu"_s, u"Drei"_s, u"Zwei"_s}));
    // The renamed gate is looked up under its old name and must still own the same widget.
    EXPECT_EQ(zeilen(s, "gateZeilen")[0], gates.value(u"Eins"_s));
    EXPECT_EQ(nachName("gateZeilen").value(u"Zwei"_s), gates.value(u"Zwei"_s));
    EXPECT_EQ(nachName("gateZeilen").value(u"Drei"_s), gates.value(u"Drei"_s));
    EXPECT_EQ(titel("meilensteinZeilen"), (QStringList{u"Spät"_s, u"Früh"_s}));
    // Compares both names with their widgets at once; the rows moved, but neither was rebuilt or
    // given the other's record.
    EXPECT_EQ(nachName("meilensteinZeilen"), meilensteine);

    // Index 1 is still Zwei in the project although it is shown last, so Eins and Drei remain.
    aendern(id, [](Project& p) { p.gates.erase(p.gates.begin() + 1); });
    ASSERT_TRUE(warteBis([&] { return zeilen(s, "gateZeilen").size() == 2; }));
    EXPECT_EQ(zeilen(s, "gateZeilen"), (std::vector{gates.value(u"Eins"_s), gates.value(u"Drei"_s)}));

    // After the reorder the first row is the late milestone, and a click opens it.
    const Project& p = *projects->project(id);
    BudgetZeile* erste = zeilen(s, "meilensteinZeilen")[0];
    QTest::mouseClick(erste, Qt::LeftButton, {}, erste->rect().center());
    // Spät is task index 1; a row that kept its old position's target would open Früh instead.
    EXPECT_EQ(geoeffnet, QList<QUuid>{p.aufgaben[1].id});
    // A milestone removed before the rows follow opens nothing.
    const QUuid frueh = p.aufgaben[0].id;
    // The pointer is taken before the removal and the click follows without waiting, because the
    // list drops the row once it catches up.
    BudgetZeile* zweite = zeilen(s, "meilensteinZeilen")[1];
    aendern(id, [&](Project& x) { x.aufgaben.erase(x.aufgaben.begin()); });
    QTest::mouseClick(zweite, Qt::LeftButton, {}, zweite->rect().center());
    EXPECT_FALSE(geoeffnet.contains(frueh));
}

TEST_P(BudgetSectionTest, NoMilestoneCardWithoutMilestonesAndFollowsAnEstimateChangedElsewhere)
{
    const QString id = projektMitPlan(20.0, 9.0);
    BudgetSection& s = zeige(id);
    EXPECT_FALSE(teil<SectionCard>(s, "meilensteinKarte")->isVisible());
    // 14 + 4 = 18 PT of 20 is 90 %, so the light must also change to tight.
    aendern(id, [](Project& p) { p.aufgaben[0].aufwandPT = 14.0; });
    ASSERT_TRUE(warteBis([&] { return teil<BudgetZeile>(s, "projektBudgetZeile")->inhalt().figur == zahl(u"Plan 18.0 PT / Budget 20.0 PT"_s); }));
    EXPECT_EQ(teil<BudgetZeile>(s, "projektBudgetZeile")->inhalt().name, u"eng"_s);
}

// Runs under both locales, since zahl and the typed separators depend on the parameter.
INSTANTIATE_TEST_SUITE_P(Sprachen, BudgetSectionTest, ::testing::Values("de_DE", "C"), sprachName);

} // namespace
} // namespace kx::test
