// The screens of the demo workspace in the smallest window the program
// allows, with the sidebar as it comes; every area and page, with and
// without data, the settings and the tray window.
#include "app/KontorixApp.h"
#include "app/MenuBarView.h"
#include "app/TrayIcon.h"
#include "base/SprachEinstellung.h"
#include "base/DateText.h"
#include "base/UserDefaults.h"
#include "selftest/DemoSeed.h"
#include "support/AppFixture.h"
#include "support/Sprache.h"
#include "support/UnterX.h"
#include "support/Warten.h"
#include "ui/kit/EmptyState.h"
#include "ui/kit/ProjectTab.h"
#include "ui/main/PlanungModell.h"
#include "ui/settings/SettingsView.h"
#include "ui/rules/FlowEditorView.h"
#include "ui/wizards/ProjektWizard.h"
#include "ui/workspace/LoseAufgabeEditor.h"
#include "ui/admin/ProjektVerlaufView.h"
#include "ui/meeting/MeetingUebernahmeView.h"
#include "ui/meeting/NameFixView.h"
#include "ui/people/SkillManagerView.h"
#include "ui/people/TeamVerwaltungView.h"
#include "ui/planning/RueckmeldungsLogView.h"
#include "ui/processes/ProzessStartenSheet.h"
#include "ui/processes/ProzessvorlagenView.h"
#include "ui/review/PLDialogView.h"
#include "ui/rules/FlowVerlaufView.h"
#include "ui/wizards/GateWizard.h"
#include "ui/wizards/RessourcenWizard.h"
#include "ui/wizards/StatusberichtWizard.h"
#include "ui/workspace/MailUebernahmeView.h"
#include "ui/time/ZeitNachtragenView.h"
#include "ui/kit/TabChips.h"
#include "ui/project/ProjectDetail.h"
#include "ui/review/KIFeedKarteView.h"
#include "ui/review/KIFeedPanel.h"

#include <QApplication>
#include <QImage>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

namespace kx {
namespace {

using namespace Qt::StringLiterals;

// The innermost shown parts of `wurzel` that need more width than `breite`,
// with what they need: the part to make narrower.
std::string zuBreit(QWidget* wurzel, int breite)
{
    std::ostringstream out;
    const std::function<bool(QWidget*, int)> suchen = [&](QWidget* w, int platz) {
        const int noetig = std::max(w->minimumSizeHint().width(), w->minimumWidth());
        if (noetig <= platz)
            return false;
        const QMargins rand = w->layout() ? w->layout()->contentsMargins() : QMargins();
        bool tiefer = false;
        // What scrolls inside a part asks for no width of the column.
        if (!qobject_cast<QAbstractScrollArea*>(w))
            for (QWidget* k : w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                if (k->isVisible() && !k->isWindow())
                    tiefer = suchen(k, platz - rand.left() - rand.right()) || tiefer;
        if (!tiefer) {
            out << "\n  " << w->metaObject()->className() << " \"" << w->objectName().toStdString() << "\" needs " << noetig
                << " of " << platz << " in " << w->parentWidget()->metaObject()->className() << " < "
                << w->parentWidget()->parentWidget()->metaObject()->className();
            // A part without a name is told by what it holds.
            if (w->objectName().isEmpty())
                for (QWidget* k : w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                    if (k->isVisible() && !k->isWindow())
                        out << "\n    holds " << k->metaObject()->className() << " \"" << k->objectName().toStdString() << "\" ("
                            << std::max(k->minimumSizeHint().width(), k->minimumWidth()) << " px)";
        }
        return true;
    };
    suchen(wurzel, breite);
    return out.str();
}

std::string benannt(const QWidget* w)
{
    std::string text = w->metaObject()->className();
    if (!w->objectName().isEmpty())
        text += " \"" + w->objectName().toStdString() + "\"";
    if (const auto* l = qobject_cast<const QLabel*>(w))
        text += l->text().isEmpty() ? std::string(" (picture)") : " «" + l->text().left(40).toStdString() + "»";
    return text;
}

// Where a label's shown rectangle leaves a part that holds it, or an empty
// text when it does not. A scroll area's viewport holds what it scrolls to
// (so only the part in view goes on up), but not sideways where it never
// scrolls that way.
std::string abgeschnittenVon(const QLabel* l)
{
    QRect r = l->rect();
    for (const QWidget* w = l; !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
        const QWidget* p = w->parentWidget();
        r.translate(w->pos());
        const auto* flaeche = p->parentWidget() ? qobject_cast<const QAbstractScrollArea*>(p->parentWidget()) : nullptr;
        if (flaeche && flaeche->viewport() == p) {
            const bool seitwaerts = flaeche->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
            if (!seitwaerts && (r.left() < 0 || r.right() >= p->width()))
                return " reaches past the side of " + benannt(flaeche);
            r = r.intersected(p->rect());
            if (r.isEmpty())
                return {};
            continue;
        }
        if (!p->rect().contains(r)) {
            const QRect drin = r.intersected(p->rect());
            return " is cut by " + benannt(p) + ": " + std::to_string(drin.width()) + "×" + std::to_string(drin.height()) + " of "
                   + std::to_string(r.width()) + "×" + std::to_string(r.height()) + " shown";
        }
    }
    return {};
}

// What of a window a user cannot see whole: a page that scrolls sideways
// (with the parts that make it wide), a text or picture squeezed below its
// height, and one cut by a part that holds it.
std::string nichtGanz(QWidget* fenster)
{
    std::ostringstream out;
    for (QScrollArea* s : fenster->findChildren<QScrollArea*>())
        if (s->isVisible() && s->widget() && s->horizontalScrollBar()->isVisible())
            out << "\n " << benannt(s) << " scrolls sideways by " << s->horizontalScrollBar()->maximum() << " px:"
                << zuBreit(s->widget(), s->viewport()->width());
    // A field to type a name in that shows a letter or two of it.
    for (const QLineEdit* e : fenster->findChildren<QLineEdit*>()) {
        if (!e->isVisible() || qobject_cast<const QAbstractSpinBox*>(e->parentWidget()) || qobject_cast<const QComboBox*>(e->parentWidget()))
            continue;
        if (const int lesbar = 6 * e->fontMetrics().averageCharWidth(); e->width() < lesbar)
            out << "\n " << benannt(e) << " is " << e->width() << " px wide, less than " << lesbar << " px for six letters";
    }
    for (const QLabel* l : fenster->findChildren<QLabel*>()) {
        if (!l->isVisible() || l->width() <= 0 || l->height() <= 0)
            continue;
        const int hoehe = l->wordWrap() ? l->heightForWidth(l->width()) : l->minimumSizeHint().height();
        if (l->height() + 1 < hoehe)
            out << "\n " << benannt(l) << " is squeezed to " << l->height() << " of " << hoehe << " px";
        else if (const std::string schnitt = abgeschnittenVon(l); !schnitt.empty())
            out << "\n " << benannt(l) << schnitt;
    }
    return out.str();
}

// The shown widgets a layout places, with those of the layouts inside it.
void gelegte(QLayout* layout, std::vector<QWidget*>& out)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* w = item->widget(); w && w->isVisible())
            out.push_back(w);
        else if (QLayout* innen = item->layout())
            gelegte(innen, out);
    }
}

// Parts of a window that lie over one another: a layout given less room than
// its parts need still gives each part its least size, and the parts overlap.
std::string uebereinander(QWidget* fenster)
{
    std::ostringstream out;
    QList<QWidget*> alle = fenster->findChildren<QWidget*>();
    alle.prepend(fenster);
    for (QWidget* w : alle) {
        if (!w->isVisible() || !w->layout())
            continue;
        std::vector<QWidget*> teile;
        gelegte(w->layout(), teile);
        for (std::size_t i = 0; i < teile.size(); ++i)
            for (std::size_t j = i + 1; j < teile.size(); ++j)
                if (const QRect schnitt = teile[i]->geometry().intersected(teile[j]->geometry()); !schnitt.isEmpty())
                    out << "\n " << benannt(teile[i]) << " and " << benannt(teile[j]) << " overlap by " << schnitt.height()
                        << " px in " << benannt(w);
    }
    return out.str();
}

class SchmalesFensterTest : public test::AppFixture, public ::testing::WithParamInterface<AppSprache> {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        std::ostringstream bericht;
        ASSERT_EQ(DemoSeed::run(dataDir(), bericht), 0) << bericht.str();
        SprachEinstellung::setzen(UserDefaults::shared(), GetParam());
        SprachEinstellung::anwenden(*qApp, UserDefaults::shared());
    }

    void TearDown() override
    {
        schliessen();
        test::spracheZuruecksetzen();
        AppFixture::TearDown();
    }

    // The main window at `groesse` (its least size where none is given), on the projects area.
    MainWindow& fensterIn(QSize groesse = {})
    {
        MainWindow& w = fenster();
        w.show();
        if (!groesse.isValid())
            groesse = w.minimumSize();
        w.resize(groesse);
        EXPECT_TRUE(test::warteBis([&] { return w.size() == groesse; }));
        w.showArea(SidebarMode::projects);
        return w;
    }

    // Shows every demo project in turn and hands its screen to `pruefen`. A
    // copy of the list: the store may replace its records while the screens follow it.
    void jedesProjekt(MainWindow& w, const std::function<void(ProjectDetail&, const Project&)>& pruefen)
    {
        const auto alle = projects->projects();
        for (const Project& p : alle) {
            w.selectProject(p.id);
            QCoreApplication::processEvents();
            ProjectDetail* detail = w.projectDetail();
            ASSERT_TRUE(detail) << p.name.toStdString();
            pruefen(*detail, p);
        }
    }
};

// A page settles a turn or two after it is chosen; then nothing of the
// window may be cut or scroll sideways.
void pruefeSeite(QWidget* fenster, const std::string& seite)
{
    QTest::qWait(30);
    (void)test::warteBis([&] { return nichtGanz(fenster).empty(); }, 5000);
    EXPECT_EQ(nichtGanz(fenster), "") << seite << " at " << fenster->width() << "×" << fenster->height();
}

// Every area with its first record chosen, and every planning page, at the
// window's minimum size.
TEST_P(SchmalesFensterTest, EveryAreaAndPageShowsWholeWithData)
{
    stores();
    // The demo workspace holds no meeting: one with a transcript.
    Session s;
    s.id = u"abstimmung"_s;
    s.title = u"Abstimmung Brückenlager und Entwässerung"_s;
    s.createdAt = Date::fromDateTime(QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
    s.status = SessionStatus::transcribed;
    s.projectId = projects->projects().front().id;
    for (int i = 0; i < 6; ++i)
        s.segments.push_back({.start = i * 4.0, .end = i * 4.0 + 3.5, .text = u"Die Lager am Widerlager Nord werden nächste Woche geprüft."_s});
    sessions->add(s);
    // An analysed one with long names: its to-do rows are the widest part of a meeting's page.
    Session analysiert = s;
    analysiert.id = u"analysiert"_s;
    analysiert.title = u"Lenkungskreis Kundenportal Relaunch mit Fachbereichsleitungen"_s;
    analysiert.status = SessionStatus::analyzed;
    analysiert.projectId = u"demo-kpr"_s;
    Analysis a;
    a.titel = analysiert.title;
    a.summary = u"Die Freigabe der Schnittstellenbeschreibung verschiebt sich um eine Woche."_s;
    a.teilnehmer = {u"Tobias Wendel-Hagenbeck"_s, u"Nora Silberstein"_s};
    a.themen = {{.titel = u"Schnittstellenbeschreibung Kundenstammdatenübernahme"_s,
                 .punkte = {u"Feldzuordnung der Altdaten noch offen"_s},
                 .ergebnis = u"Freigabe nächste Woche"_s,
                 .zeitmarke = u"01:30"_s}};
    a.entscheidungen = {u"Die Migration läuft in zwei Wellen."_s};
    a.todos = {{.id = QUuid::createUuid(), .aufgabe = u"Feldzuordnung der Kundenstammdaten mit dem Fachbereich abstimmen"_s,
                .owner = u"Tobias Wendel-Hagenbeck"_s, .frist = u"Ende nächster Woche"_s, .zeitmarke = u"02:00"_s},
               {.id = QUuid::createUuid(), .aufgabe = u"Abnahmekriterien dokumentieren"_s, .owner = u"Nora Silberstein"_s,
                .fristDatum = Date::fromDateTime(QDateTime(QDate(2026, 12, 11), QTime(0, 0))), .zeitmarke = u"03:10"_s}};
    a.offeneFragen = {u"Wer übernimmt die Datenbereinigung der Bestandskundinnen und Bestandskunden?"_s};
    a.empfehlungen = {u"Fachbereichsleitungen früh in die Abnahme einbinden"_s};
    analysiert.analysis = a;
    sessions->add(analysiert);
    MainWindow& w = fensterIn();
    w.showArea(SidebarMode::meetings);
    pruefeSeite(&w, "Transkripte, none chosen");
    for (const Session* m : {&s, &analysiert}) {
        w.selectMeeting(m->id);
        pruefeSeite(&w, "Transkripte · " + m->title.toStdString());
    }
    w.showArea(SidebarMode::projects);
    w.selectProject(projects->projects().front().id);
    pruefeSeite(&w, "Projekte · " + projects->projects().front().name.toStdString());
    w.showArea(SidebarMode::personen);
    pruefeSeite(&w, "Mitarbeiter, none chosen");
    for (const Person& person : personen->personen()) {
        w.selectPerson(person.id);
        pruefeSeite(&w, "Mitarbeiter · " + person.name.toStdString());
    }
    w.showArea(SidebarMode::aufgaben);
    pruefeSeite(&w, "Aufgaben");
    w.showArea(SidebarMode::planung);
    for (const PlanungBereich bereich : {PlanungBereich::auslastung, PlanungBereich::reporting, PlanungBereich::auswertung,
                                         PlanungBereich::zeiten, PlanungBereich::pool, PlanungBereich::notizen,
                                         PlanungBereich::teams, PlanungBereich::prozesse, PlanungBereich::hilfe}) {
        w.setPlanungBereich(bereich);
        pruefeSeite(&w, "Planung · " + rawValue(bereich).toStdString());
    }
}

// An empty list's note in the short strip below the recording card: its
// title and text in view from the first line on, nothing to scroll.
TEST_P(SchmalesFensterTest, AnEmptyListsNoteShowsWholeBelowTheRecordingCard)
{
    stores();
    MainWindow& w = fensterIn();
    w.showArea(SidebarMode::meetings);
    QTest::qWait(30);
    auto* leer = w.findChild<EmptyState*>(u"meetingsLeer"_s);
    ASSERT_TRUE(leer);
    ASSERT_TRUE(test::warteBis([&] { return leer->isVisible(); }));
    auto* flaeche = w.findChild<QScrollArea*>(u"meetingsLeerFlaeche"_s);
    ASSERT_TRUE(flaeche);
    QTest::qWait(30);
    EXPECT_FALSE(flaeche->verticalScrollBar()->isVisible())
        << "the note needs " << leer->minimumSizeHint().height() << " px of " << flaeche->viewport()->height();
    for (const QLabel* l : leer->findChildren<QLabel*>()) {
        if (!l->isVisible() || l->text().isEmpty())
            continue;
        const QRect imBlick(l->mapTo(flaeche->viewport(), QPoint()), l->size());
        EXPECT_TRUE(flaeche->viewport()->rect().contains(imBlick))
            << benannt(l) << " lies at " << imBlick.y() << "–" << imBlick.bottom() << " of " << flaeche->viewport()->height();
    }
}

// The settings sheet and the tray window, with the booking form closed and open.
TEST_P(SchmalesFensterTest, SettingsAndTrayWindowShowWhole)
{
    stores();
    SettingsView einstellungen({*sessions, *projects, *personen, *sync, *benutzer}, UserDefaults::shared());
    einstellungen.show();
    pruefeSeite(&einstellungen, "Einstellungen");
    einstellungen.close();
    schliessen();

    KontorixApp app(UserDefaults::shared());
    app.openMenuBarWindow();
    MenuBarView& tray = *app.tray()->fenster();
    pruefeSeite(&tray, "tray window");
    tray.nachtragen()->findChild<QPushButton*>(u"kopf"_s)->click();
    pruefeSeite(&tray, "tray window, booking form open");
}

// A sheet keeps its frame on a screen lower than the sheet
// wants: its body scrolls, and its footer stays in view.
TEST_P(SchmalesFensterTest, SheetsStayOnALowScreenWithTheirFooter)
{
    if (!test::aufX()) {
        test::unterX(QSize(760, 520));
        return;
    }
    stores();
    MainWindow& w = fensterIn();
    const int frei = w.screen()->availableGeometry().height();
    // The sheets below want up to 580 px: on this screen at least one has to give way.
    ASSERT_LT(frei - 60, 580) << "a screen of " << frei << " px shows nothing";
    const Project p = projects->projects().front();
    ASSERT_FALSE(personen->loseAufgaben().empty());
    ASSERT_FALSE(p.gates.empty());
    const QUuid thema = personen->loseAufgaben().front().id;
    // A tenant with more teams and skills than a low screen shows in their sheets.
    for (int i = 1; i <= 8; ++i) {
        personen->addTeam(u"Bereich %1"_s.arg(i));
        personen->addSkill(u"Fachgebiet %1"_s.arg(i));
    }
    Session besprechung;
    besprechung.id = u"abstimmung"_s;
    besprechung.title = u"Abstimmung Brückenlager"_s;
    besprechung.createdAt = Date::fromDateTime(QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
    besprechung.status = SessionStatus::analyzed;
    besprechung.projectId = p.id;
    besprechung.segments = {{.start = 0, .end = 3, .text = u"Lena: Die Lager werden geprüft."_s}};
    Analysis a;
    a.summary = u"Die Lager werden nächste Woche geprüft."_s;
    a.todos = {{.id = QUuid::createUuid(), .aufgabe = u"Lager prüfen"_s, .owner = u"Lena Hartwig"_s}};
    besprechung.analysis = a;
    sessions->add(besprechung);
    std::vector<std::pair<const char*, std::function<QDialog*()>>> blaetter{
        {"mail intake", [&] { return new MailUebernahmeView(*personen, *projects, &w); }},
        {"free topic", [&] { return new LoseAufgabeEditor(thema, *personen, &w); }},
        {"project wizard", [&] { return new ProjektWizard(*projects, *personen, p.id, &w); }},
        {"flow editor", [&] { return new FlowEditorView(*projects, p.id, QUuid::createUuid(), &w); }},
        {"settings", [&] { return new SettingsView({*sessions, *projects, *personen, *sync, *benutzer}, UserDefaults::shared(), &w); }},
        {"gate wizard", [&] { return GateWizard::oeffnen(&w, *projects, p.id, p.gates.front().id); }},
        {"resource wizard", [&] { return RessourcenWizard::oeffnen(&w, *projects, *personen, p.id); }},
        {"status report wizard", [&] { return StatusberichtWizard::oeffnen(&w, *projects, *personen, *sessions, p.id); }},
        {"PM dialogue", [&] { return PLDialogView::oeffnen(&w, *projects, p.id, {}, {}); }},
        {"flow history", [&] { return FlowVerlaufView::oeffnen(&w, *projects, p.id); }},
        {"version history", [&] { return ProjektVerlaufView::oeffnen(*sync, *projects, p.id, p.name, &w); }},
        {"process start", [&] { return new ProzessStartenSheet(*projects, *personen, p.id, &w); }},
        {"feedback log", [&] { return new RueckmeldungsLogView(p.id, *projects, *personen, &w); }},
        {"teams", [&] { return TeamVerwaltungView::alsBlatt(*personen, &w); }},
        {"skills", [&] { return new SkillManagerView(*personen, &w); }},
        {"process templates", [&] { return ProzessvorlagenView::alsBlatt(*personen, &w); }},
        {"meeting takeover", [&] { return new MeetingUebernahmeView(besprechung.id, *sessions, *projects, &w); }},
        {"name fixes", [&] { return new NameFixView(besprechung.id, *sessions, *projects, &w); }},
    };
    // Sheets the user can resize, opened as the project screen opens them.
    w.selectProject(p.id);
    QCoreApplication::processEvents();
    ProjectDetail* detail = w.projectDetail();
    ASSERT_TRUE(detail);
    const auto offen = [] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(top); d && d->isVisible())
                return d;
        return static_cast<QDialog*>(nullptr);
    };
    const std::vector<std::pair<const char*, std::function<void()>>> vomProjekt{
        {"suggestions", [&] { detail->zeigeVorschlaege(); }},
        {"RACI consolidation", [&] { detail->zeigeRaciKonsolidierung(); }},
        {"orchestration", [&] { detail->zeigeOrchestrierung(); }},
        {"time inbox", [&] { detail->zeigeZeitEingang(); }},
    };
    for (const auto& [name, zeigen] : vomProjekt)
        blaetter.emplace_back(name, [&, zeigen] {
            zeigen();
            QCoreApplication::processEvents();
            return offen();
        });
    for (const auto& [name, oeffnen] : blaetter) {
        std::unique_ptr<QDialog> blatt(oeffnen());
        ASSERT_TRUE(blatt) << name;
        blatt->show();
        // Until the window system has answered, the sheet may still have the
        // size its window was made with (100×30 on a busy machine).
        ASSERT_TRUE(QTest::qWaitForWindowExposed(blatt.get())) << name;
        (void)test::warteBis([&] { return blatt->height() >= blatt->minimumHeight() && blatt->width() >= blatt->minimumWidth(); }, 5000);
        EXPECT_LE(blatt->height() + 60, frei) << name;
        // The footer's buttons: the lowest outside what scrolls.
        const auto rollt = [&](const QWidget* k) {
            for (const QWidget* w = k->parentWidget(); w && w != blatt.get(); w = w->parentWidget())
                if (qobject_cast<const QAbstractScrollArea*>(w))
                    return true;
            return false;
        };
        QPushButton* unten = nullptr;
        for (QPushButton* k : blatt->findChildren<QPushButton*>())
            if (k->isVisible() && !rollt(k)
                && (!unten || k->mapTo(blatt.get(), QPoint()).y() > unten->mapTo(blatt.get(), QPoint()).y()))
                unten = k;
        ASSERT_TRUE(unten) << name;
        EXPECT_LE(unten->mapTo(blatt.get(), QPoint(0, unten->height())).y(), blatt->height()) << name;
        EXPECT_EQ(nichtGanz(blatt.get()), "") << name;
        EXPECT_EQ(uebereinander(blatt.get()), "") << name;
        // Tab goes round the sheet's controls and never rests where no ring shows.
        for (int i = 0; i < 30; ++i) {
            QWidget* fokus = QApplication::focusWidget();
            QTest::keyClick(fokus ? fokus : blatt.get(), Qt::Key_Tab);
            fokus = QApplication::focusWidget();
            if (qobject_cast<QScrollArea*>(fokus)) {
                ADD_FAILURE() << name << ": Tab rests on " << benannt(fokus);
                break;
            }
        }
    }
}

// Every tab of every demo project fits the column at the window's minimum
// size, with the feed open as it comes: the feed steps aside, and rows of
// fields and buttons break where the column is narrow.
TEST_P(SchmalesFensterTest, NoProjectTabScrollsSideways)
{
    stores();
    jedesProjekt(fensterIn(), [](ProjectDetail& detail, const Project& p) {
        for (const ProjectTab tab : sichtbareTabs(&p)) {
            detail.setTab(tab);
            QScrollArea* scroll = detail.hauptScroll();
            // The tab fills itself a turn later; the panels follow within a turn or two.
            QTest::qWait(30);
            (void)test::warteBis([&] { return !scroll->horizontalScrollBar()->isVisible(); }, 5000);
            EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible())
                << p.name.toStdString() << " · " << label(tab).toStdString() << ": the column has "
                << scroll->viewport()->width() << " px of " << detail.width()
                << zuBreit(scroll->widget(), scroll->viewport()->width());
        }
    });
}

// At 1024×700 every wrapped text of the AI feed beside the project has the
// height of all its lines: a card's text is never cut at its top and bottom.
TEST_P(SchmalesFensterTest, TheFeedsWrappedTextsShowEveryLine)
{
    stores();
    // A meeting not yet evaluated: its card's text wraps to several lines.
    Session s;
    s.id = u"noch-offen"_s;
    s.title = u"Abstimmung Startseite"_s;
    s.createdAt = Date::fromDateTime(QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
    s.status = SessionStatus::transcribed;
    s.projectId = u"demo-kpr"_s;
    sessions->add(s);
    jedesProjekt(fensterIn({1024, 700}), [](ProjectDetail& detail, const Project& p) {
        QTest::qWait(30);
        const auto feeds = detail.findChildren<KIFeedPanel*>();
        ASSERT_FALSE(feeds.isEmpty()) << p.name.toStdString();
        if (p.id == u"demo-kpr"_s)
            EXPECT_TRUE(std::ranges::any_of(feeds.front()->kartenViews(),
                                            [](const KIFeedKarteView* k) { return k->karte().art == KIFeedKarte::Art::meetings; }));
        for (const QLabel* l : feeds.front()->findChildren<QLabel*>())
            if (l->isVisible() && l->wordWrap())
                EXPECT_GE(l->height(), l->heightForWidth(l->width()))
                    << p.name.toStdString() << ": \"" << l->text().left(60).toStdString() << "\" at " << l->width() << " px";
    });
}

// The leftmost column of `bild` between rows `oben` and `unten` where
// anything is drawn on the page's background; -1 when nothing is.
int linkeKante(const QImage& bild, int oben, int unten)
{
    const QRgb grund = bild.pixel(0, oben);
    const auto anders = [&](QRgb p) {
        return std::abs(qRed(p) - qRed(grund)) + std::abs(qGreen(p) - qGreen(grund)) + std::abs(qBlue(p) - qBlue(grund)) > 12;
    };
    for (int x = 0; x < bild.width(); ++x)
        for (int y = std::max(0, oben); y < std::min(bild.height(), unten); ++y)
            if (anders(bild.pixel(x, y)))
                return x;
    return -1;
}

// Every tab's content starts where the strip of tabs starts, as the header
// above does: no tab sits indented against its neighbours.
TEST_P(SchmalesFensterTest, EveryTabStartsAtTheLeftEdgeOfTheStrip)
{
    stores();
    jedesProjekt(fensterIn({1024, 700}), [](ProjectDetail& detail, const Project& p) {
        auto* streifen = detail.findChild<TabChips*>();
        ASSERT_TRUE(streifen);
        for (const ProjectTab tab : sichtbareTabs(&p)) {
            detail.setTab(tab);
            QWidget* seite = detail.hauptScroll()->viewport();
            // The strip's own left end: its chips may be scrolled.
            const QRect s(streifen->mapTo(seite, QPoint(0, 0)), streifen->size());
            const auto inhaltKante = [&] { return linkeKante(seite->grab().toImage(), s.bottom() + 1, seite->height()); };
            // The tab fills itself a turn later.
            (void)test::warteBis([&] { return inhaltKante() == s.left(); }, 5000);
            EXPECT_EQ(inhaltKante(), s.left()) << p.name.toStdString() << " · " << label(tab).toStdString();
        }
    });
}

// In a wide window no tab's page is taller than what it shows needs: the
// page never scrolls on into emptiness below its last row.
TEST_P(SchmalesFensterTest, NoPageScrollsPastItsContent)
{
    stores();
    jedesProjekt(fensterIn({1600, 1000}), [](ProjectDetail& detail, const Project& p) {
        for (const ProjectTab tab : sichtbareTabs(&p)) {
            detail.setTab(tab);
            QTest::qWait(30);
            QScrollArea* scroll = detail.hauptScroll();
            const int noetig = std::max(scroll->widget()->heightForWidth(scroll->viewport()->width()), scroll->viewport()->height());
            EXPECT_LE(scroll->widget()->height(), noetig) << p.name.toStdString() << " · " << label(tab).toStdString();
        }
    });
}

// Without any data: the sidebars' empty states and the pages' placeholders.
class SchmalesLeeresFensterTest : public SchmalesFensterTest {
protected:
    void SetUp() override
    {
        test::AppFixture::SetUp();
        SprachEinstellung::setzen(UserDefaults::shared(), GetParam());
        SprachEinstellung::anwenden(*qApp, UserDefaults::shared());
    }
};

TEST_P(SchmalesLeeresFensterTest, EveryAreaShowsWholeWithoutData)
{
    stores();
    MainWindow& w = fensterIn();
    for (const auto& [bereich, name] : EnumCoding<SidebarMode>::values) {
        w.showArea(bereich);
        pruefeSeite(&w, "empty " + std::string(name));
    }
}

INSTANTIATE_TEST_SUITE_P(Sprachen, SchmalesLeeresFensterTest, ::testing::Values(AppSprache::de, AppSprache::en),
                         [](const auto& info) { return info.param == AppSprache::de ? "Deutsch" : "Englisch"; });

INSTANTIATE_TEST_SUITE_P(Sprachen, SchmalesFensterTest, ::testing::Values(AppSprache::de, AppSprache::en),
                         [](const auto& info) { return info.param == AppSprache::de ? "Deutsch" : "Englisch"; });

} // namespace
} // namespace kx
