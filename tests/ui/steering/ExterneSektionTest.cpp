/*
 * Checks the card that lists external participants with open tasks: row order, labels, painting,
 * the silence threshold and the follow-up draft. Most tests change projects through the store, let
 * the fixture build the view and read the model's rows back as short strings. A change made while
 * the view is open arrives only after the SteuerungsRechner has computed again, so those tests
 * wait for the new state. The threshold table and the draft text are checked directly on
 * NachfassEntwurf, without store or view.
 */
#include "SteuerungFixture.h"

#include "support/Sprache.h"
#include "support/TextFang.h"
#include "support/Warten.h"
#include "ui/steering/ExterneDelegate.h"
#include "ui/steering/ExterneModell.h"
#include "ui/steering/ExterneSektion.h"
#include "ui/steering/NachfassEntwurf.h"
#include "ui/steering/NachfassSheet.h"
#include "ui/steering/SteuerungsRechner.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QListView>
#include <QPaintEngine>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kx::test {
namespace {

// Days are placed around 4 March 2026, the day the expected labels count up to. Feedback on
// externTag(3) is one working day old, on externTag(23, 2) seven.
Date externTag(int tag, int monat = 3)
{
    return Date::fromDateTime(QDateTime(QDate(2026, monat, tag), QTime(9, 0)));
}

class ExterneSektionTest : public SteuerungFixture {
protected:
    // An external participant with one open task; feedback on that day, if any.
    void externer(const QString& projectId, const QString& name, std::optional<Date> rueckmeldung, bool ueberfaellig = false)
    {
        // The store is changed through aendern, so an open view learns of the new participant too.
        EXPECT_TRUE(projects->aendern(projectId, [&](Project& p) {
            Beteiligter b;
            b.id = QUuid::createUuid();
            b.name = name;
            p.beteiligte.push_back(b);
            ProjektAufgabe a;
            a.id = QUuid::createUuid();
            a.titel = u"Zuarbeit "_s + name;
            // This link is what makes the task the external's own; without it the participant has
            // no open task and gets no row.
            a.zugewiesenId = b.id;
            // 2 March lies two days before today. Without the flag the task has no due date at all
            // and cannot be overdue.
            if (ueberfaellig)
                a.faellig = externTag(2);
            p.aufgaben.push_back(a);
            if (rueckmeldung) {
                // Feedback hangs on the task, not on the participant, so silence is found by way
                // of the tasks assigned to them.
                Rueckmeldung r = Rueckmeldung::neu(a.id, Rueckmeldung::Typ::thema, u"Stand"_s, u"manuell"_s);
                // Replaces the date given by neu with the day the test wants.
                r.datum = *rueckmeldung;
                p.rueckmeldungen.push_back(r);
            }
        }));
    }
    // Appends, so an earlier active rule of the same kind would keep precedence. An empty schwelle
    // gives a rule without a threshold of its own.
    void regel(const QString& projectId, std::optional<double> schwelle, bool aktiv = true)
    {
        EXPECT_TRUE(projects->aendern(projectId, [&](Project& p) {
            Flow f;
            f.id = QUuid::createUuid();
            f.trigger = Flow::Trigger::externStill;
            f.aktiv = aktiv;
            f.schwelle = schwelle;
            p.flows.push_back(f);
        }));
    }
    // Each row as "name|silence label|overdue label".
    QStringList reihen() const
    {
        QStringList out;
        const ExterneModell& m = *teil<ExterneSektion>(*view, "externeSektion")->modell();
        for (int i = 0; i < m.rowCount(); ++i) {
            const QModelIndex z = m.index(i);
            // A label that is not due leaves its part empty: "Vier||" is a row with neither
            // silence nor overdue label.
            out << z.data().toString() + u'|' + z.data(ExterneModell::StilleRolle).toString() + u'|'
                       + z.data(ExterneModell::UeberfaelligRolle).toString();
        }
        return out;
    }
    int zeilen() const { return teil<ExterneSektion>(*view, "externeSektion")->modell()->rowCount(); }
    void klicke(const QPoint& punkt) const
    {
        // Item views take mouse events on their viewport, so the point is in viewport coordinates
        // and not in those of the list.
        QTest::mouseClick(teil<ExterneSektion>(*view, "externeSektion")->liste()->viewport(), Qt::LeftButton, {}, punkt);
    }
    // The button is painted by the delegate and is no widget that could be clicked, so the click
    // goes to the middle of its rectangle.
    void klickeNachfassen(int row) const { klicke(teil<ExterneSektion>(*view, "externeSektion")->knopfRechteck(row).center()); }
};

TEST_F(ExterneSektionTest, LongestSilenceFirstAndTheLabelsAtTheDefaultThreshold)
{
    person(u"Anna"_s, 5);
    const QString nord = projekt(u"Nordwerk"_s);
    const QString sued = projekt(u"Südwerk"_s);
    externer(nord, u"Nie"_s, std::nullopt);
    // Counted in working days up to Wednesday, 4 March: 27 February gives 3, 26 February 4, 25
    // February 5 and 23 February 7, the weekend left out. The default threshold is 5, so five days
    // get the label and four do not.
    externer(nord, u"Drei"_s, externTag(27, 2));
    externer(nord, u"Heute"_s, externTag(4));
    externer(nord, u"Sieben"_s, externTag(23, 2), true);
    externer(sued, u"Fuenf"_s, externTag(25, 2));
    externer(sued, u"Vier"_s, externTag(26, 2));
    externer(nord, u"AuchVier"_s, externTag(26, 2));
    zeige();
    ASSERT_TRUE(teil<ExterneSektion>(*view, "externeSektion")->isVisible());
    // Never and today both count 0 and keep their order; equal silence keeps the order of the
    // planning projects in the store (the newer Südwerk stands first there).
    EXPECT_EQ(reihen(), (QStringList{u"Sieben|still seit 7 AT|1 überfällig"_s, u"Fuenf|still seit 5 AT|"_s,
                                     u"Vier||"_s, u"AuchVier||"_s, u"Drei||"_s, u"Nie|noch nie Rückmeldung|"_s,
                                     u"Heute||"_s}));
    EXPECT_EQ(teil<ExterneSektion>(*view, "externeSektion")->modell()->index(0).data(ExterneModell::AufgabenRolle).toString(), u"1 Aufgabe"_s);
}

// In a narrow row the labels before the button end with "…" or are left
// out; none is cut off mid-letter by the button.
TEST_F(ExterneSektionTest, LabelsOfANarrowRowEndBeforeTheButton)
{
    person(u"Anna"_s, 5);
    const QString nord = projekt(u"Nordwerk"_s);
    externer(nord, u"Sieben"_s, externTag(23, 2), true);
    zeige();
    ASSERT_EQ(zeilen(), 1);
    const QAbstractItemDelegate* delegate = teil<ExterneSektion>(*view, "externeSektion")->liste()->itemDelegate();
    const QModelIndex zeile = teil<ExterneSektion>(*view, "externeSektion")->modell()->index(0);
    for (const int breite : {300, 360, 420, 900}) {
        SCOPED_TRACE(breite);
        // The delegate is called by hand, so any width can be tried without resizing the window;
        // font and palette still come from the real list.
        QStyleOptionViewItem option;
        option.initFrom(teil<ExterneSektion>(*view, "externeSektion")->liste());
        option.rect = QRect(0, 0, breite, ExterneDelegate::zeilenHoehe());
        // Records each text with its position and font instead of drawing pixels, which makes the
        // layout measurable.
        TextFang fang;
        QPainter maler(&fang);
        delegate->paint(&maler, option, zeile);
        maler.end();
        // The left edge of the button is the limit that no label may cross.
        const int rechts = ExterneDelegate::knopfRechteck(option.rect).left();
        bool gekuerzt = false;
        for (const TextFang::Text& t : fang.texte) {
            if (t.punkt.x() >= rechts)
                continue; // the button's own caption
            // Measured with the font the text was drawn in, since labels and name may differ in
            // size.
            EXPECT_LE(t.punkt.x() + QFontMetricsF(t.font).horizontalAdvance(t.text), rechts) << t.text.toStdString();
            // U+2026 at the end marks a label that was shortened.
            gekuerzt = gekuerzt || t.text.endsWith(QChar(0x2026));
        }
        // Narrower rows may shorten or drop labels; only at 900 pixels must all of them be
        // complete.
        if (breite == 900)
            EXPECT_FALSE(gekuerzt) << "a wide row shows every label whole";
    }
}

TEST_F(ExterneSektionTest, TheFirstActiveRuleSetsTheThreshold)
{
    // Each rule is a pair of threshold and active flag, in the order they stand in the project.
    struct Fall {
        std::vector<std::pair<std::optional<double>, bool>> regeln;
        qint64 schwelle;
    };
    // Fractions are cut, not rounded: 2.9 gives 2 and 0.5 gives 0. Inactive rules are passed over,
    // so 10 wins in the case with three. No rule, a rule without a threshold, and values that fit
    // no integer, such as 1e300 or NaN, all fall back to 5.
    const std::vector<Fall> faelle{
        {{}, 5},
        {{{3.0, true}}, 3},
        {{{2.9, true}}, 2},
        {{{0.5, true}}, 0},
        {{{3.0, false}}, 5},
        {{{std::nullopt, true}}, 5},
        {{{3.0, false}, {10.0, true}, {3.0, true}}, 10},
        {{{1e300, true}}, 5},
        {{{std::numeric_limits<double>::quiet_NaN(), true}}, 5},
    };
    for (const Fall& f : faelle) {
        Project p;
        for (const auto& [wert, aktiv] : f.regeln) {
            Flow flow;
            flow.trigger = Flow::Trigger::externStill;
            flow.aktiv = aktiv;
            flow.schwelle = wert;
            p.flows.push_back(flow);
        }
        // A rule with another trigger stands in front of the others in each case. Its threshold of
        // 1 is expected nowhere, so picking it by mistake would show.
        Flow andere;
        andere.trigger = Flow::Trigger::fristUeberschritten;
        andere.schwelle = 1;
        p.flows.insert(p.flows.begin(), andere);
        EXPECT_EQ(NachfassEntwurf::stilleSchwelle(p), f.schwelle) << f.regeln.size();
    }

    // In the view: a rule of 3 flags three days, a rule below 1 flags today.
    const QString nord = projekt(u"Nordwerk"_s);
    externer(nord, u"Drei"_s, externTag(27, 2));
    externer(nord, u"Heute"_s, externTag(4));
    regel(nord, 3);
    zeige();
    EXPECT_EQ(reihen(), (QStringList{u"Drei|still seit 3 AT|"_s, u"Heute||"_s}));
    // 0.5 is cut to 0, and a silence of 0 days reaches that: today's feedback now gets a label as
    // well.
    EXPECT_TRUE(projects->aendern(nord, [](Project& p) { p.flows.front().schwelle = 0.5; }));
    // value(1) gives an empty text while there is no second row, so polling during the update is
    // harmless.
    ASSERT_TRUE(warteBis([&] { return reihen().value(1) == u"Heute|still seit 0 AT|"_s; }));
}

TEST_F(ExterneSektionTest, SilenceReadsAsOneOrManyWorkingDaysInEnglish)
{
    // Set up before the view is built, so its labels are made in English from the start.
    const Englisch englisch;
    const QString nord = projekt(u"Nordwerk"_s);
    externer(nord, u"Sieben"_s, externTag(23, 2));
    externer(nord, u"Eins"_s, externTag(3));
    // The threshold becomes 0, so one day of silence is labelled too and the singular can be seen.
    regel(nord, 0.5);
    zeige();
    EXPECT_EQ(reihen(), (QStringList{u"Sieben|silent for 7 working days|"_s, u"Eins|silent for 1 working day|"_s}));
}

TEST_F(ExterneSektionTest, TheDraftReadsLineByLine)
{
    Project p;
    p.name = u"Werk Nord"_s;
    Arbeitspool::ExternStatus s;
    s.beteiligter.id = QUuid::createUuid();
    s.beteiligter.name = u"Jo Extern"_s;
    // One task with a due date and one without: only the first line may carry a "Frist" in
    // brackets.
    ProjektAufgabe mit;
    mit.titel = u"Lagerdoku"_s;
    mit.faellig = externTag(10);
    ProjektAufgabe ohne;
    ohne.titel = u"Schnittstelle"_s;
    s.gebuchteTasks = {mit, ohne};
    // stillSeitAT is still empty here, which stands for no feedback ever and picks the sentence
    // without a number.
    const QStringList nie = NachfassEntwurf{p, s}.text().split(u'\n');
    EXPECT_EQ(nie, (QStringList{u"Hallo Jo Extern,"_s, QString(),
                                u"kurze Rückfrage zum Projekt „Werk Nord“ — zu diesen Punkten fehlt uns ein aktueller Stand:"_s,
                                QString(), u"• Lagerdoku (Frist: 10. März 2026)"_s, u"• Schnittstelle"_s, QString(),
                                u"Zu diesen Punkten haben wir bisher keine Rückmeldung erhalten."_s,
                                u"Ein kurzer Zwischenstand je Punkt (Status, Resteinschätzung, Blocker) reicht völlig."_s,
                                QString(), u"Danke und viele Grüße"_s}));
    // 0 is a real value, feedback from today, and must not be treated like the empty one.
    s.stillSeitAT = 0;
    const NachfassEntwurf heute{p, s};
    EXPECT_EQ(heute.text().split(u'\n')[7], u"Die letzte Rückmeldung liegt 0 Arbeitstage zurück."_s);
    EXPECT_FALSE(heute.text().endsWith(u'\n'));
    EXPECT_EQ(heute.id(), s.beteiligter.id);
}

TEST_F(ExterneSektionTest, NachfassenOpensASnapshotThatCopiesExactlyItsText)
{
    const QString nord = projekt(u"Nordwerk"_s);
    externer(nord, u"Jo"_s, std::nullopt, true);
    zeige();
    ASSERT_EQ(zeilen(), 1);
    // Only the button asks for a draft, not the rest of the row.
    auto* externe = teil<ExterneSektion>(*view, "externeSektion");
    // Four pixels in from the top left corner is inside the row but away from the button at its
    // right.
    klicke(externe->liste()->visualRect(externe->modell()->index(0)).topLeft() + QPoint(4, 4));
    EXPECT_FALSE(nachfassSheet(*view));
    klickeNachfassen(0);
    NachfassSheet* sheet = nachfassSheet(*view);
    ASSERT_TRUE(sheet);
    // Taken before the project is renamed, as the reference for what the copy must give.
    const QString text = sheet->entwurf().text();
    auto* entwurf = sheet->findChild<QPlainTextEdit*>(u"entwurfText"_s);
    auto* kopieren = sheet->findChild<QPushButton*>(u"kopierenKnopf"_s);
    ASSERT_TRUE(entwurf && kopieren);
    EXPECT_EQ(entwurf->toPlainText(), text);
    EXPECT_TRUE(entwurf->isReadOnly());
    EXPECT_EQ(kopieren->text(), u"Kopieren"_s);
    // The project changes; the open draft does not.
    EXPECT_TRUE(projects->aendern(nord, [](Project& p) { p.name = u"Umbenannt"_s; }));
    // Puts something else on the clipboard first, so the check below passes only if the button
    // really writes.
    QGuiApplication::clipboard()->setText(u"vorher"_s);
    kopieren->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), text);
    EXPECT_TRUE(text.contains(u"„Nordwerk“"_s));
    EXPECT_EQ(kopieren->text(), u"Kopiert"_s);
    kopieren->click();
    EXPECT_EQ(kopieren->text(), u"Kopiert"_s);
    sheet->findChild<QPushButton*>(u"fertigKnopf"_s)->click();
    // The sheet need not be gone right after the click, and the next draft must not be mistaken
    // for this one.
    ASSERT_TRUE(warteBis([&] { return !nachfassSheet(*view); }));

    // A new draft starts with "Kopieren" again; Enter on the current row asks for it too.
    ASSERT_TRUE(warteBis([&] { return zeilen() == 1; }));
    // The key acts on the current row, so one has to be set before pressing Return.
    externe->liste()->setCurrentIndex(externe->modell()->index(0));
    QTest::keyClick(externe->liste(), Qt::Key_Return);
    ASSERT_TRUE(nachfassSheet(*view));
    EXPECT_EQ(nachfassSheet(*view)->findChild<QPushButton*>(u"kopierenKnopf"_s)->text(), u"Kopieren"_s);
}

TEST_F(ExterneSektionTest, NoExternalWithOpenTasksShowsNoCard)
{
    const QString nord = projekt(u"Nordwerk"_s);
    // The external has an open task, but in a project created with false, which does not count
    // here; Nordwerk has no participant yet.
    externer(projekt(u"Aus"_s, false), u"Jo"_s, std::nullopt);
    zeige();
    EXPECT_FALSE(teil<ExterneSektion>(*view, "externeSektion")->isVisible());
    externer(nord, u"Jo"_s, std::nullopt);
    ASSERT_TRUE(warteBis([&] { return teil<ExterneSektion>(*view, "externeSektion")->isVisible(); }));

    // A change that leaves the row as it is keeps it: no reset, no repaint of its contents.
    const ExterneModell* m = teil<ExterneSektion>(*view, "externeSektion")->modell();
    // The spies start only once the row is there, so its arrival is not counted.
    QSignalSpy zurueckgesetzt(m, &QAbstractItemModel::modelReset);
    QSignalSpy geaendert(m, &QAbstractItemModel::dataChanged);
    int staende = 0;
    QObject::connect(&view->rechner(), &SteuerungsRechner::neuerStand, [&] { ++staende; });
    plane(nord, person(u"Anna"_s, 5), 2);
    // Waits for a state that is newer and no longer outdated. Without that, the zero counts below
    // could simply mean that nothing had been computed yet.
    ASSERT_TRUE(warteBis([&] { return staende > 0 && !view->rechner().veraltet(); }));
    EXPECT_EQ(zurueckgesetzt.count(), 0);
    EXPECT_EQ(geaendert.count(), 0);
    EXPECT_EQ(zeilen(), 1);

    // Renaming the project refreshes the row in place.
    EXPECT_TRUE(projects->aendern(nord, [](Project& p) { p.name = u"Nordwerk 2"_s; }));
    // The rename must reach the existing row; the reset spy below shows that the list was not
    // rebuilt for it.
    ASSERT_TRUE(warteBis([&] { return m->index(0).data(ExterneModell::ProjektRolle).toString() == u"Nordwerk 2"_s; }));
    EXPECT_EQ(zurueckgesetzt.count(), 0);
}

} // namespace
} // namespace kx::test
