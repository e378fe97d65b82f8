/*
 * Checks how an account and a typed name are matched to a person in a pool. The account lookup
 * compares user ids exactly, while the suggestion compares folded names and considers only persons
 * without a link. Suggestions are asked both of the plain function and of a VorschlagIndex built
 * from the same pool, and the two must agree. Expected persons are named by their position in the
 * pool, so order matters wherever two entries could match.
 */
#include "time/Zuordnung.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

// Leaving out benutzerId gives an unlinked person; passing QString() gives a link that is present
// but empty, which the tests treat differently.
Person person(const QString& name, std::optional<QString> benutzerId = std::nullopt)
{
    Person p;
    p.id = QUuid::createUuid();
    p.name = name;
    p.benutzerId = std::move(benutzerId);
    return p;
}

TEST(Zuordnung, AccountFindsTheFirstPersonLinkedToExactlyItsUserId)
{
    // "u-1" occurs twice so that only the pool order decides, and "U-2" differs from the "u-2"
    // asked for below in case alone.
    const std::vector<Person> pool{person("Leer", QString()), person("Erste", QStringLiteral("u-1")),
                                   person("Zweite", QStringLiteral("u-1")), person("Gross", QStringLiteral("U-2"))};
    EXPECT_EQ(Zuordnung::person(QStringLiteral("u-1"), pool), pool[1]);
    EXPECT_FALSE(Zuordnung::person(std::nullopt, pool)) << "no account, though a person has an empty id";
    EXPECT_FALSE(Zuordnung::person(QString(), pool));
    EXPECT_FALSE(Zuordnung::person(QStringLiteral("u-2"), pool)) << "letter case counts";
    EXPECT_FALSE(Zuordnung::person(QStringLiteral("u-9"), pool));
}

TEST(Zuordnung, SuggestionMatchesTheWholeFoldedNameOfAnUnlinkedPerson)
{
    const std::vector<Person> pool{person("Zoë Müller-Lüdenscheidt"), person("Jana Becker")};
    struct Fall {
        const char* name;
        std::optional<std::size_t> erwartet;
    };
    // The number is the expected position in the pool. Case, accents, dots, hyphens and extra
    // spaces make no difference, but the whole name must match: "Becker" is too short and "Jana
    // Beckers" one letter too long.
    const std::vector<Fall> faelle{
        {"Zoë Müller-Lüdenscheidt", 0},
        {"zoe mueller-luedenscheidt", std::nullopt}, // no transliteration
        {"ZOE MULLER LUDENSCHEIDT", 0},
        {"Zoe.Muller Ludenscheidt", 0},
        {"  jana   becker ", 1},
        {"J. Becker", std::nullopt},
        {"Becker", std::nullopt},
        {"Jana Beckers", std::nullopt},
        {" - . ", std::nullopt},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        const auto r = Zuordnung::vorschlag(QString::fromUtf8(f.name), pool);
        // Both results are optionals, so the two ways must also agree when nobody is found.
        EXPECT_EQ(Zuordnung::VorschlagIndex(pool).vorschlag(QString::fromUtf8(f.name)), r) << "the index agrees";
        if (f.erwartet) {
            EXPECT_EQ(r, pool[*f.erwartet]);
        } else {
            EXPECT_FALSE(r);
        }
    }
}

TEST(Zuordnung, SuggestionPassesOverLinkedPersonsAndBlankNames)
{
    std::vector<Person> pool{person("Jana Becker", QStringLiteral("u-1"))};
    EXPECT_FALSE(Zuordnung::vorschlag(QStringLiteral("Jana Becker"), pool));
    pool.push_back(person("jana becker"));
    EXPECT_EQ(Zuordnung::vorschlag(QStringLiteral("Jana Becker"), pool), pool[1]);

    EXPECT_EQ(Zuordnung::VorschlagIndex(pool).vorschlag(QStringLiteral("JANA BECKER")), pool[1]);
    // An empty link counts as a link.
    pool[1].benutzerId = QString();
    EXPECT_FALSE(Zuordnung::vorschlag(QStringLiteral("Jana Becker"), pool));
    EXPECT_FALSE(Zuordnung::VorschlagIndex(pool).vorschlag(QStringLiteral("Jana Becker")));

    // Two free persons whose names differ only in case: both answers name the first.
    const std::vector<Person> zwei{person("Jana Becker"), person("JANA becker")};
    for (const QString& name : {QStringLiteral("jana becker"), QStringLiteral("JANA becker")}) {
        EXPECT_EQ(Zuordnung::vorschlag(name, zwei), zwei[0]) << name.toStdString();
        EXPECT_EQ(Zuordnung::VorschlagIndex(zwei).vorschlag(name), zwei[0]) << name.toStdString();
    }

    // The query "..." equals the first name character for character, yet a name without letters
    // must not lead to a suggestion.
    const std::vector<Person> leer{person("..."), person(" ")};
    EXPECT_FALSE(Zuordnung::vorschlag(QStringLiteral("..."), leer));
    EXPECT_FALSE(Zuordnung::VorschlagIndex(leer).vorschlag(QStringLiteral("...")));
}

} // namespace
} // namespace kx
