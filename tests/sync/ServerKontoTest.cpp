/*
 * Checks how the server account is kept in server.json inside the data folder: saving, strict
 * loading, clearing and the file's permissions. save and clear return an empty optional on success
 * and an error otherwise, while laden returns no account for whatever it cannot read. The last
 * tests carry this on to SyncEngine, which puts a failed save or removal into its status, and to
 * ServerClient, which completes the stored address. Each test starts without a data folder, so a
 * test that plants its own file has to create the folder first.
 */
#include "support/TestEnvironment.h"
#include "sync/ServerClient.h"
#include "sync/ServerKontoStore.h"
#include "sync/SyncEngine.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace kx::test {
namespace {

class ServerKontoTest : public IsolatedTest {
protected:
    // The two flags at the end differ on purpose: if saving or loading swapped them, the
    // comparison would fail.
    static ServerKonto beispiel()
    {
        return {QStringLiteral("sync.example"), QStringLiteral("kontor"), QStringLiteral("anna"), QStringLiteral("tok-1"),
                QStringLiteral("Anna A."), QStringLiteral("u1"), true, false};
    }
    QString datei() const { return ServerKontoStore::file(dataDir()); }
    mode_t modus() const
    {
        // Zeroed so that a failed stat gives mode 0, which no check for 0600 accepts.
        struct stat st {};
        ::stat(QFile::encodeName(datei()).constData(), &st);
        return st.st_mode & 0777;
    }
    // The ASSERT leaves only this helper; the calling test is marked as failed but runs on.
    void schreibe(const QByteArray& bytes)
    {
        QDir().mkpath(dataDir());
        QFile f(datei());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

TEST_F(ServerKontoTest, SavedAccountReadsBackOwnerOnlyAndCreatesTheFolder)
{
    // Without this check the test could not show that save creates the folder itself.
    ASSERT_FALSE(QDir(dataDir()).exists());
    EXPECT_EQ(ServerKontoStore::save(beispiel(), dataDir()), std::nullopt);
    EXPECT_EQ(ServerKontoStore::laden(dataDir()), beispiel());
    EXPECT_EQ(modus(), 0600u);
    EXPECT_EQ(datei(), dataDir() + QStringLiteral("/server.json"));
}

TEST_F(ServerKontoTest, AWiderFileIsOwnerOnlyAfterTheSave)
{
    schreibe("{}");
    // Others may read the file before the save. Writing new content into it would keep these
    // rights, so save has to narrow them.
    QFile::setPermissions(datei(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    EXPECT_EQ(ServerKontoStore::save(beispiel(), dataDir()), std::nullopt);
    EXPECT_EQ(modus(), 0600u);
}

TEST_F(ServerKontoTest, ReadingIsStrict)
{
    // The first case lacks one flag, the second has a text where a flag belongs. Neither is filled
    // with a default, as half an account would be worse than none.
    const char* faelle[] = {
        R"({"url":"u","tenant":"t","username":"n","token":"k","anzeigeName":"a","benutzerId":"b","istTenantAdmin":true})",
        R"({"url":"u","tenant":"t","username":"n","token":"k","anzeigeName":"a","benutzerId":"b","istTenantAdmin":"true","darfProjekteAnlegen":false})",
        R"([])",
        "kaputt",
        "", // a zero-byte file never reaches the parser
    };
    for (const char* json : faelle) {
        schreibe(json);
        EXPECT_FALSE(ServerKontoStore::laden(dataDir())) << json;
        // A failed load must not delete or replace the file.
        EXPECT_TRUE(QFile::exists(datei()));
    }
}

TEST_F(ServerKontoTest, AFifoAtTheAccountPathIsNoAccountAndDoesNotBlock)
{
    QDir().mkpath(dataDir());
    // Opening a FIFO for reading normally waits for a writer. None ever comes here, so a plain
    // open would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(datei()).constData(), 0600), 0);
    EXPECT_FALSE(ServerKontoStore::laden(dataDir()));
}

TEST_F(ServerKontoTest, ClearRemovesTheFileAndToleratesItsAbsence)
{
    // Nothing has been saved yet: an absent file counts as cleared.
    EXPECT_EQ(ServerKontoStore::clear(dataDir()), std::nullopt);
    EXPECT_EQ(ServerKontoStore::save(beispiel(), dataDir()), std::nullopt);
    EXPECT_EQ(ServerKontoStore::clear(dataDir()), std::nullopt);
    EXPECT_FALSE(QFile::exists(datei()));
    EXPECT_FALSE(ServerKontoStore::laden(dataDir()));
}

// A folder where server.json belongs: neither writing nor removing works,
// and signing in or out says what the next start will find.
TEST_F(ServerKontoTest, AnAccountFileThatCannotBeWrittenOrRemovedIsReported)
{
    // The inner folder makes server.json a directory that is not empty, so it can be neither
    // replaced by a file nor simply removed.
    ASSERT_TRUE(QDir().mkpath(datei() + QStringLiteral("/drin")));
    EXPECT_NE(ServerKontoStore::save(beispiel(), dataDir()), std::nullopt);
    EXPECT_NE(ServerKontoStore::clear(dataDir()), std::nullopt);

    SyncEngine engine(dataDir(), nullptr);
    engine.setKonto(beispiel());
    EXPECT_TRUE(engine.status().startsWith(QStringLiteral("Anmeldung nicht gespeichert ("))) << engine.status().toStdString();
    engine.setKonto(std::nullopt);
    EXPECT_TRUE(engine.status().startsWith(QStringLiteral("Abmeldung nicht gespeichert ("))) << engine.status().toStdString();
}

TEST_F(ServerKontoTest, StoredUrlKeepsWhatWasTypedWhileRequestsGetTheScheme)
{
    EXPECT_EQ(ServerKontoStore::save(beispiel(), dataDir()), std::nullopt);
    const auto konto = ServerKontoStore::laden(dataDir());
    ASSERT_TRUE(konto);
    EXPECT_EQ(konto->url, QStringLiteral("sync.example"));
    EXPECT_EQ(ServerClient::erstellen(konto->url, konto->token)->baseURL().toString(), QStringLiteral("http://sync.example"));
}

} // namespace
} // namespace kx::test
