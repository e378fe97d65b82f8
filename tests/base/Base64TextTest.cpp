#include "base/Base64Text.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace kx {
namespace {

// Every length class (none, one or two bytes left over) and every byte value.
TEST(Base64TextTest, SameTextAsQtsBase64)
{
    QByteArray alle(256, Qt::Uninitialized);
    for (int i = 0; i < 256; ++i)
        alle[i] = char(i);
    QByteArray zufall(100'003, Qt::Uninitialized);
    QRandomGenerator rng(5);
    for (char& c : zufall)
        c = char(rng.bounded(256));
    for (const QByteArray& bytes : {QByteArray(), QByteArray("f"), QByteArray("fo"), QByteArray("foo"), QByteArray("foob"),
                                    QByteArray("\xFF\xFE", 2), alle, alle.left(255), alle.left(254), zufall}) {
        SCOPED_TRACE(bytes.size());
        EXPECT_EQ(Base64Text::aus(bytes), QString::fromLatin1(bytes.toBase64()));
    }
}

} // namespace
} // namespace kx
