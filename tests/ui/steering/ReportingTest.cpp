/*
 * Checks the reporting area from the formulas up to the live view: key figures, their tiles, the
 * forecast rows and how they follow changes. All tests but the last feed hand-made figures
 * straight into the calculation or the widgets, so the expected numbers can be worked out from the
 * literals. The last one goes through stores and calculator, and waits after each change until the
 * new figures are shown. Rows and tiles are judged by their texts, colours and positions.
 */
#include "SteuerungFixture.h"

#include "support/Warten.h"
#include "ui/steering/ForecastSektion.h"
#include "ui/steering/ForecastZeile.h"
#include "ui/steering/Kennzahlen.h"
#include "ui/steering/KennzahlenSektion.h"
#include "ui/kit/KennzahlKachel.h"

#include <QLabel>

#include <QCoreApplication>

#include <vector>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kx::test {
namespace {

// A tile of the key figures by its object name.
KennzahlKachel* kachel(const QWidget& karte, const char* name)
{
    auto* k = karte.findChild<KennzahlKachel*>(QString::fromLatin1(name));
    EXPECT_NE(k, nullptr) << name;
    return k;
}

// The three lists run in parallel, one entry per week: planned work, capacity and the share of the
// week the person is present. Their lengths must match the number of weeks given to reportStand.
Arbeitspool::AuslastungsZeile reportZeile(const QString& name, std::vector<double> geplant, std::vector<double> kapazitaet,
                                          std::vector<double> anteil, Person::Typ typ = Person::Typ::intern)
{
    Person p;
    p.id = QUuid::createUuid();
    p.name = name;
    p.typ = typ;
    return {p, std::move(geplant), std::move(kapazitaet), std::move(anteil)};
}

SteuerungsStand reportStand(std::vector<Arbeitspool::AuslastungsZeile> zeilen, int wochen = 2)
{
    SteuerungsStand s;
    // Weeks start on Monday, 2 March 2026, and follow in steps of seven days; the third would be
    // 16 March.
    for (int w = 0; w < wochen; ++w)
        s.auslastung.wochenStart.push_back(Date::fromDateTime(QDateTime(QDate(2026, 3, 2).addDays(7 * w), QTime())));
    // Region, skill coverage and bottlenecks keep their defaults, so a test sets just what it
    // needs.
    s.auslastung.zeilen = std::move(zeilen);
    s.wochen = wochen;
    return s;
}

class ReportingTest : public SteuerungFixture {};

TEST_F(ReportingTest, MeanUtilisationIsTheMeanOfThePersonsOwnMeans)
{
    // 200 % and 0 % give 100 %, whatever the capacities; a person without
    // capacity in any week is left out of the mean but counts as absent.
    const Kennzahlen k = Kennzahlen::berechnen(reportStand({
        reportZeile(u"A"_s, {20, 20}, {10, 10}, {1, 1}),
        reportZeile(u"B"_s, {0, 5}, {50, 5}, {1, 1}),  // 0 % and 100 %: no overload week
        reportZeile(u"C"_s, {3, 0}, {0, 0}, {0, 0}),
        reportZeile(u"Kira"_s, {9, 9}, {1, 1}, {1, 1}, Person::Typ::kiAgent),
    }));
    // A, B and C; the agent is left out here and in the figures below.
    EXPECT_EQ(k.interne, 3);
    ASSERT_TRUE(k.mittlereAuslastung);
    // A has 200 % in both weeks, so 2.0; B has 0 % and 100 %, so 0.5; together 1.25. Dividing all
    // work by all capacity would give 45 / 75, only 0.6.
    EXPECT_DOUBLE_EQ(*k.mittlereAuslastung, (2.0 + 0.5) / 2);
    // Both weeks are A's. B's week at exactly 100 % is no overload, and neither is C's work in a
    // week without capacity.
    EXPECT_EQ(k.ueberlastWochen, 2);
    // Of six person weeks, C misses two.
    EXPECT_DOUBLE_EQ(k.abwesenheitsquote, 1.0 / 3);

    const Kennzahlen keiner = Kennzahlen::berechnen(reportStand({reportZeile(u"C"_s, {3, 0}, {0, 0}, {0, 0})}));
    // With nobody to average there is no value, which is not the same as 0 %.
    EXPECT_FALSE(keiner.mittlereAuslastung);

    // The limits on both sides: 1.0 is still orange and only more is red, 0.7 is already orange.
    // No value is shown green.
    const std::vector<std::pair<std::optional<double>, Kit::Role>> farben{
        {std::nullopt, Kit::Role::green}, {1.0001, Kit::Role::red}, {1.0, Kit::Role::orange},
        {0.7, Kit::Role::orange},         {0.6999, Kit::Role::green}};
    for (const auto& [mittel, farbe] : farben)
        EXPECT_EQ(Kennzahlen::auslastungsFarbe(mittel), farbe) << mittel.value_or(-1);
}

// Four tiles in a row where they fit; in a narrow column two rows of two,
// and the card is no wider than two tiles need.
TEST_F(ReportingTest, TilesGoIntoTwoRowsInANarrowColumn)
{
    KennzahlenSektion karte;
    karte.zeigen(reportStand({reportZeile(u"A"_s, {20, 20}, {10, 10}, {1, 1})}));
    karte.show();
    const int zwei = kachel(karte, "auslastung")->minimumWidth() * 2 + 60;
    EXPECT_LE(karte.minimumSizeHint().width(), zwei) << "a narrow column needs no sideways scrolling";
    // The last step goes back to 1100, so the tiles must also return from two rows to one.
    for (const int breite : {1100, std::max(zwei, 420), 1100}) {
        SCOPED_TRACE(breite);
        // The height follows the width, as two rows need more room than one; 400 is used where the
        // card gives no height.
        karte.resize(breite, karte.heightForWidth(breite) > 0 ? karte.heightForWidth(breite) : 400);
        // The tiles get their new places while events are handled; read earlier, the positions
        // could be the old ones.
        QCoreApplication::processEvents();
        // Mapped to the card, because tiles may sit in a container of their own and pos() would be
        // relative to that.
        const int obenErste = kachel(karte, "auslastung")->mapTo(&karte, QPoint()).y();
        // The third tile is the first one of the second row when there are two, so its height
        // tells the arrangement.
        const int obenDritte = kachel(karte, "abwesenheit")->mapTo(&karte, QPoint()).y();
        if (breite == 1100)
            EXPECT_EQ(obenDritte, obenErste);
        else
            EXPECT_GT(obenDritte, obenErste);
        std::vector<QRect> flaechen;
        for (const char* name : {"auslastung", "ueberlast", "abwesenheit", "engpaesse"}) {
            const QRect r(kachel(karte, name)->mapTo(&karte, QPoint()), kachel(karte, name)->size());
            EXPECT_LE(r.right(), breite) << name;
            EXPECT_GE(r.width(), kachel(karte, name)->minimumWidth()) << name;
            // Each tile is compared with those before it, which covers every pair once.
            for (const QRect& andere : flaechen)
                EXPECT_FALSE(r.intersects(andere)) << name << " lies over another tile";
            flaechen.push_back(r);
        }
    }
}

TEST_F(ReportingTest, TilesShowTheFiguresOfTheCurrentStand)
{
    KennzahlenSektion karte;
    // A averages 200 % and B 0 %, which gives exactly 100 %. B is away for 0.4 of one week out of
    // four person weeks, which gives 10 %.
    SteuerungsStand s = reportStand({reportZeile(u"A"_s, {20, 20}, {10, 10}, {1, 1}), reportZeile(u"B"_s, {0, 0}, {5, 5}, {0.6, 1})});
    s.region = u"BY"_s;
    karte.zeigen(s);
    EXPECT_EQ(karte.untertitel(), u"Über 2 Wochen, Region Bayern."_s);
    EXPECT_EQ(kachel(karte, "auslastung")->wert(), u"100 %"_s);
    EXPECT_EQ(kachel(karte, "auslastung")->wertRolle(), Kit::Role::orange);
    EXPECT_EQ(kachel(karte, "ueberlast")->wert(), u"2"_s);
    EXPECT_EQ(kachel(karte, "ueberlast")->wertRolle(), Kit::Role::red);
    EXPECT_EQ(kachel(karte, "abwesenheit")->wert(), u"10 %"_s);
    EXPECT_EQ(kachel(karte, "abwesenheit")->wertRolle(), Kit::Role::teal);
    // No open task needs a skill: a dash in grey with its hint.
    EXPECT_EQ(kachel(karte, "engpaesse")->wert(), u"—"_s);
    EXPECT_EQ(kachel(karte, "engpaesse")->wertRolle(), Kit::Role::secondary);
    EXPECT_EQ(kachel(karte, "engpaesse")->hinweis(), u"keine Aufgabe mit Skills — im Aufgaben-Inspektor pflegen"_s);

    // Four of nine open tasks name skills, so there is something to count: the number replaces the
    // dash and the hint goes.
    s.abdeckung = {.mitSkills = 4, .offen = 9};
    s.skillEngpaesse = 1;
    karte.zeigen(s);
    EXPECT_EQ(kachel(karte, "engpaesse")->wert(), u"1"_s);
    EXPECT_EQ(kachel(karte, "engpaesse")->wertRolle(), Kit::Role::orange);
    EXPECT_FALSE(kachel(karte, "engpaesse")->hinweis());

    // Only agents: the empty text instead of the tiles.
    karte.zeigen(reportStand({reportZeile(u"Kira"_s, {1, 1}, {1, 1}, {1, 1}, Person::Typ::kiAgent)}));
    // The card was not shown in this test, so isVisible would be false for everything; isHidden
    // tells what was hidden on purpose.
    EXPECT_FALSE(karte.findChild<QLabel*>(u"keineInternen"_s)->isHidden());
    EXPECT_TRUE(karte.findChild<QWidget*>(u"kacheln"_s)->isHidden());
}

TEST_F(ReportingTest, ForecastQuotaColoursAndTheShortfallLine)
{
    struct Fall {
        double bedarf, kapazitaet;
        Kit::Role farbe;
        QString prozent, unterdeckung;
    };
    // The colour follows the exact quota, the text the rounded one: 8.49 of 10 reads "85 %" like
    // 8.5 but stays green. A shortfall is named only above 100 %, here 13.5 − 10 = 3.5.
    const std::vector<Fall> faelle{
        {13.5, 10, Kit::Role::red, u"135 %"_s, u"Unterdeckung um 3,5 PT"_s},
        {10, 10, Kit::Role::orange, u"100 %"_s, {}},
        {8.5, 10, Kit::Role::orange, u"85 %"_s, {}},
        {8.49, 10, Kit::Role::green, u"85 %"_s, {}},
        {4, 0, Kit::Role::green, {}, {}}, // demand without capacity: quota 0, no figure
    };
    for (const Fall& f : faelle) {
        Team t;
        t.id = QUuid::createUuid();
        t.name = u"Backend"_s;
        // The figures are split over two weeks, so the row has to add them up. Halving a double
        // loses nothing, so the sums meet the limits exactly.
        ForecastZeile zeile({.team = t, .geplantPT = {f.bedarf / 2, f.bedarf / 2}, .kapazitaetProWoche = {f.kapazitaet / 2, f.kapazitaet / 2}, .mitglieder = 3});
        SCOPED_TRACE(zeile.zahlen().toStdString());
        EXPECT_EQ(zeile.forecast().farbe(), f.farbe);
        EXPECT_EQ(zeile.prozent(), f.prozent);
        EXPECT_EQ(zeile.unterdeckung(), f.unterdeckung);
        EXPECT_EQ(zeile.name(), u"Backend (3)"_s);
    }
    // The colour depends on the quota alone and changes at 0.85; exactly 1.0 is not red yet.
    EXPECT_EQ((Forecast{.quote = 0.849}.farbe()), Kit::Role::green);
    EXPECT_EQ((Forecast{.quote = 0.85}.farbe()), Kit::Role::orange);
    EXPECT_EQ((Forecast{.quote = 1.0}.farbe()), Kit::Role::orange);

    // Without a team the row takes a fixed name, still followed by the number of members.
    ForecastZeile ohne({.geplantPT = {1}, .kapazitaetProWoche = {4}, .mitglieder = 2});
    EXPECT_EQ(ohne.name(), u"Ohne Team (2)"_s);
    EXPECT_EQ(ohne.zahlen(), u"1,0 / 4,0 PT"_s);
}

TEST_F(ReportingTest, TheReportingAreaFollowsHorizonAndPool)
{
    const QString id = projekt(u"Nordwerk"_s);
    const Team backend = team(u"Backend"_s);
    const Person anna = person(u"Anna"_s, 5, backend.id);
    const Person ben = person(u"Ben"_s, 5);
    plane(id, anna, 40);
    SteuerungView& v = zeige(SteuerungsBereich::reporting);
    auto* forecast = teil<ForecastSektion>(v, "forecastSektion");
    auto* kennzahlen = teil<KennzahlenSektion>(v, "kennzahlenSektion");
    // One row for the team and one for Ben, who has none.
    ASSERT_EQ(forecast->zeilen().size(), 2u);
    EXPECT_EQ(forecast->zeilen()[0]->name(), u"Backend (1)"_s);
    // Good Friday and Easter Monday fall into the six weeks and are netted out.
    EXPECT_EQ(forecast->zeilen()[0]->zahlen(), u"40,0 / 28,0 PT"_s);
    // Six weeks of 5 PT are 30, less two holidays 28; of 40 planned, 12 remain uncovered.
    EXPECT_EQ(forecast->zeilen()[0]->unterdeckung(), u"Unterdeckung um 12,0 PT"_s);
    EXPECT_EQ(forecast->zeilen()[1]->name(), u"Ohne Team (1)"_s);
    EXPECT_EQ(kennzahlen->untertitel(), u"Über 6 Wochen, Region Bundesweit (ohne Landesfeiertage)."_s);
    // Keeps the row pointers themselves: comparing them later shows whether the same widgets were
    // refreshed or new ones were made.
    const std::vector<ForecastZeile*> vorher = forecast->zeilen();
    v.setWochenHorizont(4);
    ASSERT_TRUE(warteBis([&] { return kennzahlen->untertitel() == u"Über 4 Wochen, Region Bundesweit (ohne Landesfeiertage)."_s; }));
    // The four weeks end before Easter, so no holiday is taken off: 4 × 5 = 20.
    EXPECT_EQ(forecast->zeilen()[0]->zahlen(), u"40,0 / 20,0 PT"_s);
    EXPECT_EQ(forecast->zeilen(), vorher) << "each team keeps its row, refreshed in place";

    // Work for the person without team changes that row only; the shortfall
    // line comes and goes with the figures.
    plane(id, ben, 30);
    // Ben now has 30 PT against the same 20, while Anna's row must stay as it was.
    ASSERT_TRUE(warteBis([&] { return forecast->zeilen()[1]->zahlen() == u"30,0 / 20,0 PT"_s; }));
    EXPECT_EQ(forecast->zeilen(), vorher);
    EXPECT_EQ(forecast->zeilen()[1]->unterdeckung(), u"Unterdeckung um 10,0 PT"_s);
    EXPECT_EQ(forecast->zeilen()[0]->zahlen(), u"40,0 / 20,0 PT"_s);
    v.setWochenHorizont(16);
    // Sixteen weeks offer up to 80 PT before holidays, far more than Ben's 30, so the line must
    // vanish and not just show another number.
    ASSERT_TRUE(warteBis([&] { return forecast->zeilen()[1]->unterdeckung().isEmpty(); }));
    EXPECT_EQ(forecast->zeilen(), vorher);
}

} // namespace
} // namespace kx::test
