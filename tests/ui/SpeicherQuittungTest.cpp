#include "stores/ProjectStore.h"
#include "support/TestEnvironment.h"
#include "support/Warten.h"
#include "ui/kit/SpeicherQuittung.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QObject>

#include <gtest/gtest.h>

#include <memory>

namespace kx::test {
namespace {

using namespace Qt::StringLiterals;

class SpeicherQuittungTest : public IsolatedTest {
protected:
    // A store over a file that does not decode: its saving is locked.
    std::unique_ptr<ProjectStore> gesperrt()
    {
        QDir().mkpath(dataDir());
        QFile f(dataDir() + u"/projects.json"_s);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write("{kaputt") == 7);
        f.close();
        auto store = std::make_unique<ProjectStore>();
        EXPECT_TRUE(store->ladeFehler());
        return store;
    }

    // What a confirmation after the change would be told, once it is told.
    std::optional<std::optional<QString>> quittung(const ProjectStore& store)
    {
        std::optional<std::optional<QString>> antwort;
        SpeicherQuittung::abwarten(store, &m_kontext, [&](const std::optional<QString>& fehler) { antwort = fehler; });
        (void)warteBis([&] { return antwort.has_value(); }, 5000);
        return antwort;
    }

    QObject m_kontext;
};

// Nothing of a locked store reaches the disk: no confirmation may claim it
// did, however idle its writer is.
TEST_F(SpeicherQuittungTest, ALockedStoreIsNeverConfirmedAsSaved)
{
    const auto store = gesperrt();
    store->create(u"Neu"_s);
    store->flush();
    const QString grund = u"Speichern ist gesperrt, weil die Datei nicht geladen wurde: "_s + *store->ladeFehler();
    EXPECT_EQ(SpeicherQuittung::fehler(*store), grund);
    const auto antwort = quittung(*store);
    ASSERT_TRUE(antwort);
    EXPECT_EQ(*antwort, grund);
}

TEST_F(SpeicherQuittungTest, AStoreThatSavesIsConfirmedOnceWritten)
{
    ProjectStore store;
    store.create(u"Neu"_s);
    const auto antwort = quittung(store);
    ASSERT_TRUE(antwort);
    EXPECT_FALSE(*antwort);
    EXPECT_FALSE(SpeicherQuittung::fehler(store));
    EXPECT_TRUE(QFile::exists(store.filePath()));
}

// What a screen is told: the failure while the file cannot be written, and
// the failure taken back once a later write succeeds, from wherever it comes;
// a confirmation is never taken back.
TEST_F(SpeicherQuittungTest, AFailureShownIsTakenBackOnceTheStoreSavesAgain)
{
    ProjectStore store;
    const Project p = store.create(u"Neu"_s);
    store.flush();
    const QString datei = store.filePath();
    ASSERT_TRUE(QFile::rename(datei, datei + u".weg"_s));
    ASSERT_TRUE(QDir().mkpath(datei + u"/drin"_s));

    std::vector<std::pair<QString, bool>> gezeigt;
    QStringList zurueck;
    const SpeicherQuittung::Anzeige anzeige{
        .zeigen = [&](const QString& text, bool fehler) { gezeigt.emplace_back(text, fehler); },
        .zuruecknehmen = [&](const QString& text) { zurueck << text; }};
    EXPECT_TRUE(store.aendern(p.id, [](Project& x) { x.name = u"Neu 2"_s; }));
    SpeicherQuittung::quittieren(store, &m_kontext, u"Gesichert."_s, anzeige);
    ASSERT_TRUE(warteBis([&] { return !gezeigt.empty(); }, 5000));
    ASSERT_TRUE(gezeigt.front().second);
    EXPECT_TRUE(gezeigt.front().first.startsWith(u"Nicht gespeichert — projects.json konnte nicht gespeichert werden"_s))
        << gezeigt.front().first.toStdString();

    // Another failed write: the failure stays said.
    EXPECT_TRUE(store.aendern(p.id, [](Project& x) { x.name = u"Neu 3"_s; }));
    store.flush();
    QCoreApplication::processEvents();
    EXPECT_TRUE(zurueck.isEmpty());

    // Writable again, a change made elsewhere takes the failure back, once.
    ASSERT_TRUE(QDir(datei).removeRecursively());
    EXPECT_TRUE(store.aendern(p.id, [](Project& x) { x.name = u"Neu 4"_s; }));
    ASSERT_TRUE(warteBis([&] { return !zurueck.isEmpty(); }, 5000));
    EXPECT_EQ(zurueck, QStringList{gezeigt.front().first});
    EXPECT_TRUE(store.aendern(p.id, [](Project& x) { x.name = u"Neu 5"_s; }));
    store.flush();
    QCoreApplication::processEvents();
    EXPECT_EQ(zurueck.size(), 1);

    // A confirmation stays.
    SpeicherQuittung::quittieren(store, &m_kontext, u"Gesichert."_s, anzeige);
    ASSERT_TRUE(warteBis([&] { return gezeigt.size() == 2; }, 5000));
    EXPECT_EQ(gezeigt.back(), std::make_pair(u"Gesichert."_s, false));
    EXPECT_EQ(zurueck.size(), 1);
}

} // namespace
} // namespace kx::test
