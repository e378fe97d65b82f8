#include "model/OffeneProjektAufgabe.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

// The project does not take part in the identity: the same task is the same sheet.
TEST(OffeneProjektAufgabeTest, IdentityIsTheTaskAlone)
{
    const QUuid aufgabe = QUuid::createUuid();
    const OffeneProjektAufgabe a{.projektId = QStringLiteral("20260305-143015"), .aufgabeId = aufgabe};
    const OffeneProjektAufgabe b{.projektId = QStringLiteral("20251201-090000"), .aufgabeId = aufgabe};
    EXPECT_EQ(a.id(), b.id());
    EXPECT_EQ(a.id(), aufgabe);
    EXPECT_NE(a, b);
}

} // namespace
} // namespace kx
