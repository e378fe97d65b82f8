/*
 * Checks how a flat list of folders, linked by parent ids, is read as a tree: codes, paths,
 * children and descendants. A code is built from a folder's place among its siblings, one digit
 * per level, unless the folder carries its own sign. Parents must be created before their
 * children, because a child is built with its parent's id. Lists with unknown parents or a cycle
 * must still give finite, fixed answers.
 */
#include "model/Aktenbaum.h"

#include <gtest/gtest.h>

using namespace kx;

namespace {

// Every call draws a new id, so two folders with equal arguments remain distinct. With sortierung
// left at 0, siblings are ordered by name.
Aktenordner folder(const QString& name, std::optional<QUuid> eltern = std::nullopt, int sortierung = 0,
                   const QString& zeichen = QString())
{
    return {.id = QUuid::createUuid(),
            .name = name,
            .elternId = eltern,
            .sortierung = sortierung,
            .eigenesZeichen = zeichen,
            .zielFuer = std::nullopt};
}

QStringList names(const std::vector<Aktenordner>& folders)
{
    QStringList out;
    for (const auto& f : folders)
        out << f.name;
    return out;
}

} // namespace

TEST(Aktenbaum, ComputedCodesOneDigitPerLevelWithDotAfterTheSecond)
{
    const auto a = folder("A", std::nullopt, 0);
    const auto b = folder("B", std::nullopt, 1);
    const auto b0 = folder("B0", b.id, 0);
    const auto b1 = folder("B1", b.id, 1);
    const auto b10 = folder("B10", b1.id);
    const auto b100 = folder("B100", b10.id);
    // List order differs from display order on purpose.
    const Aktenbaum baum({b100, b1, b, b10, a, b0});
    // B is the second root, hence "1"; B1 its second child, "11"; B10 the first child there, so
    // "110" written as "11.0"; B100 adds another 0 after the same dot.
    EXPECT_EQ(baum.zeichen(a.id), "0");
    EXPECT_EQ(baum.zeichen(b.id), "1");
    EXPECT_EQ(baum.zeichen(b0.id), "10");
    EXPECT_EQ(baum.zeichen(b1.id), "11");
    EXPECT_EQ(baum.zeichen(b10.id), "11.0");
    EXPECT_EQ(baum.zeichen(b100.id), "11.00");
    EXPECT_EQ(baum.zeichen(QUuid::createUuid()), "");
}

TEST(Aktenbaum, OwnSignReplacesTheCodeAboveWithItsDigits)
{
    const auto top = folder("Top");
    // Below this folder, counting goes on from the digits of its sign: "11.1" gives 111, the first
    // child adds 0, and 1110 is written as "11.10".
    const auto signed111 = folder("Gezeichnet", top.id, 0, "11.1");
    const auto child = folder("Kind", signed111.id);
    const auto akte = folder("Akte", std::nullopt, 1, "Akte");
    const auto underAkte = folder("Unter Akte", akte.id);
    // Digits are not only ASCII: the Arabic three and the one-half sign both count, and the hyphen
    // drops out. The child's 0 is then the third digit and follows the dot.
    const auto arabic = folder("Arabisch", std::nullopt, 2, QString::fromUtf8("٣-½"));
    const auto underArabic = folder("Unter Arabisch", arabic.id);
    const Aktenbaum baum({top, signed111, child, akte, underAkte, arabic, underArabic});
    EXPECT_EQ(baum.zeichen(signed111.id), "11.1");
    EXPECT_EQ(baum.zeichen(child.id), "11.10");
    EXPECT_EQ(baum.zeichen(akte.id), "Akte");
    // "Akte" holds no digits, so there is nothing to continue and the child starts at "0".
    EXPECT_EQ(baum.zeichen(underAkte.id), "0");
    EXPECT_EQ(baum.zeichen(underArabic.id), QString::fromUtf8("٣½.0"));
}

TEST(Aktenbaum, PlaceBeyondTheTenthHasNoCodeAndNeitherHasItsSubtree)
{
    std::vector<Aktenordner> folders;
    // Places run from 0 to 10; the last one would need two digits, which a level does not have.
    for (int i = 0; i < 11; ++i)
        folders.push_back(folder(QStringLiteral("F%1").arg(i), std::nullopt, i));
    // A copy, since the push_back calls below may move the vector's elements and leave a reference
    // dangling.
    const auto eleventh = folders[10];
    const auto signedBelow = folder("Gezeichnet", eleventh.id, 0, "7");
    const auto deep = folder("Tief", signedBelow.id);
    folders.push_back(signedBelow);
    folders.push_back(deep);
    const Aktenbaum baum(folders);
    EXPECT_EQ(baum.zeichen(folders[9].id), "9");
    EXPECT_EQ(baum.zeichen(eleventh.id), "");
    // The sign "7" in between does not help: the missing code further up still leaves this folder
    // without one.
    EXPECT_EQ(baum.zeichen(deep.id), "");
    EXPECT_EQ(baum.zeichen(signedBelow.id), "7"); // its own sign is shown unchanged
}

TEST(Aktenbaum, DanglingParentStartsItsOwnRoot)
{
    const QUuid missing = QUuid::createUuid();
    const auto first = folder("Erster", missing, 0);
    const auto second = folder("Zweiter", missing, 1);
    // Both orphans name the same missing parent and are numbered as siblings of each other, apart
    // from "Oben". They are passed in reverse to show that sortierung decides.
    const Aktenbaum baum({folder("Oben"), second, first});
    EXPECT_EQ(names(baum.pfad(second.id)), QStringList({"Zweiter"}));
    EXPECT_EQ(baum.zeichen(first.id), "0");
    EXPECT_EQ(baum.zeichen(second.id), "1");
}

TEST(Aktenbaum, CycleEndsEveryWalk)
{
    auto a = folder("A");
    auto b = folder("B", a.id);
    // The cycle can only be closed once both ids exist.
    a.elternId = b.id;
    const Aktenbaum baum({a, b});
    // Going up from A meets B and then A again, where it stops; the path is given from the top
    // down. Going down lists B and then A itself, once. Each is an only child, so the code is a 0
    // for each of the two.
    EXPECT_EQ(names(baum.pfad(a.id)), QStringList({"B", "A"}));
    EXPECT_EQ(baum.nachfahren(a.id), std::vector<QUuid>({b.id, a.id}));
    EXPECT_EQ(baum.zeichen(a.id), "00");
}

TEST(Aktenbaum, ChildOrderBySortingThenPlainNameOrder)
{
    const QString composed = QString::fromUtf8("\xC3\x84");       // Ä as one code point
    const QString decomposed = QString::fromUtf8("A\xCC\x88x"); // A + combining diaeresis, then x
    // Compared by raw characters, the decomposed form would start with a plain A and land before
    // "Z". "zz" comes first because its sortierung of -1 outranks the name.
    const Aktenbaum baum({folder("b"), folder("A"), folder("a"), folder("Z"), folder("zz", std::nullopt, -1),
                          folder(decomposed), folder(composed)});
    // "Ä" composed sorts after the ASCII letters, and the decomposed form with it.
    EXPECT_EQ(names(baum.kinder(std::nullopt)), QStringList({"zz", "A", "Z", "a", "b", composed, decomposed}));
}

TEST(Aktenbaum, DescendantsChildrenFirstThenLastChildsSubtree)
{
    const auto a = folder("A");
    const auto a1 = folder("A1", a.id, 0);
    const auto a2 = folder("A2", a.id, 1);
    const auto x = folder("X", a1.id);
    const auto y = folder("Y", a2.id);
    const Aktenbaum baum({x, y, a2, a1, a});
    // A's children A1 and A2 are listed together; then the last one, A2, is opened first and gives
    // Y, and only then A1 gives X.
    EXPECT_EQ(baum.nachfahren(a.id), std::vector<QUuid>({a1.id, a2.id, y.id, x.id}));
    EXPECT_TRUE(baum.nachfahren(x.id).empty());
    EXPECT_TRUE(baum.kinder(QUuid::createUuid()).empty());
    EXPECT_EQ(names(baum.pfad(x.id)), QStringList({"A", "A1", "X"}));
    // An id that is not in the tree gives an empty path, not one holding the bare id.
    EXPECT_TRUE(baum.pfad(QUuid::createUuid()).empty());
}
