/*
 * Checks what a project's overview page shows for given data and where its clicks lead. A test
 * sets up a project in the store, shows the page with `zeigen` and reads the widgets back by
 * object name. Changes go through the store, and the event loop must run before the page is read
 * again. Clicks are checked against the lists in which the fixture collects tabs, tasks, gates and
 * addresses. The tests on changed and reordered records compare widget pointers, because a page
 * that rebuilt its rows would show the same texts.
 */
#include "planning/SkillEngpass.h"
#include "ui/kit/AktionsChip.h"
#include "ui/kit/FristChip.h"
#include "ui/kit/KlappListe.h"
#include "ui/kit/PersonChip.h"
#include "ui/kit/KachelRaster.h"
#include "ui/kit/Kapsel.h"
#include "ui/kit/ZeilenListe.h"
#include "ui/overview/Tafel.h"

#include "UebersichtFixture.h"
#include "support/Sprache.h"
#include "support/UnterX.h"
#include "support/Warten.h"

#include <QLabel>
#include <QApplication>
#include <QDialog>
#include <QLocale>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kx::test {
namespace {

using namespace Qt::StringLiterals;
using Status = ProjektAufgabeStatus;

class ProjektUebersichtTest : public UebersichtFixture {
protected:
    // The pulse tiles as "caption=figure".
    static QStringList kacheln(const ProjektUebersicht& u)
    {
        // `isHidden` reports an explicit hide even while the page itself has not been shown;
        // `isVisible` would be false for every tile then. Hidden tiles stay among the children and
        // have to be skipped.
        QStringList out;
        for (const QWidget* k : u.findChildren<QWidget*>(u"pulsKachel"_s))
            if (!k->isHidden())
                out.append(texte(k, u"titel"_s).value(0) + u'=' + texte(k, u"zahl"_s).value(0));
        return out;
    }
    // Returns null for a tile that is missing and for one that is hidden, so
    // `EXPECT_FALSE(kachel(…))` means "not shown".
    static Tafel* kachel(const ProjektUebersicht& u, const QString& titel)
    {
        for (Tafel* k : u.findChildren<Tafel*>(u"pulsKachel"_s))
            if (!k->isHidden() && texte(k, u"titel"_s).value(0) == titel)
                return k;
        return nullptr;
    }
    static ProjektGate gate(const QString& name, qint64 reihenfolge = 0)
    {
        return {.id = QUuid::createUuid(), .name = name, .reihenfolge = reihenfolge};
    }
};

TEST_F(ProjektUebersichtTest, PlanningOffShowsTheHintInPlaceOfThePlanningSections)
{
    // Gate and open work are there on purpose: their sections stay away because of `planungAktiv`
    // alone, not for lack of data.
    const ProjektGate g = gate(u"Konzept"_s);
    const QString id = projekt([&](Project& p) {
        p.planungAktiv = false;
        p.gates = {g};
        ProjektAufgabe a = aufgabe(u"Offen"_s);
        a.gateId = g.id;
        a.restaufwandPT = 40;
        p.aufgaben = {a};
        p.prozesse = {ProzessInstanz{.id = QUuid::createUuid(), .name = u"Onboarding"_s}};
        p.wissen = {WissensEintrag{.id = QUuid::createUuid(), .art = WissensEintrag::Art::system, .name = u"Jira"_s}};
    });
    ProjektUebersicht& u = zeigen(id);
    // The list is compared in order, so it fixes the sequence of the sections as well as their
    // presence.
    EXPECT_EQ(u.abschnitte(), (QStringList{u"planungAus"_s, u"prozesse"_s, u"puls"_s, u"absprunge"_s}));
    u.findChild<AktionsChip*>(u"zumPool"_s)->click();
    EXPECT_EQ(tabs, QList<ProjectTab>{ProjectTab::pool});

    // On, with no escalation, no gates and an empty pool: nothing stands in for them.
    EXPECT_TRUE(projects->aendern(id, [](Project& p) {
        p.planungAktiv = true;
        p.gates.clear();
        p.aufgaben.clear();
        p.prozesse.clear();
        p.wissen.clear();
    }));
    // The page follows the store only once pending events have run, so this stands between a
    // change and the next look at the page.
    QCoreApplication::processEvents();
    EXPECT_EQ(u.abschnitte(), QStringList{u"puls"_s});

    // A project that has left the store shows nothing.
    projects->remove(*projects->project(id), *sessions);
    QCoreApplication::processEvents();
    EXPECT_TRUE(u.abschnitte().isEmpty());
}

TEST_F(ProjektUebersichtTest, TodayListsThreeOfTheWholePoolWithTheirResponsible)
{
    // What sets the two apart is `personId`: the one without it is treated as external, which the
    // edge of the person chip shows further down.
    const Beteiligter intern{.id = QUuid::createUuid(), .name = u"Eva Berg"_s, .personId = QUuid::createUuid()};
    const Beteiligter extern_{.id = QUuid::createUuid(), .name = u"Jo Extern"_s};
    // Five tasks, so that the three rows are a real selection and the button's count of 5 differs
    // from the number of rows.
    std::vector<ProjektAufgabe> aufgaben;
    for (int i = 0; i < 5; ++i)
        aufgaben.push_back(aufgabe(u"Aufgabe %1"_s.arg(i)));
    // Urgency grows with an earlier due date: the first three get one.
    aufgaben[0].faellig = Date::fromDateTime(Clock::now().addDays(1));
    // This task has both an assignee and a responsible person. The chip is expected to name the
    // assignee, Jo Extern, not Eva Berg.
    aufgaben[0].zugewiesenId = extern_.id;
    aufgaben[0].verantwortlichId = intern.id;
    aufgaben[1].faellig = Date::fromDateTime(Clock::now().addDays(2));
    aufgaben[1].verantwortlichId = intern.id;
    aufgaben[2].faellig = Date::fromDateTime(Clock::now().addDays(3));
    aufgaben[2].verantwortlichId = QUuid::createUuid(); // nobody of the project
    // With an id that matches no participant, the chip falls back to this free text.
    aufgaben[2].verantwortlich = u"Kai"_s;
    const QString id = projekt([&](Project& p) {
        p.planungAktiv = true;
        p.beteiligte = {intern, extern_};
        p.aufgaben = aufgaben;
    });
    ProjektUebersicht& u = zeigen(id);
    ASSERT_TRUE(u.abschnitte().contains(u"heuteWichtig"_s));
    EXPECT_EQ(u.findChild<AktionsChip*>(u"alleImPool"_s)->sichtbarerText(), u"Alle 5 im Pool"_s);
    const auto zeilen = u.findChildren<Tafel*>(u"topZeile"_s);
    ASSERT_EQ(zeilen.size(), 3);
    QStringList titel;
    for (const Tafel* z : zeilen)
        titel.append(texte(z, u"titel"_s).value(0));
    EXPECT_EQ(titel, (QStringList{u"Aufgabe 0"_s, u"Aufgabe 1"_s, u"Aufgabe 2"_s}));

    struct Erwartet {
        QString name;
        bool extern_;
    };
    const std::vector<Erwartet> personen{{u"Jo Extern"_s, true}, {u"Eva Berg"_s, false}, {u"Kai"_s, false}};
    for (int i = 0; i < 3; ++i) {
        const auto* chip = zeilen[i]->findChild<PersonChip*>();
        EXPECT_TRUE(chip->sichtbarerText().contains(personen[std::size_t(i)].name)) << i;
        // Only Jo Extern's chip has an edge. Kai is known by name only, yet does not count as
        // external.
        EXPECT_EQ(chip->rand().has_value(), personen[std::size_t(i)].extern_) << i;
        EXPECT_TRUE(zeilen[i]->findChild<FristChip*>()) << i;
    }

    // Without a due date there is no due-date chip.
    EXPECT_TRUE(projects->aendern(id, [](Project& p) {
        for (auto& a : p.aufgaben)
            a.faellig.reset();
    }));
    QCoreApplication::processEvents();
    // The rows are fetched again and only their number is checked: without due dates the test
    // expects no particular order.
    const auto ohneFrist = u.findChildren<Tafel*>(u"topZeile"_s);
    ASSERT_EQ(ohneFrist.size(), 3);
    EXPECT_FALSE(ohneFrist[0]->findChild<FristChip*>());

    // A click on the space between title and chips opens the task.
    u.show();
    // The page had to be shown first, because the position below is worked out from real geometry.
    Tafel* zeile = ohneFrist[1];
    // Three pixels to the right of the title and halfway down the row.
    const QPoint leer(zeile->findChild<QLabel*>(u"titel"_s)->geometry().right() + 3, zeile->height() / 2);
    // Makes sure the point hits the row itself or a child that lets the mouse through. On a chip
    // the click would test something else.
    ASSERT_FALSE(zeile->childAt(leer) && !zeile->childAt(leer)->testAttribute(Qt::WA_TransparentForMouseEvents));
    QTest::mouseClick(zeile, Qt::LeftButton, {}, leer);
    ASSERT_EQ(geoeffneteAufgaben.size(), 1);
    // Compared with the id held by the clicked row, since the order of tasks without a due date is
    // left open.
    EXPECT_EQ(geoeffneteAufgaben[0], zeile->property("aufgabeId").toUuid());
}

TEST_F(ProjektUebersichtTest, EscalationBannerShowsAFewSentencesVerbatimAndUnfoldsTheRest)
{
    // Gates without capacity and many open days of work are critical, in gate order.
    std::vector<ProjektGate> gates;
    std::vector<ProjektAufgabe> aufgaben;
    // Seven gates, each with 50 days of open work and two calendar days to go. The names contain
    // markup and an ampersand, which must appear literally in the sentences.
    for (int i = 0; i < 7; ++i) {
        ProjektGate g = gate(u"Gate <b>%1</b> & Co"_s.arg(i), i);
        g.zieldatum = Date::fromDateTime(Clock::now().addDays(2));
        ProjektAufgabe a = aufgabe(u"A%1"_s.arg(i), Status::inBearbeitung);
        a.gateId = g.id;
        a.restaufwandPT = 50;
        gates.push_back(g);
        aufgaben.push_back(a);
    }
    const QString id = projekt([&](Project& p) {
        p.planungAktiv = true;
        p.gates = gates;
        p.aufgaben = aufgaben;
    });
    // The expected sentences come from the same calculation the page draws on. The test is thus
    // about which lines are shown and how, not about their wording.
    const QStringList saetze = Arbeitspool::eskalationen(*projects->project(id), personen->personen(), personen->skills(), Date::now(), Arbeitspool::Ausgabe::bildschirm);
    ASSERT_GE(saetze.size(), 7);
    ProjektUebersicht& u = zeigen(id);
    EXPECT_EQ(u.abschnitte().value(0), u"eskalation"_s);
    QStringList erwartet;
    for (const QString& s : saetze)
        erwartet.append(u"• "_s + s);
    // Goes by the lines not hidden, as the folded ones may stay in the tree. The text format is
    // checked for the hidden lines too; as plain text, `<b>` is not taken for markup.
    const auto sichtbar = [&u] {
        QStringList out;
        for (const QLabel* l : u.findChildren<QLabel*>(u"eskalationSatz"_s)) {
            EXPECT_EQ(l->textFormat(), Qt::PlainText);
            if (!l->isHidden())
                out.append(l->text());
        }
        return out;
    };
    // `KlappListe::sichtbar` is the number of lines shown while folded, not the lambda of the same
    // name. `mid(0, n)` takes the first n sentences.
    EXPECT_EQ(sichtbar(), erwartet.mid(0, KlappListe::sichtbar));
    QPushButton* klapp = u.findChild<QPushButton*>(u"klappKnopf"_s);
    ASSERT_TRUE(klapp);
    // The button names the rest: the number of sentences less those already shown.
    EXPECT_EQ(klapp->text(), u"… und %1 weitere"_s.arg(saetze.size() - KlappListe::sichtbar));
    klapp->click();
    EXPECT_EQ(sichtbar(), erwartet);
    klapp->click();
    EXPECT_EQ(sichtbar(), erwartet.mid(0, KlappListe::sichtbar));
    // The first gate's sentence going leaves the lines of the others as they are.
    const auto zeileVon = [&u](const QString& text) -> const QLabel* {
        for (const QLabel* l : u.findChildren<QLabel*>(u"eskalationSatz"_s))
            if (l->text() == text)
                return l;
        return nullptr;
    };
    // Remembered as a pointer, so that the later comparison tells the same label from a new one
    // with the same text.
    const QLabel* zweite = zeileVon(erwartet[1]);
    ASSERT_TRUE(zweite);
    EXPECT_TRUE(projects->aendern(id, [](Project& p) {
        // Task and gate at the front belong together. Both go, so that the first sentence
        // disappears and the others remain.
        p.aufgaben.erase(p.aufgaben.begin());
        p.gates.erase(p.gates.begin());
    }));
    // Besides the pending events, `qWait` also carries out deferred deletions, so labels given up
    // by the page are no longer found.
    QTest::qWait(0);
    EXPECT_EQ(sichtbar().value(0), erwartet[1]);
    EXPECT_EQ(zeileVon(erwartet[1]), zweite);
    u.findChild<QPushButton*>(u"eskalationZumPool"_s)->click();
    EXPECT_EQ(tabs, QList<ProjectTab>{ProjectTab::pool});
}

TEST_F(ProjektUebersichtTest, GateTilesShowLightRatioBufferAndTheRightButton)
{
    // Monday morning; the target date three working days ahead.
    Clock::setFixed(QDateTime(QDate(2025, 3, 3), QTime(10, 0)));
    // Monday the 3rd to Thursday the 6th of March gives 3 working days of buffer. The tasks below
    // add 2.5 + 2.0 = 4.5 days of work, so the ratio is 3 / 4.5, about 0.667, shown as 0,67.
    ProjektGate eng = gate(u"Eng"_s, 0);
    eng.zieldatum = Date::fromDateTime(QDateTime(QDate(2025, 3, 6), QTime(12, 0)));
    ProjektGate ohneDatum = gate(u"Ohne Datum"_s, 1);
    ProjektGate frei = gate(u"Frei"_s, 2);
    frei.freigegeben = true;
    // Builds a task that counts towards the given gate; `nullopt` stands for a task without an
    // estimate.
    const auto in = [](const ProjektGate& g, std::optional<double> rest) {
        ProjektAufgabe a = aufgabe(u"x"_s, Status::inBearbeitung);
        a.gateId = g.id;
        a.restaufwandPT = rest;
        return a;
    };
    const QString id = projekt([&](Project& p) {
        p.planungAktiv = true;
        p.gates = {eng, ohneDatum, frei};
        p.aufgaben = {in(eng, 2.5), in(eng, 2.0), in(ohneDatum, std::nullopt), in(ohneDatum, std::nullopt),
                      in(ohneDatum, std::nullopt)};
    });
    // The figures are checked at their source first, so a failure further down points to the tile
    // and not to the calculation.
    const auto k = Arbeitspool::kritikalitaet(*projects->project(id), personen->personen(), Date::now());
    ASSERT_EQ(k.size(), 3u);
    ASSERT_TRUE(k[0].ratio);
    ASSERT_NEAR(*k[0].ratio, 3.0 / 4.5, 1e-9);

    // The German default is in force only while the page is built, which gives the decimal commas
    // in 0,67 and 4,5. Afterwards the C locale applies again, so that later tests do not depend on
    // this one.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ProjektUebersicht& u = zeigen(id);
    QLocale::setDefault(QLocale::c());
    const auto tiles = u.findChildren<QWidget*>(u"gateKachel"_s);
    ASSERT_EQ(tiles.size(), 3);
    EXPECT_EQ(texte(tiles[0], u"ratio"_s), QStringList{u"0,67"_s});
    EXPECT_EQ(texte(tiles[0], u"gateZahlen"_s), QStringList{u"3 AT Puffer · 4,5 PT offen"_s});
    EXPECT_FALSE(tiles[0]->findChild<QWidget*>(u"ohneAufwand"_s));

    // Without a target date there is no buffer to divide, so a dash takes the place of the ratio.
    // The three tasks without an estimate are counted separately.
    EXPECT_EQ(texte(tiles[1], u"ratio"_s), QStringList{u"—"_s});
    EXPECT_TRUE(texte(tiles[1], u"gateZahlen"_s).value(0).startsWith(u"kein Zieldatum · "_s));
    EXPECT_TRUE(texte(tiles[1], QString()).contains(u"nicht bewertbar"_s));
    ASSERT_TRUE(tiles[1]->findChild<QWidget*>(u"ohneAufwand"_s));
    EXPECT_TRUE(texte(tiles[1]->findChild<QWidget*>(u"ohneAufwand"_s), QString()).contains(u"3× ohne Aufwand"_s));

    EXPECT_FALSE(tiles[2]->findChild<QToolButton*>(u"gateKnopf"_s)) << "a released gate has no button";
    // Here the button offers to close the gate, as the project has no server role yet; the click
    // must pass on this gate's id.
    auto* knopf = tiles[0]->findChild<QToolButton*>(u"gateKnopf"_s);
    EXPECT_EQ(knopf->text(), u"Abschließen …"_s);
    knopf->click();
    EXPECT_EQ(gateAbschluesse, QList<QUuid>{eng.id});

    // With the role `projekt_user` the same button offers only a check.
    EXPECT_TRUE(projects->aendern(id, [](Project& p) { p.serverRolle = u"projekt_user"_s; }));
    QCoreApplication::processEvents();
    // The inner condition skips the released gate, which has no button.
    for (QWidget* t : u.findChildren<QWidget*>(u"gateKachel"_s))
        if (auto* b = t->findChild<QToolButton*>(u"gateKnopf"_s))
            EXPECT_EQ(b->text(), u"Prüfen …"_s);
}

TEST_F(ProjektUebersichtTest, GateBufferReadsAsOneOrManyWorkingDaysInEnglish)
{
    // Stays in scope for the whole test, so that the page is built and read under the same
    // language.
    const Englisch englisch;
    // Monday morning; the targets one and three working days ahead.
    Clock::setFixed(QDateTime(QDate(2025, 3, 3), QTime(10, 0)));
    // From Monday the 3rd to Tuesday the 4th is one working day, to Thursday the 6th three: once
    // the singular, once the plural.
    ProjektGate morgen = gate(u"Morgen"_s, 0);
    morgen.zieldatum = Date::fromDateTime(QDateTime(QDate(2025, 3, 4), QTime(12, 0)));
    ProjektGate spaeter = gate(u"Später"_s, 1);
    spaeter.zieldatum = Date::fromDateTime(QDateTime(QDate(2025, 3, 6), QTime(12, 0)));
    const QString id = projekt([&](Project& p) {
        p.planungAktiv = true;
        p.gates = {morgen, spaeter};
    });
    ProjektUebersicht& u = zeigen(id);
    const auto tiles = u.findChildren<QWidget*>(u"gateKachel"_s);
    ASSERT_EQ(tiles.size(), 2);
    // The separator belongs to the comparison, so the whole buffer phrase has to match and not
    // just its beginning.
    EXPECT_TRUE(texte(tiles[0], u"gateZahlen"_s).value(0).startsWith(u"1 working day buffer · "_s)) << texte(tiles[0], u"gateZahlen"_s).value(0).toStdString();
    EXPECT_TRUE(texte(tiles[1], u"gateZahlen"_s).value(0).startsWith(u"3 working days buffer · "_s)) << texte(tiles[1], u"gateZahlen"_s).value(0).toStdString();
}

TEST_F(ProjektUebersichtTest, PulseShowsSixToEightTilesAndOpensTheAssignmentSheet)
{
    const QString id = projekt([](Project&) {});
    ProjektUebersicht& u = zeigen(id);
    // Six tiles stand even at zero. Those for tasks without a responsible person and for risks are
    // missing here and appear only when there is something to count.
    EXPECT_EQ(kacheln(u), (QStringList{u"Aufgaben offen=0"_s, u"abgenommen=0"_s, u"überfällig=0"_s, u"Topics offen=0"_s,
                                       u"Rückmeldungen=0"_s, u"Meetings=0"_s}));
    EXPECT_EQ(kachel(u, u"Aufgaben offen"_s)->property("tint").toInt(), int(Kit::Role::secondary));
    EXPECT_EQ(kachel(u, u"abgenommen"_s)->property("tint").toInt(), int(Kit::Role::green));

    // Due yesterday at 23:59 is overdue a minute after midnight; due today is not.
    Clock::setFixed(QDateTime(QDate(2025, 3, 5), QTime(0, 1)));
    ProjektAufgabe gestern = aufgabe(u"gestern"_s);
    gestern.faellig = Date::fromDateTime(QDateTime(QDate(2025, 3, 4), QTime(23, 59)));
    ProjektAufgabe heute = aufgabe(u"heute"_s);
    heute.faellig = Date::fromDateTime(QDateTime(QDate(2025, 3, 5), QTime(0, 0)));
    ProjektAufgabe niemand = aufgabe(u"niemand"_s);
    // Blanks alone count as no name. The other two tasks do not count, so the tile shows 1 of 3.
    niemand.verantwortlich = u"  "_s;
    // Belongs to the project and counts although it is still being recorded. The next one has no
    // project and does not, so the tile shows 1.
    meeting(u"m1"_s, id, QDateTime(QDate(2025, 3, 1), QTime(9, 0)), SessionStatus::recording);
    meeting(u"m2"_s, std::nullopt, QDateTime(QDate(2025, 3, 1), QTime(9, 0)));
    EXPECT_TRUE(projects->aendern(id, [&](Project& p) {
        p.aufgaben = {gestern, heute, niemand};
        p.risiken = {ProjektRisiko{.status = ProjektRisiko::RisikoStatus::eingetreten}};
    }));
    QCoreApplication::processEvents();
    // The two additional tiles take fixed places: the one for missing responsibles before the
    // feedback, the one for risks at the end.
    EXPECT_EQ(kacheln(u), (QStringList{u"Aufgaben offen=3"_s, u"abgenommen=0"_s, u"überfällig=1"_s, u"Topics offen=0"_s,
                                       u"ohne Verantwortlichen=1"_s, u"Rückmeldungen=0"_s, u"Meetings=1"_s, u"Risiken=1"_s}));
    // The tint depends on the figure: red with one overdue task.
    EXPECT_EQ(kachel(u, u"überfällig"_s)->property("tint").toInt(), int(Kit::Role::red));

    Tafel* ohne = kachel(u, u"ohne Verantwortlichen"_s);
    EXPECT_EQ(ohne->toolTip(), u"Aufgaben, für die niemand zuständig ist — hier zuweisen"_s);
    u.show();
    QTest::mouseClick(ohne, Qt::LeftButton);
    QDialog* blatt = u.findChild<QDialog*>(u"zuordnenBlatt"_s);
    ASSERT_TRUE(blatt);
    EXPECT_TRUE(blatt->isVisible());
    // The sheet has the keyboard: Escape closes it.
    EXPECT_TRUE(test::warteBis([&] { return QApplication::focusWidget() && QApplication::focusWidget()->window() == blatt; }, 2000));
    // Stops the test before the next lines dereference the focus widget, which is null when no
    // widget has the focus.
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_EQ(QApplication::focusWidget()->window(), blatt) << QApplication::focusWidget()->metaObject()->className();
    // The key goes to whichever widget has the focus, as with a real keyboard. If that were still
    // in the page, the sheet would stay open.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(blatt->isVisible());

    // Index 2 is the task without a name. With a name given and the risk mitigated, both counts
    // fall to zero and both tiles have to go.
    EXPECT_TRUE(projects->aendern(id, [&](Project& p) {
        p.aufgaben[2].verantwortlich = u"Ida"_s;
        p.risiken[0].status = ProjektRisiko::RisikoStatus::gemindert;
    }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(kachel(u, u"ohne Verantwortlichen"_s));
    EXPECT_FALSE(kachel(u, u"Risiken"_s));
}

// Under a window manager, which focuses a window only when it asks, the
// sheet opened by a tile takes the keyboard from the window of the tile:
// Escape closes the sheet and leaves the window open.
TEST_F(ProjektUebersichtTest, AssignmentSheetOpenedByATileTakesTheKeyboard)
{
    // When `aufX()` does not hold, the test hands over to `unterX()` and ends here; the steps
    // below run only when it holds.
    if (!aufX()) {
        unterX();
        return;
    }
    const QString id = projekt([&](Project& p) {
        ProjektAufgabe niemand = aufgabe(u"niemand"_s);
        // An empty name this time, where the test above uses blanks; both lead to the tile.
        niemand.verantwortlich.clear();
        p.aufgaben = {niemand};
    });
    ProjektUebersicht& u = zeigen(id);
    // The page must really be the active window before the click. Otherwise the test could not
    // show that the sheet takes the keyboard from it.
    u.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&u));
    Tafel* ohne = kachel(u, u"ohne Verantwortlichen"_s);
    ASSERT_TRUE(ohne);
    // Puts the focus on the tile, the place the sheet has to take it from.
    ohne->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), ohne);

    QTest::mouseClick(ohne, Qt::LeftButton);
    // Closed, the sheet deletes itself.
    const QPointer<QDialog> blatt = u.findChild<QDialog*>(u"zuordnenBlatt"_s);
    ASSERT_TRUE(blatt);
    // Activation is up to the window manager and comes some time after the click, hence the wait.
    // On failure the name of the window that is active instead is printed.
    EXPECT_TRUE(warteBis([&] { return QApplication::activeWindow() == blatt; }, 3000))
        << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : "kein aktives Fenster");
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_EQ(QApplication::focusWidget()->window(), blatt) << QApplication::focusWidget()->metaObject()->className();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // Either state will do: already deleted, or hidden and waiting for its deletion. The null
    // check must come first.
    EXPECT_TRUE(warteBis([&] { return !blatt || !blatt->isVisible(); }, 2000));
    // The Escape key must have ended at the sheet and not have closed the page as well.
    EXPECT_TRUE(u.isVisible());
}

TEST_F(ProjektUebersichtTest, TilesWrapIntoColumnsOfTheirMinimumWidth)
{
    const QString id = projekt([](Project&) {});
    ProjektUebersicht& u = zeigen(id);
    // Any visible tile leads to the grid through its parent's layout; the cast takes for granted
    // that this layout is a KachelRaster.
    auto* raster = static_cast<KachelRaster*>(kachel(u, u"Meetings"_s)->parentWidget()->layout());
    // Columns of at least 128, or of the widest tile's minimum when that is more.
    int min = 128;
    for (const QWidget* k : u.findChildren<QWidget*>(u"pulsKachel"_s))
        if (!k->isHidden())
            min = std::max(min, k->minimumSizeHint().width());
    // n columns need n × min plus 8 pixels between neighbours, which gives (width + 8) / (min +
    // 8), rounded down, and at least 1. With min = 128: 100 gives 1, 263 still gives 1, 264 gives
    // 2, 808 gives 6 and 3000 gives 22. The pair 2 × min + 7 and + 8 sits on either side of the
    // step to two columns.
    for (const int breite : {100, 2 * min + 7, 2 * min + 8, 6 * min + 40, 3000})
        EXPECT_EQ(raster->spalten(breite), std::max(1, (breite + 8) / (min + 8))) << breite;
    // One pixel more than two columns need, so a third cannot fit.
    u.resize(2 * min + 8 + 1, 900);
    u.show();
    ASSERT_TRUE(warteBis([&] { return kachel(u, u"Meetings"_s)->width() > 0; }));
    for (const QWidget* k : u.findChildren<QWidget*>(u"pulsKachel"_s))
        if (!k->isHidden())
            EXPECT_GE(k->width(), min);
    // The first two tiles share a row and the third starts the next one.
    EXPECT_EQ(kachel(u, u"Aufgaben offen"_s)->y(), kachel(u, u"abgenommen"_s)->y());
    EXPECT_GT(kachel(u, u"überfällig"_s)->y(), kachel(u, u"abgenommen"_s)->y()) << "two to a row";
}

TEST_F(ProjektUebersichtTest, ProcessRowsCountMandatoryPointsAndLeadToTheRulesTab)
{
    // The two flags are easily swapped: first optional, then done.
    const auto punkt = [](const QString& titel, bool optional, bool erledigt) {
        return ProzessPunkt{.id = QUuid::createUuid(), .titel = titel, .optional = optional, .erledigt = erledigt};
    };
    const QString id = projekt([&](Project& p) {
        // Four cases: the mandatory point done and an optional one open (1/1), no mandatory point
        // at all (0/0), one of two mandatory points done (1/2), and a closed process, which gets
        // no row. Hence three rows.
        p.prozesse = {
            ProzessInstanz{.id = QUuid::createUuid(), .name = u"Fertig bis auf Optionales"_s,
                           .punkte = {punkt(u"a"_s, false, true), punkt(u"opt"_s, true, false)}},
            ProzessInstanz{.id = QUuid::createUuid(), .name = u"Ohne Pflicht"_s, .punkte = {punkt(u"opt"_s, true, false)}},
            ProzessInstanz{.id = QUuid::createUuid(), .name = u"Läuft"_s,
                           .punkte = {punkt(u"a"_s, false, true), punkt(u"Vertrag prüfen"_s, false, false)}},
            ProzessInstanz{.id = QUuid::createUuid(), .name = u"Zu"_s, .abgeschlossen = true},
        };
    });
    ProjektUebersicht& u = zeigen(id);
    const auto zeilen = u.findChildren<Tafel*>(u"prozessZeile"_s);
    ASSERT_EQ(zeilen.size(), 3);
    EXPECT_EQ(texte(zeilen[0], u"zaehler"_s), QStringList{u"1/1"_s});
    EXPECT_EQ(texte(zeilen[1], u"zaehler"_s), QStringList{u"0/0"_s});
    EXPECT_EQ(texte(zeilen[2], u"zaehler"_s), QStringList{u"1/2"_s});
    const QString gruen = u"Alle Pflichtschritte erledigt — Ablauf kann abgeschlossen werden."_s;
    EXPECT_EQ(texte(zeilen[0], u"pflichtErledigt"_s), QStringList{gruen});
    // A process with no mandatory points counts as fulfilled; 0/0 is not an open state.
    EXPECT_EQ(texte(zeilen[1], u"pflichtErledigt"_s), QStringList{gruen});
    // The next step is the first one still open, here the second point, since "a" is done.
    EXPECT_EQ(texte(zeilen[2], u"naechsterPunkt"_s), QStringList{u"Vertrag prüfen"_s});
    u.show();
    QTest::mouseClick(zeilen[2], Qt::LeftButton);
    EXPECT_EQ(tabs, QList<ProjectTab>{ProjectTab::regeln});
}

TEST_F(ProjektUebersichtTest, JumpBarKeepsOrderOpensLinksAndLeadsOthersToTheKnowledgeTab)
{
    using A = WissensEintrag::Art;
    const auto e = [](A art, const QString& name, const QString& url, const QString& umgebung = {}) {
        return WissensEintrag{.id = QUuid::createUuid(), .art = art, .name = name, .url = url, .umgebung = umgebung};
    };
    // Of the six entries, those of the kinds `glossar` and `uebersicht` get no chip, even with an
    // address; the other four keep their order. Two have a usable address, one has none and one is
    // malformed because of the blank in its scheme.
    const QString id = projekt([&](Project& p) {
        p.wissen = {e(A::glossar, u"Glossar"_s, u"https://g.example"_s), e(A::ablage, u"Laufwerk"_s, u"file:///srv/projekt"_s),
                    e(A::system, u"Jira"_s, u"https://jira.example/browse/NB"_s, u"PROD"_s), e(A::system, u"Wiki"_s, QString()),
                    e(A::ablage, u"Kaputt"_s, u"ht tp://nix"_s), e(A::uebersicht, u"Ü"_s, QString())};
    });
    ProjektUebersicht& u = zeigen(id);
    const auto chips = u.findChildren<Kapsel*>(u"absprungChip"_s);
    QStringList namen;
    for (const Kapsel* c : chips)
        namen.append(c->sichtbarerText());
    // The environment, where there is one, follows the name: "Jira PROD".
    EXPECT_EQ(namen, (QStringList{u"Laufwerk"_s, u"Jira PROD"_s, u"Wiki"_s, u"Kaputt"_s}));
    ASSERT_EQ(chips.size(), 4);
    // Clicked in reverse order on purpose, so that the recorded addresses follow the clicks and
    // not the position of the chips.
    chips[1]->click();
    chips[0]->click();
    EXPECT_EQ(geoeffneteAdressen, (QList<QUrl>{QUrl(u"https://jira.example/browse/NB"_s), QUrl(u"file:///srv/projekt"_s)}));
    // Opening an address must not switch the tab as well.
    EXPECT_TRUE(tabs.isEmpty());
    // What the desktop did not open is named below the chips until one opens.
    auto* fehler = u.findChild<QLabel*>(u"absprungFehler"_s);
    ASSERT_TRUE(fehler);
    EXPECT_FALSE(fehler->isVisibleTo(&u));
    // Sets the error returned for the next attempts to open an address; without a value, opening
    // succeeds.
    oeffnenAntwort = u"Kein Programm konnte „Jira“ öffnen."_s;
    chips[1]->click();
    EXPECT_TRUE(fehler->isVisibleTo(&u));
    EXPECT_EQ(fehler->text(), *oeffnenAntwort);
    oeffnenAntwort.reset();
    chips[0]->click();
    EXPECT_FALSE(fehler->isVisibleTo(&u));
    // "Wiki" without an address and "Kaputt" with an invalid one cannot be opened and lead to the
    // knowledge tab instead, where the test expects one switch per click.
    chips[2]->click();
    chips[3]->click();
    EXPECT_EQ(tabs, (QList<ProjectTab>{ProjectTab::wissen, ProjectTab::wissen}));

    // One entry remains, but of a kind without a chip, so the section disappears although `wissen`
    // is not empty.
    EXPECT_TRUE(projects->aendern(id, [](Project& p) { std::erase_if(p.wissen, [](const WissensEintrag& w) { return w.art != A::glossar; }); }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(u.abschnitte().contains(u"absprunge"_s));
}

TEST_F(ProjektUebersichtTest, AChangeOfOneRecordRebuildsNoOtherRowOrTile)
{
    const ProjektGate a = gate(u"Konzept"_s, 0);
    const ProjektGate b = gate(u"Bau"_s, 1);
    std::vector<ProjektAufgabe> aufgaben;
    // Due dates one day apart give the rows a fixed order, so positions can be compared before and
    // after the change.
    for (int i = 0; i < 3; ++i) {
        ProjektAufgabe t = aufgabe(u"Aufgabe %1"_s.arg(i));
        t.faellig = Date::fromDateTime(Clock::now().addDays(i + 1));
        t.restaufwandPT = 2;
        aufgaben.push_back(t);
    }
    const QString id = projekt([&](Project& p) {
        p.planungAktiv = true;
        p.gates = {a, b};
        p.aufgaben = aufgaben;
    });
    ProjektUebersicht& u = zeigen(id);
    const auto zeilen = u.findChildren<Tafel*>(u"topZeile"_s);
    const auto kacheln = u.findChildren<Tafel*>(u"gateKachel"_s);
    ASSERT_EQ(zeilen.size(), 3);
    ASSERT_EQ(kacheln.size(), 2);
    Tafel* meetingKachel = kachel(u, u"Meetings"_s);

    // Changes only the middle task and the second gate; their neighbours serve as the control.
    EXPECT_TRUE(projects->aendern(id, [&](Project& p) {
        p.aufgaben[1].titel = u"Aufgabe 1 neu"_s;
        p.gates[1].name = u"Bau neu"_s;
    }));
    // One meeting in another project and one in this one. Both change the sessions, but only the
    // second may change the figure.
    meeting(u"anderswo"_s, projects->create(u"Anderes"_s).id, Clock::now());
    meeting(u"hier"_s, id, Clock::now());
    QCoreApplication::processEvents();

    // Compares the pointers as a list: the same three widgets in the same order. The new title
    // below must therefore have been written into the existing row.
    EXPECT_EQ(u.findChildren<Tafel*>(u"topZeile"_s), zeilen);
    QStringList titel;
    for (const Tafel* z : zeilen)
        titel.append(texte(z, u"titel"_s).value(0));
    EXPECT_EQ(titel, (QStringList{u"Aufgabe 0"_s, u"Aufgabe 1 neu"_s, u"Aufgabe 2"_s}));
    EXPECT_EQ(u.findChildren<Tafel*>(u"gateKachel"_s), kacheln);
    EXPECT_EQ(texte(kacheln[0], u"gateName"_s), QStringList{u"Konzept"_s});
    EXPECT_EQ(texte(kacheln[1], u"gateName"_s), QStringList{u"Bau neu"_s});
    // The tile is also the same object; only its figure goes from 0 to 1.
    EXPECT_EQ(kachel(u, u"Meetings"_s), meetingKachel);
    EXPECT_EQ(texte(meetingKachel, u"zahl"_s), QStringList{u"1"_s}) << "only this project's meeting counts";
}

TEST_F(ProjektUebersichtTest, ReorderedGatesAndJumpsKeepTheirTilesAndChips)
{
    using A = WissensEintrag::Art;
    const ProjektGate a = gate(u"A"_s, 0);
    const ProjektGate b = gate(u"B"_s, 1);
    const ProjektGate c = gate(u"C"_s, 2);
    const auto eintrag = [](const QString& name) {
        return WissensEintrag{.id = QUuid::createUuid(), .art = A::ablage, .name = name, .url = QString()};
    };
    const QString id = projekt([&](Project& p) {
        p.planungAktiv = true;
        p.gates = {a, b, c};
        p.wissen = {eintrag(u"Eins"_s), eintrag(u"Zwei"_s), eintrag(u"Drei"_s)};
    });
    ProjektUebersicht& u = zeigen(id);
    const auto kacheln = u.findChildren<Tafel*>(u"gateKachel"_s);
    const auto chips = u.findChildren<Kapsel*>(u"absprungChip"_s);
    ASSERT_EQ(kacheln.size(), 3);
    ASSERT_EQ(chips.size(), 3);
    // Reads the order from the layout, because `findChildren` follows the object tree and says
    // nothing about the position on screen. The way leads through tile B, which survives both
    // changes; the chips below likewise use "Eins", which stays to the end.
    const auto rasterFolge = [&] {
        QList<QWidget*> out;
        const QLayout* raster = kacheln[1]->parentWidget()->layout();
        for (int i = 0; i < raster->count(); ++i)
            out.append(raster->itemAt(i)->widget());
        return out;
    };
    const auto chipFolge = [&] {
        const auto zeilen = static_cast<ZeilenListe*>(chips[0]->parentWidget())->zeilen();
        return QList<QWidget*>(zeilen.begin(), zeilen.end());
    };

    EXPECT_TRUE(projects->aendern(id, [](Project& p) {
        // With -1, C comes before A (0) and B (1), although the gates keep their places in the
        // vector. The entries have no such number; there the order in the vector itself is what is
        // shown.
        p.gates[2].reihenfolge = -1;
        std::reverse(p.wissen.begin(), p.wissen.end());
    }));
    QCoreApplication::processEvents();
    EXPECT_EQ(rasterFolge(), (QList<QWidget*>{kacheln[2], kacheln[0], kacheln[1]}));
    EXPECT_EQ(chipFolge(), (QList<QWidget*>{chips[2], chips[1], chips[0]}));
    EXPECT_TRUE(kacheln[2]->isVisibleTo(&u));

    // A gate and an entry gone take only their own tile and chip, at once.
    EXPECT_TRUE(projects->aendern(id, [&](Project& p) {
        // A goes by its id. After the reversal the entries are Drei, Zwei, Eins, so position 1 is
        // "Zwei"; "Drei" and "Eins" keep their chips.
        std::erase_if(p.gates, [&](const ProjektGate& g) { return g.id == a.id; });
        p.wissen.erase(p.wissen.begin() + 1);
    }));
    QCoreApplication::processEvents();
    // From here on `kacheln[0]` and `chips[1]` may point to deleted widgets and are no longer
    // used.
    EXPECT_EQ(rasterFolge(), (QList<QWidget*>{kacheln[2], kacheln[1]}));
    // Counts children and not places in the layout: a tile merely taken out of the grid or hidden
    // would still be found here.
    EXPECT_EQ(u.findChildren<Tafel*>(u"gateKachel"_s).size(), 2);
    EXPECT_EQ(chipFolge(), (QList<QWidget*>{chips[2], chips[0]}));
    EXPECT_EQ(texte(kacheln[1], u"gateName"_s), QStringList{u"B"_s});
}

} // namespace
} // namespace kx::test
