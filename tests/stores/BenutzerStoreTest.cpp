#include "stores/BenutzerStore.h"
#include "StoreTestFiles.h"

#include "base/Clock.h"
#include "base/SystemFehler.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <functional>

#include <cerrno>
#include <sys/stat.h>

namespace kx {
namespace {

Notiz entwurf(const QString& titel)
{
    Notiz n;
    n.id = QUuid::createUuid();
    n.titel = titel;
    n.fassungen = {NotizFassung{}};
    return n;
}

QString serverDocument(int drafts, qint64 version = 3)
{
    BenutzerStore::Datei d;
    for (int i = 0; i < drafts; ++i)
        d.entwuerfe.push_back(entwurf(QString::number(i)));
    d.serverVersion = version;
    return QString::fromUtf8(*encodeJson(d));
}

class BenutzerStoreTest : public test::IsolatedTest {
protected:
    QStringList dataFiles() const { return QDir(dataDir()).entryList(QDir::Files | QDir::Hidden); }
};

TEST_F(BenutzerStoreTest, EmptyStoreAnswersAnEmptyDocument)
{
    BenutzerStore store;
    EXPECT_EQ(store.json(), R"({"entwuerfe":[],"serverVersion":0,"syncDirty":false})");
    EXPECT_EQ(BenutzerStore::file(), QDir(dataDir()).filePath("benutzer.json"));
}

TEST_F(BenutzerStoreTest, KeepsTheNewest200DraftsAfterEachNewOne)
{
    BenutzerStore store;
    store.uebernimm(serverDocument(250), 3);
    EXPECT_EQ(store.entwuerfe().size(), 250u); // a server document is taken whole
    const QUuid formerly200th = store.entwuerfe()[199].id;
    const QUuid formerly199th = store.entwuerfe()[198].id;

    store.anlegen(entwurf(QStringLiteral("neu")));
    ASSERT_EQ(store.entwuerfe().size(), 200u);
    EXPECT_EQ(store.entwuerfe()[0].titel, "neu");
    EXPECT_EQ(store.entwuerfe()[199].id, formerly199th);

    store.anlegen(entwurf(QStringLiteral("noch einer")));
    EXPECT_EQ(store.entwuerfe().size(), 200u);
    EXPECT_NE(store.entwuerfe()[199].id, formerly200th);
    EXPECT_TRUE(store.syncDirty());
}

TEST_F(BenutzerStoreTest, ServerDocumentSetsTheGivenVersionAndAnUndecodableOneChangesNothing)
{
    BenutzerStore store;
    store.anlegen(entwurf(QStringLiteral("lokal")));
    QString ohneFlag = serverDocument(1, 99);
    ohneFlag.replace(QStringLiteral(",\"syncDirty\":false"), QString());
    store.uebernimm(ohneFlag, 5);
    store.uebernimm(QStringLiteral("kein JSON"), 5);
    EXPECT_EQ(store.entwuerfe()[0].titel, "lokal");
    EXPECT_EQ(store.serverVersion(), 0);
    EXPECT_TRUE(store.syncDirty());

    store.uebernimm(serverDocument(2, 99), 5);
    EXPECT_EQ(store.entwuerfe().size(), 2u);
    EXPECT_EQ(store.serverVersion(), 5);
    EXPECT_FALSE(store.syncDirty());

    store.hochgeladen(6);
    EXPECT_EQ(store.serverVersion(), 6);
}

TEST_F(BenutzerStoreTest, FileIsOwnerOnlyAfterEveryWriteWithoutBackupAndReadsBack)
{
    ASSERT_TRUE(test::writeFileBytes(BenutzerStore::file(), "beschädigt"));
    {
        BenutzerStore store;
        EXPECT_TRUE(store.entwuerfe().empty()); // ignored, not reported
        store.anlegen(entwurf(QStringLiteral("eins")));
        store.flush();
        EXPECT_EQ(test::fileMode(BenutzerStore::file()), 0600);
        store.entfernen(QUuid::createUuid()); // nothing to remove: still dirty and written
        store.flush();
        EXPECT_EQ(test::fileMode(BenutzerStore::file()), 0600);
        EXPECT_FALSE(store.speicherFehler());
    }
    // No backup; the damaged file is kept aside, owner-only, with its bytes.
    const QStringList files = dataFiles();
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[1], "benutzer.json");
    ASSERT_TRUE(files[0].startsWith("benutzer.beschaedigt-")) << files[0].toStdString();
    const QString copy = QDir(dataDir()).filePath(files[0]);
    EXPECT_EQ(test::fileMode(copy), 0600);
    QFile kept(copy);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("beschädigt"));

    BenutzerStore reloaded;
    ASSERT_EQ(reloaded.entwuerfe().size(), 1u);
    EXPECT_EQ(reloaded.entwuerfe()[0].titel, "eins");
    EXPECT_TRUE(reloaded.syncDirty());
}

// A damaged drafts file that can be neither moved nor copied aside stays as
// it is: no save replaces it in this run, and the load error says why. The
// next start that can read it, or set it aside, is unlocked again.
TEST_F(BenutzerStoreTest, AFileThatCannotBeSetAsideStaysAndLocksSavingUntilAStartCanReadOrMoveIt)
{
    const QByteArray beschaedigt = R"({"entwuerfe": [{"titel": "Angebot Brandt")";
    const QString beiseite = QDir(dataDir()).filePath(QStringLiteral("benutzer.beschaedigt-1767225600.json"));
    const struct {
        const char* fall;
        std::function<void()> sperren;
        std::function<void()> freigeben;
        QString grund;
        bool rechte; // stops only a user the permissions bind
    } faelle[] = {
        // Stops root too: the name of the copy is taken.
        {"a folder where the copy belongs", [&] { QDir().mkpath(beiseite + QStringLiteral("/drin")); },
         [&] { QDir(beiseite).removeRecursively(); }, QStringLiteral("benutzer.beschaedigt-1767225600.json ist schon vorhanden"), false},
        // An earlier file's copy of the same second, never moved over.
        {"a file where the copy belongs", [&] { EXPECT_TRUE(test::writeFileBytes(beiseite, "frueher")); }, [&] { QFile::remove(beiseite); },
         QStringLiteral("benutzer.beschaedigt-1767225600.json ist schon vorhanden"), false},
        {"a data folder that cannot be written", [&] { ::chmod(QFile::encodeName(dataDir()).constData(), 0500); },
         [&] { ::chmod(QFile::encodeName(dataDir()).constData(), 0700); }, systemFehlerText(EACCES), true},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fall);
        QDir(dataDir()).removeRecursively();
        QDir().mkpath(dataDir());
        ASSERT_TRUE(test::writeFileBytes(BenutzerStore::file(), beschaedigt));
        Clock::setFixed(QDateTime::fromSecsSinceEpoch(1767225600, QTimeZone::utc()));
        f.sperren();
        if (f.rechte && test::writeFileBytes(QDir(dataDir()).filePath(QStringLiteral("probe")), "x")) {
            // The permission does not stop this user (root); the folder row stands for it.
            QFile::remove(QDir(dataDir()).filePath(QStringLiteral("probe")));
            f.freigeben();
            continue;
        }
        {
            BenutzerStore store;
            ASSERT_TRUE(store.ladeFehler());
            // What, where and what to do: the drafts by their name, the folder, the remedy.
            EXPECT_TRUE(store.ladeFehler()->startsWith(
                QStringLiteral("Notiz-Entwürfe: benutzer.json ist beschädigt und ließ sich nicht beiseitelegen (")))
                << store.ladeFehler()->toStdString();
            EXPECT_TRUE(store.ladeFehler()->contains(f.grund)) << store.ladeFehler()->toStdString();
            EXPECT_TRUE(store.ladeFehler()->contains(QStringLiteral("Abhilfe: im Ordner ") + QDir::toNativeSeparators(dataDir())
                                                     + QStringLiteral(" Schreibrechte geben")))
                << store.ladeFehler()->toStdString();
            EXPECT_FALSE(store.beiseitegelegt());
            const Notiz neu = entwurf(QStringLiteral("neu"));
            store.anlegen(neu);
            store.hochgeladen(4);
            store.flush();
            EXPECT_EQ(store.entwuerfe().size(), 1u) << "kept in memory";
            EXPECT_FALSE(store.aufPlatte(neu.id)) << "and only there";
            EXPECT_EQ(test::fileBytes(BenutzerStore::file()), beschaedigt);
        }
        EXPECT_EQ(test::fileBytes(BenutzerStore::file()), beschaedigt) << "nor at the end";

        // Mended meanwhile: the next start reads it, unlocked, and saves.
        const QByteArray heil = serverDocument(1).toUtf8();
        ASSERT_TRUE(test::writeFileBytes(BenutzerStore::file(), heil));
        {
            BenutzerStore gelesen;
            EXPECT_FALSE(gelesen.ladeFehler());
            EXPECT_EQ(gelesen.entwuerfe().size(), 1u);
        }
        EXPECT_EQ(test::fileBytes(BenutzerStore::file()), heil);

        // Still damaged, but the way aside is free again: moved there whole, and saving works.
        ASSERT_TRUE(test::writeFileBytes(BenutzerStore::file(), beschaedigt));
        f.freigeben();
        BenutzerStore danach;
        EXPECT_FALSE(danach.ladeFehler());
        EXPECT_TRUE(danach.entwuerfe().empty());
        EXPECT_EQ(test::fileBytes(beiseite), beschaedigt);
        EXPECT_EQ(danach.beiseitegelegt(), beiseite) << "this start can tell where the file went";
        const Notiz neu = entwurf(QStringLiteral("neu"));
        danach.anlegen(neu);
        danach.flush();
        EXPECT_FALSE(danach.speicherFehler());
        EXPECT_TRUE(danach.aufPlatte(neu.id));
        EXPECT_FALSE(BenutzerStore().beiseitegelegt()) << "told once: the next start finds nothing to set aside";
        EXPECT_EQ(decodeJson<BenutzerStore::Datei>(test::fileBytes(BenutzerStore::file()))->entwuerfe.size(), 1u);
    }
    Clock::reset();
}

// A file above the size bound is not read, so it moves aside whole; where
// it cannot, it stays and locks saving as a damaged one does.
TEST_F(BenutzerStoreTest, AFileAboveTheSizeBoundThatCannotBeSetAsideStaysWhole)
{
    const qint64 gross = qint64(2) << 30; // sparse: no block on the disk
    ASSERT_TRUE(test::writeFileBytes(BenutzerStore::file(), ""));
    ASSERT_TRUE(QFile::resize(BenutzerStore::file(), gross));
    Clock::setFixed(QDateTime::fromSecsSinceEpoch(1767225600, QTimeZone::utc()));
    const QString beiseite = QDir(dataDir()).filePath(QStringLiteral("benutzer.beschaedigt-1767225600.json"));
    ASSERT_TRUE(QDir().mkpath(beiseite + QStringLiteral("/drin")));
    {
        BenutzerStore store;
        ASSERT_TRUE(store.ladeFehler());
        store.anlegen(entwurf(QStringLiteral("neu")));
        store.flush();
    }
    EXPECT_EQ(QFileInfo(BenutzerStore::file()).size(), gross);

    ASSERT_TRUE(QDir(beiseite).removeRecursively());
    BenutzerStore danach;
    EXPECT_FALSE(danach.ladeFehler());
    EXPECT_EQ(QFileInfo(beiseite).size(), gross);
    Clock::reset();
}

TEST_F(BenutzerStoreTest, VolatileStoreNeverReadsNorWritesTheFile)
{
    {
        BenutzerStore regular;
        regular.anlegen(entwurf(QStringLiteral("echt")));
    }
    const QByteArray before = test::fileBytes(BenutzerStore::file());
    {
        BenutzerStore fluechtig(true);
        EXPECT_TRUE(fluechtig.entwuerfe().empty());
        fluechtig.anlegen(entwurf(QStringLiteral("Test")));
        fluechtig.entfernen(fluechtig.entwuerfe()[0].id);
        fluechtig.hochgeladen(3);
        EXPECT_EQ(fluechtig.serverVersion(), 3);
    }
    EXPECT_EQ(test::fileBytes(BenutzerStore::file()), before);
}

} // namespace
} // namespace kx
