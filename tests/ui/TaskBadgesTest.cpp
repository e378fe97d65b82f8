/*
 * Pins what the small task badges show for given inputs: the status capsule with its change menu,
 * the priority dot, the person chip and the due-date chip, plus the transition table that says
 * which status may follow which. Most tests build a badge and read back its parts, roles, symbols
 * and insets instead of comparing pixels. Only the last test shows a window, because it counts
 * real paint and layout events. The due-date tests fix the process-wide clock before they build a
 * chip and reset it at the end, so the order of clock, day check and chip matters there.
 */
#include "base/Clock.h"
#include "base/Tageswechsel.h"
#include "ui/kit/FristChip.h"
#include "ui/kit/PersonChip.h"
#include "ui/kit/PrioPunkt.h"
#include "ui/kit/StatusKapsel.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace kx;
using S = ProjektAufgabeStatus;

namespace {

// Texts come back in menu order, so comparing the list checks the order of the entries as well as
// which ones are offered.
QStringList menuTexte(StatusKapsel& kapsel)
{
    QStringList texte;
    const auto menu = kapsel.wechselMenu();
    for (QAction* a : menu->actions())
        texte.append(a->text());
    return texte;
}

// Counts the events of one type that reach an object.
class EreignisZaehler : public QObject {
public:
    EreignisZaehler(QObject* ziel, QEvent::Type typ)
        : m_typ(typ)
    {
        ziel->installEventFilter(this);
    }
    int anzahl = 0;

protected:
    // Returning false lets the event go on to its target, so counting does not alter the behaviour
    // being measured.
    bool eventFilter(QObject*, QEvent* event) override
    {
        anzahl += event->type() == m_typ;
        return false;
    }

private:
    QEvent::Type m_typ;
};

} // namespace

TEST(StatusTransitions, TableKeepsTheWorkflowRules)
{
    for (const S von : alleAufgabenStatus) {
        const auto ziele = erlaubteUebergaenge(von);
        EXPECT_GE(ziele.size(), 2u);
        EXPECT_LE(ziele.size(), 3u);
        EXPECT_EQ(std::count(ziele.begin(), ziele.end(), von), 0) << "a status lists itself";
    }
    // Which statuses lead to a target: the only ways in.
    auto quellen = [](S ziel) {
        // Reads the table backwards and collects sources in the order of alleAufgabenStatus. The
        // expected vectors below must follow that order, or the comparison fails although the
        // rules still hold.
        std::vector<S> von;
        for (const S s : alleAufgabenStatus) {
            const auto z = erlaubteUebergaenge(s);
            if (std::find(z.begin(), z.end(), ziel) != z.end())
                von.push_back(s);
        }
        return von;
    };
    // Acceptance can only follow zurAbnahme; a new shortcut into abgenommen, say from inTest,
    // would add a second source and fail here.
    EXPECT_EQ(quellen(S::abgenommen), std::vector<S>{S::zurAbnahme});
    EXPECT_EQ(quellen(S::zurAbnahme), (std::vector<S>{S::inBearbeitung, S::inTest}));
    EXPECT_EQ(quellen(S::inTest), std::vector<S>{S::inBearbeitung});
    EXPECT_EQ(quellen(S::imPool), std::vector<S>{S::geplant});
    EXPECT_EQ(quellen(S::geplant), (std::vector<S>{S::imPool, S::inBearbeitung, S::abgenommen}));
}

TEST(StatusKapsel, MenuOffersOnlyAllowedTargetsAndReportsTheChoiceOnce)
{
    // Both capsules report into this one list, so the single entry expected at the end also shows
    // that building the menus reports nothing.
    std::vector<S> gewaehlt;
    StatusKapsel abgenommen(S::abgenommen, false, [&](S s) { gewaehlt.push_back(s); });
    EXPECT_EQ(menuTexte(abgenommen), QStringList({"geplant", "in Bearbeitung"}));

    StatusKapsel bearbeitung(S::inBearbeitung, false, [&](S s) { gewaehlt.push_back(s); });
    const auto menu = bearbeitung.wechselMenu();
    ASSERT_EQ(menu->actions().size(), 3);
    EXPECT_EQ(menuTexte(bearbeitung), QStringList({"in Test", "zur Abnahme", "geplant"}));
    // Index 1 is "zur Abnahme" in the order just checked. Triggering the action runs the choice
    // without opening the menu on screen.
    menu->actions()[1]->trigger();
    EXPECT_EQ(gewaehlt, std::vector<S>{S::zurAbnahme});
    // The capsule shows what the caller hands back, not the choice itself.
    EXPECT_EQ(bearbeitung.status(), S::inBearbeitung);
}

TEST(StatusKapsel, VariantsShowTheirLabelChevronAndTooltip)
{
    struct Case {
        S status;
        bool kompakt;
        bool mitWechsel;
        QString text;
        QMargins insets;
    };
    // The compact form changes wording as well as size: inBearbeitung drops its "in", and geplant
    // reads "offen", while abgenommen stays the same in both.
    const std::vector<Case> cases{
        {S::inBearbeitung, true, false, "Bearbeitung", {6, 2, 6, 2}},
        {S::inBearbeitung, false, false, "in Bearbeitung", {8, 3, 8, 3}},
        {S::abgenommen, true, false, "abgenommen", {6, 2, 6, 2}},
        {S::abgenommen, false, true, "abgenommen", {8, 3, 8, 3}},
        {S::geplant, true, true, "offen", {6, 2, 6, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // An empty Wechsel makes the capsule a plain label; a callable, even one that does
        // nothing, brings chevron, tooltip and strong focus.
        StatusKapsel kapsel(c.status, c.kompakt, c.mitWechsel ? StatusKapsel::Wechsel([](S) {}) : StatusKapsel::Wechsel());
        EXPECT_EQ(kapsel.sichtbarerText(), c.text);
        EXPECT_EQ(kapsel.insets(), c.insets);
        EXPECT_EQ(kapsel.zeigtChevron(), c.mitWechsel);
        EXPECT_EQ(kapsel.toolTip().isEmpty(), !c.mitWechsel);
        EXPECT_EQ(kapsel.focusPolicy() == Qt::StrongFocus, c.mitWechsel) << "only the menu variant is a control";
        EXPECT_EQ(kapsel.teile().front().symbolPoints, c.kompakt ? 9 : 10);
        EXPECT_EQ(kapsel.teile()[1].style, c.kompakt ? Kit::Text::caption2 : Kit::Text::caption);
    }
    EXPECT_EQ(StatusKapsel(S::imPool).fuellung()->role, Kit::Role::purple);
    EXPECT_DOUBLE_EQ(StatusKapsel(S::imPool).fuellung()->alpha, 0.16);
}

TEST(PrioPunkt, BandsAtTheirBoundaries)
{
    using B = PrioPunkt::Band;
    struct Case {
        double p;
        B band;
    };
    const B rot{1, Kit::Role::red, true, 10}, orange{2, Kit::Role::orange, true, 8.5};
    const B gelb{3, Kit::Role::yellow, false, 7}, gruen{4, Kit::Role::green, false, 5.5};
    // Each lower bound belongs to its own band: 90 is red while 89.99 is orange, 55 is orange
    // while 54.99 is yellow. Nothing is clamped out: -3 and NaN land in green, 150 and infinity in
    // red.
    const std::vector<Case> cases{
        {90, rot}, {150, rot}, {89.99, orange}, {55, orange}, {54.99, gelb}, {25, gelb}, {24.99, gruen}, {-3, gruen},
        {std::nan(""), gruen}, {std::numeric_limits<double>::infinity(), rot},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.p);
        EXPECT_EQ(PrioPunkt::band(c.p), c.band);
    }
}

TEST(PrioPunkt, HelpTextCutsTowardZero)
{
    EXPECT_EQ(PrioPunkt::hilfeText(55.7), "Priorität 55");
    EXPECT_EQ(PrioPunkt::hilfeText(0), "Priorität 0");
    // Rounding would print 90, the first red value, beside a dot that is still orange.
    EXPECT_EQ(PrioPunkt::hilfeText(89.9), "Priorität 89");
    // Cutting gives 0 with no minus sign, where rounding down would give -1.
    EXPECT_EQ(PrioPunkt::hilfeText(-0.5), "Priorität 0");
    EXPECT_EQ(PrioPunkt::hilfeText(std::nan("")), "Priorität –");
    PrioPunkt punkt(70);
    EXPECT_EQ(punkt.toolTip(), "Priorität 70");
    EXPECT_EQ(punkt.accessibleName(), "Priorität 70");
}

TEST(PersonChip, NobodyExternalAndWarning)
{
    PersonChip niemand(QString(), false);
    EXPECT_EQ(niemand.sichtbarerText(), "— wer?");
    EXPECT_EQ(niemand.teile()[1].role, Kit::Role::orange);
    EXPECT_FALSE(niemand.rand().has_value());

    PersonChip extern_(QStringLiteral("Dana Roth"), true);
    EXPECT_EQ(extern_.teile()[0].symbol, "person.badge.clock");
    ASSERT_TRUE(extern_.rand().has_value());
    EXPECT_TRUE(extern_.rand()->gestrichelt);

    PersonChip warnung(QStringLiteral("Ole"), false, QStringLiteral("überlastet"));
    // The warning is appended as a third part after symbol and name; the name keeps its secondary
    // colour and only the warning turns red.
    ASSERT_EQ(warnung.teile().size(), 3u);
    EXPECT_EQ(warnung.teile()[0].symbol, "person.fill");
    EXPECT_EQ(warnung.teile()[1].role, Kit::Role::secondary);
    EXPECT_EQ(warnung.teile()[2].text, "überlastet");
    EXPECT_TRUE(warnung.teile()[2].bold);
    EXPECT_EQ(warnung.teile()[2].role, Kit::Role::red);
}

TEST(FristChip, OverdueFromYesterdayOnly)
{
    const QDateTime jetzt(QDate(2026, 3, 5), QTime(10, 0));
    Clock::setFixed(jetzt);
    struct Case {
        QDateTime datum;
        bool ueberfaellig;
    };
    // Days are compared, not times: midnight of 5 March lies ten hours before the fixed clock and
    // is still on time, while 23:59 the evening before is overdue.
    const std::vector<Case> cases{
        {QDateTime(QDate(2026, 3, 5), QTime(0, 0)), false},
        {QDateTime(QDate(2026, 3, 5), QTime(23, 59)), false},
        {QDateTime(QDate(2026, 3, 4), QTime(23, 59)), true},
        {QDateTime(QDate(2027, 1, 1), QTime(0, 0)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.datum.toString(Qt::ISODate).toStdString());
        FristChip chip(c.datum);
        EXPECT_EQ(chip.ueberfaellig(), c.ueberfaellig);
        EXPECT_EQ(chip.teile()[0].symbol, c.ueberfaellig ? "calendar.badge.exclamationmark" : "calendar");
        EXPECT_EQ(chip.teile()[1].role, c.ueberfaellig ? Kit::Role::red : Kit::Role::secondary);
        EXPECT_EQ(chip.fuellung().has_value(), c.ueberfaellig);
        EXPECT_TRUE(chip.rand().has_value()) << "the outline is always there";
    }
    EXPECT_EQ(FristChip(QDateTime(QDate(2026, 3, 4), QTime(9, 0))).sichtbarerText(), "04.03.");
    Clock::reset();
}

// A chip turns red by the day-change signal, never while it is painted: a
// change made in a paint would schedule the next paint and a new layout.
TEST(FristChip, PaintingChangesNothingAndTheDayChangeTurnsItRed)
{
    const QDate tag(2026, 3, 5);
    Clock::setFixed(QDateTime(tag, QTime(23, 59)));
    // Run after the clock is fixed, so the shared day check starts from 5 March and the later call
    // sees a change of day.
    Tageswechsel::programm().pruefen();
    QWidget fenster;
    auto* chip = new FristChip(QDateTime(tag, QTime(9, 0)));
    auto* layout = new QHBoxLayout(&fenster);
    layout->addWidget(chip);
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
    // Drains what showing the window left queued, so the counters installed below start from a
    // quiet state.
    QCoreApplication::processEvents();
    ASSERT_FALSE(chip->ueberfaellig());

    EreignisZaehler gemalt(chip, QEvent::Paint);
    EreignisZaehler ausgelegt(&fenster, QEvent::LayoutRequest);
    const QSize vorher = chip->sizeHint();
    // Two minutes later it is 6 March and the chip's date is yesterday, but no day change has been
    // announced yet.
    Clock::setFixed(QDateTime(tag.addDays(1), QTime(0, 1)));
    // repaint() paints at once, so the count can be checked before the event loop runs.
    chip->repaint();
    EXPECT_EQ(gemalt.anzahl, 1);
    EXPECT_EQ(chip->teile()[0].symbol, "calendar");
    EXPECT_FALSE(chip->fuellung().has_value());
    EXPECT_EQ(chip->sizeHint(), vorher);
    // An update or layout request made during the paint would only be queued; it has to be
    // delivered here to be counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(gemalt.anzahl, 1) << "the paint scheduled another";
    EXPECT_EQ(ausgelegt.anzahl, 0) << "the paint changed the chip's size";

    Tageswechsel::programm().pruefen();
    EXPECT_EQ(chip->teile()[0].symbol, "calendar.badge.exclamationmark");
    EXPECT_EQ(chip->teile()[1].role, Kit::Role::red);
    EXPECT_TRUE(chip->fuellung().has_value());
    Clock::reset();
    // Comes after the clock reset, so the shared day check returns to the real date instead of
    // keeping 6 March for later tests.
    Tageswechsel::programm().pruefen();
}
