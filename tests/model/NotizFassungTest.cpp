/*
 * Checks reading and writing of a single note version: the defaults for absent or unreadable
 * fields, the exact JSON written, and the optional author.
 */
#include "model/NotizFassung.h"

#include "RecordTesting.h"

using namespace kx;
using namespace kx::testing_records;

class NotizFassungTest : public PinnedClock {};

TEST_F(NotizFassungTest, EmptyObjectGetsNewIdNumberOneAndTheReadingTime)
{
    const auto first = decode<NotizFassung>("{}");
    // Unreadable values must end like absent ones: 2.5 is no whole number, so nummer becomes 1
    // just as for the empty object.
    const auto second = decode<NotizFassung>(R"({"id":"kein-uuid","nummer":2.5,"zeitpunkt":"heute"})");
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(first->id.isNull());
    EXPECT_NE(first->id, second->id);
    for (const auto& f : {*first, *second}) {
        EXPECT_EQ(f.nummer, 1);
        EXPECT_EQ(f.text, QString());
        EXPECT_EQ(f.zeitpunkt, now());
        EXPECT_FALSE(f.autorId);
    }
}

TEST_F(NotizFassungTest, WritesUpperCaseIdsAndLeavesOutAMissingAuthor)
{
    const auto read = decode<NotizFassung>(
        R"({"id":"6f9619ff-8b86-d011-b42d-00c04fc964ff","nummer":3,"text":" Zeile\n","zeitpunkt":86400.5,"autorId":null})");
    ASSERT_TRUE(read);
    // Comparing bytes fixes key order and number format too. The lower-case id comes back in upper
    // case, and the null author leaves no key.
    EXPECT_EQ(encode(*read),
              QByteArray(R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","nummer":3,"text":" Zeile\n","zeitpunkt":86400.5})"));

    NotizFassung withAuthor = *read;
    withAuthor.autorId = QUuid::createUuid();
    EXPECT_EQ(roundTrip(withAuthor), withAuthor);
}
