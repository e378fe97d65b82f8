/*
 * Builds one project's evaluation section on a real project store and reads back its tiles, bar,
 * task list and gate list. A test writes a project through the fixture, opens the section with
 * zeige and checks the strings, roles and visibility it exposes. Later changes go through the
 * store, so a test waits for the section to follow before it reads again. Task ids opened by a
 * click arrive through the callback in geoeffnet.
 */
#include "BudgetFixture.h"

#include "ui/budget/AuswertungSection.h"
#include "ui/budget/Balken.h"
#include "ui/budget/UrteilListe.h"
#include "ui/kit/KennzahlKachel.h"
#include "ui/kit/SectionCard.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kx::test {
namespace {

// Tasks in inBearbeitung or inTest stay out of the evaluation; this status lets a task count,
// provided it has an estimate.
constexpr auto fertig = ProjektAufgabe::Status::abgenommen;

QStringList titel(const UrteilListe& liste)
{
    QStringList t;
    for (const UrteilListe::Zeile& z : liste.zeilen())
        t << z.titel;
    return t;
}

class AuswertungSectionTest : public BudgetFixture {
protected:
    AuswertungSection& zeige(const QString& id)
    {
        // Assigning destroys the former section, so a reference from an earlier call must not be
        // used after this.
        section = std::make_unique<AuswertungSection>(id, *projects, [this](const QUuid& a) { geoeffnet.append(a); });
        section->resize(1100, 900);
        section->show();
        return *section;
    }

    std::unique_ptr<AuswertungSection> section;
    QList<QUuid> geoeffnet;
};

TEST_P(AuswertungSectionTest, UnknownProjectAndEmptyState)
{
    EXPECT_TRUE(zeige(u"fehlt"_s).fehlt()->isVisible());

    // Open tasks and an accepted one without estimate give nothing to evaluate.
    const QString id = anlegen([](Project& p) {
        p.aufgaben = {aufgabe(u"offen"_s, 5.0, ProjektAufgabe::Status::inBearbeitung, {8.0}), aufgabe(u"ohne"_s, std::nullopt, fertig)};
    });
    AuswertungSection& s = zeige(id);
    EXPECT_FALSE(s.fehlt()->isVisible());
    // Entry 0 of a tile is its label, 1 the value, 2 the note; with no cases the rate is a dash,
    // not 0 %.
    EXPECT_EQ(s.treffer()->zeilen(), (QStringList{u"Trefferquote"_s, u"—"_s, u"0/0 im Rahmen"_s}));
    EXPECT_EQ(s.treffer()->wertRolle(), Kit::Role::secondary);
    EXPECT_EQ(s.abweichung()->zeilen(), (QStringList{u"Abweichung"_s, u"—"_s, u"Ist vs. Schätzung"_s}));
    EXPECT_EQ(s.abweichung()->wertRolle(), Kit::Role::secondary);
    EXPECT_EQ(s.aufwand()->zeilen()[1], zahl(u"0.0 / 0.0 PT"_s));
    EXPECT_EQ(s.basis()->zeilen()[1], u"0"_s);
    // Without a basis the bar still paints a stub of 3 pixels in the neutral role.
    EXPECT_EQ(s.balken()->gefuellt(), 3);
    EXPECT_EQ(s.balken()->rolle(), Kit::Role::secondary);
    EXPECT_TRUE(s.leerKarte()->isVisible());
    EXPECT_FALSE(s.gatesKarte()->isVisible());
    EXPECT_FALSE(s.aufgabenKarte()->isVisible());
}

TEST_P(AuswertungSectionTest, TilesRowsAndTheirLights)
{
    // Two accepted tasks without bookings: all within, -100 % in green.
    AuswertungSection& s = zeige(anlegen([](Project& p) {
        p.aufgaben = {aufgabe(u"a"_s, 5.0, fertig), aufgabe(u"b"_s, 5.0, fertig)};
    }));
    EXPECT_EQ(s.treffer()->zeilen()[1], u"100 %"_s);
    // (0 - 10) / 10 gives -100 %; staying under the estimate counts as within.
    EXPECT_EQ(s.abweichung()->zeilen()[1], u"-100 %"_s);
    EXPECT_EQ(s.abweichung()->wertRolle(), Kit::Role::green);
    EXPECT_EQ(s.treffer()->wertRolle(), Kit::Role::green);
    ASSERT_EQ(s.aufgabenListe()->zeilen().size(), 2u);
    for (const UrteilListe::Zeile& z : s.aufgabenListe()->zeilen()) {
        EXPECT_EQ(z.figur, zahl(u"0.0 / 5.0 PT"_s));
        EXPECT_EQ(z.wert, u"0 %"_s);
        EXPECT_EQ(z.rolle, Kit::Role::green);
    }
    EXPECT_FALSE(s.leerKarte()->isVisible());

    // 88 hours at 8 per day against 10 PT: the task and the tile both tight.
    for (const std::optional<double> stunden : {std::optional<double>(), std::optional<double>(0.0), std::optional<double>(-3.0)}) {
        AuswertungSection& t = zeige(anlegen([&](Project& p) {
            // No value, 0 and a negative one fall back to 8 hours per day: 88 / 8 = 11 PT against
            // 10, which is 110 %.
            p.stundenProTag = stunden;
            p.aufgaben = {aufgabe(u"Lang"_s, 10.0, fertig, {40.0, 48.0})};
        }));
        const UrteilListe::Zeile& z = t.aufgabenListe()->zeilen().at(0);
        EXPECT_EQ(z.figur, zahl(u"11.0 / 10.0 PT"_s));
        EXPECT_EQ(z.wert, u"110 %"_s);
        EXPECT_EQ(z.rolle, Kit::Role::orange);
        EXPECT_EQ(t.abweichung()->zeilen()[1], u"+10 %"_s);
        EXPECT_EQ(t.abweichung()->wertRolle(), Kit::Role::orange);
        // A ratio of 1.1 stops at the full width.
        EXPECT_EQ(t.balken()->gefuellt(), t.balken()->width());
        EXPECT_EQ(t.balken()->rolle(), Kit::Role::orange);
    }
}

TEST_P(AuswertungSectionTest, TasksByQuoteAndGatesByOrder)
{
    const QString id = anlegen([](Project& p) {
        p.kuerzel = u"AB"_s;
        // Two gates share order 1; leer has the lowest order but gets just an open task, so it
        // must not appear.
        const ProjektGate zwei = gate(u"Zwei"_s, 2), einsA = gate(QString(), 1), einsB = gate(u"Eins B"_s, 1),
                          leer = gate(u"Leer"_s, 0);
        p.gates = {zwei, einsA, einsB, leer};
        // Takes the task by value and returns the altered copy, so the calls can stand inside the
        // list below.
        const auto mit = [](ProjektAufgabe a, const ProjektGate& g, const QString& kategorie = QString()) {
            a.gateId = g.id;
            a.kategorie = kategorie;
            return a;
        };
        // At 8 hours per day the ratios are 0.8, 1.3, 1.05, 0.75 and 0.8; the sixth task is not
        // accepted and drops out despite its 200 hours.
        p.aufgaben = {mit(aufgabe(u"q0.8"_s, 10.0, fertig, {64.0}), zwei, u"Bau"_s),
                      mit(aufgabe(u"q1.3"_s, 10.0, fertig, {104.0}), einsA),
                      mit(aufgabe(QString(), 10.0, fertig, {84.0}), einsB),
                      mit(aufgabe(u"gleich"_s, 10.0, fertig, {60.0}), einsB),
                      aufgabe(u"auch0.8"_s, 10.0, fertig, {64.0}),
                      mit(aufgabe(u"offen"_s, 10.0, ProjektAufgabe::Status::inTest, {200.0}), leer)};
    });
    AuswertungSection& s = zeige(id);
    // Highest ratio first; the two at 0.8 keep their order in the project, where sorting by title
    // would put auch0.8 in front.
    EXPECT_EQ(titel(*s.aufgabenListe()), (QStringList{u"q1.3"_s, u"(ohne Titel)"_s, u"q0.8"_s, u"auch0.8"_s, u"gleich"_s}));
    const auto& zeilen = s.aufgabenListe()->zeilen();
    EXPECT_EQ(zeilen[0].wert, u"130 %"_s);
    EXPECT_EQ(zeilen[0].rolle, Kit::Role::red);
    EXPECT_EQ(zeilen[1].wert, u"105 %"_s);
    EXPECT_EQ(zeilen[2].tag, u"Bau"_s);
    EXPECT_TRUE(zeilen[1].tag.isEmpty());
    // Row 0 shows the task stored at index 1, so the identifier must follow the task and not the
    // row's position.
    EXPECT_EQ(zeilen[0].kennung, projects->project(id)->kennung(projects->project(id)->aufgaben[1]));
    EXPECT_TRUE(zeilen[0].kennung.startsWith(u"AB-"_s));

    EXPECT_EQ(titel(*s.gateListe()), (QStringList{u"(Gate)"_s, u"Eins B"_s, u"Zwei"_s}));
    const UrteilListe::Zeile& einsB = s.gateListe()->zeilen()[1];
    // Eins B holds 10.5 and 7.5 PT against 10 each: one of two is within, and 18 against 20 makes
    // -10 %.
    EXPECT_EQ(einsB.figur, u"Treffer 50 %"_s);
    EXPECT_EQ(einsB.wert, u"-10 %"_s);
    EXPECT_EQ(einsB.rolle, Kit::Role::green);
    EXPECT_EQ(einsB.notiz, u"n=2"_s);

    // Without any gate that has an evaluable task the card goes.
    aendern(id, [](Project& p) {
        for (ProjektAufgabe& a : p.aufgaben)
            a.gateId.reset();
    });
    ASSERT_TRUE(warteBis([&] { return !s.gatesKarte()->isVisible(); }));
    EXPECT_TRUE(s.aufgabenKarte()->isVisible());
}

TEST_P(AuswertungSectionTest, ClickOnATaskRowOpensThatTaskOnce)
{
    const QString id = anlegen([](Project& p) {
        p.gates = {gate(u"G"_s)};
        // klein stands at 10 % and gross at 1000 %, so klein is stored first but shown in row 1;
        // using the row as task index would open the wrong one.
        p.aufgaben = {aufgabe(u"klein"_s, 10.0, fertig, {8.0}), aufgabe(u"gross"_s, 1.0, fertig, {80.0})};
        p.aufgaben[0].gateId = p.gates[0].id;
    });
    AuswertungSection& s = zeige(id);
    const QUuid klein = projects->project(id)->aufgaben[0].id;
    UrteilListe* liste = s.aufgabenListe();
    EXPECT_EQ(liste->viewport()->cursor().shape(), Qt::PointingHandCursor);
    // Between the title and the figures, where nothing is written.
    const QRect zeile = liste->bereich(1);
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, QPoint(zeile.width() / 2, zeile.center().y()));
    EXPECT_EQ(geoeffnet, QList<QUuid>{klein});
    UrteilListe* gates = s.gateListe();
    // A gate row and a tile open nothing, so the count stays at the one entry from the task row.
    QTest::mouseClick(gates->viewport(), Qt::LeftButton, {}, gates->bereich(0).center());
    QTest::mouseClick(s.treffer(), Qt::LeftButton);
    EXPECT_EQ(geoeffnet.size(), 1);
}

TEST_P(AuswertungSectionTest, FollowsABookingMadeElsewhereAndARemovedProject)
{
    const QString id = anlegen([](Project& p) { p.aufgaben = {aufgabe(u"a"_s, 1.0, fertig)}; });
    AuswertungSection& s = zeige(id);
    aendern(id, [](Project& p) {
        Taetigkeit t;
        t.id = QUuid::createUuid();
        // 16 hours at 8 per day are 2 PT against an estimate of 1, hence the 200 % awaited below.
        t.stunden = 16.0;
        p.aufgaben[0].taetigkeiten.push_back(t);
    });
    ASSERT_TRUE(warteBis([&] { return s.aufgabenListe()->zeilen().at(0).wert == u"200 %"_s; }));
    entfernen(id);
    ASSERT_TRUE(warteBis([&] { return s.fehlt()->isVisible(); }));
    EXPECT_FALSE(s.projektKarte()->isVisible());
}

// Each test runs twice, with German and with C number formats; zahl adapts the expected figures.
INSTANTIATE_TEST_SUITE_P(Sprachen, AuswertungSectionTest, ::testing::Values("de_DE", "C"), sprachName);

} // namespace
} // namespace kx::test
