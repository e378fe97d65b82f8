/*
 * Checks the evaluation across projects: a benchmark table by category and a resource table by
 * person and category. The tests build accepted tasks with fall, store them through the fixture
 * and compare the rows as the cell texts the table derives from them. People come from a second
 * store. A change in either store must reach the open view, so the tests wait for its effect
 * before they read on.
 */
#include "BudgetFixture.h"

#include "ui/budget/AuswertungWeltView.h"
#include "ui/budget/BewertungsTabelle.h"
#include "ui/kit/SectionCard.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kx::test {
namespace {

constexpr auto abgenommen = ProjektAufgabe::Status::abgenommen;

class AuswertungWeltViewTest : public BudgetFixture {
protected:
    AuswertungWeltView& zeige()
    {
        // The view works on both stores; replacing it here ends the references returned by earlier
        // calls.
        view = std::make_unique<AuswertungWeltView>(*projects, *personen, [this](const QString& id) { geoeffnet.append(id); });
        view->resize(1100, 900);
        view->show();
        return *view;
    }
    // An evaluable task: estimate, booked hours, category and assignee.
    static ProjektAufgabe fall(double aufwand, double stunden, const QString& kategorie, std::optional<QUuid> person = {})
    {
        // The category doubles as title and one booking holds all the hours; without a person the
        // task stays unassigned.
        ProjektAufgabe a = aufgabe(kategorie, aufwand, abgenommen, {stunden});
        a.kategorie = kategorie;
        a.zugewiesenId = person;
        return a;
    }
    // Flattens a row into its six cells in column order, so one comparison covers them; symbol and
    // opacity are checked apart.
    static QStringList texte(const BewertungsTabelle::Zeile& z)
    {
        const BewertungsTabelle::Zellen c = BewertungsTabelle::zellen(z);
        return {c.erster, c.zweiter, c.n, c.treffer, c.abweichung, c.extra};
    }

    std::unique_ptr<AuswertungWeltView> view;
    QStringList geoeffnet;
};

TEST_P(AuswertungWeltViewTest, EmptyStateThenBothCardsFollowingTheStore)
{
    anlegen([](Project& p) { p.aufgaben = {aufgabe(u"offen"_s, 3.0, ProjektAufgabe::Status::inTest, {8.0})}; });
    AuswertungWeltView& v = zeige();
    EXPECT_TRUE(v.leerKarte()->isVisible());
    EXPECT_FALSE(v.benchmarkKarte()->isVisible());
    EXPECT_FALSE(v.ressourcenKarte()->isVisible());
    // The heading is looked up by its text among the visible labels; a hidden label with the same
    // words does not count.
    QStringList sichtbar;
    for (const QLabel* l : v.findChildren<QLabel*>())
        if (l->isVisible())
            sichtbar << l->text();
    EXPECT_TRUE(sichtbar.contains(u"Auswertung — Effektivität"_s));

    // Evaluable work without any person: the resource card has its header only.
    const QString id = anlegen([](Project& p) { p.aufgaben = {fall(2.0, 16.0, u"Bau"_s)}; }, u"Zweites"_s);
    // Once the benchmark card shows, the other card and the empty state must have followed too, so
    // they are read without a further wait.
    ASSERT_TRUE(warteBis([&] { return v.benchmarkKarte()->isVisible(); }));
    EXPECT_TRUE(v.ressourcenKarte()->isVisible());
    EXPECT_FALSE(v.leerKarte()->isVisible());
    EXPECT_TRUE(v.ressourcen()->zeilen().empty());
    EXPECT_EQ(v.ressourcen()->titel(), (QStringList{u"Person"_s, u"Kategorie"_s, u"n"_s, u"Treffer"_s, u"Abw."_s, QString()}));
    EXPECT_TRUE(v.ressourcenHinweis()->text().endsWith(u"(n < 3) nur Tendenz."_s));
    // One case: fully opaque, its own actual as the median.
    ASSERT_EQ(v.benchmark()->zeilen().size(), 1u);
    // eins refers into the table's own rows, so it is read before the change below can replace
    // them.
    const BewertungsTabelle::Zeile& eins = v.benchmark()->zeilen()[0];
    // 16 hours are 2.0 PT against 2.0: within, and a deviation of zero still carries the plus
    // sign.
    EXPECT_EQ(texte(eins), (QStringList{u"Bau"_s, u"—"_s, u"1"_s, u"100 %"_s, u"+0 %"_s, zahl(u"2.0 PT"_s)}));
    EXPECT_EQ(BewertungsTabelle::deckkraft(eins), 1.0);

    // 48 hours are 6.0 PT; with an even count the median is the mean of the middle two, (2 + 6) /
    // 2 = 4.
    aendern(id, [](Project& p) { p.aufgaben.push_back(fall(2.0, 48.0, u"Bau"_s)); });
    ASSERT_TRUE(warteBis([&] { return v.benchmark()->zeilen().at(0).kennzahlen.n == 2; }));
    EXPECT_EQ(texte(v.benchmark()->zeilen()[0])[5], zahl(u"4.0 PT"_s)) << "median of 2.0 and 6.0";
}

TEST_P(AuswertungWeltViewTest, WeakResourceRowsAndFigures)
{
    Person eva;
    eva.id = QUuid::createUuid();
    eva.name = u"Eva Berg"_s;
    Person jo;
    jo.id = QUuid::createUuid();
    jo.name = u"Jo Kern"_s;
    // People and tasks are stored before the view exists, so this covers its first fill and needs
    // no waiting.
    personen->setPersonen({eva, jo});
    personen->save();
    // Eva: 4 cases, 3 within, 25 % over in total; Jo: 2 cases.
    anlegen([&](Project& p) {
        // Eva's Bau hours are 8 + 8 + 4 + 20 = 40, so 5 PT against 4 make +25 %. The 4-hour case
        // counts as within and the 20-hour one does not, which gives 3 of 4.
        p.aufgaben = {fall(1.0, 8.0, u"Bau"_s, eva.id), fall(1.0, 8.0, u"Bau"_s, eva.id), fall(1.0, 4.0, u"Bau"_s, eva.id),
                      fall(1.0, 20.0, u"Bau"_s, eva.id), fall(1.0, 8.0, u"Test"_s, jo.id), fall(1.0, 8.0, u"Test"_s, jo.id),
                      fall(1.0, 8.0, u"Test"_s, eva.id), fall(1.0, 8.0, u"Test"_s, eva.id), fall(1.0, 8.0, u"Test"_s, eva.id)};
    });
    AuswertungWeltView& v = zeige();
    const auto& r = v.ressourcen()->zeilen();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(texte(r[0]), (QStringList{u"Eva Berg"_s, u"Bau"_s, u"4"_s, u"75 %"_s, u"+25 %"_s, QString()}));
    EXPECT_EQ(r[0].kennzahlen.ampel(), Bewertung::Ampel::negativ);
    EXPECT_EQ(BewertungsTabelle::zellen(r[0]).symbol, u"exclamationmark.triangle.fill"_s);
    EXPECT_EQ(texte(r[1]), (QStringList{u"Eva Berg"_s, u"Test"_s, u"3"_s, u"100 %"_s, u"+0 %"_s, QString()}));
    // Three cases are enough for a full row; Jo's two make the row weak, faded to 0.6 and marked
    // wenig.
    EXPECT_EQ(BewertungsTabelle::deckkraft(r[1]), 1.0);
    EXPECT_EQ(texte(r[2]), (QStringList{u"Jo Kern"_s, u"Test"_s, u"2"_s, u"100 %"_s, u"+0 %"_s, u"wenig"_s}));
    EXPECT_TRUE(r[2].schwach);
    EXPECT_EQ(BewertungsTabelle::deckkraft(r[2]), 0.6);
    // The benchmark knows no weak rows.
    for (const BewertungsTabelle::Zeile& b : v.benchmark()->zeilen())
        EXPECT_FALSE(b.schwach);
}

// Projects at 8 and 6 hours per day, each with one "Backend" task of 1 PT
// booked for one of its own days: on target across projects, as each alone.
TEST_P(AuswertungWeltViewTest, EachTaskCountsInItsOwnProjectsHoursPerDay)
{
    Person eva;
    eva.id = QUuid::createUuid();
    eva.name = u"Eva Berg"_s;
    personen->setPersonen({eva});
    personen->save();
    for (const double stunden : {8.0, 6.0})
        anlegen([&](Project& p) {
            // The booked hours equal the project's own day, so both tasks come to 1.0 PT. Reckoned
            // at 8 hours throughout, the 6 hours would be 0.75 PT and the deviation would fall
            // below zero.
            p.stundenProTag = stunden;
            p.aufgaben = {fall(1.0, stunden, u"Backend"_s, eva.id)};
        }, u"Projekt "_s + QString::number(stunden));
    AuswertungWeltView& v = zeige();
    // Both projects share one row, since category and person are the same.
    ASSERT_EQ(v.benchmark()->zeilen().size(), 1u);
    ASSERT_EQ(v.ressourcen()->zeilen().size(), 1u);
    EXPECT_EQ(texte(v.benchmark()->zeilen()[0]), (QStringList{u"Backend"_s, u"—"_s, u"2"_s, u"100 %"_s, u"+0 %"_s, zahl(u"1.0 PT"_s)}));
    EXPECT_EQ(texte(v.ressourcen()->zeilen()[0]), (QStringList{u"Eva Berg"_s, u"Backend"_s, u"2"_s, u"100 %"_s, u"+0 %"_s, u"wenig"_s}));
}

// A linked participant counts as its pool person, an external one by its own
// name; a person gone from the pool reads "—".
TEST_P(AuswertungWeltViewTest, PersonNamesThroughTheResolution)
{
    Person eva;
    eva.id = QUuid::createUuid();
    eva.name = u"Eva Berg"_s;
    Person weg;
    weg.id = QUuid::createUuid();
    weg.name = u"Weg"_s;
    personen->setPersonen({eva, weg});
    personen->save();
    // The participant's name differs from the pool's, so the check on category A shows which of
    // the two wins.
    const Beteiligter evaImProjekt{.id = QUuid::createUuid(), .name = u"E. Berg"_s, .personId = eva.id};
    const Beteiligter extern_{.id = QUuid::createUuid(), .name = u"Jo Extern"_s};
    anlegen([&](Project& p) {
        p.beteiligte = {evaImProjekt, extern_};
        // zugewiesenId can hold a linked participant's id, an external participant's id or a pool
        // person's id directly; the three categories tell these ways apart.
        p.aufgaben = {fall(1.0, 8.0, u"A"_s, evaImProjekt.id), fall(1.0, 8.0, u"B"_s, extern_.id), fall(1.0, 8.0, u"C"_s, weg.id)};
    });
    AuswertungWeltView& v = zeige();
    // Finds the row by category, so the row order does not matter, and reports a missing row as
    // text so that warteBis can go on polling.
    const auto name = [&](const QString& kategorie) {
        for (const BewertungsTabelle::Zeile& z : v.ressourcen()->zeilen())
            if (z.zweiter == kategorie)
                return BewertungsTabelle::zellen(z).erster;
        return u"fehlt"_s;
    };
    // Named while still in the pool, which makes the dash below an effect of the removal.
    EXPECT_EQ(name(u"C"_s), u"Weg"_s);
    personen->setPersonen({eva});
    personen->save();
    ASSERT_TRUE(warteBis([&] { return name(u"C"_s) == u"—"_s; }));
    EXPECT_EQ(name(u"A"_s), u"Eva Berg"_s);
    EXPECT_EQ(name(u"B"_s), u"Jo Extern"_s);
    // No row was clicked, so the callback must not have run.
    EXPECT_TRUE(geoeffnet.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Sprachen, AuswertungWeltViewTest, ::testing::Values("de_DE", "C"), sprachName);

} // namespace
} // namespace kx::test
