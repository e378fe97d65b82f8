/*
 * Checks what the capacity view displays for a week cell and for the hint about tasks left out of
 * the utilisation. The cell tests feed planned days, capacity and, for persons, an availability
 * share into a factory function, then compare the returned value's percentage, colour, symbol and
 * texts. Expected texts carry the decimal comma of the pinned German locale. The hint tests push
 * counts into a widget and read back its visibility and lines.
 */
#include "support/TestEnvironment.h"
#include "ui/steering/AuslastungsZelle.h"
#include "ui/steering/LueckenHinweis.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kx {
namespace {

// One call of `AuslastungsZelle::person` with the cell it must return. The first three fields are
// the arguments, in person-days except for `anteil`, the available share of the week: 0.6 appears
// in the help text as "nur 60 % verfügbar", 1 adds no remark and 0 marks a whole week away.
struct ZellenFall {
    double geplant, kapazitaet, anteil;
    // Empty without capacity, since there is nothing to divide by. Nothing planned against 5 days
    // of capacity is a real 0 instead.
    std::optional<int> prozent;
    Kit::Role farbe;
    QString symbol, text, hilfe;
    bool flugzeug;
    // Empty means no fill at all, which differs from the grey fill of `Role::secondary`.
    std::optional<Kit::Role> hintergrund;
};

// The German locale is pinned: every figure must still carry a point.
class AuslastungsZelleTest : public test::IsolatedTest {};

// Rounding comes before the colour choice: 13.9 of 20 is 69.5 %, becomes 70 and turns orange,
// while 69 stays green. Exactly 100 is still orange; 101 is the first red shown here.
TEST_F(AuslastungsZelleTest, PersonCellsFollowTheThresholdsOnTheRoundedPercentage)
{
    const auto o = Kit::Role::orange;
    const std::vector<ZellenFall> faelle{
        {7.0, 10.0, 1, 70, o, u"gauge.high"_s, u"7,0"_s, u"7,0 PT · 70 % — hoch ausgelastet"_s, false, o},
        {5.0, 5.0, 1, 100, o, u"gauge.high"_s, u"5,0"_s, u"5,0 PT · 100 % — hoch ausgelastet"_s, false, o},
        {10.1, 10.0, 1, 101, Kit::Role::red, u"exclamationmark.triangle.fill"_s, u"10,1"_s, u"10,1 PT · 101 % — Überlast!"_s,
         false, Kit::Role::red},
        {13.9, 20.0, 1, 70, o, u"gauge.high"_s, u"13,9"_s, u"13,9 PT · 70 % — hoch ausgelastet"_s, false, o},
        {6.9, 10.0, 1, 69, Kit::Role::green, u"checkmark.circle"_s, u"6,9"_s, u"6,9 PT · 69 % — im Rahmen"_s, false,
         Kit::Role::green},
        // No capacity: the figure alone, grey.
        {2.0, 0.0, 1, std::nullopt, Kit::Role::secondary, {}, u"2,0"_s, u"2,0 PT geplant, keine Kapazität"_s, false,
         Kit::Role::secondary},
        // A whole week away without work: the umbrella on faint teal.
        {0.0, 0.0, 0.0, std::nullopt, Kit::Role::secondary, u"beach.umbrella"_s, {},
         u"keine geplanten PT · ganze Woche abwesend/Feiertag"_s, false, Kit::Role::teal},
        // Work planned into a week without capacity: figure, grey fill.
        {2.0, 0.0, 0.0, std::nullopt, Kit::Role::secondary, {}, u"2,0"_s,
         u"2,0 PT geplant, keine Kapazität · ganze Woche abwesend/Feiertag"_s, false, Kit::Role::secondary},
        // Partly available: the airplane after the figure.
        {3.0, 6.0, 0.6, 50, Kit::Role::green, u"checkmark.circle"_s, u"3,0"_s, u"3,0 PT · 50 % — im Rahmen · nur 60 % verfügbar"_s,
         true, Kit::Role::green},
        // Nothing planned, fully there: an en dash, no fill.
        {0.0, 5.0, 1, 0, Kit::Role::secondary, {}, u"–"_s, u"keine geplanten PT"_s, false, std::nullopt},
    };
    for (const ZellenFall& f : faelle) {
        // The help text identifies the failing row, because the EXPECT checks carry on through the
        // remaining cases.
        SCOPED_TRACE(f.hilfe.toStdString());
        const AuslastungsZelle z = AuslastungsZelle::person(f.geplant, f.kapazitaet, f.anteil);
        EXPECT_EQ(z.prozent, f.prozent);
        EXPECT_EQ(z.farbe, f.farbe);
        EXPECT_EQ(z.symbol, f.symbol);
        EXPECT_EQ(z.text, f.text);
        EXPECT_EQ(z.hilfe, f.hilfe);
        EXPECT_EQ(z.flugzeug, f.flugzeug);
        EXPECT_EQ(z.hintergrund, f.hintergrund);
    }
}

// `fest` takes a ready help text and no availability share, so zero capacity cannot turn into the
// umbrella that `person` returns for a share of 0.
TEST_F(AuslastungsZelleTest, TeamAndAgentCellsAreNeverAbsent)
{
    EXPECT_EQ(Auslastungsregel::teamHilfe(2.0, 0.0), u"2,0 PT geplant · Netto-Kapazität 0,0 PT"_s);
    // 12.5 of 20 is 62.5 %, shown as 63: halves round up here.
    EXPECT_EQ(Auslastungsregel::teamHilfe(12.5, 20.0), u"Team: 12,5/20,0 PT · 63 % Auslastung"_s);
    const AuslastungsZelle leer = AuslastungsZelle::fest(0.0, 0.0, 0.16, Auslastungsregel::teamHilfe(0, 0));
    EXPECT_EQ(leer.text, u"–"_s) << "a team week without capacity is no absence";
    EXPECT_FALSE(leer.hintergrund);
    // 6 of 5 days gives 120 %, past the red threshold. The third argument, 0.1, must come back
    // unchanged as the fill's opacity.
    const AuslastungsZelle agent = AuslastungsZelle::fest(6.0, 5.0, 0.1, Auslastungsregel::zellenHilfe(6.0, 5.0, 1.0));
    EXPECT_EQ(agent.prozent, 120);
    EXPECT_EQ(agent.farbe, Kit::Role::red);
    EXPECT_EQ(agent.symbol, u"exclamationmark.triangle.fill"_s);
    EXPECT_EQ(agent.hintergrundAlpha, 0.1);
}

// `zeilen` counts only when `sichtbar` is true; the lines of a hidden hint are not compared.
struct LueckenFall {
    Arbeitspool::AuslastungLuecke luecke;
    bool sichtbar;
    QStringList zeilen;
};

// The headline's total is the counted tasks plus all gaps: 9 counted, 2 without planning and 1
// ambiguous give "3 von 12". Reasons with a count of zero get no line, and without any gap the
// hint stays hidden.
TEST_F(AuslastungsZelleTest, GapsHintNamesEveryReasonInItsOrder)
{
    const QString planung = u" in Projekten ohne aktive Planung — im Projekt unter „Budget“ die Planung einschalten"_s;
    const QString mehrere = u" mit mehreren Zuständigen — nicht aufgeteilt, weil der Anteil unbekannt ist"_s;
    const std::vector<LueckenFall> faelle{
        {{.beruecksichtigt = 9, .ohnePlanung = 2, .mehrdeutig = 1},
         true,
         {u"3 von 12 offenen Aufgaben fließen nicht ein"_s, u"· 2"_s + planung, u"· 1"_s + mehrere}},
        {{.ohneZuordnung = 1}, true, {u"1 von 1 offenen Aufgaben fließen nicht ein"_s, u"· 1 ohne Zuständigen"_s}},
        {{.beruecksichtigt = 40, .ohnePlanung = 1}, true, {u"1 von 41 offenen Aufgaben fließen nicht ein"_s, u"· 1"_s + planung}},
        {{.beruecksichtigt = 5}, false, {}},
    };
    for (const LueckenFall& f : faelle) {
        LueckenHinweis hinweis;
        hinweis.setLuecke(f.luecke);
        // `isHidden` reads the widget's own state, so the hint needs no visible window for this
        // check.
        EXPECT_EQ(!hinweis.isHidden(), f.sichtbar);
        if (f.sichtbar)
            EXPECT_EQ(hinweis.zeilen(), f.zeilen);
    }
    // Initialisers must follow the struct's declaration order, where `mehrdeutig` precedes
    // `ohneZuordnung`. The displayed order is the other way round, so the two must not be assumed
    // equal.
    const QStringList alle = LueckenHinweis::gruende({.ohnePlanung = 1, .ohnePoolLink = 1, .mehrdeutig = 1, .ohneZuordnung = 1});
    ASSERT_EQ(alle.size(), 4);
    EXPECT_TRUE(alle[1].contains(u"ohne Pool-Verknüpfung"_s));
    EXPECT_EQ(alle[2], u"1 ohne Zuständigen"_s);
    EXPECT_EQ(alle[3], u"1"_s + mehrere);
}

} // namespace
} // namespace kx
