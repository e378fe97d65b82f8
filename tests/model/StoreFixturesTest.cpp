// The hand-written store files in data/ hold every record of a project and
// of a meeting with every member its key list names. Reading, writing and
// reading again must keep every record and every member.
#include "model/Project.h"
#include "model/Session.h"

#include "JsonDifferences.h"
#include "RecordTesting.h"
#include "TestOrte.h"

#include <QFile>

using namespace kx;
using namespace kx::testing_records;

namespace {

QByteArray fixture(const char* name)
{
    QFile file(QStringLiteral(KX_TEST_DATA_DIR "/") + QLatin1StringView(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// Documents, RACI rows and a meeting's topics carry no id in the file and
// get a new one on every read. Two reads are compared with those ids cleared.
void clearIds(std::vector<ProjektDokument>& dokumente)
{
    for (auto& d : dokumente)
        d.id = QUuid();
}

void clearReadIds(Project& p)
{
    clearIds(p.dokumente);
    for (auto& r : p.raci)
        r.id = QUuid();
    for (auto& a : p.aufgaben) {
        clearIds(a.dokumente);
        for (auto& t : a.taetigkeiten)
            clearIds(t.dokumente);
    }
    for (auto& t : p.zeitEingang)
        clearIds(t.dokumente);
}

void clearReadIds(Session& s)
{
    if (!s.analysis)
        return;
    for (auto& t : s.analysis->themen)
        t.id = QUuid();
}

template<class T> std::vector<T> withoutReadIds(std::vector<T> records)
{
    for (auto& r : records)
        clearReadIds(r);
    return records;
}

// Reads the fixture, writes it, reads the result and checks that the two
// readings hold equal records (apart from the ids above), that writing again
// gives the same bytes, and that no member of the fixture is lost or changed.
template<class T> void expectRoundTrip(const char* name, std::size_t count, const QSet<QString>& unwritten)
{
    const QByteArray file = fixture(name);
    QString reason;
    const auto first = decodeJson<std::vector<T>>(file, &reason);
    ASSERT_TRUE(first.has_value()) << reason.toStdString();
    ASSERT_EQ(first->size(), count);

    const QByteArray written = encode(*first);
    const auto second = decodeJson<std::vector<T>>(written);
    ASSERT_TRUE(second.has_value());
    const auto a = withoutReadIds(*first);
    const auto b = withoutReadIds(*second);
    for (std::size_t i = 0; i < count; ++i)
        EXPECT_TRUE(a[i] == b[i]) << name << " element " << i << " (" << a[i].id.toStdString() << ")";
    EXPECT_TRUE(encode(*second) == written) << name << ": writing the second reading gives other bytes";

    const QStringList lost = jsonDifferences(file, written, unwritten);
    EXPECT_TRUE(lost.isEmpty()) << lost.join(u'\n').toStdString();
}

} // namespace

TEST(StoreFixturesTest, ProjectsKeepEveryRecordAndMember)
{
    // The fixture carries an id on one RACI row: read and ignored, never written.
    expectRoundTrip<Project>("projects.json", 3,
                             {"[].dokumente[].id", "[].raci[].id", "[].aufgaben[].dokumente[].id",
                              "[].aufgaben[].taetigkeiten[].dokumente[].id", "[].zeitEingang[].dokumente[].id"});
}

TEST(StoreFixturesTest, SessionsKeepEveryRecordAndMember)
{
    // The fixture carries an id on one topic: read and ignored, never written.
    expectRoundTrip<Session>("sessions.json", 6, {"[].analysis.themen[].id"});
}

TEST(StoreFixturesTest, UnwrittenIdsAreNewOnEveryRead)
{
    const QByteArray file = fixture("projects.json");
    const auto first = decodeJson<std::vector<Project>>(file);
    const auto second = decodeJson<std::vector<Project>>(file);
    ASSERT_TRUE(first && second);
    const Project& a = first->front();
    const Project& b = second->front();
    EXPECT_NE(a.raci[1].id, b.raci[1].id); // the id given in the file is not taken either
    EXPECT_NE(a.dokumente[0].id, b.dokumente[0].id);
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(withoutReadIds(*first) == withoutReadIds(*second));
}
