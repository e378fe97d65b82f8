#include "app/KontorixApp.h"
#include "app/AufnahmeZeile.h"
#include "app/MenuBarView.h"
#include "app/TrayIcon.h"
#include "base/UserDefaults.h"
#include "stores/ProjectStore.h"
#include "support/Fotoalbum.h"
#include "support/Kind.h"
#include "support/PrivaterBus.h"
#include "support/TestEnvironment.h"
#include "support/Warten.h"
#include "time/ZeitTestHilfe.h"
#include "time/ZeitTracker.h"
#include "ui/kit/Kapsel.h"
#include "ui/kit/MessageBar.h"
#include "ui/time/ZeitLaufendView.h"
#include "ui/time/PulsPunkt.h"
#include "ui/time/ZeitNachtragenView.h"
#include "ui/time/ZeitStartView.h"

#include <QDBusConnection>
#include <QLabel>
#include <QPaintEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <sstream>

namespace kx {
namespace {

using namespace test;

// Stands in for the desktop's notification service.
class NachrichtenErsatz : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    QStringList titel;
    QStringList texte;

public Q_SLOTS:
    uint Notify(const QString& app, uint ersetzt, const QString& icon, const QString& zusammenfassung,
                const QString& text, const QStringList& aktionen, const QVariantMap& hinweise, int ablauf)
    {
        Q_UNUSED(app);
        Q_UNUSED(ersetzt);
        Q_UNUSED(icon);
        Q_UNUSED(aktionen);
        Q_UNUSED(hinweise);
        Q_UNUSED(ablauf);
        titel.append(zusammenfassung);
        texte.append(text);
        return uint(titel.size());
    }
};

// The program's tray over real stores; the clock fixed, a project made
// before the program starts, and a run left in zeitlauf.json where a test
// needs one.
class TrayZeit : public IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        uhrAuf("2026-07-01 09:00");
        ProjectStore vorher;
        projekt = vorher.create(QStringLiteral("Website"));
        vorher.flush();
    }
    void TearDown() override
    {
        Clock::reset();
        IsolatedTest::TearDown();
    }

    // A run from start, last seen alive at jetzt (so it goes on running).
    void laufLiegtBereit(const char* start, const char* jetzt, const QString& projektId = {})
    {
        legeLauf(lauf(projektId.isEmpty() ? projekt.id : projektId, {abschnitt(start)}, ortszeit(jetzt)));
        uhrAuf(jetzt);
    }

    // A full day: the list of today's bookings makes the form tall.
    void volleTagesliste() const
    {
        ProjectStore vorher;
        EXPECT_TRUE(vorher.aendern(projekt.id, [](Project& p) {
            for (int i = 0; i < 24; ++i) {
                Taetigkeit t;
                t.id = QUuid::createUuid();
                t.datum = Date::now();
                t.stunden = 0.25;
                t.notiz = QStringLiteral("Abstimmung %1").arg(i + 1);
                p.zeitEingang.push_back(t);
            }
        }));
        vorher.flush();
    }

    // Every booking of the project, as projects.json holds it.
    std::vector<Taetigkeit> aufPlatte() const
    {
        const ProjectStore platte;
        return alleEintraege(*platte.project(projekt.id));
    }

    static MenuBarView& fenster(KontorixApp& app)
    {
        app.openMenuBarWindow();
        return *app.tray()->fenster();
    }

    Project projekt;
};

TEST(TrayZeitText, ShortTimeDropsTheSeconds)
{
    EXPECT_EQ(TrayIcon::zeitKurz(59), "0:00");
    EXPECT_EQ(TrayIcon::zeitKurz(3725), "1:02");
    EXPECT_EQ(TrayIcon::zeitKurz(36000), "10:00");
}

TEST_F(TrayZeit, PanelsFollowTheRunAndTheFormWidensTheWindow)
{
    KontorixApp app(UserDefaults::shared());
    MenuBarView& v = fenster(app);
    ASSERT_NE(v.startPanel(), nullptr);
    EXPECT_EQ(v.laufPanel(), nullptr);
    EXPECT_EQ(v.width(), 340);
    EXPECT_EQ(app.tray()->symbolName(), "stopwatch");

    kind<QPushButton>(v.nachtragen(), "kopf")->click();
    EXPECT_EQ(v.width(), 460);
    EXPECT_TRUE(UserDefaults::shared().boolValue(QStringLiteral("zeitNachtragenOffen"), false));
    MenuBarView zweites(app);
    EXPECT_EQ(zweites.width(), 460) << "the open form is remembered";

    v.startPanel()->waehle(projekt.id);
    v.startPanel()->starten();
    ASSERT_TRUE(warteBis([&] { return v.laufPanel() != nullptr && v.startPanel() == nullptr; }));
    EXPECT_EQ(app.tray()->symbolName(), "play.fill+stopwatch");
    Clock::advance(65 * 1000);
    app.zeit().pause(Date::now());
    EXPECT_EQ(app.tray()->symbolName(), "pause.fill+stopwatch");
    EXPECT_EQ(app.tray()->toolTip(), "Kontorix — 0:01");
    EXPECT_FALSE(kind<Kapsel>(v.laufPanel(), "pausenBadge")->isHidden());

    app.zeit().verwerfen();
    ASSERT_TRUE(warteBis([&] { return v.startPanel() != nullptr; }));
    EXPECT_EQ(v.startPanel()->gewaehlt(), projekt.id) << "the project just used is chosen again";
    EXPECT_EQ(app.tray()->symbolName(), "stopwatch");
}

// With the booking form open the window is taller than a small screen: it
// stays on the screen's free area and its footer is reached by scrolling.
TEST_F(TrayZeit, TheWindowFitsItsScreenAndScrollsInside)
{
    UserDefaults::shared().setBool(MenuBarView::nachtragenOffenSchluessel, true);
    volleTagesliste();
    KontorixApp app(UserDefaults::shared());
    MenuBarView& v = fenster(app);
    QCoreApplication::processEvents();
    const QRect frei = v.screen()->availableGeometry();
    auto* flaeche = v.findChild<QScrollArea*>(QStringLiteral("fensterFlaeche"));
    ASSERT_NE(flaeche, nullptr);
    ASSERT_GT(flaeche->widget()->sizeHint().height(), frei.height()) << "the test needs a screen lower than the window";
    EXPECT_TRUE(frei.contains(v.frameGeometry())) << v.frameGeometry().height() << " px high on " << frei.height();
    EXPECT_EQ(v.width(), MenuBarView::breiteOffen);
    // The scroll bar stands beside the content, not over its right edge.
    ASSERT_TRUE(flaeche->verticalScrollBar()->isVisible());
    EXPECT_LE(flaeche->widget()->width(), flaeche->viewport()->width());
    const QLabel* anzahl = v.findChild<AufnahmeZeile*>()->anzahl();
    EXPECT_LE(anzahl->mapTo(flaeche->viewport(), QPoint(anzahl->width(), 0)).x(), flaeche->viewport()->width());

    QPushButton* beenden = nullptr;
    for (QPushButton* k : v.findChildren<QPushButton*>())
        if (k->text() == u"Beenden")
            beenden = k;
    ASSERT_NE(beenden, nullptr);
    flaeche->ensureWidgetVisible(beenden);
    const QRect imFenster(beenden->mapTo(&v, QPoint(0, 0)), beenden->size());
    EXPECT_TRUE(v.rect().contains(imFenster));

    // Closing the form makes the window as high as its content again.
    kind<QPushButton>(v.nachtragen(), "kopf")->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(v.width(), MenuBarView::breite);
    EXPECT_LE(v.height(), frei.height());
}

// What the widgets of one window are asked to do: the area each paint
// covers, in the window's coordinates, and who moved or changed size.
class FensterArbeit : public QObject {
public:
    explicit FensterArbeit(QWidget& fenster) : m_fenster(fenster) { qApp->installEventFilter(this); }
    ~FensterArbeit() override { qApp->removeEventFilter(this); }

    QRegion gemalt;
    QStringList bewegt;

    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->window() != &m_fenster)
            return false;
        if (e->type() == QEvent::Paint)
            gemalt += static_cast<QPaintEvent*>(e)->region().translated(w->mapTo(&m_fenster, QPoint(0, 0)));
        else if (e->type() == QEvent::Move || e->type() == QEvent::Resize)
            bewegt << QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName();
        return false;
    }

private:
    QWidget& m_fenster;
};

// The day's rows come in steps: the window has settled once nothing moved for a while.
void beruhigen(QWidget& fenster)
{
    for (int i = 0; i < 30; ++i) {
        FensterArbeit ruhe(fenster);
        if (bleibt([&] { return ruhe.bewegt.isEmpty(); }, 300))
            break;
    }
}

// A tick of a running timer changes the clock's text: only the clock is
// painted again and nothing moves, also where the window is taller than its
// screen and scrolls. A clock that gains a character grows with it.
TEST_F(TrayZeit, ATickRepaintsTheClockAndLaysOutNothing)
{
    UserDefaults::shared().setBool(MenuBarView::nachtragenOffenSchluessel, true);
    laufLiegtBereit("2026-07-29 08:50", "2026-07-29 09:49");
    volleTagesliste();
    KontorixApp app(UserDefaults::shared());
    MenuBarView& v = fenster(app);
    ASSERT_NE(v.laufPanel(), nullptr);
    beruhigen(v);
    auto* flaeche = v.findChild<QScrollArea*>(QStringLiteral("fensterFlaeche"));
    ASSERT_GT(flaeche->widget()->sizeHint().height(), v.screen()->availableGeometry().height())
        << "the window must scroll for the test";
    auto* uhr = kind<QLabel>(v.laufPanel(), "dauer");
    // The clock, and the dot beside it that pulses on its own.
    const QRect uhrImFenster(uhr->mapTo(&v, QPoint(0, 0)), uhr->size());
    QRegion erlaubt;
    for (const QWidget* teil : std::initializer_list<const QWidget*>{uhr, v.laufPanel()->findChild<PulsPunkt*>()})
        erlaubt += QRect(teil->mapTo(&v, QPoint(0, 0)), teil->size());

    for (int i = 0; i < 3; ++i) {
        FensterArbeit arbeit(v);
        const QString vorher = uhr->text();
        Clock::advance(1000);
        app.zeit().tick();
        EXPECT_NE(uhr->text(), vorher);
        EXPECT_TRUE(warteBis([&] { return arbeit.gemalt.intersects(uhrImFenster); }, 5000)) << "the clock is painted";
        const auto nurDieUhr = [&] { return arbeit.bewegt.isEmpty() && (arbeit.gemalt - erlaubt).isEmpty(); };
        EXPECT_TRUE(bleibt(nurDieUhr, 100)) << "painted beside the clock " << (arbeit.gemalt - erlaubt).boundingRect().width()
                                            << "x" << (arbeit.gemalt - erlaubt).boundingRect().height() << ", moved or resized "
                                            << arbeit.bewegt.size() << " times, first "
                                            << arbeit.bewegt.mid(0, 4).join(u", ").toStdString();
    }

    // 59:5x becomes 1:00:0x: a new font and a character more.
    Clock::advance(60 * 1000);
    app.zeit().tick();
    EXPECT_EQ(uhr->text().size(), 7);
    EXPECT_TRUE(warteBis([&] { return uhr->width() >= uhr->sizeHint().width() && uhr->height() >= uhr->sizeHint().height(); }, 5000))
        << uhr->width() << " px for " << uhr->sizeHint().width();
}

// What of the window's content a user cannot see whole: a scroll bar where
// the screen has room for all of it, and parts that reach under the bar or
// past the window's side. Empty when nothing.
std::string verdeckt(MenuBarView& v)
{
    std::ostringstream out;
    auto* flaeche = v.findChild<QScrollArea*>(QStringLiteral("fensterFlaeche"));
    const QWidget* sicht = flaeche->viewport();
    if (flaeche->verticalScrollBar()->isVisible() && v.height() < v.screen()->availableGeometry().height())
        out << "\n scrolls by " << flaeche->verticalScrollBar()->maximum() << " px in a window of " << v.height()
            << " px on a screen of " << v.screen()->availableGeometry().height();
    if (flaeche->widget()->width() > sicht->width())
        out << "\n the content is " << flaeche->widget()->width() << " px wide in a view of " << sicht->width() << " px";
    for (const QWidget* teil : flaeche->widget()->findChildren<QWidget*>()) {
        if (!teil->isVisibleTo(flaeche->widget()) || teil->isWindow())
            continue;
        const int rechts = teil->mapTo(sicht, QPoint(teil->width(), 0)).x();
        if (rechts > sicht->width())
            out << "\n " << teil->metaObject()->className() << " \"" << teil->objectName().toStdString() << "\" ends at "
                << rechts << " in a view of " << sicht->width() << " px";
    }
    return out.str();
}

// The content's least height can exceed its height for the window's width
// (a hint that wraps at its least width): the window takes the height its
// scroll area asks for, so where the screen has room nothing scrolls, and
// nothing lies under a scroll bar, the recordings count beside "Aufnahme
// starten" included. With and without a run, with the form closed and open.
TEST_F(TrayZeit, NothingOfTheContentLiesUnderTheScrollBar)
{
    for (const auto& [laeuft, offen] : {std::pair{false, false}, {false, true}, {true, false}, {true, true}}) {
        SCOPED_TRACE((laeuft ? "running, " : "stopped, ") + std::string(offen ? "form open" : "form closed"));
        UserDefaults::shared().setBool(MenuBarView::nachtragenOffenSchluessel, offen);
        if (laeuft)
            laufLiegtBereit("2026-07-29 08:50", "2026-07-29 09:49");
        KontorixApp app(UserDefaults::shared());
        MenuBarView& v = fenster(app);
        ASSERT_EQ(v.laufPanel() != nullptr, laeuft);
        ASSERT_LT(v.height(), v.screen()->availableGeometry().height()) << "the test needs a screen with room";
        const QLabel* anzahl = v.aufnahmeZeile()->anzahl();
        ASSERT_TRUE(anzahl->isVisible());
        beruhigen(v);
        EXPECT_EQ(verdeckt(v), "");
    }
}

// Where a part stands, read from outside in: its place in the window's
// content, and in every list that scrolls inside it, its place in that
// list. Unlike the place on the screen it stays when a list scrolls.
using Ort = std::vector<QRect>;
Ort ortVon(QWidget* teil, QWidget* inhalt)
{
    if (!inhalt->isAncestorOf(teil))
        return {QRect(0, -100, 1, 1)}; // outside the content (the window's scroll area): above it
    Ort ort;
    for (QWidget* w = teil->parentWidget(); w != inhalt; w = w->parentWidget())
        if (auto* liste = qobject_cast<QScrollArea*>(w); liste && liste->widget()->isAncestorOf(teil)) {
            ort.insert(ort.begin(), QRect(teil->mapTo(liste->widget(), QPoint(0, 0)), teil->size()));
            teil = liste;
        }
    ort.insert(ort.begin(), QRect(teil->mapTo(inhalt, QPoint(0, 0)), teil->size()));
    return ort;
}

// Whether `b` may follow `a` reading down: not above it, where they differ first.
bool nichtDarueber(const Ort& a, const Ort& b)
{
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            return b[i].center().y() >= a[i].top();
    return true;
}

// Where Tab goes, once round from the topmost part: the parts in the order
// reached, each with its place.
std::vector<std::pair<QWidget*, Ort>> tabRunde(MenuBarView& v)
{
    QWidget* inhalt = v.findChild<QScrollArea*>(QStringLiteral("fensterFlaeche"))->widget();
    std::vector<std::pair<QWidget*, Ort>> runde;
    for (int i = 0; i < 400; ++i) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &v, Qt::Key_Tab);
        QWidget* f = QApplication::focusWidget();
        // A date field takes Tab from one of its parts to the next.
        if (f && !runde.empty() && f == runde.back().first)
            continue;
        if (!f || (!runde.empty() && f == runde.front().first))
            break;
        runde.emplace_back(f, ortVon(f, inhalt));
    }
    // From the topmost part on, wherever the focus was.
    const auto oben = std::ranges::min_element(runde, {}, [](const auto& p) { return std::pair(p.second[0].top(), p.second[0].left()); });
    std::ranges::rotate(runde, oben);
    return runde;
}

// Tab walks the window as it reads, from the top down, wrapping once at
// the end: the panel of the timer, built after the rest (and again with
// each run), comes first, not after the footer; the rows of a full day
// come where their list stands, also those scrolled out of its view.
TEST_F(TrayZeit, TabWalksTheWindowFromTheTopDown)
{
    UserDefaults::shared().setBool(MenuBarView::nachtragenOffenSchluessel, true);
    volleTagesliste();
    KontorixApp app(UserDefaults::shared());
    MenuBarView& v = fenster(app);
    v.activateWindow();
    for (const bool laeuft : {false, true}) {
        SCOPED_TRACE(laeuft ? "running" : "stopped");
        if (laeuft) {
            v.startPanel()->waehle(projekt.id);
            v.startPanel()->starten();
            ASSERT_TRUE(warteBis([&] { return v.laufPanel() != nullptr; }));
        }
        beruhigen(v);
        const auto runde = tabRunde(v);
        QWidget* panel = laeuft ? static_cast<QWidget*>(v.laufPanel()) : v.startPanel();
        ASSERT_TRUE(std::ranges::any_of(runde, [&](const auto& p) { return panel->isAncestorOf(p.first); }))
            << "the panel's parts are reached";
        ASSERT_TRUE(std::ranges::any_of(runde, [&](const auto& p) { return v.nachtragen()->isAncestorOf(p.first); }));
        QWidget* tagesliste = v.nachtragen()->findChild<QWidget*>(QStringLiteral("heute"));
        ASSERT_TRUE(std::ranges::any_of(runde, [&](const auto& p) { return tagesliste->isAncestorOf(p.first); }))
            << "the day's rows are reached";
        // Going down all the way: the round starts at the top and ends at the bottom.
        for (std::size_t i = 0; i + 1 < runde.size(); ++i)
            EXPECT_TRUE(nichtDarueber(runde[i].second, runde[i + 1].second))
                << runde[i].first->metaObject()->className() << " \"" << runde[i].first->objectName().toStdString()
                << "\" is followed by " << runde[i + 1].first->metaObject()->className() << " \""
                << runde[i + 1].first->objectName().toStdString() << "\" above it";
    }
}

TEST_F(TrayZeit, CapAlertBooksAtMostTenHoursOverTwoDays)
{
    laufLiegtBereit("2026-07-29 15:00", "2026-07-30 01:30");
    KontorixApp app(UserDefaults::shared());
    ASSERT_TRUE(app.zeit().deckelGegriffen());
    MenuBarView& v = fenster(app);
    ASSERT_NE(v.deckelFrage(), nullptr);
    EXPECT_EQ(v.deckelFrage()->text(),
              "Der Timer läuft seit über 10 Stunden — vermutlich vergessen zu stoppen. Gebucht werden höchstens 10 Stunden.");
    QAbstractButton* buchen = nullptr;
    for (QAbstractButton* b : v.deckelFrage()->buttons())
        if (b->text() == u"Auf 10 h kürzen und buchen")
            buchen = b;
    ASSERT_NE(buchen, nullptr);
    buchen->click();
    EXPECT_FALSE(app.zeit().laeuft());
    EXPECT_FALSE(app.zeit().deckelGegriffen());
    app.projects().flush();

    const auto gebucht = aufPlatte();
    ASSERT_EQ(gebucht.size(), 2u);
    EXPECT_EQ(gebucht[0].datum, ortszeit("2026-07-29 00:00"));
    EXPECT_DOUBLE_EQ(gebucht[0].stunden, 9.0);
    EXPECT_EQ(gebucht[1].datum, ortszeit("2026-07-30 00:00"));
    EXPECT_DOUBLE_EQ(gebucht[1].stunden, 1.0);
    EXPECT_EQ(gebucht[0].personId, std::nullopt) << "no account, no person";
    EXPECT_TRUE(warteBis([] { return !QFile::exists(ZeitTracker::datei()); }));
}

TEST_F(TrayZeit, CapAlertDiscardBooksNothing)
{
    laufLiegtBereit("2026-07-29 08:00", "2026-07-29 19:00");
    KontorixApp app(UserDefaults::shared());
    MenuBarView& v = fenster(app);
    ASSERT_NE(v.deckelFrage(), nullptr);
    const qint64 zaehler = app.projects().changeCounter();
    for (QAbstractButton* b : v.deckelFrage()->buttons())
        if (b->text() == u"Verwerfen")
            b->click();
    EXPECT_FALSE(app.zeit().laeuft());
    EXPECT_EQ(app.projects().changeCounter(), zaehler);
    EXPECT_TRUE(aufPlatte().empty());
    EXPECT_FALSE(QFile::exists(ZeitTracker::datei()));
}

// A start typed wrong raises the alert; closing it without a choice
// (Escape, the title bar, the window manager) keeps the run and its hours,
// and the alert stays closed until the times are corrected.
TEST_F(TrayZeit, CapAlertClosesWithoutAChoiceSoTheStartCanBeCorrected)
{
    using Schliessen = void (*)(QMessageBox*);
    const std::pair<const char*, Schliessen> wege[] = {
        {"Escape", [](QMessageBox* m) { QTest::keyClick(m, Qt::Key_Escape); }},
        {"close event", [](QMessageBox* m) { m->close(); }},
    };
    for (const auto& [weg, schliessen] : wege) {
        SCOPED_TRACE(weg);
        laufLiegtBereit("2026-07-29 09:00", "2026-07-29 11:00");
        KontorixApp app(UserDefaults::shared());
        MenuBarView& v = fenster(app);
        ASSERT_EQ(v.deckelFrage(), nullptr);
        ASSERT_TRUE(app.zeit().korrigiereStart(ortszeit("2026-07-29 00:50"), Date::now()));
        QPointer<QMessageBox> frage = v.deckelFrage();
        ASSERT_NE(frage, nullptr);
        ASSERT_TRUE(frage->isVisible());
        if (auto album = Fotoalbum::ausUmgebung(QStringLiteral("deckel-%1").arg(QString::fromLatin1(weg).replace(u' ', u'-'))))
            album->aufnehmen(QStringLiteral("Timer lief zu lange"));

        schliessen(frage);
        EXPECT_TRUE(frage.isNull() || !frage->isVisible()) << "the alert closes";
        EXPECT_FALSE(app.zeit().deckelGegriffen()) << "closing sets the flag back";
        EXPECT_TRUE(app.zeit().laeuft()) << "nothing was chosen: the run goes on";
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        Clock::advance(5 * 1000);
        app.zeit().tick();
        EXPECT_FALSE(app.zeit().deckelGegriffen()) << "a tick does not ask again at once";
        EXPECT_EQ(v.deckelFrage(), nullptr);

        ASSERT_TRUE(app.zeit().korrigiereStart(ortszeit("2026-07-29 10:00"), Date::now()));
        EXPECT_FALSE(app.zeit().deckelGegriffen());
        EXPECT_NEAR(app.zeit().vergangen(), 3600 + 5, 1);
        ASSERT_TRUE(app.zeit().korrigiereStart(ortszeit("2026-07-29 00:30"), Date::now()));
        EXPECT_TRUE(app.zeit().deckelGegriffen()) << "a corrected start over the cap asks again";
        EXPECT_NE(v.deckelFrage(), nullptr);
        app.projects().flush();
        EXPECT_TRUE(aufPlatte().empty());
    }
}

TEST_F(TrayZeit, CapReachedWithTheWindowClosedIsNotifiedAndAskedOnTheNextShowing)
{
    QTemporaryDir ordner;
    PrivaterBus bus(ordner.path());
    ASSERT_FALSE(bus.adresse.isEmpty());
    QDBusConnection dienst = QDBusConnection::connectToBus(bus.adresse, QStringLiteral("nachrichten-dienst"));
    QDBusConnection programm = QDBusConnection::connectToBus(bus.adresse, QStringLiteral("nachrichten-programm"));
    NachrichtenErsatz ersatz;
    ASSERT_TRUE(dienst.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &ersatz,
                                      QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(dienst.registerService(QStringLiteral("org.freedesktop.Notifications")));

    laufLiegtBereit("2026-07-29 08:00", "2026-07-29 17:59");
    KontorixApp app(UserDefaults::shared());
    app.startTray();
    app.tray()->setNachrichtenBus(programm);
    ASSERT_FALSE(app.zeit().deckelGegriffen());
    Clock::advance(61 * 1000);
    app.zeit().tick();
    ASSERT_TRUE(app.zeit().deckelGegriffen());
    ASSERT_TRUE(warteBis([&] { return !ersatz.titel.isEmpty(); }));
    EXPECT_EQ(ersatz.titel, QStringList{"Timer lief zu lange"});
    EXPECT_EQ(ersatz.texte.front(), MenuBarView::deckelText());

    MenuBarView& v = fenster(app);
    EXPECT_NE(v.deckelFrage(), nullptr) << "the question waits in the window";
    QDBusConnection::disconnectFromBus(QStringLiteral("nachrichten-programm"));
    QDBusConnection::disconnectFromBus(QStringLiteral("nachrichten-dienst"));
}

TEST_F(TrayZeit, FailedStopsAreToldInGerman)
{
    // The project of the run is gone: the run ends and the lost hours are
    // named, in the interface language's number format.
    for (const auto& [sprache, stunden] : {std::pair{QLocale::German, "1,50 h"}, {QLocale::English, "1.50 h"}}) {
        QLocale::setDefault(QLocale(sprache));
        laufLiegtBereit("2026-07-29 08:00", "2026-07-29 09:30", QStringLiteral("19990101-000000"));
        KontorixApp app(UserDefaults::shared());
        MenuBarView& v = fenster(app);
        ASSERT_NE(v.laufPanel(), nullptr);
        kind<QPushButton>(v.laufPanel(), "stoppKnopf")->click();
        ASSERT_TRUE(warteBis([&] { return v.startPanel() != nullptr; }));
        EXPECT_FALSE(v.zeitMeldung()->isHidden());
        EXPECT_EQ(v.zeitMeldung()->text(), QString::fromUtf8("Das Projekt „\u2068Projekt 19990101-000000\u2069“ gibt es nicht mehr — %1 "
                                                             "wurden nicht gebucht.")
                                               .arg(QString::fromUtf8(stunden)));
    }
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    // A store that could not read its file refuses the stop with its own text.
    laufLiegtBereit("2026-07-29 08:00", "2026-07-29 09:30");
    writeFileBytes(ProjectStore().filePath(), "{ kaputt");
    KontorixApp app(UserDefaults::shared());
    ASSERT_TRUE(app.projects().ladeFehler());
    MenuBarView& v = fenster(app);
    kind<QPushButton>(v.laufPanel(), "stoppKnopf")->click();
    EXPECT_TRUE(app.zeit().laeuft());
    EXPECT_EQ(v.zeitMeldung()->text(), *app.projects().ladeFehler());
}

} // namespace
} // namespace kx

#include "TrayZeitTest.moc"
