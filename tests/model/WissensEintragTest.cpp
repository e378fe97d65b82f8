/*
 * Checks reading and writing of a knowledge entry: a full record survives a round trip, and a
 * field that is missing or unreadable takes its default without affecting its neighbours. Writing
 * is checked by its list of keys.
 */
#include "model/WissensEintrag.h"

#include "RecordTesting.h"

namespace kx {
namespace {

using namespace testing_records;

// QStringList compares element by element, so this fixes the order of the written keys as well as
// their number.
const QStringList alleSchluessel{"id", "art", "name", "url", "umgebung", "zugangshinweis", "notiz"};

TEST(WissensEintragTest, RealisticEntryReadsBackEqual)
{
    WissensEintrag e;
    e.id = QUuid::createUuid();
    e.art = WissensEintrag::Art::ablage;
    e.name = QStringLiteral("Projektlaufwerk");
    e.url = QStringLiteral("file:///srv/projekte/netz/");
    e.umgebung = QStringLiteral("PROD");
    e.zugangshinweis = QStringLiteral("Passwortsafe › Team Netz");
    e.notiz = QStringLiteral("Ansprechpartner: IT-Service");
    EXPECT_EQ(roundTrip(e), e);
    EXPECT_EQ(writtenKeys(encode(e)), alleSchluessel);
}

TEST(WissensEintragTest, EmptyObjectGivesASystemEntryWithAllKeysWritten)
{
    const auto e = decodeJson<WissensEintrag>("{}");
    ASSERT_TRUE(e);
    EXPECT_FALSE(e->id.isNull());
    WissensEintrag expected;
    // The id is made up on reading and cannot be predicted, so it is copied; everything else must
    // equal a default entry.
    expected.id = e->id;
    EXPECT_EQ(*e, expected);
    EXPECT_EQ(writtenKeys(encode(*e)), alleSchluessel);
}

TEST(WissensEintragTest, KindReadsOnlyFromExactRawText)
{
    // The match is exact in case and spelling: "Glossar", the umlaut form and a number all fall
    // back to system.
    const std::pair<const char*, WissensEintrag::Art> cases[] = {
        {R"({"art":"glossar"})", WissensEintrag::Art::glossar},
        {R"({"art":"Glossar"})", WissensEintrag::Art::system},
        {R"({"art":"uebersicht"})", WissensEintrag::Art::uebersicht},
        {R"({"art":"übersicht"})", WissensEintrag::Art::system},
        {R"({"art":2})", WissensEintrag::Art::system},
    };
    for (const auto& [json, art] : cases)
        EXPECT_EQ(decodeJson<WissensEintrag>(json)->art, art) << json;
}

TEST(WissensEintragTest, UnreadableTextKeepsTheOthers)
{
    const auto e = decodeJson<WissensEintrag>(R"({"url": 42, "name": "Jira", "umgebung": "TEST", "art": "system"})");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->url, QString());
    EXPECT_EQ(e->name, "Jira");
    EXPECT_EQ(e->umgebung, "TEST");
}

} // namespace
} // namespace kx
