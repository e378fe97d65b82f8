#include "ai/LLMSettingsStore.h"
#include "model/InspektorRegeln.h"
#include "sync/ServerClient.h"
#include "sync/SyncEngine.h"
#include "ui/admin/ProjektVerlaufView.h"
#include "ui/board/EintragListe.h"
#include "ui/board/EintragModell.h"
#include "ui/kit/ZahlFeld.h"
#include "ui/inspector/PlanungsBlock.h"
#include "ui/kit/ProjectTab.h"
#include "ui/kit/TabChips.h"
#include "ui/main/MainWindow.h"
#include "ui/kit/ZiehTrenner.h"
#include "ui/inspector/AufgabenInspektor.h"
#include "ui/inspector/InspektorKopf.h"
#include "ui/project/ProjektKopf.h"
#include "ui/project/ProjektPanels.h"
#include "ui/review/KIFeedKarteView.h"
#include "ui/review/KIFeedPanel.h"
#include "ui/review/PLDialogView.h"
#include "ui/review/RaciConsolidateView.h"
#include "ui/sprints/KanbanFluss.h"
#include "ui/sprints/KanbanSection.h"
#include "ui/wizards/GateWizard.h"

#include "ProjektFixture.h"
#include "ui/kit/AktionsChip.h"
#include "ui/kit/GekuerztesFeld.h"
#include "support/SyncTestServer.h"
#include "support/Warten.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMap>
#include <QSet>
#include <QCoreApplication>
#include <QLabel>
#include <QToolButton>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace kx::test {
namespace {

using namespace Qt::StringLiterals;

QDateTime um(int tag, int stunde)
{
    return QDateTime(QDate(2026, 3, tag), QTime(stunde, 0));
}

QStringList ids(const std::vector<const Session*>& meetings)
{
    QStringList out;
    for (const Session* s : meetings)
        out.append(s->id);
    return out;
}

// The parts of the screen's row as shown, left to right.
QList<QWidget*> reihe(const ProjectDetail& s)
{
    QList<QWidget*> out;
    for (int i = 0; i < s.layout()->count(); ++i)
        if (QWidget* w = s.layout()->itemAt(i)->widget(); w && !w->isHidden())
            out.append(w);
    return out;
}

class ProjectDetailTest : public ProjektFixture {};

TEST_F(ProjectDetailTest, GettersReadTheLiveProjectAndItsMeetingsOldestFirst)
{
    const Project p = projects->create(u"Lager Nord"_s);
    const Project leer = projects->create(u"Leer"_s);
    meeting(u"mi"_s, p.id, um(4, 9));
    meeting(u"mo-1"_s, p.id, um(2, 9), SessionStatus::analyzed);
    meeting(u"mo-2"_s, p.id, um(2, 9)); // same start: the store's order decides
    meeting(u"fremd"_s, leer.id + u"x"_s, um(1, 9), SessionStatus::analyzed);
    meeting(u"ohne"_s, std::nullopt, um(1, 9), SessionStatus::analyzed);

    ProjectDetail& s = oeffnen(p);
    // Equal starts keep the order of the store's list.
    const auto mo1 = sessions->sessions().indexWhere([](const Session& x) { return x.id == u"mo-1"_s; });
    const auto mo2 = sessions->sessions().indexWhere([](const Session& x) { return x.id == u"mo-2"_s; });
    const QStringList montag = *mo1 < *mo2 ? QStringList{u"mo-1"_s, u"mo-2"_s} : QStringList{u"mo-2"_s, u"mo-1"_s};
    EXPECT_EQ(ids(s.meetings()), montag + QStringList{u"mi"_s});
    EXPECT_EQ(s.analyzedCount(), 1);

    EXPECT_TRUE(projects->aendern(p.id, [](Project& x) { x.name = u"Lager Süd"_s; }));
    EXPECT_EQ(s.current().name, u"Lager Süd"_s);
    projects->remove(*projects->project(p.id), *sessions);
    EXPECT_EQ(s.current().name, u"Lager Nord"_s) << "the value the screen was made with";

    ProjectDetail& ohne = oeffnen(leer);
    EXPECT_TRUE(ohne.meetings().empty());
    EXPECT_EQ(ohne.analyzedCount(), 0);
}

TEST_F(ProjectDetailTest, HistoryButtonNeedsASignedInAccountAndAProjectOnTheServer)
{
    SyncTestServer server;
    server.benutzerAnlegen(u"anna"_s);
    Project p = projects->create(u"Neubau"_s);
    p.serverVersion = 4;
    projects->update(p);
    ProjectDetail& s = oeffnen(p);
    s.show();
    QPushButton* knopf = teil<QPushButton>(s, u"verlaufKnopf"_s);
    EXPECT_FALSE(s.verlaufVerfuegbar()) << "signed out";
    EXPECT_FALSE(knopf->isVisible());

    sync->setKonto(warte(ServerClient::login(server.url(), server.tenant(), u"anna"_s, u"geheim"_s)));
    EXPECT_TRUE(s.verlaufVerfuegbar());
    EXPECT_TRUE(knopf->isVisible());
    EXPECT_EQ(knopf->toolTip(), u"Frühere Fassungen ansehen und wiederherstellen"_s);
    QSignalSpy verlauf(&s, &ProjectDetail::verlaufGewuenscht);
    knopf->click();
    ASSERT_EQ(verlauf.count(), 1);
    EXPECT_EQ(verlauf.front().at(0).toString(), p.id);
    EXPECT_EQ(verlauf.front().at(1).toString(), u"Neubau"_s);

    EXPECT_TRUE(projects->aendern(p.id, [](Project& x) { x.serverVersion.reset(); }));
    QCoreApplication::processEvents(); // the shown screen follows once per turn
    EXPECT_FALSE(s.verlaufVerfuegbar()) << "signed in, never on the server";
    EXPECT_FALSE(knopf->isVisible());
}

TEST_F(ProjectDetailTest, HistoryButtonOpensTheVersionSheetOverTheScreen)
{
    SyncTestServer server;
    server.benutzerAnlegen(u"anna"_s);
    Project p = projects->create(u"Neubau"_s);
    p.serverVersion = 2;
    projects->update(p);
    fenster();
    window->show();
    sync->setKonto(warte(ServerClient::login(server.url(), server.tenant(), u"anna"_s, u"geheim"_s)));
    window->openProject(p.id);
    QPointer<ProjectDetail> s = window->projectDetail();
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->verlaufVerfuegbar());
    teil<QPushButton>(*s, u"verlaufKnopf"_s)->click();
    ProjektVerlaufView* blatt = nullptr;
    ASSERT_TRUE(warteBis([&] { return (blatt = s->findChild<ProjektVerlaufView*>()) && blatt->isVisible(); }));
    EXPECT_EQ(blatt->windowModality(), Qt::WindowModal);
    QPointer<ProjektVerlaufView> offen = blatt;
    const Project b = projects->create(u"Anderes"_s);
    window->openProject(b.id);
    EXPECT_TRUE(warteBis([&] { return !offen; })) << "the sheet goes with its screen";
}

// What a tab shows, top to bottom: views by class, sections by heading.
QStringList teile(QWidget* inhalt)
{
    // A tab that is one view of its own, by its class.
    if (inhalt->metaObject() != &QWidget::staticMetaObject)
        return {QString::fromLatin1(inhalt->metaObject()->className()).remove(u"kx::"_s)};
    QStringList out;
    for (int i = 0; inhalt->layout() && i < inhalt->layout()->count(); ++i) {
        QWidget* w = inhalt->layout()->itemAt(i)->widget();
        if (!w)
            continue;
        if (auto* label = qobject_cast<QLabel*>(w))
            out.append(label->text());
        else if (qobject_cast<QFrame*>(w))
            out.append(u"—"_s);
        else
            out.append(QString::fromLatin1(w->metaObject()->className()).remove(u"kx::"_s));
    }
    return out;
}

TEST_F(ProjectDetailTest, EachTabPlacesItsViewsAndOnlyTheSelectedOnesExist)
{
    const Project p = projects->create(u"Neubau"_s);
    ProjectDetail& s = oeffnen(p);
    EXPECT_EQ(s.tab(), ProjectTab::uebersicht);
    const std::pair<ProjectTab, QStringList> tabelle[] = {
        {ProjectTab::uebersicht, {u"ProjektUebersicht"_s}},
        {ProjectTab::pool, {u"ArbeitspoolSection"_s}},
        {ProjectTab::board, {u"ProjectTasksView"_s}},
        {ProjectTab::sprints, {u"SprintSection"_s}},
        {ProjectTab::fluss, {u"KanbanSection"_s}},
        {ProjectTab::zeitplan, {u"TimelineSection"_s}},
        {ProjectTab::budget, {u"BudgetSection"_s}},
        {ProjectTab::auswertung, {u"AuswertungSection"_s}},
        {ProjectTab::regeln, {u"RegelnSection"_s}},
        {ProjectTab::status, {u"Noch keine KI-Auswertung — oben starten."_s, u"EntscheidungsLog"_s, u"MeetingsListe"_s}},
        {ProjectTab::team,
         {u"Abschnittstitel"_s, u"ProjectTeamView"_s, u"—"_s, u"GovernanceSection"_s, u"—"_s, u"RaciSection"_s}},
        {ProjectTab::risiken, {u"ProjectRisksView"_s}},
        {ProjectTab::akten, {u"AktenplanSection"_s}},
        // First the (empty) line for the files a drop left out.
        {ProjectTab::wissen, {QString(), u"WissensbasisSection"_s, u"SystemwissenSection"_s, u"ProjektNotizen"_s}},
    };
    for (const auto& [tab, erwartet] : tabelle) {
        s.setTab(tab);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(teile(s.tabInhalt()), erwartet) << label(tab).toStdString();
        EXPECT_EQ(teil<TabChips>(s, u"tabChips"_s)->selection(), tab);
        // No view of another tab is left over (headings are a shared building block).
        for (const QWidget* w : s.findChildren<QWidget*>()) {
            const QString klasse = QString::fromLatin1(w->metaObject()->className()).remove(u"kx::"_s);
            if (klasse == u"Abschnittstitel")
                continue;
            for (const auto& [anderer, dort] : tabelle)
                EXPECT_FALSE(anderer != tab && dort.contains(klasse) && !erwartet.contains(klasse))
                    << label(tab).toStdString() << " keeps " << klasse.toStdString();
        }
    }

    // The status tab follows the planning switch and a stored evaluation.
    s.setTab(ProjectTab::status);
    EXPECT_TRUE(projects->aendern(p.id, [](Project& x) {
        x.planungAktiv = true;
        x.analysis = ProjectAnalysis{};
    }));
    s.show(); // a shown screen follows its project once per turn
    QCoreApplication::processEvents();
    EXPECT_EQ(teile(s.tabInhalt()),
              (QStringList{u"ProjektRollup"_s, u"ProjektStatusView"_s, u"EntscheidungsLog"_s, u"MeetingsListe"_s}));
}

// Tabs are built when chosen, after the feed: Tab from the chips still
// goes into the tab before the feed, and Shift+Tab comes back.
TEST_F(ProjectDetailTest, TabFromTheChipsEntersTheChosenTabBeforeTheFeed)
{
    const Project p = projects->create(u"Neubau"_s);
    ProjectDetail& s = oeffnen(p);
    s.show();
    QApplication::setActiveWindow(&s);
    QCoreApplication::processEvents();
    auto* chips = teil<TabChips>(s, u"tabChips"_s);
    auto* feed = teil<KIFeedPanel>(s, u"kiFeed"_s);
    ASSERT_TRUE(feed->isVisible());
    const auto taste = [](Qt::KeyboardModifiers mod) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, mod);
        return QApplication::focusWidget();
    };
    for (const ProjectTab tab : {ProjectTab::fluss, ProjectTab::wissen, ProjectTab::regeln}) {
        s.setTab(tab);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QWidget* chip = nullptr;
        for (QWidget* w : chips->findChildren<QWidget*>())
            if (w->isVisible() && (w->focusPolicy() & Qt::TabFocus))
                chip = w;
        ASSERT_TRUE(chip) << label(tab).toStdString();
        chip->setFocus(Qt::TabFocusReason);
        QWidget* w = QApplication::focusWidget();
        for (int i = 0; i < 40 && w && (w == chip || chips->isAncestorOf(w)); ++i)
            w = taste(Qt::NoModifier);
        ASSERT_TRUE(w);
        EXPECT_TRUE(s.tabInhalt()->isAncestorOf(w))
            << label(tab).toStdString() << ": Tab went to " << w->metaObject()->className()
            << (feed->isAncestorOf(w) ? " in the feed" : "");
        w = taste(Qt::ShiftModifier);
        EXPECT_TRUE(w && (w == chip || chips->isAncestorOf(w))) << label(tab).toStdString();
    }
}

TEST_F(ProjectDetailTest, TabActionsReachHiddenTabsAndChipsFallBackOnlyWhenTheirListChanges)
{
    const Project p = projects->create(u"Neubau"_s); // waterfall: no sprints chip
    ProjectDetail& s = oeffnen(p);
    s.show(); // a shown screen follows its project once per turn
    ASSERT_EQ(teil<TabChips>(s, u"tabChips"_s)->chip(ProjectTab::sprints), nullptr);
    Q_EMIT teil<KIFeedPanel>(s, u"kiFeed"_s)->wechselTab(ProjectTab::sprints);
    EXPECT_EQ(s.tab(), ProjectTab::sprints);
    EXPECT_EQ(teile(s.tabInhalt()), QStringList{u"SprintSection"_s});

    EXPECT_TRUE(projects->aendern(p.id, [](Project& x) { x.methode = Projektmethode::scrum; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(s.tab(), ProjectTab::sprints) << "now a visible chip";
    EXPECT_TRUE(projects->aendern(p.id, [](Project& x) { x.methode = Projektmethode::kanban; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(s.tab(), ProjectTab::uebersicht) << "the chip went away";
    EXPECT_EQ(teil<TabChips>(s, u"tabChips"_s)->selection(), ProjectTab::uebersicht);

    // The feed's buttons: pool and rules tabs, a task into the inspector, a gate into its wizard.
    Q_EMIT teil<KIFeedPanel>(s, u"kiFeed"_s)->wechselTab(ProjectTab::regeln);
    EXPECT_EQ(s.tab(), ProjectTab::regeln);
    const QUuid gateId = QUuid::createUuid();
    Q_EMIT teil<KIFeedPanel>(s, u"kiFeed"_s)->gateAbschluss(gateId);
    Q_EMIT teil<KIFeedPanel>(s, u"kiFeed"_s)->gateAbschluss(gateId);
    auto offeneWizards = [&] {
        QList<GateWizard*> offen;
        for (GateWizard* w : s.findChildren<GateWizard*>())
            if (w->isVisible())
                offen.append(w);
        return offen;
    };
    ASSERT_EQ(offeneWizards().size(), 1) << "one sheet per gate";
    EXPECT_EQ(offeneWizards()[0]->gateId(), gateId);
    EXPECT_EQ(s.tab(), ProjectTab::regeln);
    offeneWizards()[0]->reject();
    // A plain project user may open it to check the gate; finishing stays locked.
    EXPECT_TRUE(projects->aendern(p.id, [](Project& x) { x.serverRolle = u"projekt_user"_s; }));
    Q_EMIT teil<KIFeedPanel>(s, u"kiFeed"_s)->gateAbschluss(gateId);
    ASSERT_EQ(offeneWizards().size(), 1);
    EXPECT_FALSE(offeneWizards()[0]->eingabe().abschlussMoeglich(projects->project(p.id), gateId, Date::now()));
    offeneWizards()[0]->reject();

    // The error line stands between the AI card and the chips, on every tab.
    s.setErrorText(u"Gate-Analyse fehlgeschlagen: x"_s);
    auto* spalte = teil(s, u"kiKarte"_s)->parentWidget()->layout();
    EXPECT_LT(spalte->indexOf(teil(s, u"kiKarte"_s)), spalte->indexOf(teil<QLabel>(s, u"fehlerZeile"_s)));
    EXPECT_LT(spalte->indexOf(teil<QLabel>(s, u"fehlerZeile"_s)), spalte->indexOf(teil<TabChips>(s, u"tabChips"_s)));
    s.setTab(ProjectTab::uebersicht);
    EXPECT_FALSE(teil<QLabel>(s, u"fehlerZeile"_s)->isHidden());
}

ProjektAufgabe aufgabe(const QString& titel)
{
    ProjektAufgabe a;
    a.id = QUuid::createUuid();
    a.titel = titel;
    return a;
}

// A drag of the divider by dx, as the pointer does it.
void ziehen(ZiehTrenner* trenner, int dx)
{
    const QPoint start(trenner->width() / 2, 20);
    QTest::mousePress(trenner, Qt::LeftButton, {}, start);
    QTest::mouseMove(trenner, start + QPoint(dx, 0));
    QTest::mouseRelease(trenner, Qt::LeftButton, {}, start + QPoint(dx, 0));
}

TEST_F(ProjectDetailTest, PanelsStandRightOfTheColumnAndDividersRememberTheirClampedWidths)
{
    Project p = projects->create(u"Neubau"_s);
    p.aufgaben = {aufgabe(u"Kran bestellen"_s), aufgabe(u"Statik prüfen"_s)};
    projects->update(p);
    ProjectDetail& s = oeffnen(p);
    s.show();
    EXPECT_EQ(reihe(s), (QList<QWidget*>{s.hauptScroll(), teil<ZiehTrenner>(s, u"feedTrenner"_s), teil<KIFeedPanel>(s, u"kiFeed"_s)}));

    Q_EMIT teil<KIFeedPanel>(s, u"kiFeed"_s)->openTask(p.aufgaben[0].id);
    ASSERT_TRUE(s.findChild<AufgabenInspektor*>());
    EXPECT_EQ(reihe(s),
              (QList<QWidget*>{s.hauptScroll(), teil<ZiehTrenner>(s, u"inspektorTrenner"_s), s.findChild<AufgabenInspektor*>()->parentWidget(), teil<ZiehTrenner>(s, u"feedTrenner"_s), teil<KIFeedPanel>(s, u"kiFeed"_s)}));
    auto* inspektor = qobject_cast<AufgabenInspektor*>(s.findChild<AufgabenInspektor*>());
    ASSERT_TRUE(inspektor);
    EXPECT_EQ(inspektor->kopf()->titel()->text(), u"Kran bestellen"_s);
    s.openTask(p.aufgaben[1].id);
    inspektor = qobject_cast<AufgabenInspektor*>(s.findChild<AufgabenInspektor*>());
    EXPECT_EQ(inspektor->kopf()->titel()->text(), u"Statik prüfen"_s) << "another task replaces the shown one";
    EXPECT_EQ(s.findChild<AufgabenInspektor*>()->parentWidget()->width(), 340);

    const auto breiten = [&] {
        return std::pair{UserDefaults::shared().doubleValue(u"inspektorBreite"_s, -1),
                         UserDefaults::shared().doubleValue(u"feedBreite"_s, -1)};
    };
    ziehen(teil<ZiehTrenner>(s, u"inspektorTrenner"_s), -100);
    EXPECT_EQ(breiten().first, 440);
    EXPECT_EQ(s.findChild<AufgabenInspektor*>()->parentWidget()->width(), 440);
    ziehen(teil<ZiehTrenner>(s, u"inspektorTrenner"_s), -300);
    EXPECT_EQ(breiten().first, 620);
    ziehen(teil<ZiehTrenner>(s, u"inspektorTrenner"_s), 600);
    EXPECT_EQ(breiten().first, 280);
    ziehen(teil<ZiehTrenner>(s, u"feedTrenner"_s), -400);
    EXPECT_EQ(breiten().second, 460);
    ziehen(teil<ZiehTrenner>(s, u"feedTrenner"_s), 400);
    EXPECT_EQ(breiten().second, 240);
    EXPECT_EQ(teil<KIFeedPanel>(s, u"kiFeed"_s)->width(), 240);

    inspektor->kopf()->schliessen()->click();
    EXPECT_FALSE(s.inspectorAufgabeId());
    EXPECT_EQ(reihe(s), (QList<QWidget*>{s.hauptScroll(), teil<ZiehTrenner>(s, u"feedTrenner"_s), teil<KIFeedPanel>(s, u"kiFeed"_s)}));

    // A stored width outside the limits is used as it is, until the next drag
    // (on a screen wide enough for it beside the feed and the column).
    s.resize(1800, 1000);
    UserDefaults::shared().setDouble(u"inspektorBreite"_s, 800);
    s.openTask(p.aufgaben[0].id);
    EXPECT_EQ(s.findChild<AufgabenInspektor*>()->parentWidget()->width(), 800);
    ziehen(teil<ZiehTrenner>(s, u"inspektorTrenner"_s), 10);
    EXPECT_EQ(breiten().first, 620);
}

// On a narrow window the task being edited comes first: the feed steps aside
// while the inspector is open and comes back with it closed or with room.
TEST_F(ProjectDetailTest, OnANarrowWindowTheFeedGivesWayToTheInspector)
{
    Project p = projects->create(u"Neubau"_s);
    p.aufgaben = {aufgabe(u"Kran bestellen"_s)};
    projects->update(p);
    ProjectDetail& s = oeffnen(p);
    s.resize(684, 700);
    s.show();
    EXPECT_TRUE(teil<KIFeedPanel>(s, u"kiFeed"_s)->isVisible()) << "without the inspector the feed has room";

    s.openTask(p.aufgaben[0].id);
    EXPECT_FALSE(teil<KIFeedPanel>(s, u"kiFeed"_s)->isVisible());
    EXPECT_FALSE(teil<ZiehTrenner>(s, u"feedTrenner"_s)->isVisible());
    EXPECT_GE(s.findChild<AufgabenInspektor*>()->parentWidget()->width(), 220) << "the inspector gives way down to its floor only";
    EXPECT_LE(s.findChild<AufgabenInspektor*>()->parentWidget()->width(), 340);
    EXPECT_TRUE(warteBis([&] { return s.hauptScroll()->width() >= 260; })) << s.hauptScroll()->width();
    EXPECT_TRUE(s.kiFeedOffen()) << "the user's choice is not written";

    s.resize(1600, 1000);
    EXPECT_TRUE(teil<KIFeedPanel>(s, u"kiFeed"_s)->isVisible()) << "with room both panels stand";
    s.resize(684, 700);
    EXPECT_FALSE(teil<KIFeedPanel>(s, u"kiFeed"_s)->isVisible());
    s.closeInspector();
    EXPECT_TRUE(teil<KIFeedPanel>(s, u"kiFeed"_s)->isVisible());
    EXPECT_TRUE(s.kiFeedOffen());
}

// The row of the Board that shows the task, and the list it stands in.
std::pair<EintragListe*, int> boardZeile(const ProjectDetail& s, const QUuid& id)
{
    for (EintragListe* liste : s.tabInhalt()->findChildren<EintragListe*>())
        for (int row = 0; row < liste->modell().rowCount(); ++row)
            if (const ProjektAufgabe* e = liste->modell().eintrag(row); e && e->id == id)
                return {liste, row};
    return {nullptr, -1};
}

bool fokusIn(const QWidget* bereich)
{
    const QWidget* fokus = QApplication::focusWidget();
    return fokus && bereich && (fokus == bereich || bereich->isAncestorOf(fokus));
}

// Too narrow for the column beside it, the task takes the page; leaving it
// shows the column as the user left it, the keyboard on the task's row.
TEST_F(ProjectDetailTest, OnASmallScreenTheTaskTakesThePageAndLeavingItReturnsToItsRow)
{
    Project p = projects->create(u"Neubau"_s);
    for (int i = 0; i < 40; ++i)
        p.aufgaben.push_back(aufgabe(u"Arbeitspaket %1"_s.arg(i)));
    projects->update(p);
    const QUuid gesucht = p.aufgaben[30].id;
    ProjectDetail& s = oeffnen(p);
    s.resize(560, 600);
    s.show();
    s.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
    s.setTab(ProjectTab::board);
    QTest::qWait(30);
    QScrollBar* senkrecht = s.hauptScroll()->verticalScrollBar();
    ASSERT_GT(senkrecht->maximum(), 200);

    // Two ways out: Escape from a field of the task, and its close button.
    for (const bool escape : {true, false}) {
        const auto [liste, row] = boardZeile(s, gesucht);
        ASSERT_TRUE(liste);
        liste->setFocus();
        liste->setCurrentIndex(liste->modell().index(row));
        senkrecht->setValue(senkrecht->value() + 7);
        const int gescrollt = senkrecht->value();
        QTest::keyClick(liste, Qt::Key_Return);

        ASSERT_EQ(s.inspectorAufgabeId(), gesucht);
        auto* inspektor = s.findChild<AufgabenInspektor*>();
        ASSERT_TRUE(inspektor);
        EXPECT_TRUE(s.inspektorNimmtSeite());
        EXPECT_FALSE(s.hauptScroll()->isVisible());
        EXPECT_FALSE(teil<ZiehTrenner>(s, u"inspektorTrenner"_s)->isVisible());
        EXPECT_FALSE(teil<KIFeedPanel>(s, u"kiFeed"_s)->isVisible());
        EXPECT_TRUE(warteBis([&] { return inspektor->parentWidget()->geometry() == s.rect(); }))
            << inspektor->parentWidget()->width() << " of " << s.width();
        EXPECT_TRUE(fokusIn(inspektor)) << "the keyboard goes with the task";
        // What is changed on the page shows in the column it comes back to.
        const QString zusatz = escape ? u" - Fenster"_s : u" - Dach"_s;
        const QString titel = inspektor->kopf()->titel()->text() + zusatz;
        inspektor->kopf()->titel()->end(false);
        QTest::keyClicks(inspektor->kopf()->titel(), zusatz);

        if (escape) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        } else {
            inspektor->kopf()->schliessen()->click();
        }
        EXPECT_FALSE(s.inspectorAufgabeId());
        EXPECT_TRUE(s.hauptScroll()->isVisible());
        EXPECT_EQ(s.tab(), ProjectTab::board);
        EXPECT_EQ(senkrecht->value(), gescrollt) << "the column stays where it was scrolled";
        EXPECT_EQ(QApplication::focusWidget(), liste) << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
        const ProjektAufgabe* aktuell = liste->currentIndex().isValid() ? liste->modell().eintrag(liste->currentIndex().row()) : nullptr;
        EXPECT_TRUE(aktuell && aktuell->id == gesucht) << "the keyboard's row is the task's";
        EXPECT_EQ(liste->modell().data(liste->currentIndex(), Qt::DisplayRole).toString(), titel);
    }
}

// Resizing the window between the task beside the column and the task on the
// page keeps the task open, as it is: a number being typed is neither lost
// nor cut short, and it is saved when the field is left, also by Escape; a
// field of the hidden column is saved as it hides.
TEST_F(ProjectDetailTest, ResizingBetweenBesideAndOnThePageKeepsWhatIsBeingTyped)
{
    Project p = projects->create(u"Neubau"_s);
    p.aufgaben = {aufgabe(u"Kran bestellen"_s)};
    p.planungAktiv = true;
    projects->update(p);
    const QUuid id = p.aufgaben[0].id;
    ProjectDetail& s = oeffnen(p);
    // The window's own minimum rules, as in the main window, not the panels' widths of the moment.
    s.setMinimumSize(400, 400);
    s.show();
    s.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
    s.openTask(id);
    QPointer<AufgabenInspektor> inspektor = s.findChild<AufgabenInspektor*>();
    ASSERT_TRUE(inspektor);
    ZahlFeld* aufwand = inspektor->planung()->aufwand();
    ASSERT_TRUE(aufwand->isVisible());
    const auto gespeichert = [&] { return projects->project(p.id)->aufgabeMitId(id)->aufwandPT; };

    aufwand->setFocus();
    QTest::keyClicks(aufwand, u"3,5"_s);
    for (const QSize groesse : {QSize(560, 600), QSize(1600, 1000), QSize(560, 600)}) {
        s.resize(groesse);
        QTest::qWait(20);
        ASSERT_TRUE(inspektor) << "the same task stays open";
        EXPECT_EQ(s.inspektorNimmtSeite(), groesse.width() < 1000);
        EXPECT_EQ(aufwand->text(), u"3,5"_s);
        EXPECT_TRUE(aufwand->hasFocus());
    }
    s.resize(1600, 1000);
    QTest::qWait(20);
    EXPECT_EQ(inspektor->parentWidget()->width(), 340) << "beside the column at its stored width again";
    EXPECT_TRUE(teil<ZiehTrenner>(s, u"inspektorTrenner"_s)->isVisible());
    EXPECT_TRUE(teil<KIFeedPanel>(s, u"kiFeed"_s)->isVisible());
    aufwand->clearFocus();
    EXPECT_EQ(gespeichert(), 3.5);

    // A name being typed in the column is saved as the column gives the page
    // to the task, and the keyboard goes into the task.
    auto* name = teil<GekuerztesFeld>(s, u"projektName"_s);
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, u"Neubau Ost"_s);
    s.resize(560, 600);
    QTest::qWait(20);
    ASSERT_TRUE(s.inspektorNimmtSeite());
    EXPECT_EQ(projects->project(p.id)->name, u"Neubau Ost"_s);
    EXPECT_TRUE(fokusIn(inspektor));

    aufwand->setFocus();
    aufwand->selectAll();
    QTest::keyClicks(aufwand, u"4"_s);
    QTest::keyClick(aufwand, Qt::Key_Escape);
    EXPECT_FALSE(s.inspectorAufgabeId());
    EXPECT_EQ(gespeichert(), 4.0);
}

// Gates with long names, all their figures and the close button; risks with
// an owner, a long source and a long measure.
void breiteZeilen(Project& p)
{
    const Beteiligter owner{.id = QUuid::createUuid(), .name = u"Dr. Maximiliane Baustellenkoordinatorin-Hohenberg"_s};
    p.beteiligte = {owner};
    for (int i = 1; i <= 2; ++i) {
        const ProjektGate g{.id = QUuid::createUuid(),
                            .name = u"G%1 Rohbauabnahme Tiefgaragenabdichtung und Bauwerksfugen Nordflügel"_s.arg(i),
                            .zieldatum = Date::now().addSeconds(400 * 86400.0), .reihenfolge = i, .nummer = i};
        p.gates.push_back(g);
        for (int n = 0; n < 12; ++n) {
            ProjektAufgabe a = aufgabe(u"Abdichtung Fuge %1"_s.arg(n));
            a.gateId = g.id;
            a.aufwandPT = 1;
            p.aufgaben.push_back(a);
        }
    }
    ProjektRisiko r{.id = QUuid::createUuid(), .titel = u"Grundwasserstand über Bemessungswasserstand während der Aushubphase"_s,
                    .wahrscheinlichkeit = 3, .auswirkung = 3,
                    .gegenmassnahme = u"Wasserhaltung mit Redundanz vorhalten, Pegel täglich messen und dokumentieren"_s,
                    .status = ProjektRisiko::RisikoStatus::eingetreten, .ownerId = owner.id,
                    .quelle = u"Baustellenbesprechung Nordflügel vom 12. März mit Bauherrenvertretung"_s, .nummer = 1};
    p.risiken = {r};
    Taetigkeit ohne = InspektorRegeln::neueTaetigkeit();
    ohne.stunden = 1234.5;
    p.zeitEingang = {ohne};
}

// A small screen with a task open: no tab scrolls sideways, the inspector's
// close button stays in the window and the feed toggle covers no head; too
// narrow for both, the task takes the page, and closing it gives back the
// column at the tab and place it was opened from. The
// project fills the wide rows: sprint tiles and head, the budget's euro
// figures, the evaluation's tiles, the pool's head, the status tab's gates,
// the risk cards and, on a Kanban project, the flow's warning.
TEST_F(ProjectDetailTest, ASmallWindowWithTheInspectorOpenNeedsNoSidewaysScrolling)
{
    Project p = projects->create(u"Neubau Verwaltungsgebäude Nordflügel mit Tiefgarage und Anbindung"_s);
    ProjektAufgabe a = aufgabe(u"Kranstandort mit Statik, Baustellenlogistik und Nachbarn abstimmen"_s);
    Taetigkeit t = InspektorRegeln::neueTaetigkeit();
    t.stunden = 2.5;
    a.taetigkeiten = {t};
    a.aufwandPT = 3.5;
    p.aufgaben = {a};
    breiteZeilen(p);
    p.planungAktiv = true;
    p.methode = Projektmethode::hybrid;
    p.sprints = {Sprint{.id = QUuid::createUuid(), .name = u"Sprint 1 – Rohbau"_s, .ziel = {}, .start = Date::now(),
                        .ende = Date::now().addSeconds(14 * 86400.0)}};
    p.budgetPT = 12000;
    p.standardTagessatz = 980.5;
    p.stundenProTag = 8;
    p.setStatus(a.id, ProjektAufgabe::Status::abgenommen, QString(), u"manuell"_s);
    projects->update(p);
    MainWindow& w = fenster();
    w.show();
    w.openProject(p.id);
    ProjectDetail* s = w.projectDetail();
    ASSERT_TRUE(s);
    s->openTask(a.id);
    auto* inspektor = qobject_cast<AufgabenInspektor*>(s->findChild<AufgabenInspektor*>());
    ASSERT_TRUE(inspektor);

    const auto seitwaerts = [](QWidget* in) {
        QStringList sichtbar;
        for (QScrollBar* bar : in->findChildren<QScrollBar*>())
            if (bar->orientation() == Qt::Horizontal && bar->isVisible())
                sichtbar << bar->parentWidget()->parentWidget()->metaObject()->className();
        return sichtbar;
    };
    for (const QSize groesse : {QSize(1024, 700), QSize(1600, 1000), QSize(900, 600), QSize(760, 520)}) {
        w.resize(groesse);
        EXPECT_TRUE(warteBis([&] { return w.size() == groesse; })) << w.width();
        QTest::qWait(20);
        const QString wo = u"%1×%2"_s.arg(groesse.width()).arg(groesse.height());
        // The inspector keeps one width on every tab, so the tab strip stays under the pointer.
        QSet<int> inspektorBreiten;
        for (const ProjectTab tab : sichtbareTabs(&p)) {
            s->setTab(tab);
            // The tab fills itself a turn later; the panels follow it within a turn or two.
            QTest::qWait(30);
            const auto bar = s->hauptScroll()->horizontalScrollBar();
            (void)warteBis([&] { return !bar->isVisible(); }, 5000);
            EXPECT_FALSE(bar->isVisible()) << wo.toStdString() << ' ' << label(tab).toStdString() << " needs "
                                           << s->hauptScroll()->widget()->minimumSizeHint().width() << " px, has "
                                           << s->hauptScroll()->viewport()->width();
            EXPECT_EQ(seitwaerts(inspektor), QStringList()) << wo.toStdString() << ' ' << label(tab).toStdString();
            inspektorBreiten.insert(inspektor->width());
            // The feed toggle covers no control of the tab, at its top or scrolled.
            for (const bool unten : {false, true}) {
                s->hauptScroll()->verticalScrollBar()->setValue(unten ? s->hauptScroll()->verticalScrollBar()->maximum() : 0);
                const QRect toggle = teil<QToolButton>(*s, u"feedToggle"_s)->visibleRegion().boundingRect().translated(
                    teil<QToolButton>(*s, u"feedToggle"_s)->mapTo(&w, QPoint(0, 0)));
                for (QAbstractButton* k : s->hauptScroll()->widget()->findChildren<QAbstractButton*>()) {
                    if (k->objectName() == u"feedToggle"_s || !k->isVisible() || k->visibleRegion().isEmpty())
                        continue;
                    const QRect knopf = k->visibleRegion().boundingRect().translated(k->mapTo(&w, QPoint(0, 0)));
                    EXPECT_FALSE(toggle.intersects(knopf)) << wo.toStdString() << ' ' << label(tab).toStdString() << ": covers "
                                                           << k->metaObject()->className() << ' ' << k->text().toStdString();
                }
            }
            s->hauptScroll()->verticalScrollBar()->setValue(0);
            // No text of the panel is clipped: a line too long for it wraps.
            for (QLabel* l : inspektor->findChildren<QLabel*>()) {
                if (!l->isVisibleTo(inspektor) || l->text().isEmpty() || !l->pixmap().isNull())
                    continue;
                const int noetig = l->wordWrap() ? l->heightForWidth(l->width()) : l->sizeHint().height();
                EXPECT_GE(l->height(), noetig) << wo.toStdString() << ' ' << l->text().toStdString();
            }
            // The context block's buttons wrap rather than being cut.
            for (AktionsChip* chip : inspektor->findChildren<AktionsChip*>()) {
                if (!chip->isVisibleTo(inspektor))
                    continue;
                EXPECT_GE(chip->width(), chip->sizeHint().width()) << wo.toStdString() << ' ' << chip->accessibleName().toStdString();
                EXPECT_LE(chip->mapTo(inspektor, QPoint(chip->width(), 0)).x(), inspektor->width()) << wo.toStdString();
            }
        }
        EXPECT_LE(inspektorBreiten.size(), 1) << wo.toStdString() << ": " << inspektorBreiten.size() << " widths, from "
                                              << *std::min_element(inspektorBreiten.begin(), inspektorBreiten.end())
                                              << " to " << *std::max_element(inspektorBreiten.begin(), inspektorBreiten.end());
        s->setTab(ProjectTab::uebersicht);
        QTest::qWait(20);
        EXPECT_FALSE(s->hauptScroll()->horizontalScrollBar()->isVisible()) << wo.toStdString();
        EXPECT_EQ(seitwaerts(inspektor), QStringList()) << wo.toStdString();
        EXPECT_TRUE(w.rect().contains(QRect(s->mapTo(&w, QPoint(0, 0)), s->size()))) << wo.toStdString() << " the page fits the window";
        // At 1024 px the column still stands beside the task.
        EXPECT_EQ(s->inspektorNimmtSeite(), groesse.width() < 1024) << wo.toStdString();
        // Scrolled to its end, the panel still shows its close button.
        auto* blaetter = inspektor->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_TRUE(blaetter);
        blaetter->verticalScrollBar()->setValue(blaetter->verticalScrollBar()->maximum());
        QToolButton* zu = inspektor->kopf()->schliessen();
        EXPECT_TRUE(zu->isVisible()) << wo.toStdString();
        const QRect imFenster(zu->mapTo(&w, QPoint(0, 0)), zu->size());
        EXPECT_TRUE(w.rect().contains(imFenster)) << wo.toStdString();
        EXPECT_TRUE(zu->visibleRegion().boundingRect() == zu->rect()) << wo.toStdString() << " the button is not covered";
        const QRect kopf(teil(*s, u"projektKopf"_s)->mapTo(s, QPoint(0, 0)), teil(*s, u"projektKopf"_s)->size());
        auto* toggle = teil<QToolButton>(*s, u"feedToggle"_s);
        EXPECT_FALSE(kopf.intersects(QRect(toggle->mapTo(s, QPoint(0, 0)), toggle->size()))) << wo.toStdString() << " the feed toggle covers the head";

        // Opened from a scrolled tab, closed by its button: the column is back
        // at that tab and place, the feed as it comes, nothing sideways.
        zu->click();
        ASSERT_FALSE(s->inspectorAufgabeId());
        s->setTab(ProjectTab::board);
        QTest::qWait(30);
        QScrollBar* senkrecht = s->hauptScroll()->verticalScrollBar();
        ASSERT_GT(senkrecht->maximum(), 0) << wo.toStdString();
        senkrecht->setValue(senkrecht->maximum() / 2);
        const int stelle = senkrecht->value();
        s->openTask(a.id);
        inspektor = qobject_cast<AufgabenInspektor*>(s->findChild<AufgabenInspektor*>());
        ASSERT_TRUE(inspektor);
        QTest::qWait(20);
        inspektor->kopf()->schliessen()->click();
        QTest::qWait(20);
        EXPECT_TRUE(s->hauptScroll()->isVisible()) << wo.toStdString();
        EXPECT_EQ(s->tab(), ProjectTab::board) << wo.toStdString();
        EXPECT_EQ(senkrecht->value(), stelle) << wo.toStdString();
        (void)warteBis([&] { return !s->hauptScroll()->horizontalScrollBar()->isVisible(); }, 5000);
        EXPECT_FALSE(s->hauptScroll()->horizontalScrollBar()->isVisible())
            << wo.toStdString() << " the column needs " << s->hauptScroll()->widget()->minimumSizeHint().width()
            << " px, has " << s->hauptScroll()->viewport()->width() << " beside the feed: " << teil<KIFeedPanel>(*s, u"kiFeed"_s)->isVisible();
        EXPECT_TRUE(s->kiFeedOffen());
        s->setTab(ProjectTab::uebersicht);
        s->openTask(a.id);
        inspektor = qobject_cast<AufgabenInspektor*>(s->findChild<AufgabenInspektor*>());
        ASSERT_TRUE(inspektor);
    }

    // A Kanban project with every column over its limit: the flow's warning is long.
    EXPECT_TRUE(projects->aendern(p.id, [](Project& x) {
        x.methode = Projektmethode::kanban;
        for (const ProjektAufgabe::Status st : alleAufgabenStatus) {
            KanbanFluss::setLimit(x, st, 1);
            for (int n = 0; n < 2; ++n) {
                ProjektAufgabe k = aufgabe(u"Karte %1"_s.arg(n));
                k.status = st;
                x.aufgaben.push_back(k);
            }
        }
    }));
    w.resize(1024, 700);
    EXPECT_TRUE(warteBis([&] { return w.size() == QSize(1024, 700); }));
    s->setTab(ProjectTab::fluss);
    QTest::qWait(30);
    auto* fluss = s->hauptScroll()->widget()->findChild<KanbanSection*>();
    ASSERT_TRUE(fluss);
    EXPECT_TRUE(fluss->warnung().size() > 60) << fluss->warnung().toStdString();
    const auto bar = s->hauptScroll()->horizontalScrollBar();
    (void)warteBis([&] { return !bar->isVisible(); }, 5000);
    EXPECT_FALSE(bar->isVisible()) << "Fluss needs " << s->hauptScroll()->widget()->minimumSizeHint().width() << " px, has "
                                   << s->hauptScroll()->viewport()->width();
}

// At its floor width the inspector's planning rows wrap: every control lies
// inside the panel and no two controls of a row overlap.
TEST_F(ProjectDetailTest, ThePlanningRowsFitTheInspectorsFloorWidth)
{
    Project p = projects->create(u"Neubau"_s);
    ProjektAufgabe a = aufgabe(u"Kranstandort abstimmen"_s);
    a.aufwandPT = 3.5;
    a.restaufwandPT = 1.25;
    a.budgetPT = 4;
    p.aufgaben = {a};
    p.planungAktiv = true;
    p.methode = Projektmethode::hybrid;
    projects->update(p);
    ProjectDetail& s = oeffnen(p);
    s.show();
    s.openTask(a.id);
    // The floor the panels give way to on a small window.
    s.findChild<AufgabenInspektor*>()->parentWidget()->setFixedWidth(220);
    ASSERT_TRUE(warteBis([&] { return s.findChild<AufgabenInspektor*>()->width() == 220; }, 2000)) << s.findChild<AufgabenInspektor*>()->width();
    QTest::qWait(20);
    auto* inspektor = qobject_cast<AufgabenInspektor*>(s.findChild<AufgabenInspektor*>());
    ASSERT_TRUE(inspektor);
    PlanungsBlock* planung = inspektor->planung();
    auto* blaetter = inspektor->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(blaetter);
    const QRect sichtbar = blaetter->viewport()->rect();
    int zeilen = 0;
    for (QWidget* zeile : planung->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!zeile->isVisible())
            continue;
        ++zeilen;
        QMap<QWidget*, QList<QWidget*>> geschwister;
        for (QWidget* teil : zeile->findChildren<QWidget*>()) {
            if (!teil->isVisible() || teil->isWindow())
                continue;
            const std::string was = std::string(teil->metaObject()->className()) + ' ' + teil->accessibleName().toStdString();
            const QRect imPanel(teil->mapTo(blaetter->viewport(), QPoint(0, 0)), teil->size());
            EXPECT_GE(imPanel.left(), sichtbar.left()) << was;
            EXPECT_LE(imPanel.right(), sichtbar.right()) << was;
            EXPECT_TRUE(teil->parentWidget()->rect().contains(teil->geometry())) << was << " is cut by its row";
            geschwister[teil->parentWidget()] << teil;
        }
        for (const QList<QWidget*>& teile : geschwister)
            for (int i = 0; i < teile.size(); ++i)
                for (int j = i + 1; j < teile.size(); ++j)
                    EXPECT_FALSE(teile[i]->geometry().intersects(teile[j]->geometry()))
                        << teile[i]->metaObject()->className() << " overlaps " << teile[j]->metaObject()->className();
    }
    EXPECT_GE(zeilen, 6) << "the rows of a planned hybrid project show";
}

// The sizes a widget has at each of its paints.
class GroessenBeimMalen : public QObject {
public:
    explicit GroessenBeimMalen(QWidget* ziel) : QObject(ziel), m_ziel(ziel) { ziel->installEventFilter(this); }
    QList<QSize> groessen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_ziel && event->type() == QEvent::Paint)
            groessen.append(m_ziel->size());
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_ziel;
};

TEST_F(ProjectDetailTest, ASwitchedTabIsFirstPaintedAtItsSettledSize)
{
    // A tall tab paints once at its final size, not first at the size of the
    // tab before it and again a moment later when the column has grown.
    Project p = projects->create(u"Neubau"_s);
    for (int i = 0; i < 150; ++i)
        p.aufgaben.push_back(aufgabe(u"Arbeitspaket %1"_s.arg(i)));
    projects->update(p);
    ProjectDetail& s = oeffnen(*projects->project(p.id));
    s.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
    for (const ProjectTab tab : {ProjectTab::pool, ProjectTab::wissen, ProjectTab::board}) {
        s.setTab(tab);
        QWidget* inhalt = s.tabInhalt();
        auto* malen = new GroessenBeimMalen(inhalt);
        ASSERT_TRUE(warteBis([&] { return !malen->groessen.isEmpty(); }, 5000)) << label(tab).toStdString();
        const QSize zuerst = malen->groessen.first();
        EXPECT_TRUE(bleibt([&] { return inhalt->size() == zuerst; }, 300))
            << label(tab).toStdString() << ": first painted at " << zuerst.height() << " px, then "
            << inhalt->height() << " px";
    }
}

TEST_F(ProjectDetailTest, ASwitchedTabIsPaintedOnce)
{
    // Painted as soon as the switch returns, as the window's next frame may
    // do: nothing the switch left behind (the old tab's deletion, the new
    // widgets' own paint requests, late layouts, a scroll bar that comes or
    // goes, the panels' widths) paints the tab again. Every tab, with planning
    // on and an analysis, so that the status tab shows its linked texts.
    Project p = projects->create(u"Neubau"_s);
    for (int i = 0; i < 20; ++i)
        p.aufgaben.push_back(aufgabe(u"Arbeitspaket %1"_s.arg(i)));
    p.planungAktiv = true;
    p.analysis = ProjectAnalysis{.status = u"Rohbau läuft, die Statik ist abgenommen."_s,
                                 .summary = u"Kran bestellt; nächste Woche beginnt der Aushub.\nZweite Zeile."_s,
                                 .struktur = {u"Rohbau"_s, u"Ausbau"_s, u"Außenanlagen"_s}};
    projects->update(p);
    ProjectDetail& s = oeffnen(*projects->project(p.id));
    s.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
    std::vector<ProjectTab> tabs{ProjectTab::wissen, ProjectTab::akten, ProjectTab::status, ProjectTab::uebersicht};
    for (const ProjectTab tab : sichtbareTabs(projects->project(p.id)))
        if (tab != ProjectTab::uebersicht)
            tabs.push_back(tab);
    for (const ProjectTab tab : tabs) {
        s.setTab(tab);
        auto* malen = new GroessenBeimMalen(s.tabInhalt());
        s.repaint();
        ASSERT_EQ(malen->groessen.size(), 1) << label(tab).toStdString();
        EXPECT_TRUE(bleibt([&] { return malen->groessen.size() == 1; }, 300))
            << label(tab).toStdString() << " painted " << malen->groessen.size() << " times";
    }
}

TEST_F(ProjectDetailTest, UnusableStoredWidthsFallBackToTheDefaults)
{
    for (const double kaputt : {0.0, -5.0}) {
        UserDefaults::shared().setDouble(u"inspektorBreite"_s, kaputt);
        UserDefaults::shared().setDouble(u"feedBreite"_s, kaputt);
        EXPECT_EQ(ProjektPanels::breite(ProjektPanels::inspektorBreite, UserDefaults::shared()), 340);
        EXPECT_EQ(ProjektPanels::breite(ProjektPanels::feedBreite, UserDefaults::shared()), 300);
    }
    UserDefaults::shared().setString(u"feedBreite"_s, u"breit"_s);
    ProjectDetail& s = oeffnen(projects->create(u"Neubau"_s));
    EXPECT_EQ(teil<KIFeedPanel>(s, u"kiFeed"_s)->width(), 300);
}

TEST_F(ProjectDetailTest, FeedToggleSurvivesARestart)
{
    const Project p = projects->create(u"Neubau"_s);
    ProjectDetail& s = oeffnen(p);
    s.show();
    EXPECT_TRUE(teil<KIFeedPanel>(s, u"kiFeed"_s)->isVisible());
    teil<QToolButton>(s, u"feedToggle"_s)->click();
    EXPECT_FALSE(teil<KIFeedPanel>(s, u"kiFeed"_s)->isVisible());
    teil<QToolButton>(s, u"feedToggle"_s)->click();
    EXPECT_TRUE(teil<KIFeedPanel>(s, u"kiFeed"_s)->isVisible());
    teil<QToolButton>(s, u"feedToggle"_s)->click();
    EXPECT_FALSE(teil<KIFeedPanel>(s, u"kiFeed"_s)->isVisible());

    // A restart: the defaults come from their file again.
    screen.reset();
    UserDefaults::resetShared();
    ProjectDetail& wieder = oeffnen(p);
    wieder.show();
    EXPECT_FALSE(wieder.kiFeedOffen());
    EXPECT_FALSE(teil<KIFeedPanel>(wieder, u"kiFeed"_s)->isVisible());
    EXPECT_FALSE(teil<ZiehTrenner>(wieder, u"feedTrenner"_s)->isVisible());
}

// The toggle floats over the scrolling column: it is drawn on a disc of its
// own, so the symbol stays readable over the cards that pass beneath.
TEST_F(ProjectDetailTest, TheFeedToggleSitsOnADiscOfItsOwn)
{
    ProjectDetail& s = oeffnen(projects->create(u"Neubau"_s));
    s.show();
    auto* knopf = teil<QToolButton>(s, u"feedToggle"_s);
    QImage bild(knopf->size(), QImage::Format_ARGB32_Premultiplied);
    bild.fill(Qt::transparent);
    knopf->render(&bild, {}, {}, QWidget::RenderFlags());
    // Just inside the disc's top and left edges, away from the symbol.
    const int mitte = knopf->width() / 2;
    for (const QPoint punkt : {QPoint(mitte, 3), QPoint(3, knopf->height() / 2)})
        EXPECT_GT(qAlpha(bild.pixel(punkt)), 200) << punkt.x() << ',' << punkt.y();
}

TEST_F(ProjectDetailTest, SheetsOpenFromTheirPlacesOverTheScreen)
{
    EXPECT_TRUE(LLMSettingsStore::save({ProviderPreset::openai, u"http://127.0.0.1:9/v1"_s, u"m"_s, u"k"_s}));
    Project p = projects->create(u"Neubau"_s);
    p.raci = {{.id = QUuid::createUuid(), .aufgabe = u"Konzept"_s}};
    PLVorschlag v;
    v.id = QUuid::createUuid();
    v.typ = PLVorschlag::Typ::thema;
    v.beschreibung = u"Kran klären"_s;
    p.vorschlaege = {v};
    projects->update(p);
    ProjectDetail& s = oeffnen(p);
    s.show();

    auto* inbox = teil(s, u"kiKarte"_s)->findChild<QPushButton*>(u"plDialogKnopf"_s);
    ASSERT_TRUE(inbox);
    EXPECT_EQ(inbox->text(), u"PL-Dialog (1 offen)"_s);
    inbox->click();
    ASSERT_TRUE(s.findChild<PLDialogView*>());
    EXPECT_EQ(s.findChild<PLDialogView*>()->parent(), &s) << "the sheet goes with the screen";
    EXPECT_EQ(s.findChild<PLDialogView*>()->windowModality(), Qt::WindowModal);
    s.findChild<PLDialogView*>()->close();

    s.setTab(ProjectTab::pool);
    auto* staffing = s.tabInhalt()->findChild<QWidget*>(u"kiOrchestrierung"_s);
    ASSERT_TRUE(staffing);
    EXPECT_TRUE(staffing->isHidden()) << "staffing belongs to the planning module";
    EXPECT_TRUE(projects->aendern(p.id, [](Project& x) { x.planungAktiv = true; }));
    EXPECT_FALSE(staffing->isHidden());
    EXPECT_TRUE(staffing->isEnabled());

    s.setTab(ProjectTab::team);
    auto* raci = s.tabInhalt()->findChild<QPushButton*>(u"raciKonsolidieren"_s);
    ASSERT_TRUE(raci);
    EXPECT_FALSE(raci->isEnabled()) << "one row has nothing to consolidate";
    EXPECT_TRUE(projects->aendern(p.id, [](Project& x) { x.raci.push_back({.id = QUuid::createUuid(), .aufgabe = u"Test"_s}); }));
    QCoreApplication::processEvents(); // the section follows its project once per turn
    EXPECT_TRUE(raci->isEnabled());
    raci->click();
    const auto blaetter = s.findChildren<RaciConsolidateView*>();
    ASSERT_EQ(blaetter.size(), 1);
    EXPECT_EQ(blaetter.front()->project()->id, p.id);

    // Without AI functions the AI entry points are not there at all.
    UserDefaults::shared().setBool(u"kiFunktionenAktiv"_s, false);
    s.setTab(ProjectTab::pool);
    EXPECT_FALSE(s.tabInhalt()->findChild<QWidget*>(u"kiOrchestrierung"_s));
    s.setTab(ProjectTab::team);
    EXPECT_FALSE(s.tabInhalt()->findChild<QWidget*>(u"raciKonsolidieren"_s));
}

TEST_F(ProjectDetailTest, FeedRuleCardOpensTheGateWizardOfItsFirstGateHit)
{
    Project p = projects->create(u"Neubau"_s);
    ProjektGate g;
    g.id = QUuid::createUuid();
    g.name = u"Rohbau"_s;
    ProjektAufgabe fertig;
    fertig.id = QUuid::createUuid();
    fertig.titel = u"Fundament"_s;
    fertig.gateId = g.id;
    fertig.status = ProjektAufgabe::Status::abgenommen;
    p.gates = {g};
    p.aufgaben = {fertig};
    p.flows = {Flow{.id = QUuid::createUuid(), .name = u"Gate reif"_s, .aktiv = true, .trigger = Flow::Trigger::gateKriterienErfuellt,
                    .aktion = Flow::Aktion::wizardVorschlagen, .modus = Flow::Modus::direkt, .schwelle = std::nullopt}};
    projects->update(p);
    ProjectDetail& s = oeffnen(p);
    s.show();
    KIFeedKarteView* regeln = nullptr;
    for (KIFeedKarteView* k : teil<KIFeedPanel>(s, u"kiFeed"_s)->kartenViews())
        if (k->karte().art == KIFeedKarte::Art::regeln)
            regeln = k;
    ASSERT_NE(regeln, nullptr);
    ASSERT_EQ(regeln->knoepfe().size(), 1u);
    EXPECT_EQ(regeln->knoepfe()[0]->text(), u"Gate abschließen …"_s);
    regeln->knoepfe()[0]->click();
    const auto wizards = s.findChildren<GateWizard*>();
    ASSERT_EQ(wizards.size(), 1);
    EXPECT_TRUE(wizards[0]->isVisible());
    EXPECT_EQ(wizards[0]->gateId(), g.id);
    EXPECT_EQ(wizards[0]->windowModality(), Qt::WindowModal);
    EXPECT_EQ(wizards[0]->kopfZeilen(), (QStringList{u"Gate abschließen"_s, u"Rohbau"_s}));
    wizards[0]->reject();
}

} // namespace
} // namespace kx::test
