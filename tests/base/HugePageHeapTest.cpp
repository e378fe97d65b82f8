#include "base/HugePageHeap.h"
#include "TestOrte.h"
#include "support/HeapKarte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QProcess>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace kx {
namespace {

struct HelperRun {
    int exitCode = -1;
    QString out;
};

HelperRun runHelper(const QString& tunables, const QStringList& arguments)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("GLIBC_TUNABLES"));
    if (!tunables.isEmpty())
        env.insert(QStringLiteral("GLIBC_TUNABLES"), tunables);
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KX_HUGE_PAGE_HELPER), arguments);
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput())};
}

bool hugePagesOnRequest()
{
    QFile f(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    return f.open(QIODevice::ReadOnly) && !f.readAll().contains("[never]");
}

// The room is marked in this very process: no restart, no second load of
// the libraries. Blocks allocated afterwards lie in it; the room itself
// costs no resident memory. The user's own choice of the heap's tunables
// stays, and without a call nothing is marked.
TEST(HugePageHeapTest, MarksRoomForTheStoresWithoutARestart)
{
    if (!hugePagesOnRequest())
        GTEST_SKIP() << "Der Kern gibt keine großen Seiten";
    const QString vierundsechzigMb = QString::number(64LL << 20);
    const struct {
        const char* fall;
        QString tunables;
        QStringList argumente;
        bool gross;
    } faelle[] = {
        {"Raum für 64 MB", {}, {vierundsechzigMb}, test::glibcsAllokator},
        {"kein Aufruf", {}, {}, false},
        {"vom Benutzer ausgeschaltet", QStringLiteral("glibc.malloc.hugetlb=0"), {vierundsechzigMb}, false},
    };
    for (const auto& f : faelle) {
        const HelperRun run = runHelper(f.tunables, f.argumente);
        ASSERT_EQ(run.exitCode, 0) << f.fall;
        const QString ja = f.gross ? QStringLiteral("ja") : QStringLiteral("nein");
        EXPECT_TRUE(run.out.contains(QStringLiteral("aktiv=") + ja + u'\n')) << f.fall << run.out.toStdString();
        EXPECT_TRUE(run.out.contains(QStringLiteral("grosseSeiten=") + ja + u'\n')) << f.fall << run.out.toStdString();
        const auto kosten = QStringView(run.out).mid(run.out.indexOf(QStringLiteral("raumKostetMb=")) + 13).split(u'\n').value(0);
        EXPECT_LT(kosten.toInt(), 8) << f.fall << run.out.toStdString();
    }
}

// Room only where the stores are large enough to gain: the heap of a start
// on an empty or small data folder stays as glibc keeps it.
TEST(HugePageHeapTest, PaysOnlyForLargeStoresInTheDataFolder)
{
    const qint64 grenze = HugePageHeap::lohnendeDatenGroesse;
    const struct {
        const char* fall;
        std::vector<std::pair<QString, qint64>> dateien;
        bool lohnt;
    } faelle[] = {
        {"leer", {}, false},
        {"knapp darunter", {{"projects.json", grenze - 1}}, false},
        {"zusammen erreicht", {{"projects.json", grenze - 1}, {"sessions.json", 1}}, true},
        {"eine große Datei", {{"sessions.json", grenze}}, true},
        {"anderes als JSON", {{"aufnahme.wav", 4 * grenze}}, false},
        {"nur tiefer im Ordner", {{"recordings/alt.json", 4 * grenze}}, false},
    };
    for (const auto& f : faelle) {
        QTemporaryDir ordner;
        for (const auto& [name, groesse] : f.dateien) {
            const QString pfad = ordner.filePath(name);
            QDir().mkpath(QFileInfo(pfad).absolutePath());
            QFile datei(pfad);
            // Sparse: the size without writing the bytes.
            ASSERT_TRUE(datei.open(QIODevice::WriteOnly) && datei.resize(groesse)) << f.fall;
        }
        EXPECT_EQ(HugePageHeap::lohntSich(ordner.path()), f.lohnt) << f.fall;
    }
    EXPECT_FALSE(HugePageHeap::lohntSich(QStringLiteral("/gibt/es/nicht")));

    // A link to a large file counts nothing: sizes come from the folder's own files.
    QTemporaryDir ordner;
    QTemporaryDir anderswo;
    QFile gross(anderswo.filePath(QStringLiteral("gross.json")));
    ASSERT_TRUE(gross.open(QIODevice::WriteOnly) && gross.resize(4 * grenze));
    ASSERT_TRUE(QFile::link(gross.fileName(), ordner.filePath(QStringLiteral("projects.json"))));
    EXPECT_FALSE(HugePageHeap::lohntSich(ordner.path()));
}

} // namespace
} // namespace kx
