#include "support/TestEnvironment.h"
#include "sync/ServerClient.h"
#include "sync/ServerKontoStore.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace kx::test {
namespace {

class ServerKontoTest : public IsolatedTest {
protected:
    static ServerKonto beispiel()
    {
        return {QStringLiteral("sync.example"), QStringLiteral("kontor"), QStringLiteral("anna"), QStringLiteral("tok-1"),
                QStringLiteral("Anna A."), QStringLiteral("u1"), true, false};
    }
    QString datei() const { return ServerKontoStore::file(dataDir()); }
    mode_t modus() const
    {
        struct stat st {};
        ::stat(QFile::encodeName(datei()).constData(), &st);
        return st.st_mode & 0777;
    }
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
    ASSERT_FALSE(QDir(dataDir()).exists());
    ServerKontoStore::save(beispiel(), dataDir());
    EXPECT_EQ(ServerKontoStore::laden(dataDir()), beispiel());
    EXPECT_EQ(modus(), 0600u);
    EXPECT_EQ(datei(), dataDir() + QStringLiteral("/server.json"));
}

TEST_F(ServerKontoTest, AWiderFileIsOwnerOnlyAfterTheSave)
{
    schreibe("{}");
    QFile::setPermissions(datei(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    ServerKontoStore::save(beispiel(), dataDir());
    EXPECT_EQ(modus(), 0600u);
}

TEST_F(ServerKontoTest, ReadingIsStrict)
{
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
        EXPECT_TRUE(QFile::exists(datei()));
    }
}

TEST_F(ServerKontoTest, AFifoAtTheAccountPathIsNoAccountAndDoesNotBlock)
{
    QDir().mkpath(dataDir());
    ASSERT_EQ(::mkfifo(QFile::encodeName(datei()).constData(), 0600), 0);
    EXPECT_FALSE(ServerKontoStore::laden(dataDir()));
}

TEST_F(ServerKontoTest, ClearRemovesTheFileAndToleratesItsAbsence)
{
    ServerKontoStore::clear(dataDir());
    ServerKontoStore::save(beispiel(), dataDir());
    ServerKontoStore::clear(dataDir());
    EXPECT_FALSE(QFile::exists(datei()));
    EXPECT_FALSE(ServerKontoStore::laden(dataDir()));
}

TEST_F(ServerKontoTest, StoredUrlKeepsWhatWasTypedWhileRequestsGetTheScheme)
{
    ServerKontoStore::save(beispiel(), dataDir());
    const auto konto = ServerKontoStore::laden(dataDir());
    ASSERT_TRUE(konto);
    EXPECT_EQ(konto->url, QStringLiteral("sync.example"));
    EXPECT_EQ(ServerClient::erstellen(konto->url, konto->token)->baseURL().toString(), QStringLiteral("http://sync.example"));
}

} // namespace
} // namespace kx::test
