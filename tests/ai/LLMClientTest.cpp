/*
 * Pins down the text block of known persons that bekanntenBlock builds from pool persons and
 * participants. The helpers give each entry a fresh id, so entries can only be matched by name.
 * Apart from the cap test, each test compares the whole returned text, heading and closing blank
 * line included, so any change in wording or spacing has to be repeated here.
 */
#include "ai/LLMClient.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using kx::Beteiligter;
using kx::LLMClient;
using kx::Person;

const QString heading = u"BEKANNTE PERSONEN (gepflegte Stammdaten — verbindlich):\n"_s;

Beteiligter beteiligterMitFirma(const QString& name, const QString& organisation = {}, const QString& funktion = {})
{
    Beteiligter b;
    b.id = QUuid::createUuid();
    b.name = name;
    b.organisation = organisation;
    b.funktion = funktion;
    return b;
}

Person person(const QString& name)
{
    Person p;
    p.id = QUuid::createUuid();
    p.name = name;
    return p;
}

// Names count from 1, so the name of the last listed entry is also the number of entries.
std::vector<Person> numbered(int count)
{
    std::vector<Person> pool;
    for (int i = 1; i <= count; ++i)
        pool.push_back(person(u"Person "_s + QString::number(i)));
    return pool;
}

TEST(BekanntenBlock, EntryFormOfParticipantsWithTheirDetails)
{
    Beteiligter mitKontakt = beteiligterMitFirma(u"Eva Roth"_s, u"Roth GmbH"_s, u"Bauleitung"_s);
    mitKontakt.email = u"eva@roth.de"_s;
    mitKontakt.telefon = u"0171 555"_s;
    mitKontakt.notizen = u"vertraulich"_s;

    // Names are trimmed, details are not. The organisation of Uwe Kern is a single blank, which is
    // not empty, so it is printed and joined by a comma like a real one.
    const QString block = LLMClient::bekanntenBlock(
        {}, {mitKontakt, beteiligterMitFirma(u"Jan Berg"_s, u"Stadtwerke"_s), beteiligterMitFirma(u"Ida Lang"_s, {}, u"Statik"_s),
             beteiligterMitFirma(u"\t Tom Weiß  "_s), beteiligterMitFirma(u"Uwe Kern"_s, u" "_s, u"PL "_s)});

    // Contact data never appear; details are taken as they stand.
    EXPECT_EQ(block, heading
                  + u"- Eva Roth — Roth GmbH, Bauleitung\n"
                    "- Jan Berg — Stadtwerke\n"
                    "- Ida Lang — Statik\n"
                    "- Tom Weiß\n"
                    "- Uwe Kern —  , PL \n\n"_s);
}

TEST(BekanntenBlock, NobodyToListGivesTheEmptyText)
{
    EXPECT_EQ(LLMClient::bekanntenBlock({}, {}), QString());
    // A name of blanks and tabs is nobody, even with details.
    EXPECT_EQ(LLMClient::bekanntenBlock({person(u" \t "_s)}, {beteiligterMitFirma(u"  "_s, u"Torbel"_s, u"PL"_s)}), QString());
}

TEST(BekanntenBlock, FirstOfTheSameFoldedNameWinsSoParticipantsBeatPoolPersons)
{
    // The pool list comes first as an argument, but participants are offered first.
    const QString block = LLMClient::bekanntenBlock(
        {person(u"jose muller lang"_s), person(u"Anna Weber"_s), person(u"ANNA  WEBER"_s)},
        {beteiligterMitFirma(u"José Müller-Lang"_s, u"Torbel"_s, u"Architektin"_s),
         beteiligterMitFirma(u"Jose Muller Lang"_s, u"Andere AG"_s)});

    // Case, accents, the hyphen and the doubled blank make no difference when names are compared.
    // The winner is printed as it was spelled, and nothing is merged into it from the losers:
    // Andere AG disappears.
    EXPECT_EQ(block, heading
                  + u"- José Müller-Lang — Torbel, Architektin\n"
                    "- Anna Weber\n\n"_s);
}

TEST(BekanntenBlock, PoolPersonsCarryNoDetails)
{
    Person p = person(u"Lena Hofmann"_s);
    p.email = u"lena@firma.de"_s;
    p.telefon = u"030 1234"_s;
    EXPECT_EQ(LLMClient::bekanntenBlock({p}, {}), heading + u"- Lena Hofmann\n\n"_s);
}

TEST(BekanntenBlock, CappedAtSixtyEntriesWithTheRestCounted)
{
    const QString sixty = LLMClient::bekanntenBlock(numbered(60), {});
    EXPECT_TRUE(sixty.endsWith(u"\n- Person 60\n\n"_s));
    // The heading ends in a line break, so the pattern also matches the first entry and the count
    // comes to exactly 60.
    EXPECT_EQ(sixty.count(u"\n- "_s), 60);
    EXPECT_FALSE(sixty.contains(u"weitere"_s));

    const QString sixtyOne = LLMClient::bekanntenBlock(numbered(61), {});
    EXPECT_TRUE(sixtyOne.endsWith(u"\n- Person 60\n(… 1 weitere nicht aufgeführt)\n\n"_s));
    EXPECT_FALSE(sixtyOne.contains(u"Person 61"_s));

    const QString twoHundred = LLMClient::bekanntenBlock(numbered(200), {});
    EXPECT_TRUE(twoHundred.startsWith(heading + u"- Person 1\n- Person 2\n"_s));
    EXPECT_TRUE(twoHundred.endsWith(u"\n- Person 60\n(… 140 weitere nicht aufgeführt)\n\n"_s));

    // Skipped duplicates do not count towards the cap.
    std::vector<Person> withDuplicate = numbered(60);
    // Differs from Person 1 only in case. If it used up a place, Person 60 would fall out and a
    // line counting 1 more would follow.
    withDuplicate.insert(withDuplicate.begin() + 1, person(u"person 1"_s));
    const QString deduplicated = LLMClient::bekanntenBlock(withDuplicate, {});
    EXPECT_EQ(deduplicated, sixty);
}

} // namespace
