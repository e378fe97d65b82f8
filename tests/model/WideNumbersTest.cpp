/*
 * Guards the whole-number fields of many record types against being narrowed to 32 bits or passed
 * through a floating-point number. A shared helper puts one number into a small JSON object,
 * decodes it, reads the field through a lambda and looks for the same digits in the encoded
 * record. The last test takes wide numbers one step further, through a project round trip and then
 * the numbering of its tasks.
 */
#include "model/Aktenordner.h"
#include "model/Beteiligter.h"
#include "model/LoseAufgabe.h"
#include "model/NotizFassung.h"
#include "model/PLVorschlag.h"
#include "model/Person.h"
#include "model/Project.h"
#include "model/ProzessSchritt.h"
#include "model/Prozessvorlage.h"
#include "model/Session.h"
#include "model/SkillLevel.h"
#include "model/Sprint.h"
#include "model/Team.h"
#include "model/Verfuegbarkeit.h"

#include <limits>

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
    // Looking for the member as text, not decoding again, catches a number written as 5e+09 or in
    // quotes, which a second read might accept.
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
    // 2147483648 is one more than a signed 32-bit integer can hold, and 5000000000 is also past
    // the unsigned limit of 4294967295.
    for (const qint64 n : {qint64(2147483648), qint64(5000000000)}) {
        expectExact<Project>(projekt, "serverVersion", n, [](const Project& p) { return p.serverVersion; });
        expectExact<Session>(session, "serverVersion", n, [](const Session& s) { return s.serverVersion; });
        expectExact<PLVorschlag>("{", "belegFassung", n, [](const PLVorschlag& v) { return v.belegFassung; });
        expectExact<PLVorschlag>("{", "score", n, [](const PLVorschlag& v) { return v.score; });
    }
}

// Every whole-number field of the records holds 64 bits: a value past 32
// bits, and the largest and smallest ones, read and write back unchanged.
TEST(WideNumbersTest, WholeNumberFieldsHoldSixtyFourBits)
{
    const QByteArray projekt = R"({"id":"20250101-080000","name":"Neubau","createdAt":0)";
    // The two limits also reveal a detour through double, which has 53 bits of precision:
    // 9223372036854775807 would be rounded up to 9223372036854775808. 3000000000 alone would pass
    // such a detour unchanged.
    for (const qint64 n : {qint64(3000000000), std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()}) {
        expectExact<ProjektAufgabe>("{", "nummer", n, [](const ProjektAufgabe& a) { return a.nummer; });
        expectExact<ProjektAufgabe>("{", "fortschritt", n, [](const ProjektAufgabe& a) { return a.fortschritt; });
        expectExact<ProjektDokument>("{", "fassung", n, [](const ProjektDokument& d) { return d.fassung; });
        expectExact<Aktenordner>("{", "sortierung", n, [](const Aktenordner& o) { return o.sortierung; });
        expectExact<ProjektGate>("{", "reihenfolge", n, [](const ProjektGate& g) { return g.reihenfolge; });
        expectExact<ProjektGate>("{", "nummer", n, [](const ProjektGate& g) { return g.nummer; });
        expectExact<ProjektRisiko>("{", "nummer", n, [](const ProjektRisiko& r) { return r.nummer; });
        expectExact<Beteiligter>("{", "nummer", n, [](const Beteiligter& b) { return b.nummer; });
        expectExact<Sprint>("{", "nummer", n, [](const Sprint& s) { return s.nummer; });
        expectExact<NotizFassung>("{", "nummer", n, [](const NotizFassung& f) { return f.nummer; });
        expectExact<Person>("{", "nummer", n, [](const Person& p) { return p.nummer; });
        expectExact<Team>("{", "nummer", n, [](const Team& t) { return t.nummer; });
        expectExact<LoseAufgabe>("{", "nummer", n, [](const LoseAufgabe& a) { return a.nummer; });
        expectExact<Prozessvorlage>("{", "nummer", n, [](const Prozessvorlage& v) { return v.nummer; });
        // fristTage is optional. Falling back to 0 still makes a lost value fail, since none of
        // the three numbers is 0.
        expectExact<ProzessSchritt>("{", "fristTage", n, [](const ProzessSchritt& s) { return s.fristTage.value_or(0); });
        expectExact<SkillLevel>("{", "level", n, [](const SkillLevel& s) { return s.level; });
        expectExact<Verfuegbarkeit>("{", "prozent", n, [](const Verfuegbarkeit& v) { return v.prozent; });

        // The map fields need their own text because the number sits one level deeper than the
        // helper can place it. std::map sorts by key, so aufgabe comes before gate in the expected
        // output as well.
        const QByteArray zaehler = QByteArray::number(n);
        const auto p = decodeJson<Project>(projekt + R"(,"nummernZaehler":{"aufgabe":)" + zaehler + R"(,"gate":1},)"
                                           + R"("wipLimits":{"inArbeit":)" + zaehler + "}}");
        ASSERT_TRUE(p);
        EXPECT_EQ(p->nummernZaehler, (std::map<QString, qint64>{{"aufgabe", n}, {"gate", 1}}));
        EXPECT_EQ(p->wipLimits, (std::map<QString, qint64>{{"inArbeit", n}}));
        EXPECT_TRUE(encode(*p).contains(R"("nummernZaehler":{"aufgabe":)" + zaehler + R"(,"gate":1})"));
    }
}

// A task numbered past 32 bits keeps its number, and the next task is
// numbered after it; at the largest number nothing wraps to a negative one.
TEST(WideNumbersTest, NumberingContinuesAfterWideNumbers)
{
    // Builds a project with one task numbered vorhanden, one without a number and a stored
    // counter, sends it through JSON and lets nummerierungAbgleichen fill the gap. It returns the
    // numbers of both tasks.
    const auto numbered = [](qint64 vorhanden, qint64 zaehler) {
        Project p;
        p.kuerzel = "NB";
        p.aufgaben = {ProjektAufgabe{.nummer = vorhanden}, ProjektAufgabe{}};
        p.nummernZaehler["aufgabe"] = zaehler;
        const auto again = decodeJson<Project>(encode(p));
        // ASSERT_TRUE cannot be used in a lambda that returns a value. After a failed read the
        // empty project makes at(0) throw, so the test fails instead of reading past the end.
        EXPECT_TRUE(again);
        Project q = again.value_or(Project{});
        q.nummerierungAbgleichen();
        return std::pair(q.aufgaben.at(0).nummer, q.aufgaben.at(1).nummer);
    };
    // The next number follows the larger of the highest existing number and the counter: first the
    // task is ahead of the counter 7, then the counter is ahead of task 5, and both give
    // 3000000001.
    EXPECT_EQ(numbered(3000000000, 7), std::pair(qint64(3000000000), qint64(3000000001)));
    EXPECT_EQ(numbered(5, 3000000000), std::pair(qint64(5), qint64(3000000001)));
    const qint64 max = std::numeric_limits<qint64>::max();
    // No number follows the largest one, and adding 1 to it would be signed overflow. The test
    // asks only for a positive result, not for a particular number.
    EXPECT_GT(numbered(max, 0).second, 0);
    EXPECT_GT(numbered(1, max).second, 0);
}
