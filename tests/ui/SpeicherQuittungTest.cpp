#include "stores/ProjectStore.h"
#include "support/TestEnvironment.h"
#include "support/Warten.h"
#include "ui/kit/SpeicherQuittung.h"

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

} // namespace
} // namespace kx::test
