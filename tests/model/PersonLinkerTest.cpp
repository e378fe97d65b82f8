#include "model/PersonLinker.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace Qt::StringLiterals;
using PersonLinker::Kandidat;

Beteiligter beteiligter(const QString& name, std::optional<QUuid> personId = std::nullopt)
{
    Beteiligter b;
    b.id = QUuid::createUuid();
    b.name = name;
    b.personId = personId;
    return b;
}

Person person(const QString& name)
{
    Person p;
    p.id = QUuid::createUuid();
    p.name = name;
    return p;
}

QStringList varianten(const std::vector<Kandidat>& liste)
{
    QStringList v;
    for (const Kandidat& k : liste)
        v << k.variante;
    return v;
}

TEST(PersonLinkerTest, CandidatesKeepOnlyUniqueFirstNamesLongestFirst)
{
    struct Fall {
        std::vector<QString> beteiligte;
        std::vector<QString> pool;
        QStringList erwartet;
    };
    const std::vector<Fall> faelle{
        // A first word counted twice yields no first-name candidate.
        {{u"Eva Lindner"_s, u"Eva Roth"_s}, {}, {u"Eva Lindner"_s, u"Eva Roth"_s}},
        {{u"Timo Keller"_s, u"Timo"_s}, {}, {u"Timo Keller"_s, u"Timo"_s}},
        // Under four characters no candidate at all, and no tally; two-letter first words stay out.
        {{u"Bob"_s, u"Li Wei"_s, u"Bob Berg"_s}, {}, {u"Bob Berg"_s, u"Li Wei"_s, u"Bob"_s}},
        {{u"Dr. Eva Lindner"_s}, {}, {u"Dr. Eva Lindner"_s, u"Dr."_s}},
        // A pool person named like a participant (any case) is left out; a trailing blank is another name.
        {{u"Eva Lindner"_s}, {u"EVA LINDNER"_s, u"Eva Lindner "_s}, {u"Eva Lindner "_s, u"Eva Lindner"_s}},
        // Equal lengths keep participants before pool persons and full names before first names.
        {{u"Anna Berg"_s}, {u"Olaf Kühn"_s, u"Jens"_s}, {u"Anna Berg"_s, u"Olaf Kühn"_s, u"Jens"_s, u"Anna"_s, u"Olaf"_s}},
        // Blanks around a name count for nothing in the length test.
        {{u"  Al "_s}, {}, {}},
    };
    for (const Fall& f : faelle) {
        std::vector<Beteiligter> b;
        for (const QString& n : f.beteiligte)
            b.push_back(beteiligter(n));
        std::vector<Person> p;
        for (const QString& n : f.pool)
            p.push_back(person(n));
        EXPECT_EQ(varianten(PersonLinker::kandidaten(b, p)), f.erwartet) << f.beteiligte.front().toStdString();
    }
}

TEST(PersonLinkerTest, CandidatesNameTheParticipantAndItsPoolPerson)
{
    const Person eva = person(u"Eva Lindner"_s);
    const Beteiligter b = beteiligter(u"Eva Lindner"_s, eva.id);
    const Person pool = person(u"Jan Meyer"_s);
    const std::vector<Kandidat> liste = PersonLinker::kandidaten({b}, {eva, pool});
    ASSERT_EQ(liste.size(), 4u);
    EXPECT_EQ(liste[0], (Kandidat{u"Eva Lindner"_s, b.id, eva.id}));
    EXPECT_EQ(liste[1], (Kandidat{u"Jan Meyer"_s, std::nullopt, pool.id}));
    EXPECT_EQ(liste[2], (Kandidat{u"Eva"_s, b.id, eva.id}));
    EXPECT_EQ(liste[3], (Kandidat{u"Jan"_s, std::nullopt, pool.id}));
}

TEST(PersonLinkerTest, MentionIsAWholeWordIgnoringCase)
{
    const std::vector<Kandidat> liste = PersonLinker::kandidaten(
        {beteiligter(u"Eva Lindner"_s), beteiligter(u"Keller (extern)"_s)}, {person(u"Timo Berg"_s)});
    const std::vector<std::pair<QString, std::optional<QString>>> faelle{
        {u"Termin mit eva lindner"_s, u"Eva Lindner"_s},
        {u"Evaline kommt"_s, std::nullopt},
        {u"Eva's Entwurf"_s, u"Eva"_s},
        {u"Eva-Maria"_s, u"Eva"_s},
        {u"(Eva)"_s, u"Eva"_s},
        {u"Eva2"_s, u"Eva"_s},
        {u"fragt Keller (extern)"_s, u"Keller (extern)"_s},
        {u"fragt Keller extern"_s, u"Keller"_s}, // the parentheses are part of the full name
        // The longer mention wins over the first name that comes first in the text.
        {u"Eva und Timo Berg"_s, u"Timo Berg"_s},
        {QString(), std::nullopt},
        {u"Niemand"_s, std::nullopt},
    };
    for (const auto& [text, name] : faelle) {
        const std::optional<Kandidat> k = PersonLinker::erwaehnt(text, liste);
        EXPECT_EQ(k ? std::optional(k->variante) : std::nullopt, name) << text.toStdString();
    }
    EXPECT_FALSE(PersonLinker::erwaehnt(u"Eva Lindner"_s, {}));
}

} // namespace
} // namespace kx
