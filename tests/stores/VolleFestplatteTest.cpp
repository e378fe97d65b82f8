#include "base/AtomicFile.h"
#include "stores/BenutzerStore.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "StoreTestFiles.h"

#include "support/DateiGrenze.h"
#include "support/TestEnvironment.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <map>
#include <memory>
#include <type_traits>

namespace kx {
namespace {

// One store behind its file: the n-th change, the wait for its write and
// the failure of the last write.
struct Probe {
    std::function<void(int)> aendern;
    std::function<void()> flush;
    std::function<std::optional<QString>()> fehler;
    std::function<std::optional<QString>()> ladeFehler;
};

template<class S> Probe probe(std::function<void(S&, int)> aendern)
{
    auto store = std::make_shared<S>();
    Probe out{[store, aendern](int n) { aendern(*store, n); }, [store] { store->flush(); },
              [store] { return store->speicherFehler(); }, [] { return std::optional<QString>(); }};
    if constexpr (std::is_base_of_v<Store, S>)
        out.ladeFehler = [store] { return store->ladeFehler(); };
    return out;
}

struct Art {
    const char* datei;
    bool backup;
    std::function<Probe()> machen;
};

const Art arten[] = {
    {"projects.json", true,
     [] { return probe<ProjectStore>([](ProjectStore& s, int n) { s.create(QStringLiteral("Projekt %1").arg(n)); }); }},
    {"sessions.json", true,
     [] {
         return probe<SessionStore>([](SessionStore& s, int n) {
             Session session;
             session.id = QStringLiteral("2026010%1-090000").arg(n);
             session.title = QStringLiteral("Jour fixe %1").arg(n);
             s.add(session);
         });
     }},
    {"personen.json", true,
     [] {
         return probe<PersonStore>([](PersonStore& s, int n) {
             Person p;
             p.id = QUuid::createUuid();
             p.name = QStringLiteral("Person %1").arg(n);
             s.update(p);
         });
     }},
    {"benutzer.json", false,
     [] {
         return probe<BenutzerStore>([](BenutzerStore& s, int n) {
             Notiz notiz;
             notiz.id = QUuid::createUuid();
             notiz.titel = QStringLiteral("Entwurf %1").arg(n);
             s.anlegen(notiz);
         });
     }},
};

// A full disk, for real (the file size limit of the process fails the
// write) or at the final sync after every byte was handed over.
struct Fehlerart {
    const char* name;
    std::function<std::shared_ptr<void>()> an;
    QString grund;
};

const Fehlerart fehlerarten[] = {
    {"Grenze der Dateigröße", [] { return std::make_shared<test::DateiGrenze>(16); },
     QStringLiteral("Die Datei ist zu groß")},
    {"voll beim letzten Schreiben", [] { return std::make_shared<AtomicFileFault>(ENOSPC); },
     QStringLiteral("Kein Speicherplatz mehr auf dem Datenträger")},
    {"Ein-/Ausgabefehler beim Sichern der Datei", [] { return std::make_shared<AtomicFileFault>(EIO); },
     QStringLiteral("Ein- oder Ausgabefehler des Datenträgers")},
    {"Ein-/Ausgabefehler beim Sichern des Ordners",
     [] { return std::make_shared<AtomicFileFault>(EIO, QString(), AtomicFileFault::Sync::folder); },
     QStringLiteral("Ein- oder Ausgabefehler des Datenträgers")},
};

class VolleFestplatteTest : public test::IsolatedTest {
protected:
    // Every file of the data folder with its bytes, hidden ones included.
    std::map<QString, QByteArray> ordner() const
    {
        std::map<QString, QByteArray> out;
        const QDir dir(dataDir());
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
            out[name] = test::fileBytes(dir.filePath(name));
        return out;
    }
};

// A write on a full disk keeps the file, its backup and the folder as they
// were, says in German why, and the next write after space was freed puts
// the last state in place with the old file as the backup.
TEST_F(VolleFestplatteTest, FehlgeschlagenesSpeichernLaesstDateiUndSicherungGanz)
{
    for (const Art& art : arten) {
        for (const Fehlerart& fehlerart : fehlerarten) {
            SCOPED_TRACE(std::string(art.datei) + " / " + fehlerart.name);
            QDir(dataDir()).removeRecursively();
            const QString datei = QString::fromLatin1(art.datei);
            Probe store = art.machen();
            store.aendern(1);
            store.flush();
            store.aendern(2);
            store.flush();
            const auto vorher = ordner();
            ASSERT_TRUE(vorher.contains(datei));
            ASSERT_EQ(vorher.contains(QFileInfo(datei).completeBaseName() + QStringLiteral(".bak.json")), art.backup);

            {
                const auto voll = fehlerart.an();
                store.aendern(3);
                store.flush();
            }
            ASSERT_TRUE(store.fehler());
            EXPECT_TRUE(store.fehler()->startsWith(datei + QStringLiteral(" konnte nicht gespeichert werden (")
                                                   + fehlerart.grund + QStringLiteral(").")))
                << store.fehler()->toStdString();
            EXPECT_EQ(ordner(), vorher);

            store.flush();
            EXPECT_FALSE(store.fehler());
            auto nachher = ordner();
            EXPECT_NE(nachher[datei], vorher.at(datei));
            if (art.backup)
                EXPECT_EQ(nachher[QFileInfo(datei).completeBaseName() + QStringLiteral(".bak.json")], vorher.at(datei));
            EXPECT_EQ(nachher.size(), vorher.size()) << "kein *.neu und keine temporäre Datei";
        }
    }
}

// What a write on a full disk left before: an empty store file. It counts
// as damaged, so the store locks and the backup stays for the user.
TEST_F(VolleFestplatteTest, LeereDateiSperrtDenStoreUndLaesstDieSicherungStehen)
{
    for (const Art& art : arten) {
        if (!art.backup)
            continue; // the drafts store has no backup and no lock
        SCOPED_TRACE(art.datei);
        QDir(dataDir()).removeRecursively();
        const QString datei = QString::fromLatin1(art.datei);
        const QString sicherung = QFileInfo(datei).completeBaseName() + QStringLiteral(".bak.json");
        {
            Probe frueher = art.machen();
            frueher.aendern(1);
            frueher.flush();
            frueher.aendern(2);
            frueher.flush();
        }
        const QByteArray gesichert = test::fileBytes(QDir(dataDir()).filePath(sicherung));
        ASSERT_TRUE(test::writeFileBytes(QDir(dataDir()).filePath(datei), ""));

        Probe store = art.machen();
        ASSERT_TRUE(store.ladeFehler());
        EXPECT_TRUE(store.ladeFehler()->startsWith(datei + QStringLiteral(" konnte nicht gelesen werden. Gesichert: ")))
            << store.ladeFehler()->toStdString();
        store.aendern(3);
        store.flush();
        const auto danach = ordner();
        EXPECT_EQ(danach.at(datei), "");
        EXPECT_EQ(danach.at(sicherung), gesichert);
        EXPECT_EQ(danach.size(), 3u) << "Datei, Sicherung und die beiseitegelegte leere Kopie";
    }
}

} // namespace
} // namespace kx
