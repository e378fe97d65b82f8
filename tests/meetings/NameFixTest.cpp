/*
 * Checks how misheard names are replaced in a meeting and how such corrections are merged into a
 * stored list. The tests build corrections with k, pass them to NameFix::apply or NameFix::merken
 * and compare the object changed in place, for apply also the returned number of replacements. The
 * table test goes through fix, which puts a text into the title of a fresh Session; the others
 * fill their own objects, so that what must stay unchanged is compared as well.
 */
#include "meetings/NameFix.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace Qt::StringLiterals;

// Gives each correction a random id and leaves personId at its default. Two calls with equal texts
// differ in id, so expectations refer to the object made first and not to a second call.
NamensKorrektur k(const QString& falsch, const QString& richtig)
{
    return NamensKorrektur{.id = QUuid::createUuid(), .falsch = falsch, .richtig = richtig};
}

// One text run through the engine as a meeting title.
std::pair<QString, int> fix(const QString& text, const std::vector<NamensKorrektur>& korrekturen)
{
    Session s;
    s.title = text;
    const int n = NameFix::apply(korrekturen, s);
    return {s.title, n};
}

TEST(NameFix, WholeNamesInAnyCaseAreReplacedLiterally)
{
    // anzahl counts replaced occurrences, not corrections: the first row has one correction and
    // expects 3.
    struct Fall {
        QString text;
        std::vector<NamensKorrektur> korrekturen;
        QString ergebnis;
        int anzahl;
    };
    // The order of replacement shows in the result. In "Jan Meyer und Meyer" the longer name turns
    // the start into "Jan Meier", which leaves one Meyer for Maier, 2 in all; with the short name
    // first it would read "Jan Maier und Maier". In the row "Maier" a single word is replaced
    // twice, by Meier and then Mayer, and counts 2.
    const Fall faelle[] = {
        {u"meyer, MEYER und Meyer"_s, {k(u"Meyer"_s, u"Meier"_s)}, u"Meier, Meier und Meier"_s, 3},
        // Letters on either side keep a word whole; digits, punctuation and brackets are boundaries.
        {u"Meyerhof Obermeyer Meyers"_s, {k(u"Meyer"_s, u"Meier"_s)}, u"Meyerhof Obermeyer Meyers"_s, 0},
        {u"Meyer, (Meyer) Meyer's Meyer2 Meyer-Lang"_s, {k(u"Meyer"_s, u"Meier"_s)},
         u"Meier, (Meier) Meier's Meier2 Meier-Lang"_s, 5},
        {u"Straße Meyerß"_s, {k(u"Meyer"_s, u"Meier"_s)}, u"Straße Meyerß"_s, 0},
        // Characters of regular expressions match only themselves.
        {u"C++ und Cxx, J. Roth und JX Roth"_s, {k(u"C++"_s, u"Cpp"_s), k(u"J. Roth"_s, u"Jan Roth"_s)},
         u"Cpp und Cxx, Jan Roth und JX Roth"_s, 2},
        // Longer misheard names first, whatever the input order.
        {u"Jan Meyer und Meyer"_s, {k(u"Meyer"_s, u"Maier"_s), k(u"Jan Meyer"_s, u"Jan Meier"_s)}, u"Jan Meier und Maier"_s, 2},
        {u"Jan Meyer und Meyer"_s, {k(u"Jan Meyer"_s, u"Jan Meier"_s), k(u"Meyer"_s, u"Maier"_s)}, u"Jan Meier und Maier"_s, 2},
        // Equal lengths keep the input order, and a later one sees what an earlier one wrote.
        {u"Maier"_s, {k(u"Maier"_s, u"Meier"_s), k(u"Meier"_s, u"Mayer"_s)}, u"Mayer"_s, 2},
        // A change of case alone is applied, also where the text already reads right.
        {u"meier und Meier"_s, {k(u"meier"_s, u"Meier"_s)}, u"Meier und Meier"_s, 2},
        {u"Rot"_s, {k(u"Rot"_s, u"Roth $1 \\1 & \\\\"_s)}, u"Roth $1 \\1 & \\\\"_s, 1},
        // Accents count: a name with its umlaut is another name than the one without.
        {u"Müller Muller"_s, {k(u"Muller"_s, u"Müller"_s)}, u"Müller Müller"_s, 1},
        {u"Müller Muller"_s, {k(u"Müller"_s, u"Mueller"_s)}, u"Mueller Muller"_s, 1},
        {u"ÉVA eva"_s, {k(u"éva"_s, u"Eva"_s)}, u"Eva eva"_s, 1},
        // Equal sides are skipped; empty sides are dropped, blanks are not empty.
        {u"Meyer"_s, {k(u"Meyer"_s, u"Meyer"_s), k(QString(), u"X"_s), k(u"Meyer"_s, QString())}, u"Meyer"_s, 0},
        {u"1  2"_s, {k(u"  "_s, u" "_s)}, u"1 2"_s, 1},
    };
    for (const Fall& f : faelle) {
        // Names the row in a failure message. Some rows share their text and differ only in their
        // corrections.
        SCOPED_TRACE(f.text.toStdString());
        const auto [text, anzahl] = fix(f.text, f.korrekturen);
        EXPECT_EQ(text, f.ergebnis);
        EXPECT_EQ(anzahl, f.anzahl);
    }
}

TEST(NameFix, EveryStoredTextOfTheMeetingButTopicsAndDatesChanges)
{
    Session s;
    s.id = u"20260305-143000"_s;
    s.title = u"Termin mit Meyer"_s;
    s.notes = u"Meyer"_s;
    s.segments = {Segment{.start = 1, .end = 2, .text = u"Meyer sagt"_s}, Segment{.start = 2, .end = 3, .text = u"zu Meyer"_s},
                  Segment{.start = 3, .end = 4, .text = u"nichts"_s}};
    Analysis a;
    a.titel = u"Meyer"_s;
    a.summary = u"Meyer und Meyer"_s;
    a.teilnehmer = {u"Meyer"_s, u"Eva"_s};
    a.entscheidungen = {u"Meyer"_s};
    a.offeneFragen = {u"Meyer?"_s};
    a.empfehlungen = {u"Meyer!"_s};
    // The name stands in all three fields here, and the expected copy leaves them as they are.
    a.themen = {Thema{.titel = u"Meyer"_s, .punkte = {u"Meyer"_s}, .ergebnis = u"Meyer"_s}};
    // frist and zeitmarke carry the name too but must keep it. The second entry has no match and
    // adds nothing to the count.
    a.todos = {Todo{.aufgabe = u"Meyer anrufen"_s, .owner = u"Meyer"_s, .frist = u"Meyer"_s, .zeitmarke = u"Meyer"_s},
               Todo{.aufgabe = u"x"_s}};
    s.analysis = a;
    ProtokollDoc p;
    // hinweis gets the name like the others but is missing from the matching chain of the expected
    // object, so it must keep the old spelling.
    p.projekt = p.titel = p.anlass = p.teilnehmende = p.hinweis = p.naechsterMeilenstein = u"Meyer"_s;
    p.kontext = {u"### Meyer"_s, u"- Meyer"_s};
    p.verantwortlichkeiten = {{u"Meyer"_s, u"Meyer"_s, u"Meyer"_s}};
    p.festlegungen = {u"Meyer"_s};
    p.todos = {{u"Meyer"_s, u"Meyer"_s, u"Meyer"_s}};
    p.termine = {{u"Meyer"_s, u"Meyer"_s}};
    s.protokoll = p;

    // Starts from a full copy and edits only what should change, so the comparison finds a
    // forgotten field as well as one changed by mistake.
    Session erwartet = s;
    erwartet.title = u"Termin mit Meier"_s;
    erwartet.segments[0].text = u"Meier sagt"_s;
    erwartet.segments[1].text = u"zu Meier"_s;
    Analysis& ea = *erwartet.analysis;
    ea.titel = u"Meier"_s;
    ea.summary = u"Meier und Meier"_s;
    ea.teilnehmer[0] = ea.entscheidungen[0] = u"Meier"_s;
    ea.offeneFragen[0] = u"Meier?"_s;
    ea.empfehlungen[0] = u"Meier!"_s;
    ea.todos[0].aufgabe = u"Meier anrufen"_s;
    ea.todos[0].owner = u"Meier"_s;
    ProtokollDoc& ep = *erwartet.protokoll;
    ep.projekt = ep.titel = ep.anlass = ep.teilnehmende = ep.naechsterMeilenstein = u"Meier"_s;
    ep.kontext = {u"### Meier"_s, u"- Meier"_s};
    ep.verantwortlichkeiten = {{u"Meier"_s, u"Meier"_s, u"Meier"_s}};
    ep.festlegungen = {u"Meier"_s};
    ep.todos = {{u"Meier"_s, u"Meier"_s, u"Meyer"_s}};
    ep.termine = {{u"Meyer"_s, u"Meier"_s}};

    const int n = NameFix::apply({k(u"Meyer"_s, u"Meier"_s)}, s);
    EXPECT_EQ(s, erwartet);
    // Title 1, segments 2, analysis 9 and minutes 14 make 26. The summary counts twice, as it
    // holds the name twice.
    EXPECT_EQ(n, 1 + 2 + (1 + 2 + 1 + 1 + 1 + 1 + 2) + (4 + 2 + 3 + 1 + 2 + 1 + 1));
}

TEST(NameFix, NothingApplicableLeavesTheMeetingAlone)
{
    Session s;
    s.title = u"Meyer"_s;
    s.segments = {Segment{.text = u"Meyer"_s}};
    const Session vorher = s;
    EXPECT_EQ(NameFix::apply({}, s), 0);
    // A correction with either side empty is dropped whole; an empty richtig does not delete the
    // name from the text.
    EXPECT_EQ(NameFix::apply({k(QString(), u"Meier"_s), k(u"Meyer"_s, QString())}, s), 0);
    EXPECT_EQ(s, vorher);

    // Without analysis and minutes only the title and the segments change; nothing absent appears.
    EXPECT_EQ(NameFix::apply({k(u"Meyer"_s, u"Meier"_s)}, s), 2);
    EXPECT_EQ(s.analysis, std::nullopt);
    EXPECT_EQ(s.protokoll, std::nullopt);
}

TEST(NameFix, RememberingUpdatesBySpellingInAnyCaseAndNeverRemoves)
{
    const QUuid eva = QUuid::createUuid();
    const QUuid jan = QUuid::createUuid();
    NamensKorrektur efa = k(u"Efa"_s, u"Eva"_s);
    efa.personId = eva;
    const NamensKorrektur berk = k(u"Berk"_s, u"Berg"_s);
    std::vector<NamensKorrektur> gespeichert{efa, berk};

    NamensKorrektur efaNeu = k(u"EFA"_s, u"Eva Roth"_s); // no participant: the stored link stays
    NamensKorrektur janNeu = k(u"Jahn"_s, u"Jan"_s);
    janNeu.personId = jan;
    NamensKorrektur janNochmal = k(u"jahn"_s, u"Jan Berg"_s); // finds the one appended just before
    NamensKorrektur umlaut = k(u"Muller"_s, u"Müller"_s);
    NamensKorrektur mitUmlaut = k(u"Müller"_s, u"Mueller"_s); // accents count: another name
    // Two entries are stored and five come in. "EFA" and "jahn" find an existing entry, the other
    // three are appended, which gives 2 + 3 = 5.
    NameFix::merken(gespeichert, {efaNeu, janNeu, janNochmal, umlaut, mitUmlaut});

    // Stops here on a wrong size, because the indexes below would reach past the end.
    ASSERT_EQ(gespeichert.size(), 5u);
    EXPECT_EQ(gespeichert[0].id, efa.id);
    // A hit takes over only the new richtig; the id, the first spelling of falsch and the link of
    // the stored entry remain.
    EXPECT_EQ(gespeichert[0].falsch, u"Efa"_s);
    EXPECT_EQ(gespeichert[0].richtig, u"Eva Roth"_s);
    EXPECT_EQ(gespeichert[0].personId, eva);
    EXPECT_EQ(gespeichert[1], berk);
    EXPECT_EQ(gespeichert[2].id, janNeu.id);
    EXPECT_EQ(gespeichert[2].falsch, u"Jahn"_s);
    EXPECT_EQ(gespeichert[2].richtig, u"Jan Berg"_s);
    // The second "jahn" carries no personId and so does not clear the one set by the first.
    EXPECT_EQ(gespeichert[2].personId, jan);
    EXPECT_EQ(gespeichert[3], umlaut);
    EXPECT_EQ(gespeichert[4], mitUmlaut);
}

} // namespace
} // namespace kx
