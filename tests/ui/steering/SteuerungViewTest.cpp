/*
 * Drives the steering view through its named widgets, much as a user would, and checks what its
 * areas, matrix, agents' table, region picker and horizon field show. The tests fill the stores,
 * show the view and then read texts, model cells and visibility. Some effects are there as soon as
 * a call returns, such as a switched area; the grids follow a store or horizon change with the
 * next result of the view's SteuerungsRechner, so checks on them wait with warteBis. The last two
 * tests count its neuerStand signal to see how often it computes.
 */
#include "SteuerungFixture.h"

#include "support/Kind.h"
#include "support/Sprache.h"
#include "support/Warten.h"
#include "ui/kit/FeldHinweis.h"
#include "ui/people/TeamVerwaltungView.h"
#include "ui/steering/AgentenSektion.h"
#include "ui/steering/AuslastungsMatrix.h"
#include "ui/steering/LueckenHinweis.h"
#include "ui/steering/RasterModell.h"
#include "ui/steering/RasterTabelle.h"
#include "ui/steering/SteuerungsRechner.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kx::test {
namespace {

// Helpers that read and click the matrix. With the default horizon of six weeks column 0 holds the
// name, columns 1 to 6 the weeks and column 7 the capacity.
class SteuerungViewTest : public SteuerungFixture {
protected:
    // The matrix rows as "name" for teams and "  name" for persons.
    QStringList matrixZeilen() const
    {
        QStringList out;
        for (const RasterZeile& z : teil<AuslastungsMatrix>(*view, "auslastungsMatrix")->tabelle()->modell()->zeilen())
            out << (z.art == RasterZeile::Art::team ? z.name : u"  "_s + z.name);
        return out;
    }
    void klickeName(int zeile)
    {
        // The click goes to the viewport, where the table receives mouse events, in the middle of
        // the name column's cell of that row.
        RasterTabelle* t = teil<AuslastungsMatrix>(*view, "auslastungsMatrix")->tabelle();
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->zellenRechteck(zeile, 0).center());
    }
    QModelIndex zelle(RasterTabelle* t, const QString& name, int spalte) const
    {
        // The first row of that name wins; without one the index is invalid, its data reads as
        // empty text and the comparison in the test fails.
        const auto& zeilen = t->modell()->zeilen();
        for (std::size_t i = 0; i < zeilen.size(); ++i)
            if (zeilen[i].name == name)
                return t->modell()->index(int(i), spalte);
        return {};
    }
};

TEST_F(SteuerungViewTest, WithoutPlanningTheEmptyTextStandsAloneInEveryArea)
{
    person(u"Anna"_s, 5);
    const QString id = projekt(u"Nordwerk"_s, false);
    SteuerungView& v = zeige();
    EXPECT_EQ(teil<QLabel>(v, "steuerungTitel")->text(), u"Steuerung — Ressourcen & Pool"_s);
    EXPECT_TRUE(teil<QLabel>(v, "steuerungUntertitel")->text().startsWith(u"Über alle Projekte mit aktiver Planung (0). "_s));
    EXPECT_TRUE(teil<QWidget>(v, "bereichsWahl")->isVisible());
    EXPECT_TRUE(teil<QLabel>(v, "steuerungLeer")->isVisible());
    for (SteuerungsBereich b : {SteuerungsBereich::auslastung, SteuerungsBereich::reporting, SteuerungsBereich::pool}) {
        v.setBereich(b);
        EXPECT_FALSE(teil<QWidget>(v, "steuerungLeiste")->isVisible());
        EXPECT_FALSE(teil<AuslastungsMatrix>(v, "auslastungsMatrix")->isVisible());
        EXPECT_FALSE(teil<KennzahlenSektion>(v, "kennzahlenSektion")->isVisible());
    }

    // Switching the project's planning on brings the page up at once.
    v.setBereich(SteuerungsBereich::auslastung);
    // No wait follows, so the view has to take up the change within the store call itself.
    EXPECT_TRUE(projects->aendern(id, [](Project& p) { p.planungAktiv = true; }));
    EXPECT_TRUE(teil<QLabel>(v, "steuerungUntertitel")->text().contains(u"(1)"_s));
    EXPECT_FALSE(teil<QLabel>(v, "steuerungLeer")->isVisible());
    EXPECT_TRUE(teil<QWidget>(v, "steuerungLeiste")->isVisible());
    EXPECT_TRUE(teil<AuslastungsMatrix>(v, "auslastungsMatrix")->isVisible());
}

TEST_F(SteuerungViewTest, AFixedAreaNamesTheHeadingAndHidesThePicker)
{
    person(u"Anna"_s, 5);
    projekt(u"Nordwerk"_s);
    // Area, its heading, and whether the bar with region and horizon is shown; each case gets a
    // view of its own.
    const std::vector<std::tuple<SteuerungsBereich, QString, bool>> faelle{
        {SteuerungsBereich::auslastung, u"Auslastung"_s, true},
        {SteuerungsBereich::reporting, u"Reporting"_s, true},
        {SteuerungsBereich::pool, u"Pool (alle Projekte)"_s, false},
    };
    for (const auto& [bereich, titel, leiste] : faelle) {
        SteuerungView& v = zeige(bereich);
        EXPECT_EQ(teil<QLabel>(v, "steuerungTitel")->text(), titel);
        EXPECT_FALSE(teil<QWidget>(v, "bereichsWahl")->isVisible());
        EXPECT_EQ(teil<QWidget>(v, "steuerungLeiste")->isVisible(), leiste) << "region and horizon are not offered in the pool";
        EXPECT_EQ(teil<AuslastungsMatrix>(v, "auslastungsMatrix")->isVisible(), bereich == SteuerungsBereich::auslastung);
        EXPECT_EQ(teil<KennzahlenSektion>(v, "kennzahlenSektion")->isVisible(), bereich == SteuerungsBereich::reporting);
    }

    // Without a fixed area the picker starts on Auslastung and leaves the heading alone.
    SteuerungView& frei = zeige();
    EXPECT_TRUE(bereichsKnopf(frei, SteuerungsBereich::auslastung)->isChecked());
    // The heading does not follow the picked area when the area is free; it is checked again after
    // the switch.
    bereichsKnopf(frei, SteuerungsBereich::reporting)->click();
    EXPECT_EQ(frei.bereich(), SteuerungsBereich::reporting);
    EXPECT_TRUE(teil<KennzahlenSektion>(frei, "kennzahlenSektion")->isVisible());
    EXPECT_FALSE(teil<AuslastungsMatrix>(frei, "auslastungsMatrix")->isVisible());
    EXPECT_EQ(teil<QLabel>(frei, "steuerungTitel")->text(), u"Steuerung — Ressourcen & Pool"_s);

    // "Teams verwalten" opens the team administration as a sheet; a team made there reaches the matrix.
    bereichsKnopf(frei, SteuerungsBereich::auslastung)->click();
    teil<QPushButton>(frei, "teamsKnopf")->click();
    QDialog* blatt = frei.findChild<QDialog*>();
    ASSERT_TRUE(blatt);
    EXPECT_TRUE(blatt->isVisible());
    EXPECT_EQ(blatt->windowTitle(), u"Teams"_s);
    auto* teams = blatt->findChild<TeamVerwaltungView*>();
    ASSERT_TRUE(teams);
    kind<QLineEdit>(teams, "neu")->setText(u"Backend"_s);
    teams->anlegen();
    // The store holds one person and one team, so front() is Anna and the new Backend; a team
    // without members would give no row.
    EXPECT_TRUE(personen->aendern(personen->personen().front().id, [&](Person& p) { p.teamId = personen->teams().front().id; }));
    ASSERT_TRUE(warteBis([&] { return teil<AuslastungsMatrix>(frei, "auslastungsMatrix")->tabelle()->modell()->zeilen().front().name == u"Backend"_s; }));
    blatt->close();
}

TEST_F(SteuerungViewTest, TeamRowsFoldOnlyWhenThePoolHasTwoTeams)
{
    projekt(u"Nordwerk"_s);
    person(u"Cem"_s, 5);
    person(u"Kira"_s, 5, std::nullopt, Person::Typ::kiAgent);
    zeige();
    // No team: the row of the persons without a team, open, not foldable.
    EXPECT_EQ(matrixZeilen(), (QStringList{u"Ohne Team"_s, u"  Cem"_s}));
    EXPECT_FALSE(teil<AuslastungsMatrix>(*view, "auslastungsMatrix")->tabelle()->modell()->zeilen()[0].faltbar);

    const Team backend = team(u"Backend"_s);
    person(u"Anna"_s, 10, backend.id);
    // One team plus the group without a team, both open: two heading rows and two persons make 4.
    ASSERT_TRUE(warteBis([&] { return matrixZeilen().size() == 4; }));
    EXPECT_EQ(matrixZeilen(), (QStringList{u"Backend"_s, u"  Anna"_s, u"Ohne Team"_s, u"  Cem"_s}));
    klickeName(0);
    EXPECT_EQ(matrixZeilen().size(), 4) << "one team only: a click does not fold";

    const Team pmo = team(u"PMO"_s);
    person(u"Ben"_s, 5, pmo.id);
    team(u"Leer"_s); // no internal member: no row
    // The old state had 4 rows as well, so the count alone would pass too early; PMO in second
    // place tells the new, folded state.
    ASSERT_TRUE(warteBis([&] { return matrixZeilen().size() == 4 && matrixZeilen()[1] == u"PMO"_s; }));
    EXPECT_EQ(matrixZeilen(), (QStringList{u"Backend"_s, u"PMO"_s, u"Ohne Team"_s, u"  Cem"_s}));

    // PMO opens at row 1; Ben comes in below it and pushes "Ohne Team" from row 2 to row 3, which
    // is clicked next.
    klickeName(1);
    EXPECT_EQ(matrixZeilen(), (QStringList{u"Backend"_s, u"PMO"_s, u"  Ben"_s, u"Ohne Team"_s, u"  Cem"_s}));
    EXPECT_TRUE(teil<AuslastungsMatrix>(*view, "auslastungsMatrix")->expandierteTeams().contains(pmo.id));
    klickeName(3); // "Ohne Team" ignores clicks
    EXPECT_EQ(matrixZeilen().size(), 5);
    klickeName(1);
    EXPECT_EQ(matrixZeilen(), (QStringList{u"Backend"_s, u"PMO"_s, u"Ohne Team"_s, u"  Cem"_s}));

    // From the keyboard any cell of the team's row folds it, and the keyboard stays on the team.
    RasterTabelle* t = teil<AuslastungsMatrix>(*view, "auslastungsMatrix")->tabelle();
    t->setFocus(Qt::TabFocusReason);
    // Column 2 is a week cell, not the name. The second key works without choosing the row again
    // because the current cell stays on PMO.
    t->setCurrentIndex(t->modell()->index(1, 2));
    QTest::keyClick(t, Qt::Key_Space);
    EXPECT_EQ(matrixZeilen(), (QStringList{u"Backend"_s, u"PMO"_s, u"  Ben"_s, u"Ohne Team"_s, u"  Cem"_s}));
    QTest::keyClick(t, Qt::Key_Return);
    EXPECT_EQ(matrixZeilen(), (QStringList{u"Backend"_s, u"PMO"_s, u"Ohne Team"_s, u"  Cem"_s}));
}

// On a wide page the matrix is as wide as its columns, so its header band
// ends with the last week; a folded-out team's long name widens both.
TEST_F(SteuerungViewTest, TheMatrixIsNoWiderThanItsColumns)
{
    projekt(u"Nordwerk"_s);
    const Team backend = team(u"Backend"_s);
    const Team pmo = team(u"PMO"_s);
    person(u"Anna"_s, 10, backend.id);
    person(u"Bartholomäus Friedrich-Wilhelmsen"_s, 5, pmo.id);
    zeige();
    RasterTabelle* t = teil<AuslastungsMatrix>(*view, "auslastungsMatrix")->tabelle();
    // Sum of the column widths, taken anew at each call because the widths change when a team
    // opens.
    const auto spalten = [&] {
        int breite = 0;
        for (int c = 0; c < t->modell()->columnCount(); ++c)
            breite += t->columnWidth(c);
        return breite;
    };
    ASSERT_TRUE(warteBis([&] { return t->isVisible() && t->width() == spalten(); })) << t->width() << " for " << spalten();
    const int vorher = spalten();
    // The view is 1400 px wide, so the table stays under 700 px and does not fill the page.
    EXPECT_LT(vorher, view->width() / 2);

    // With two teams both start folded, so row 1 is PMO; opening it shows the long name of its
    // member.
    klickeName(1);
    ASSERT_TRUE(warteBis([&] { return spalten() > vorher && t->width() == spalten(); })) << t->width() << " for " << spalten();
}

TEST_F(SteuerungViewTest, CellsCarryFigureColourAndHelpAndTheCapacityColumnTheLocale)
{
    const QString id = projekt(u"Nordwerk"_s);
    const Person anna = person(u"Anna"_s, 10);
    const Person ben = person(u"Ben"_s, 2.5);
    person(u"Cem"_s);
    // 7 of Anna's 10 PT make the 70 % in her tool tip; the whole task falls in KW 10, column 1.
    plane(id, anna, 7);
    zeige();
    RasterTabelle* t = teil<AuslastungsMatrix>(*view, "auslastungsMatrix")->tabelle();
    EXPECT_EQ(t->modell()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), u"KW 10"_s);
    EXPECT_EQ(t->modell()->headerData(6, Qt::Horizontal, Qt::DisplayRole).toString(), u"KW 15"_s);
    const QModelIndex woche = zelle(t, u"Anna"_s, 1);
    EXPECT_EQ(woche.data().toString(), u"7,0"_s);
    EXPECT_EQ(woche.data(Qt::ToolTipRole).toString(), u"7,0 PT · 70 % — hoch ausgelastet"_s);
    EXPECT_EQ(woche.data(RasterModell::ZelleRolle).value<AuslastungsZelle>().farbe, Kit::Role::orange);
    EXPECT_EQ(zelle(t, u"Anna"_s, 7).data().toString(), u"10,0 PT"_s);
    EXPECT_EQ(zelle(t, u"Ben"_s, 7).data().toString(), u"2,5 PT"_s);
    EXPECT_EQ(zelle(t, u"Cem"_s, 7).data().toString(), u"5,0 PT"_s) << "no capacity counts as 5";
    // The team row sums the week and shows the net capacity of the first week.
    EXPECT_EQ(zelle(t, u"Ohne Team"_s, 1).data(Qt::ToolTipRole).toString(), u"Team: 7,0/17,5 PT · 40 % Auslastung"_s);
    // 10 + 2.5 + 5 give the 17.5 PT above, and 7 of 17.5 is 40 %; the capacity column shows the
    // sum rounded, 17.5 as 18.
    EXPECT_EQ(zelle(t, u"Ohne Team"_s, 7).data().toString(), u"18"_s);
    EXPECT_TRUE(teil<AuslastungsMatrix>(*view, "auslastungsMatrix")->hinweis()->isHidden());

    // A changed task repaints its row; the view never keeps its own copy.
    plane(id, ben, 3);
    ASSERT_TRUE(warteBis([&] { return zelle(t, u"Ben"_s, 1).data().toString() == u"3,0"_s; }));
    // 3 PT on a capacity of 2.5 is 120 %.
    EXPECT_EQ(zelle(t, u"Ben"_s, 1).data(Qt::ToolTipRole).toString(), u"3,0 PT · 120 % — Überlast!"_s);
}

TEST_F(SteuerungViewTest, OnlyAgentsGiveTheMatrixEmptyTextAndTheAgentsTheirBudget)
{
    const QString id = projekt(u"Nordwerk"_s);
    const Person kira = person(u"Kira"_s, 2.5, std::nullopt, Person::Typ::kiAgent);
    // No budget at all: planned work then has no percentage to show, and the budget column holds a
    // dash.
    const Person zed = person(u"Zed"_s, std::nullopt, std::nullopt, Person::Typ::kiAgent);
    plane(id, zed, 2);
    plane(id, kira, 2);
    // One open task whose participant is not in the pool.
    EXPECT_TRUE(projects->aendern(id, [](Project& p) {
        Beteiligter b;
        b.id = QUuid::createUuid();
        b.name = u"Extern"_s;
        p.beteiligte.push_back(b);
        ProjektAufgabe a;
        a.id = QUuid::createUuid();
        a.titel = u"Offen"_s;
        a.zugewiesenId = b.id;
        p.aufgaben.push_back(a);
    }));
    zeige();
    EXPECT_TRUE(teil<AuslastungsMatrix>(*view, "auslastungsMatrix")->leerText()->isVisible());
    EXPECT_FALSE(teil<AuslastungsMatrix>(*view, "auslastungsMatrix")->tabelle()->isVisible());
    // isHidden() asks for the widget's own state; isVisible() would also be false because of a
    // hidden parent.
    EXPECT_TRUE(teil<AuslastungsMatrix>(*view, "auslastungsMatrix")->hinweis()->isHidden()) << "no hint without internal staff";
    ASSERT_TRUE(teil<AgentenSektion>(*view, "agentenSektion")->isVisible());
    RasterTabelle* t = teil<AgentenSektion>(*view, "agentenSektion")->tabelle();
    EXPECT_EQ(t->modell()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), u"Agent"_s);
    EXPECT_EQ(t->modell()->headerData(7, Qt::Horizontal, Qt::DisplayRole).toString(), u"Budget/Wo"_s);
    EXPECT_EQ(zelle(t, u"Kira"_s, 7).data().toString(), u"2,5"_s);
    EXPECT_EQ(zelle(t, u"Zed"_s, 7).data().toString(), u"—"_s);
    // 2 of 2.5 PT is 80 %.
    EXPECT_EQ(zelle(t, u"Kira"_s, 1).data(Qt::ToolTipRole).toString(), u"2,0 PT · 80 % — hoch ausgelastet"_s);
    EXPECT_EQ(zelle(t, u"Zed"_s, 1).data(Qt::ToolTipRole).toString(), u"2,0 PT geplant, keine Kapazität"_s);
    // Column 2 is next week, where the overdue tasks leave nothing.
    EXPECT_EQ(zelle(t, u"Zed"_s, 2).data(Qt::ToolTipRole).toString(), u"keine geplanten PT"_s);
    EXPECT_EQ(zelle(t, u"Zed"_s, 2).data().toString(), u"–"_s);

    // An internal person brings the matrix and its gaps hint; without agents the card goes.
    // The deleted agents' tasks keep stale links: they count as without a pool link.
    person(u"Anna"_s, 5);
    personen->removePerson(kira.id);
    personen->removePerson(zed.id);
    // Both removals and the new person have to reach the result before the hint is read; the
    // agents' card goes once no agent is left.
    ASSERT_TRUE(warteBis([&] { return teil<AgentenSektion>(*view, "agentenSektion")->isHidden(); }));
    EXPECT_TRUE(teil<AuslastungsMatrix>(*view, "auslastungsMatrix")->tabelle()->isVisible());
    // The three are one task each of Kira and Zed, whose participants still hold the deleted
    // persons' ids, and the one on "Extern", who never had one.
    EXPECT_EQ(teil<AuslastungsMatrix>(*view, "auslastungsMatrix")->hinweis()->zeilen(),
              (QStringList{u"3 von 3 offenen Aufgaben fließen nicht ein"_s,
                           u"· 3 mit Zuständigem ohne Pool-Verknüpfung — im Projekt-Team mit einem Mitarbeiter verbinden"_s}))
        << teil<AuslastungsMatrix>(*view, "auslastungsMatrix")->hinweis()->zeilen().join(u" | "_s).toStdString();
}

TEST_F(SteuerungViewTest, TheRegionIsSavedWithThePoolAndNationwideIsTheEmptyCode)
{
    person(u"Anna"_s, 5);
    projekt(u"Nordwerk"_s);
    SteuerungView& v = zeige();
    QComboBox* region = teil<QComboBox>(v, "regionWahl");
    // Sixteen federal states and the nationwide entry.
    ASSERT_EQ(region->count(), 17);
    EXPECT_EQ(region->currentText(), u"Bundesweit (ohne Landesfeiertage)"_s);
    // Picks a region as a user does and returns what then stands in the pool's file.
    const auto waehle = [&](const QString& code) {
        const int i = region->findData(code);
        region->setCurrentIndex(i);
        // setCurrentIndex does not emit activated, which Qt reserves for a user's choice, so the
        // signal is sent by hand.
        Q_EMIT region->activated(i);
        // Writes out what the store may still hold back; without it the file could show the
        // previous state.
        personen->flush();
        QFile f(PersonStore::file());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QJsonDocument::fromJson(f.readAll()).object().value(u"region"_s);
    };
    EXPECT_EQ(waehle(u"BY"_s).toString(), u"BY"_s);
    EXPECT_EQ(personen->region(), u"BY"_s);
    ASSERT_TRUE(warteBis([&] { return teil<AuslastungsMatrix>(v, "auslastungsMatrix")->untertitel()->contains(u"Feiertage Bayern"_s); }));
    const QJsonValue bundesweit = waehle(QString());
    // toString() gives empty text for a missing key too; isString() is what tells that the code
    // was written.
    EXPECT_TRUE(bundesweit.isString());
    EXPECT_EQ(bundesweit.toString(), QString());
    EXPECT_EQ(personen->region(), QString());
}

TEST_F(SteuerungViewTest, HorizonStopsAtFourAndSixteenAndEveryGridFollows)
{
    person(u"Anna"_s, 5);
    person(u"Kira"_s, 5, std::nullopt, Person::Typ::kiAgent);
    projekt(u"Nordwerk"_s);
    SteuerungView& v = zeige();
    EXPECT_EQ(teil<QSpinBox>(v, "horizont")->value(), 6);
    EXPECT_EQ(teil<QSpinBox>(v, "horizont")->suffix(), u" Wochen"_s);
    // Columns of the matrix and of the agents' table: the weeks plus one for the name and one for
    // capacity or budget, so 6 weeks give 8.
    const auto spalten = [&] {
        return std::pair{teil<AuslastungsMatrix>(v, "auslastungsMatrix")->tabelle()->modell()->columnCount(),
                         teil<AgentenSektion>(v, "agentenSektion")->tabelle()->modell()->columnCount()};
    };
    EXPECT_EQ(spalten(), std::pair(8, 8));
    // Below the minimum: the field stands at 4 at once, while the grids follow with the next
    // result.
    v.setWochenHorizont(2);
    EXPECT_EQ(teil<QSpinBox>(v, "horizont")->value(), 4);
    ASSERT_TRUE(warteBis([&] { return spalten() == std::pair(6, 6); }));
    v.setWochenHorizont(40);
    EXPECT_EQ(teil<QSpinBox>(v, "horizont")->value(), 16);
    ASSERT_TRUE(warteBis([&] { return spalten() == std::pair(18, 18); }));
    EXPECT_EQ(v.rechner().stand().auslastung.wochenStart.size(), 16u);
}

// The horizon takes typed text as the other number fields: any key goes in,
// and what does not read as a number from 4 to 16 is named at the field when
// it is left; the horizon then stays, never changed without a word.
TEST_F(SteuerungViewTest, ATypedHorizonIsReadOrNamedAtTheField)
{
    person(u"Anna"_s, 5);
    projekt(u"Nordwerk"_s);
    // One typed text, the horizon expected afterwards and the message at the field, empty when the
    // text is accepted. The cases of a language run on one field, so a refused text is expected to
    // leave the value of the case before: 12 stays through "zwölf", "20", "8," and the empty
    // field.
    struct Fall {
        QString getippt;
        int wert;
        QString meldung;
    };
    struct Sprache {
        bool englisch;
        std::vector<Fall> faelle;
    };
    // The unit the field shows may be typed after the number too, in front of the one it shows.
    const Sprache sprachen[] = {
        {false,
         {{u"12"_s, 12, {}},
          {u"zwölf"_s, 12, u"„zwölf“ ist keine Zahl"_s},
          {u"20"_s, 12, u"„20“ liegt nicht zwischen 4 und 16"_s},
          {u"8,"_s, 12, u"„8,“ ist keine Zahl"_s},
          {QString(), 12, u"Leer gelassen — es bleibt bei 12"_s},
          {u"10 Wochen"_s, 10, {}},
          {u"9wochen"_s, 9, {}},
          {u"5"_s, 5, {}}}},
        {true, {{u"10 weeks"_s, 10, {}}, {u"9 Weeks"_s, 9, {}}, {u"7 days"_s, 9, u"“7 days” is not a number"_s}}},
    };
    for (const Sprache& sprache : sprachen) {
        // Switches the language for one pass of the loop; it is set before the view is built so
        // that its texts come out in English.
        std::optional<Englisch> englisch;
        if (sprache.englisch)
            englisch.emplace();
        SteuerungView& v = zeige();
        v.activateWindow();
        // Focus events, and with them the reading of the field, need an active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
        auto* feld = teil<QSpinBox>(v, "horizont");
        for (const Fall& f : sprache.faelle) {
            SCOPED_TRACE(f.getippt.toStdString());
            feld->setFocus(Qt::TabFocusReason);
            feld->selectAll();
            QTest::keyClick(feld, Qt::Key_Backspace);
            // The characters are sent as text with an unknown key, so letters such as ö, the comma
            // and the space go the same way as digits.
            for (const QChar c : f.getippt)
                QTest::sendKeyEvent(QTest::Click, feld, Qt::Key_unknown, QString(c), Qt::NoModifier);
            EXPECT_EQ(feld->cleanText(), f.getippt) << "every key goes in";
            // Moving the focus away ends the input; value, computation and message are settled
            // right after it, without a wait.
            teil<QComboBox>(v, "regionWahl")->setFocus(Qt::TabFocusReason);
            EXPECT_EQ(feld->value(), f.wert);
            EXPECT_EQ(v.rechner().wochen(), f.wert);
            EXPECT_EQ(FeldHinweis::text(feld), f.meldung);
        }
    }
}

TEST_F(SteuerungViewTest, AHorizonSetBeforeShowingIsComputedOnceAndShownAtOnce)
{
    const Person anna = person(u"Anna"_s, 5);
    const QString id = projekt(u"Nordwerk"_s);
    // Built here and not by zeige(), which would show the view at once and leave no time before
    // it.
    view = std::make_unique<SteuerungView>(*projects, *personen, SteuerungView::Aktionen{});
    int staende = 0;
    // Connected before the view is shown, so a signal from the first computation would count too:
    // that one has to come without neuerStand.
    QObject::connect(&view->rechner(), &SteuerungsRechner::neuerStand, [&] { ++staende; });
    // Store changes before the view shows start no computation of their own.
    plane(id, anna, 3);
    view->setWochenHorizont(16);
    // A team opened before there is a result waits for it.
    teil<AuslastungsMatrix>(*view, "auslastungsMatrix")->umschalten(QUuid::createUuid());
    view->resize(1400, 900);
    view->show();
    // The first paint already has the chosen horizon and the planned work.
    EXPECT_EQ(teil<AuslastungsMatrix>(*view, "auslastungsMatrix")->tabelle()->modell()->columnCount(), 18);
    EXPECT_EQ(view->rechner().stand().wochen, 16);
    EXPECT_EQ(view->rechner().stand().auslastung.luecke.beruecksichtigt, 1);
    // The count has to stay at zero for 100 ms, which gives a computation queued by the changes
    // above time to show itself.
    EXPECT_TRUE(bleibt([&] { return staende == 0; }, 100)) << staende << " further computations";
}

TEST_F(SteuerungViewTest, TheSharedResultEqualsAFreshComputationAfterEachChange)
{
    const QString id = projekt(u"Nordwerk"_s);
    const Person anna = person(u"Anna"_s, 10);
    SteuerungView& v = zeige();
    // Computes from the same input on the spot and compares with the result the view shares. A
    // result marked veraltet fails even when the figures match.
    const auto gleichFrisch = [&] {
        const SteuerungsStand frisch = SteuerungsStand::berechnen(v.rechner().eingabe());
        const SteuerungsStand& geteilt = v.rechner().stand();
        return !v.rechner().veraltet() && geteilt.auslastung.zeilen == frisch.auslastung.zeilen
            && geteilt.auslastung.luecke == frisch.auslastung.luecke && geteilt.teamZeilen == frisch.teamZeilen
            && geteilt.skillEngpaesse == frisch.skillEngpaesse;
    };
    EXPECT_TRUE(gleichFrisch());
    int staende = 0;
    QObject::connect(&v.rechner(), &SteuerungsRechner::neuerStand, [&] { ++staende; });
    plane(id, anna, 4);
    ASSERT_TRUE(warteBis([&] { return staende > 0; }));
    EXPECT_TRUE(gleichFrisch());
    // Several signals of one change make one computation.
    staende = 0;
    // Two store calls in a row; the count has to reach 1 and stay there for 100 ms, which shows
    // they were gathered.
    personen->setRegion(u"BY"_s);
    personen->save();
    ASSERT_TRUE(warteBis([&] { return staende > 0; }));
    EXPECT_TRUE(bleibt([&] { return staende == 1; }, 100));
    EXPECT_TRUE(gleichFrisch());
}

} // namespace
} // namespace kx::test
