#include "app/KontorixApp.h"
#include "base/JsonCoding.h"
#include "base/UserDefaults.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "time/ZeitTracker.h"
#include "ui/main/BannerStapel.h"
#include "ui/main/MainWindow.h"

#include "support/SidebarFixtures.h"
#include "support/TestEnvironment.h"
#include "support/Warten.h"
#include "support/Zeichnungen.h"

#include <QApplication>
#include <QBackingStore>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QThread>
#include <QWindow>

#include <algorithm>

#include <gtest/gtest.h>

namespace kx::test {
namespace {

// Counts one kind of event on the objects it watches.
class Ereigniszaehler : public QObject {
public:
    explicit Ereigniszaehler(QEvent::Type art) : m_art(art) {}
    bool eventFilter(QObject* /*objekt*/, QEvent* event) override
    {
        if (event->type() == m_art)
            ++anzahl;
        return false;
    }
    int anzahl = 0;

private:
    QEvent::Type m_art;
};

// The program's start: the stores read their files on worker threads, side
// by side, and the UI thread only takes each result over.
class KontorixAppLadenTest : public IsolatedTest {
protected:
    void schreiben(const QString& name, const QByteArray& bytes)
    {
        QDir().mkpath(dataDir());
        QFile f(QDir(dataDir()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QByteArray lesen(const QString& name) const
    {
        QFile f(QDir(dataDir()).filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Which files were copied aside as damaged: a read does that on the
    // thread that reads, before any result reaches the store.
    QStringList kopiert() const
    {
        QStringList staemme;
        for (const QString& kopie :
             QDir(dataDir()).entryList({QStringLiteral("*.beschaedigt-*.json")}, QDir::Files, QDir::Name))
            staemme << kopie.section(u'.', 0, 0);
        return staemme;
    }
};

TEST_F(KontorixAppLadenTest, EveryFileIsReadWhileTheUiThreadIsBusy)
{
    for (const char* name : {"projects.json", "sessions.json", "personen.json"})
        schreiben(QString::fromLatin1(name), "{kaputt");
    KontorixApp app(UserDefaults::shared(), Store::Laden::spaeter);
    QSignalSpy alleGeladen(&app, &KontorixApp::geladen);

    // The UI thread handles no event meanwhile, so no read may wait for it.
    const QDeadlineTimer frist(10000);
    while (kopiert().size() < 3 && !frist.hasExpired())
        QThread::msleep(5);
    EXPECT_EQ(kopiert().join(u' ').toStdString(), "personen projects sessions") << "every file read meanwhile";
    EXPECT_TRUE(app.laedt()) << "results are taken over on the UI thread only";

    ASSERT_TRUE(warteBis([&] { return !app.laedt(); }, 10000));
    EXPECT_EQ(alleGeladen.count(), 1) << "once, after the last store";
    const std::pair<Store*, QString> stores[] = {{&app.projects(), QStringLiteral("projects")},
                                                 {&app.store(), QStringLiteral("sessions")},
                                                 {&app.personen(), QStringLiteral("personen")}};
    for (const auto& [store, stamm] : stores) {
        ASSERT_TRUE(store->ladeFehler().has_value()) << stamm.toStdString();
        EXPECT_TRUE(store->ladeFehler()->startsWith(stamm + QStringLiteral(".json konnte nicht gelesen werden. Gesichert: ")
                                                    + stamm + QStringLiteral(".beschaedigt-")))
            << store->ladeFehler()->toStdString();
    }
}

TEST_F(KontorixAppLadenTest, ADamagedFileAmongThemReportsAsBeforeWhileTheOthersLoad)
{
    Project projekt;
    projekt.id = QStringLiteral("20260101-090000");
    projekt.name = QStringLiteral("Brücke Nord");
    projekt.nummerierungAbgleichen();
    schreiben(QStringLiteral("projects.json"), *encodeJson(std::vector<Project>{projekt}));
    schreiben(QStringLiteral("sessions.json"), "{kaputt");
    PersonStore::Datei pool;
    Person ada;
    ada.id = QUuid::createUuid();
    ada.name = QStringLiteral("Ada");
    ada.nummer = 1;
    pool.personen.push_back(ada);
    schreiben(QStringLiteral("personen.json"), *encodeJson(pool));

    KontorixApp app(UserDefaults::shared(), Store::Laden::spaeter);
    MainWindow& fenster = app.openMainWindow();
    ASSERT_TRUE(warteBis([&] { return !app.laedt(); }, 10000));

    const QStringList texte = fenster.banner()->texte();
    ASSERT_EQ(texte.size(), 1) << texte.join(u'\n').toStdString();
    EXPECT_TRUE(texte[0].startsWith(QStringLiteral("Transkripte nicht geladen — Speichern ist gesperrt, damit nichts "
                                                   "überschrieben wird. sessions.json konnte nicht gelesen werden. "
                                                   "Gesichert: sessions.beschaedigt-")))
        << texte[0].toStdString();
    ASSERT_EQ(app.projects().projects().size(), 1u);
    EXPECT_EQ(app.projects().projects()[0].name, QStringLiteral("Brücke Nord"));
    ASSERT_EQ(app.personen().personen().size(), 1u);
    EXPECT_FALSE(app.projects().ladeFehler().has_value());
    EXPECT_FALSE(app.personen().ladeFehler().has_value());

    // The damaged file stays as it is; the others save as usual.
    Session neu;
    neu.id = QStringLiteral("20260301-100000");
    app.store().add(neu);
    app.store().flush();
    EXPECT_EQ(lesen(QStringLiteral("sessions.json")), QByteArray("{kaputt"));
    ASSERT_TRUE(app.projects().aendern(projekt.id, [](Project& p) { p.name = QStringLiteral("Brücke Süd"); }));
    app.projects().flush();
    EXPECT_EQ(ProjectStore().project(projekt.id)->name, QStringLiteral("Brücke Süd"));
}

// Files read by the time the first window is shown fill it before it is laid
// out: the meetings' loading note, which they would replace before the first
// paint, is never laid out.
TEST_F(KontorixAppLadenTest, FilesReadBeforeTheWindowShowsFillItBeforeItIsLaidOut)
{
    KontorixApp app(UserDefaults::shared(), Store::Laden::spaeter);
    QSignalSpy alleGeladen(&app, &KontorixApp::geladen);
    const std::vector<Store*> stores{&app.projects(), &app.store(), &app.personen()};
    // No event is handled meanwhile: the reads end, their results wait.
    const QDeadlineTimer frist(10000);
    while (!std::ranges::all_of(stores, &Store::lesungFertig) && !frist.hasExpired())
        QThread::msleep(1);
    ASSERT_TRUE(std::ranges::all_of(stores, &Store::lesungFertig));

    MainWindow& fenster = app.openMainWindow();
    EXPECT_FALSE(app.laedt()) << "taken over before the window was shown";
    EXPECT_EQ(alleGeladen.count(), 1);
    EmptyState* leer = sidebarHinweis(fenster, QStringLiteral("meetingsLeer"));
    EXPECT_TRUE(leer->isVisibleTo(&fenster));
    EXPECT_EQ(leer->title(), QStringLiteral("Noch keine Transkripte"));
    EXPECT_EQ(fenster.findChild<QScrollArea*>(QStringLiteral("meetingsLadenFlaeche"))->widget(), nullptr)
        << "the loading note was never laid out";

    // The watchers' later reports take nothing over again.
    EXPECT_TRUE(bleibt([&] { return alleGeladen.count() == 1; }, 200));
}

// The first window's native window is made once the folder is the start's
// own and before the wait for the first font, so that the display server's
// round trips fall into that wait; the show then makes no window and sets no
// cursor again. Its backing store is made then too, at the window's size. A
// start that hands over makes no native window and no store at all.
TEST_F(KontorixAppLadenTest, TheNativeWindowIsMadeBeforeTheFirstFontOnlyOnceTheFolderIsTheStartsOwn)
{
    QApplication::setQuitOnLastWindowClosed(false);
    for (const bool eigen : {true, false}) {
        SCOPED_TRACE(eigen ? "own folder" : "folder held");
        KontorixApp app(UserDefaults::shared(), Store::Laden::spaeter);
        bool nativBeiDerFreigabe = true;
        QPointer<QWindow> nativVorDerSchrift;
        QSize speicherVorDerSchrift;
        Ereigniszaehler zeiger(QEvent::CursorChange);
        MainWindow* fenster = app.erstesFensterOeffnen(
            [&] {
                nativBeiDerFreigabe = app.mainWindows().back()->testAttribute(Qt::WA_WState_Created);
                return eigen;
            },
            [&] {
                nativVorDerSchrift = app.mainWindows().back()->windowHandle();
                if (const QBackingStore* speicher = app.mainWindows().back()->backingStore())
                    speicherVorDerSchrift = speicher->size();
                if (nativVorDerSchrift)
                    nativVorDerSchrift->installEventFilter(&zeiger);
            });
        EXPECT_FALSE(nativBeiDerFreigabe);
        if (!eigen) {
            EXPECT_EQ(fenster, nullptr);
            EXPECT_EQ(nativVorDerSchrift, nullptr);
            EXPECT_FALSE(app.mainWindows().back()->testAttribute(Qt::WA_WState_Created));
            EXPECT_EQ(app.mainWindows().back()->windowHandle(), nullptr);
            EXPECT_EQ(app.mainWindows().back()->backingStore(), nullptr);
            continue;
        }
        ASSERT_NE(fenster, nullptr);
        ASSERT_NE(nativVorDerSchrift, nullptr);
        EXPECT_TRUE(fenster->isVisible());
        EXPECT_EQ(fenster->windowHandle(), nativVorDerSchrift.data());
        EXPECT_EQ(nativVorDerSchrift->geometry(), fenster->geometry());
        EXPECT_EQ(speicherVorDerSchrift, fenster->size());
        EXPECT_EQ(zeiger.anzahl, 0) << "the show set the cursor again";
    }
}

// The tray and the sleep notice wait for the desktop's answers: the first
// window is painted before they are asked for, and they still come after it.
TEST_F(KontorixAppLadenTest, TheTrayAndTheSleepNoticeFollowTheFirstPicture)
{
    QApplication::setQuitOnLastWindowClosed(false);
    KontorixApp app(UserDefaults::shared(), Store::Laden::spaeter);
    MainWindow& fenster = *app.erstesFensterOeffnen();
    const Zeichnungen bilder(&fenster);
    EXPECT_EQ(app.tray(), nullptr);
    EXPECT_FALSE(app.zeit().beobachtetSchlaf());

    ASSERT_TRUE(warteBis([&] { return app.tray() != nullptr; }, 10000));
    EXPECT_GT(bilder.anzahl(), 0);
    EXPECT_TRUE(app.zeit().beobachtetSchlaf());
    // Without a tray (offscreen has none) the last window closed ends the program.
    EXPECT_EQ(QApplication::quitOnLastWindowClosed(), !QSystemTrayIcon::isSystemTrayAvailable());
    ASSERT_TRUE(warteBis([&] { return !app.laedt(); }, 10000));
}

} // namespace
} // namespace kx::test
