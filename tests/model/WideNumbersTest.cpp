#include "model/PLVorschlag.h"
#include "model/Project.h"
#include "model/Session.h"

#include "RecordTesting.h"

using namespace kx;
using namespace kx::testing_records;

namespace {

// Reads the record from base plus "key":n, checks the field, and checks
// that writing it again gives the same digits.
template<class T, class F>
void expectExact(const QByteArray& base, const char* key, qint64 n, F feld)
{
    const QByteArray member = '"' + QByteArray(key) + "\":" + QByteArray::number(n);
    const auto record = decodeJson<T>(base + (base == "{" ? "" : ",") + member + '}');
    ASSERT_TRUE(record) << key;
    EXPECT_EQ(feld(*record), n) << key;
    EXPECT_TRUE(encode(*record).contains(member)) << key;
}

} // namespace

// Server versions grow without bound and scores come from outside: values
// past 32 bits must neither be cut nor read as unreadable.
TEST(WideNumbersTest, VersionsAndScoresBeyond32BitsReadAndWriteExactly)
{
    const QByteArray projekt = R"({"id":"20250101-080000","name":"Neubau","createdAt":0)";
    const QByteArray session =
        R"({"id":"20250314-093000","title":"Jour fixe","createdAt":0,"status":"recorded","duration":1)";
    for (const qint64 n : {qint64(2147483648), qint64(5000000000)}) {
        expectExact<Project>(projekt, "serverVersion", n, [](const Project& p) { return p.serverVersion; });
        expectExact<Session>(session, "serverVersion", n, [](const Session& s) { return s.serverVersion; });
        expectExact<PLVorschlag>("{", "belegFassung", n, [](const PLVorschlag& v) { return v.belegFassung; });
        expectExact<PLVorschlag>("{", "score", n, [](const PLVorschlag& v) { return v.score; });
    }
}
