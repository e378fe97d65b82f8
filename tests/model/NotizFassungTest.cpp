#include "model/NotizFassung.h"

#include "base/Clock.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace kx;

TEST(NotizFassungTest, EmptyObjectGetsNewIdNumberOneAndTheReadingTime)
{
    const QDateTime now(QDate(2025, 3, 14), QTime(9, 30), QTimeZone::utc());
    Clock::setFixed(now);
    const auto first = decodeJson<NotizFassung>(QByteArray("{}"));
    const auto second = decodeJson<NotizFassung>(QByteArray(R"({"id":"kein-uuid","nummer":2.5,"zeitpunkt":"heute"})"));
    Clock::reset();
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(first->id.isNull());
    EXPECT_NE(first->id, second->id);
    for (const auto& f : {*first, *second}) {
        EXPECT_EQ(f.nummer, 1);
        EXPECT_EQ(f.text, QString());
        EXPECT_EQ(f.zeitpunkt, Date::fromDateTime(now));
        EXPECT_FALSE(f.autorId);
    }
}

TEST(NotizFassungTest, WritesUpperCaseIdsAndLeavesOutAMissingAuthor)
{
    const auto read = decodeJson<NotizFassung>(
        QByteArray(R"({"id":"6f9619ff-8b86-d011-b42d-00c04fc964ff","nummer":3,"text":" Zeile\n","zeitpunkt":86400.5,"autorId":null})"));
    ASSERT_TRUE(read);
    EXPECT_EQ(encodeJson(*read).value_or(QByteArray()),
              QByteArray(R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","nummer":3,"text":" Zeile\n","zeitpunkt":86400.5})"));

    NotizFassung withAuthor = *read;
    withAuthor.autorId = QUuid::createUuid();
    EXPECT_EQ(decodeJson<NotizFassung>(encodeJson(withAuthor).value_or(QByteArray())), withAuthor);
}
