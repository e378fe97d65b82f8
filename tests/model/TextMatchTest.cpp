/*
 * Fixes the rules for comparing, finding, splitting, folding and replacing names in text. Each
 * suite runs one TextMatch function over a table of cases written as UTF-8 literals. The rules
 * build on each other: finding and replacing work on the parts between separators, and compare a
 * part with the name regardless of case.
 */
#include "model/TextMatch.h"

#include "RecordTesting.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

struct PairCase {
    const char* a;
    const char* b;
    bool expected;
};

// googletest finds this overload through the namespace of its argument, so it must stay beside the
// struct. Failures then show the texts instead of raw bytes.
void PrintTo(const PairCase& c, std::ostream* os)
{
    *os << '"' << c.a << "\" / \"" << c.b << '"';
}

class Gleich : public testing::TestWithParam<PairCase> {};

TEST_P(Gleich, ComparesWholeNamesFolded)
{
    const auto& c = GetParam();
    EXPECT_EQ(TextMatch::gleich(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.expected);
}

// Case, accents, blanks and punctuation do not count, but word order does. An umlaut matches its
// base letter and not the two-letter spelling: "Jörg" equals "Jorg" and not "Joerg". A text with
// nothing left after folding equals nothing, not even itself, as "?!" shows.
INSTANTIATE_TEST_SUITE_P(TextMatch, Gleich, testing::Values(
    PairCase{"Jürgen Roth", "jurgen roth", true},
    PairCase{"Jürgen Roth", "JÜRGEN  ROTH", true},
    PairCase{"Jürgen Roth", "Juergen Roth", false},
    PairCase{"Jürgen-Roth", "Jürgen Roth", true},
    PairCase{"Roth, Jürgen", "Jürgen Roth", false},
    PairCase{"Eva Maier / Ole Sand", "Eva Maier", false},
    PairCase{"Jörg Bär", "Jorg Bar", true},
    PairCase{"Jörg Bär", "Joerg Baer", false},
    PairCase{"José Åberg", "jose aberg", true},
    // Precomposed and decomposed spellings are the same name.
    PairCase{"J\xC3\xBCrgen", "Ju\xCC\x88rgen", true},
    PairCase{"", "", false},
    PairCase{"  ", "", false},
    PairCase{"?!", "?!", false},
    PairCase{"Team 2", "team2", true},
    PairCase{"Team ½", "Team", false},
    PairCase{"Eva 😀 Maier", "Eva Maier", true}));

struct NenntCase {
    const char* text;
    const char* name;
    bool expected;
};

void PrintTo(const NenntCase& c, std::ostream* os)
{
    *os << '"' << c.text << "\" names \"" << c.name << '"';
}

class Nennt : public testing::TestWithParam<NenntCase> {};

TEST_P(Nennt, MatchesOnePartAsAWhole)
{
    const auto& c = GetParam();
    EXPECT_EQ(TextMatch::nennt(QString::fromUtf8(c.text), QString::fromUtf8(c.name)), c.expected);
}

// The text is split and one whole part must equal the name. A comma separates and a bracket does
// not, so "Eva Maier, Leitung" matches and "Eva Maier (Leitung)" does not. The name is not split:
// "Nord & Partner" is not found because the text falls into "Nord" and "Partner".
INSTANTIATE_TEST_SUITE_P(TextMatch, Nennt, testing::Values(
    NenntCase{"Eva Maier / Ole Sand", "Eva Maier", true},
    NenntCase{"Eva Maier / Ole Sand", "Ole Sand", true},
    NenntCase{"Eva Maier und Ole Sand", "ole sand", true},
    NenntCase{"Eva Maier Und Ole Sand", "Ole Sand", false},
    NenntCase{"Eva Maier", "Eva", false},
    NenntCase{"E. Maier", "Eva Maier", false},
    NenntCase{"Eva Maier (Leitung)", "Eva Maier", false},
    NenntCase{"Eva Maier, Leitung", "Eva Maier", true},
    NenntCase{"Nord & Partner", "Nord & Partner", false},
    NenntCase{"Eva Maier sowie Ole Sand", "Ole Sand", true},
    NenntCase{"Eva Maier; Ole Sand", "Ole Sand", true},
    NenntCase{"Eva Maier+Ole Sand", "Ole Sand", true},
    NenntCase{"Eva Maier\nOle Sand", "Ole Sand", false},
    NenntCase{"", "Eva Maier", false},
    NenntCase{"Eva Maier", "", false},
    NenntCase{"Eva Maier / ", "/", false},
    NenntCase{"?! / Eva", "?!", false}));

struct TextCase {
    const char* text;
    QStringList expected;
};

void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class NamensTeile : public testing::TestWithParam<TextCase> {};

TEST_P(NamensTeile, SplitsAtTheSeparatorTable)
{
    EXPECT_EQ(TextMatch::namensTeile(QString::fromUtf8(GetParam().text)), GetParam().expected);
}

// Parts are trimmed, empty ones are dropped, and order and repeats are kept. The word "und"
// separates only in lower case with a blank on both sides, so "Eva Maier und" stays one part.
INSTANTIATE_TEST_SUITE_P(TextMatch, NamensTeile, testing::Values(
    TextCase{" Eva Maier /Ole Sand,, & Team A sowie  Jürgen Roth ",
             {"Eva Maier", "Ole Sand", "Team A", QString::fromUtf8("Jürgen Roth")}},
    TextCase{"Bund und Land", {"Bund", "Land"}},
    TextCase{"Eva Maier und", {"Eva Maier und"}},
    TextCase{"Bund UND Land", {"Bund UND Land"}},
    TextCase{"Bundund Land", {"Bundund Land"}},
    TextCase{"Bund\tund Land", {"Bund\tund Land"}},
    // The blanks that " und " needs may come from around an earlier separator.
    TextCase{"A / und B", {"A", "B"}},
    TextCase{"R&D", {"R", "D"}},
    TextCase{"Eva, Eva", {"Eva", "Eva"}},
    TextCase{"", {}},
    TextCase{" / , ", {}}));

struct WordsCase {
    const char* text;
    const char* expected;
};

void PrintTo(const WordsCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class Words : public testing::TestWithParam<WordsCase> {};

TEST_P(Words, GivesSingleBlankSeparatedFoldedWords)
{
    EXPECT_EQ(TextMatch::words(QString::fromUtf8(GetParam().text)), QString::fromUtf8(GetParam().expected));
}

// Only a plain blank separates words. Other characters that are not letters or digits vanish
// without leaving a gap, so "Go-Live 2.0" gives "golive 20" and a tab or line break joins its
// neighbours.
INSTANTIATE_TEST_SUITE_P(TextMatch, Words, testing::Values(
    WordsCase{"  Workshop-Teilnehmer  festlegen ", "workshopteilnehmer festlegen"},
    WordsCase{"Übergabe, Go-Live 2.0", "ubergabe golive 20"},
    WordsCase{"Übergabe\tGo-Live", "ubergabegolive"},
    WordsCase{"Go\xC2\xA0Live", "golive"},
    WordsCase{"Go\nLive !", "golive"},
    WordsCase{"", ""},
    WordsCase{"!!!", ""},
    WordsCase{" a - b ", "a b"}));

// In each case alt is the name to look for and neu the text put in its place.
struct ErsetzenCase {
    const char* text;
    const char* alt;
    const char* neu;
    const char* expected;
};

void PrintTo(const ErsetzenCase& c, std::ostream* os)
{
    *os << '"' << c.text << "\" " << c.alt << " -> " << c.neu;
}

class NamenErsetzen : public testing::TestWithParam<ErsetzenCase> {};

TEST_P(NamenErsetzen, ReplacesOnlyWholeNamesAndKeepsTheRest)
{
    const auto& c = GetParam();
    EXPECT_EQ(TextMatch::namenErsetzen(QString::fromUtf8(c.text), QString::fromUtf8(c.alt), QString::fromUtf8(c.neu)),
              QString::fromUtf8(c.expected));
}

// A part is replaced when it equals the old name apart from case; separators and the blanks around
// it stay. Renaming "Jan" to "Jan Oberholz" twice changes nothing the second time, because the
// part is then no longer just "Jan".
INSTANTIATE_TEST_SUITE_P(TextMatch, NamenErsetzen, testing::Values(
    ErsetzenCase{"Jan, Team Bau", "Jan", "Jan Oberholz", "Jan Oberholz, Team Bau"},
    // Never inside another name, and not when the name only begins a longer part.
    ErsetzenCase{"Janine, Team Bau", "Jan", "Jan Oberholz", "Janine, Team Bau"},
    ErsetzenCase{"Jan Oberholz", "Jan", "Jan Oberholz", "Jan Oberholz"},
    ErsetzenCase{"Janine, JAN , jan und Ole/Jan", "Jan", "Jana", "Janine, Jana , Jana und Ole/Jana"},
    ErsetzenCase{"  Jan  ", "Jan", "Jana", "  Jana  "},
    ErsetzenCase{"Eva sowie Jan; Jan+Jan & Jan", "Jan", "J", "Eva sowie J; J+J & J"},
    ErsetzenCase{"Jan Und Eva", "Jan", "Jana", "Jan Und Eva"},
    ErsetzenCase{"", "Jan", "Jana", ""},
    // An empty name names nothing, not even the empty places of a list.
    ErsetzenCase{"Eva, , Ole", "", "Jana", "Eva, , Ole"},
    ErsetzenCase{"Eva, , Ole", " ", "Jana", "Eva, , Ole"}));

} // namespace
} // namespace kx
