#include "base/JsonCoding.h"
#include "base/UserDefaults.h"
#include "meetings/RecordingController.h"
#include "stores/BenutzerStore.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "sync/ServerClient.h"
#include "sync/SyncEngine.h"
#include "ui/kit/EmptyState.h"
#include "ui/kit/KitStil.h"
#include "ui/main/BannerStapel.h"
#include "ui/main/MainWindow.h"
#include "ui/main/MeetingsModell.h"
#include "ui/main/ProjekteModell.h"
#include "ui/main/SidebarListe.h"

#include "support/AppFixture.h"
#include "support/SidebarFixtures.h"
#include "support/SyncTestServer.h"
#include "support/TestEnvironment.h"
#include "support/Warten.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSplitter>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kx::test {
namespace {

using namespace std::chrono_literals;

const QUuid ada = QUuid::fromString(QStringLiteral("{6a1c1d5e-0000-4000-8000-000000000001}"));

Project projekt(const QString& id, double createdAt, const QString& name, bool nummeriert)
{
    Project p;
    p.id = id;
    p.name = name;
    p.createdAt = Date{createdAt};
    if (nummeriert)
        p.nummerierungAbgleichen();
    return p;
}

// The stores read their files only when told; the window is made over them at once.
class MainWindowStartTest : public AppFixture {
protected:
    void schreiben(const QString& name, const QByteArray& bytes)
    {
        QFile f(QDir(dataDir()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QByteArray lesen(const QString& name) const
    {
        QFile f(QDir(dataDir()).filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QByteArray alleDateien() const
    {
        return lesen(QStringLiteral("projects.json")) + lesen(QStringLiteral("sessions.json"))
            + lesen(QStringLiteral("personen.json"));
    }

    // Two projects and three meetings; `reparieren` leaves the repair of the
    // start something to do: a project without numbers whose participant
    // points at a person no longer in the pool, and an unnumbered person.
    void dateien(bool reparieren)
    {
        QDir().mkpath(dataDir());
        Project nord = projekt(QStringLiteral("20260101-090000"), 200, QStringLiteral("Brücke Nord"), !reparieren);
        Beteiligter b;
        b.id = QUuid::createUuid();
        b.name = QStringLiteral("Gone");
        b.nummer = 1;
        if (reparieren)
            b.personId = QUuid::createUuid();
        nord.beteiligte.push_back(b);
        const std::vector<Project> alle{nord, projekt(QStringLiteral("20250101-090000"), 100, QStringLiteral("Altbau"), true)};
        schreiben(QStringLiteral("projects.json"), *encodeJson(alle));
        const std::vector<Session> meetings{meeting(QStringLiteral("20260301-100000"), 300, "Abnahme", nord.id),
                                            meeting(QStringLiteral("20260302-100000"), 310, "Statik", nord.id),
                                            meeting(QStringLiteral("20260303-100000"), 320, "Kunde")};
        schreiben(QStringLiteral("sessions.json"), *encodeJson(meetings));
        PersonStore::Datei pool;
        Person person;
        person.id = ada;
        person.name = QStringLiteral("Ada");
        person.nummer = reparieren ? 0 : 1;
        pool.personen.push_back(person);
        schreiben(QStringLiteral("personen.json"), *encodeJson(pool));
    }

    void oeffnen()
    {
        stores(Store::Laden::spaeter);
        fenster(QString());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // The first turns of the event loop, where the start-up repair would begin.
        EXPECT_TRUE(bleibt([this] { return !start->gelaufen(); }, 50));
    }

    void laden()
    {
        for (Store* s : std::initializer_list<Store*>{projects.get(), sessions.get(), personen.get()})
            s->ladenImHintergrund();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !window->datenLaden(); }, 10000));
    }

    bool sichtbar(QWidget* w) const { return w->isVisibleTo(window.get()); }
};

TEST_F(MainWindowStartTest, WindowShowsFirstAndFillsOnceTheStoresArrive)
{
    dateien(true);
    const QByteArray vorher = alleDateien();
    oeffnen();

    // Shown and usable while nothing is read yet: a quiet note instead of the lists.
    EXPECT_TRUE(window->datenLaden());
    EXPECT_TRUE(sichtbar(sidebarHinweis(*window, QStringLiteral("meetingsLaden"))));
    EXPECT_EQ(sidebarHinweis(*window, QStringLiteral("meetingsLaden"))->title(), QStringLiteral("Daten werden geladen …"));
    EXPECT_FALSE(sichtbar(sidebarHinweis(*window, QStringLiteral("meetingsLeer")))) << "not the empty state of a user without meetings";
    EXPECT_EQ(window->meetingsModell()->anzahlZeilen(), 0);
    window->showArea(SidebarMode::projects);
    EXPECT_TRUE(sichtbar(sidebarHinweis(*window, QStringLiteral("projekteLaden"))));
    EXPECT_FALSE(sichtbar(sidebarHinweis(*window, QStringLiteral("projekteLeer"))));
    window->showArea(SidebarMode::personen);
    EXPECT_TRUE(sichtbar(sidebarHinweis(*window, QStringLiteral("personenLaden"))));
    EXPECT_FALSE(sichtbar(sidebarHinweis(*window, QStringLiteral("personenLeer"))));
    window->showArea(SidebarMode::meetings);
    EXPECT_FALSE(start->gelaufen()) << "the repair waits for the data";
    for (Store* s : std::initializer_list<Store*>{projects.get(), sessions.get(), personen.get()})
        s->flush();
    EXPECT_EQ(alleDateien(), vorher) << "nothing is written over files not yet read";

    QSignalSpy projektAenderungen(projects.get(), &Store::changeCounterChanged);
    laden();

    // The lists as loaded, each built once.
    EXPECT_TRUE(sichtbar(window->meetingsListe()));
    EXPECT_FALSE(sichtbar(sidebarHinweis(*window, QStringLiteral("meetingsLaden"))));
    EXPECT_EQ(gezeigt(*window->meetingsModell()),
              (QStringList{"ohne:20260303-100000", "20260101-090000:20260302-100000,20260301-100000"}))
        << "sections by their newest meeting";
    EXPECT_EQ(window->projekteModell()->anzahlZeilen(), 2);
    EXPECT_EQ(window->projekteModell()->indexFuer(QStringLiteral("20260101-090000")).data(SidebarModel::UntertitelRolle),
              QStringLiteral("2 Transkripte")) << "counted from the meetings as loaded";

    // The repair ran on the data as loaded, once.
    ASSERT_TRUE(start->gelaufen());
    const Project* nord = projects->project(QStringLiteral("20260101-090000"));
    ASSERT_NE(nord, nullptr);
    EXPECT_FALSE(nord->kuerzel.isEmpty());
    EXPECT_FALSE(nord->beteiligte[0].personId.has_value()) << "the link to a person not in the pool is cleared";
    EXPECT_EQ(personen->personen()[0].nummer, 1);
    EXPECT_EQ(projektAenderungen.count(), 1) << "one repaired project; the load itself counts nothing";
    const qint64 projekteZaehler = projects->changeCounter();
    const qint64 personenZaehler = personen->changeCounter();
    warte(start->startAufgabe());
    EXPECT_EQ(projects->changeCounter(), projekteZaehler);
    EXPECT_EQ(personen->changeCounter(), personenZaehler);

    // The repair reached the files.
    projects->flush();
    EXPECT_FALSE(ProjectStore().project(nord->id)->kuerzel.isEmpty());
}

// The sidebar is built whole before the window is shown, and none of it is
// laid out until then: laid out early, its texts are measured at widths they
// never have and measured again once the window has its size. Its notes go
// into their areas when first shown, so a note never shown is never measured.
TEST_F(MainWindowStartTest, TheSidebarIsLaidOutOnlyOnceTheWindowIsShown)
{
    stores(Store::Laden::spaeter);
    fenster(QString());
    QWidget* seitenleiste = window->findChild<QSplitter*>(QStringLiteral("hauptTeiler"))->widget(0);
    // What a layout placed was laid out.
    QStringList frueh;
    for (QWidget* w : seitenleiste->findChildren<QWidget*>()) {
        const QLayout* layout = w->parentWidget()->layout();
        if (layout && layout->indexOf(w) >= 0 && w->testAttribute(Qt::WA_Resized))
            frueh << QString::fromLatin1(w->metaObject()->className()) + u':' + w->objectName();
    }
    EXPECT_EQ(frueh.join(u' ').toStdString(), "");

    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EmptyState* laden = sidebarHinweis(*window, QStringLiteral("meetingsLaden"));
    EXPECT_TRUE(sichtbar(laden));
    EXPECT_EQ(laden->title(), QStringLiteral("Daten werden geladen …"));
    const auto* flaeche = window->findChild<QScrollArea*>(QStringLiteral("meetingsLadenFlaeche"));
    EXPECT_EQ(flaeche->widget(), laden);
    EXPECT_EQ(laden->width(), flaeche->viewport()->width()) << "the note fills its area";
    EXPECT_FALSE(laden->autoFillBackground()) << "the sidebar's background shows through";
    EXPECT_FALSE(sichtbar(sidebarHinweis(*window, QStringLiteral("meetingsLeer"))));
    EXPECT_EQ(window->findChild<QScrollArea*>(QStringLiteral("meetingsLeerFlaeche"))->widget(), nullptr)
        << "a note not shown yet is not in its area";
}

// The window is built without measuring a text, so that its build needs no
// font while the start still reads the font configuration: the splitter
// measures its columns only as the window is shown, and the detail column's
// placeholder, shown in its stack as it comes in, is laid out with the window.
TEST_F(MainWindowStartTest, TheWindowIsBuiltWithoutMeasuringItsTexts)
{
    stores(Store::Laden::spaeter);
    fenster(QString());
    const auto* version = window->findChild<QLabel*>(QStringLiteral("versionsText"));
    const auto* update = window->findChild<QToolButton*>(QStringLiteral("updateKnopf"));
    ASSERT_TRUE(version && update);
    EXPECT_FALSE(version->testAttribute(Qt::WA_WState_Polished)) << "the sidebar's line was measured";
    EXPECT_FALSE(update->testAttribute(Qt::WA_WState_Polished)) << "the sidebar's line was measured";
    // What a layout placed was laid out.
    QStringList frueh;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const QLayout* layout = w->parentWidget() ? w->parentWidget()->layout() : nullptr;
        if (layout && layout->indexOf(w) >= 0 && w->testAttribute(Qt::WA_Resized))
            frueh << QString::fromLatin1(w->metaObject()->className()) + u':' + w->objectName();
    }
    EXPECT_EQ(frueh.join(u' ').toStdString(), "");

    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_TRUE(version->testAttribute(Qt::WA_WState_Polished));
    const QWidget* seitenleiste = window->findChild<QSplitter*>(QStringLiteral("hauptTeiler"))->widget(0);
    EXPECT_EQ(seitenleiste->width(), 340) << "the sidebar keeps its first width";
    EXPECT_GE(version->height(), version->sizeHint().height());
}

// The first picture opens no list: none of the window's combo boxes builds
// its popup list before it is opened (the record bar's device lists among them).
TEST_F(MainWindowStartTest, TheFirstWindowBuildsNoPopupListBeforeItIsOpened)
{
    stores(Store::Laden::spaeter);
    fenster(QString());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const auto listen = [this] {
        QStringList gebaut;
        for (const QComboBox* box : window->findChildren<QComboBox*>())
            for (const QObject* kind : box->children())
                if (qstrcmp(kind->metaObject()->className(), "QComboBoxPrivateContainer") == 0)
                    gebaut << box->accessibleName();
        return gebaut.join(u' ').toStdString();
    };
    EXPECT_EQ(listen(), "");
    auto* mikrofon = window->findChild<QComboBox*>();
    ASSERT_NE(mikrofon, nullptr);
    mikrofon->showPopup();
    EXPECT_EQ(listen(), mikrofon->accessibleName().toStdString()) << "opened, the list is built";
    mikrofon->hidePopup();
}

// The focusable widgets of a window in Tab order, from its first.
QStringList tabFolge(QWidget& fenster)
{
    QStringList folge;
    for (QWidget* w = fenster.nextInFocusChain(); w != &fenster; w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus)
            folge << QString::fromLatin1(w->metaObject()->className()) + u':' + w->objectName();
    return folge;
}

// What the window's notes show as text.
std::string titel(QWidget& fenster)
{
    QStringList alle;
    for (const EmptyState* leer : fenster.findChildren<EmptyState*>())
        for (const QLabel* label : leer->findChildren<QLabel*>())
            alle << label->text();
    return alle.join(u'|').toStdString();
}

// A window built while the font configuration is read makes its search field
// (a line edit lays out its text as it is made) and fits its notes' titles
// to their room only as that ends, before it is shown; the field keeps its
// place in the Tab order, and the window ends as one built at once.
TEST_F(MainWindowStartTest, WhatNeedsAFontIsMadeAsTheFontsAreThere)
{
    stores(Store::Laden::spaeter);
    fenster(QString());
    const QStringList folge = tabFolge(*window);
    const std::string titelSofort = titel(*window);
    ASSERT_TRUE(folge.contains(QStringLiteral("QLineEdit:"))) << folge.join(u' ').toStdString();
    ASSERT_NE(titelSofort.find("Aufnahme"), std::string::npos) << titelSofort;

    window.reset();
    {
        const KitStil::Aufschub ohneSchrift;
        fenster(QString());
        EXPECT_TRUE(window->findChildren<QLineEdit*>().isEmpty()) << "a line edit made while the fonts are read";
        EXPECT_NE(titel(*window), titelSofort) << "a note's title fitted while the fonts are read";
    }
    EXPECT_EQ(tabFolge(*window).join(u' ').toStdString(), folge.join(u' ').toStdString());
    EXPECT_EQ(titel(*window), titelSofort);
}

// Meetings read before their projects are not sorted under "Ohne Projekt"
// meanwhile, to move into their sections one by one once the projects come:
// the list waits for both files and is then built in its sections at once.
TEST_F(MainWindowStartTest, MeetingsReadBeforeTheirProjectsWaitForThem)
{
    dateien(false);
    oeffnen();
    MeetingsModell& modell = *window->meetingsModell();
    QSignalSpy verschoben(&modell, &QAbstractItemModel::rowsMoved);

    sessions->ladenImHintergrund();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !sessions->laedt(); }, 10000));
    EXPECT_EQ(modell.anzahlZeilen(), 0);
    EXPECT_TRUE(sichtbar(sidebarHinweis(*window, QStringLiteral("meetingsLaden"))));
    EXPECT_FALSE(sichtbar(window->meetingsListe()));

    laden();
    EXPECT_EQ(gezeigt(modell), (QStringList{"ohne:20260303-100000", "20260101-090000:20260302-100000,20260301-100000"}));
    EXPECT_TRUE(sichtbar(window->meetingsListe()));
    EXPECT_EQ(verschoben.count(), 0);
}

TEST_F(MainWindowStartTest, TheLoadStartsNoSyncOnlyTheStartUpRunFollowsIt)
{
    SyncTestServer server;
    server.benutzerAnlegen(QStringLiteral("anna"));
    sync = std::make_unique<SyncEngine>();
    sync->setKonto(warte(ServerClient::login(server.url(), server.tenant(), QStringLiteral("anna"),
                                             QStringLiteral("geheim"))));
    sync->setDebounceZeit(200ms);
    dateien(false);
    QSignalSpy laeufe(sync.get(), &SyncEngine::laufBeendet);
    oeffnen();
    server.anfragenLoeschen();
    // Asked for a run while reading: the stores hold nothing to compare yet.
    warte(sync->syncNow(*projects, *personen, *sessions, *benutzer));
    EXPECT_TRUE(server.anfragen().empty());
    EXPECT_EQ(laeufe.count(), 0);

    laden();
    ASSERT_TRUE(laeufe.count() == 1 || laeufe.wait(5000)) << "the start-up run, at once";
    EXPECT_TRUE(bleibt([&] { return laeufe.count() == 1; }, 600)) << "the load started no debounced run";
    for (Store* s : std::initializer_list<Store*>{projects.get(), sessions.get(), personen.get()})
        EXPECT_EQ(s->changeCounter(), 0);
}

TEST_F(MainWindowStartTest, ADamagedFileStillShowsItsWarningAndStaysUntouched)
{
    dateien(false);
    schreiben(QStringLiteral("projects.json"), "{kaputt");
    oeffnen();
    EXPECT_TRUE(window->banner()->texte().isEmpty());
    laden();

    const QStringList texte = window->banner()->texte();
    ASSERT_EQ(texte.size(), 1);
    EXPECT_TRUE(texte[0].startsWith(QStringLiteral("Daten nicht geladen — Speichern ist gesperrt, damit nichts "
                                                   "überschrieben wird. projects.json konnte nicht gelesen werden. "
                                                   "Gesichert: projects.beschaedigt-")))
        << texte[0].toStdString();
    EXPECT_EQ(QDir(dataDir()).entryList({QStringLiteral("projects.beschaedigt-*.json")}).size(), 1);
    window->showArea(SidebarMode::projects);
    EXPECT_TRUE(sichtbar(sidebarHinweis(*window, QStringLiteral("projekteLeer"))));
    EXPECT_FALSE(sichtbar(sidebarHinweis(*window, QStringLiteral("projekteLaden"))));
    EXPECT_EQ(window->meetingsModell()->anzahlZeilen(), 3) << "the other stores load as usual";

    projects->create(QStringLiteral("Neu"));
    projects->flush();
    EXPECT_EQ(lesen(QStringLiteral("projects.json")), QByteArray("{kaputt"));
}

} // namespace
} // namespace kx::test
