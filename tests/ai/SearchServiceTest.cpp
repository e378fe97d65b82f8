/*
 * Checks SearchService step by step: splitting a query into terms, counting them in a text,
 * cutting an excerpt, ranking hits, and building the context text from hits. The pure text
 * functions run as plain tests; those working on meetings and projects use a fixture with a fixed
 * clock. The data lives in local vectors and is passed as vectors of pointers. Hits are compared
 * by id, where m- marks a meeting and p- a project, so one comparison covers both selection and
 * order.
 */
#include "ai/SearchService.h"
#include "base/Clock.h"
#include "base/Graphemes.h"
#include "support/Sprache.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using namespace kx;

Session meeting(const QString& id, const QString& title, std::vector<QString> segmente = {},
                std::optional<QString> projekt = std::nullopt)
{
    Session s;
    s.id = id;
    s.title = title;
    s.createdAt = Date::fromDateTime(QDateTime(QDate(2026, 3, 5), QTime(14, 30)));
    s.projectId = std::move(projekt);
    for (QString& text : segmente)
        s.segments.push_back(Segment{.text = std::move(text)});
    return s;
}

Project projekt(const QString& id, const QString& name)
{
    Project p;
    p.id = id;
    p.name = name;
    return p;
}

// The pointers refer to the elements of v, so v must outlive the result and must not grow while it
// is used.
template<class T> std::vector<const T*> zeiger(const std::vector<T>& v)
{
    std::vector<const T*> out;
    for (const T& r : v)
        out.push_back(&r);
    return out;
}

std::vector<QString> ids(const std::vector<SearchHit>& hits)
{
    std::vector<QString> out;
    for (const SearchHit& h : hits)
        out.push_back(h.id());
    return out;
}

TEST(SearchTerms, SplitAtEverythingButLettersAndNumbersAndDropShortWords)
{
    // Words under three characters are dropped: KI und EU-Recht breaks into KI, und, EU and Recht,
    // of which und and recht remain, in lower case. Underscore, slash and apostrophe separate too,
    // so Q3 and the s of Team's fall away. A repeated word stays in the list twice.
    const struct {
        QString query;
        QStringList terms;
    } faelle[] = {
        {u"KI und EU-Recht"_s, {u"und"_s, u"recht"_s}},
        {u"KI EU ab"_s, {}},
        {u"… !!! -- ?"_s, {}},
        {u"Plan plan"_s, {u"plan"_s, u"plan"_s}},
        {u"Budget_2026/Q3 'Team's"_s, {u"budget"_s, u"2026"_s, u"team"_s}},
        {u"GEBÜHR"_s, {u"gebühr"_s}},
        {u"Gebu\u0308hr"_s, {u"gebu\u0308hr"_s}}, // a combining mark stays inside its letter
        {u"日本語の会議"_s, {u"日本語の会議"_s}},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(SearchService::terms(f.query), f.terms) << f.query.toStdString();
}

TEST(SearchOccurrences, FoldCaseAndDiacriticsCountWithoutOverlap)
{
    // Counts add up over the terms: Planung und Plan contains plan twice and the term is listed
    // twice, which makes 4. Counting resumes behind a match, so aaaa holds aaa once. Diacritics
    // are ignored on both sides, but ue does not stand for ü, hence 3 and not 4 in the first row.
    const struct {
        QString text;
        QStringList terms;
        qint64 anzahl;
    } faelle[] = {
        {u"Gebühr, GEBÜHR, Gebuhr, Gebuehr"_s, {u"gebühr"_s}, 3},
        {u"Gebu\u0308hr und Gebühr"_s, {u"gebuhr"_s}, 2}, // decomposed text
        {u"aaaa"_s, {u"aaa"_s}, 1},
        {u"Planung und Plan"_s, {u"plan"_s, u"plan"_s}, 4},
        {u"Planung"_s, {}, 0},
        {u"Straße"_s, {u"strasse"_s}, 0}, // no transliteration
        {u"İstanbul"_s, {u"istanbul"_s}, 1},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(SearchService::occurrences(f.text, f.terms), f.anzahl) << f.text.toStdString();
}

TEST(SearchSnippet, CutsCharactersAroundTheFirstTermThatOccurs)
{
    // The radius counts characters on either side of the match: with 4, Die and a space stand
    // before Migration, a space and der after it. Line breaks come out as spaces.
    const QString text = u"Einleitung\nDie Migration der Datenbank\nist beschlossen."_s;
    // The second term decides when the first occurs nowhere.
    EXPECT_EQ(SearchService::snippet(text, {u"fehlt"_s, u"migration"_s}, 4), u"…Die Migration der…"_s);
    // Nothing precedes this match, and the line break is one of the three characters after it. The
    // ellipsis is set even where the text itself ends.
    EXPECT_EQ(SearchService::snippet(text, {u"einleitung"_s}, 3), u"…Einleitung Di…"_s);
    EXPECT_EQ(SearchService::snippet(text, {u"beschlossen"_s}, 200), u"…Einleitung Die Migration der Datenbank ist beschlossen.…"_s);
    EXPECT_EQ(SearchService::snippet(text, {u"nirgends"_s}, 90), QString());
    EXPECT_EQ(SearchService::snippet(text, {}, 90), QString());

    // Radii count what a reader sees as one character, also before a decomposed match.
    const QString bunt = u"👍🏽👨‍👩‍👧 x Gebu\u0308hr y 🇩🇪🇩🇪"_s;
    // To the left, four characters are the family, a space, x and a space; to the right a space,
    // y, a space and one flag. Counted in code units, both cuts would fall inside an emoji.
    EXPECT_EQ(SearchService::snippet(bunt, {u"gebühr"_s}, 4), u"…👨‍👩‍👧 x Gebu\u0308hr y 🇩🇪…"_s);
}

class SearchServiceTest : public test::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        // The meeting helper uses 14:30 of this same day, which is why the subtitle reads Heute.
        Clock::setFixed(QDateTime(QDate(2026, 3, 5), QTime(18, 0)));
    }
};

TEST_F(SearchServiceTest, HitsRankByMatchesAndKeepMeetingsBeforeProjectsOnEqualScores)
{
    // s2 scores 3, one match in the title and two in the transcript; s1, s4 and both projects
    // score 1. Among equals meetings come first, and the projects keep the order given: p2 follows
    // p1 although Andere sorts before Migration Nord.
    std::vector<Session> sessions{
        meeting(u"s1"_s, u"Jour fixe"_s, {u"Die Migration startet."_s}),
        meeting(u"s2"_s, u"Migration"_s, {u"Migration, Migration."_s}),
        meeting(u"s3"_s, u"Kantine"_s, {u"Nichts davon."_s}),
        meeting(u"s4"_s, u"Review"_s, {u"migration"_s}),
    };
    std::vector<Project> projects{projekt(u"p1"_s, u"Migration Nord"_s), projekt(u"p2"_s, u"Andere"_s)};
    // Empty fields and empty lists still take a line in the searchable text, so the name and the
    // first document are seven line breaks apart. The excerpt expected below shows them as seven
    // spaces.
    projects[1].dokumente.push_back({.name = u"Plan.pdf"_s, .text = u"Vorwort\nDie MIGRATION ist heikel."_s});

    const auto hits = SearchService::search(u"Migration"_s, SearchScope::global(), zeiger(sessions), zeiger(projects));
    EXPECT_EQ(ids(hits), (std::vector<QString>{u"m-s2"_s, u"m-s1"_s, u"m-s4"_s, u"p-p1"_s, u"p-p2"_s}));
    EXPECT_EQ(hits[0].score, 3);
    EXPECT_EQ(hits[0].subtitle, u"Heute, 14:30"_s);
    EXPECT_TRUE(hits[0].snippet.startsWith(u"…Migration"_s)) << hits[0].snippet.toStdString();
    EXPECT_EQ(hits[3].subtitle, u"Projekt"_s);
    // Found only in a document: the excerpt comes from the document's text.
    EXPECT_EQ(hits[4].snippet, u"…Andere       Plan.pdf Vorwort Die MIGRATION ist heikel.…"_s);

    EXPECT_TRUE(SearchService::search(u"KI EU"_s, SearchScope::global(), zeiger(sessions), zeiger(projects)).empty());
    EXPECT_TRUE(SearchService::search(u"Migration"_s, SearchScope::global(), zeiger(sessions), zeiger(projects),
                                      [] { return true; })
                    .empty())
        << "a search that is no longer wanted ends without hits";
}

// A meeting without a title of its own is found and listed by the title the
// interface shows.
TEST_F(SearchServiceTest, TheDefaultTitleIsSearchedAndShownInTheInterfaceLanguage)
{
    // The first title is the default one, Aufnahme followed by the meeting's id; the second
    // meeting has the word merely in its transcript. Switching the language must therefore change
    // the first match and leave the second.
    const std::vector<Session> sessions{meeting(u"20260305-143000"_s, u"Aufnahme 20260305-143000"_s),
                                        meeting(u"20260305-150000"_s, u"Baubesprechung"_s, {u"Aufnahme der Mängel"_s})};
    const std::vector<Project> keine;
    const auto suche = [&](const QString& text) {
        return SearchService::search(text, SearchScope::global(), zeiger(sessions), zeiger(keine));
    };
    EXPECT_EQ(ids(suche(u"aufnahme"_s)).size(), 2u);
    EXPECT_TRUE(suche(u"recording"_s).empty());

    const test::Englisch englisch;
    const auto hits = suche(u"recording"_s);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].refId, u"20260305-143000"_s);
    EXPECT_EQ(hits[0].title, u"Recording 20260305-143000"_s);
    EXPECT_EQ(ids(suche(u"aufnahme"_s)), ids(suche(u"mängel"_s))) << "only the transcript still says Aufnahme";
}

TEST_F(SearchServiceTest, ProjectScopeSearchesTheProjectAndItsMeetingsOnly)
{
    // The three meetings and the first two projects contain the term once, so the scope alone
    // decides: p1 yields its one meeting and itself, p3 nothing, the global search five hits.
    std::vector<Session> sessions{
        meeting(u"s1"_s, u"Angebot"_s, {}, u"p1"_s),
        meeting(u"s2"_s, u"Angebot"_s, {}, u"p2"_s),
        meeting(u"s3"_s, u"Angebot"_s),
    };
    std::vector<Project> projects{projekt(u"p1"_s, u"Angebot Nord"_s), projekt(u"p2"_s, u"Angebot Süd"_s),
                                  projekt(u"p3"_s, u"Leer"_s)};
    const auto s = zeiger(sessions);
    const auto p = zeiger(projects);
    EXPECT_EQ(ids(SearchService::search(u"angebot"_s, SearchScope::project(u"p1"_s), s, p)),
              (std::vector<QString>{u"m-s1"_s, u"p-p1"_s}));
    EXPECT_TRUE(SearchService::search(u"angebot"_s, SearchScope::project(u"p3"_s), s, p).empty());
    EXPECT_EQ(SearchService::search(u"angebot"_s, SearchScope::global(), s, p).size(), 5u);
}

TEST_F(SearchServiceTest, SearchableTextsJoinTheirPartsInOrder)
{
    Session s = meeting(u"s"_s, u"Titel"_s, {u"eins"_s, u"zwei"_s});
    s.notes = u"Notiz"_s;
    s.analysis = Analysis{.summary = u"Kurz"_s, .entscheidungen = {u"E1"_s, u"E2"_s}, .todos = {Todo{.aufgabe = u"T1"_s}},
                          .offeneFragen = {u"F1"_s}, .empfehlungen = {u"R1"_s}};
    EXPECT_EQ(SearchService::searchableText(s), u"Titel\nNotiz\nKurz\nE1\nE2\nT1\nF1\nR1\neins zwei"_s);

    Project p = projekt(u"p"_s, u"Name"_s);
    p.systemwissen = u"SW"_s;
    p.aufgaben.push_back({.titel = u"A"_s, .notizen = u"an"_s});
    p.risiken.push_back({.titel = u"R"_s, .gegenmassnahme = u"G"_s});
    p.beteiligte.push_back({.name = u"Eva"_s, .funktion = u"PL"_s, .notizen = u"n"_s});
    p.analysis = ProjectAnalysis{.status = u"grün"_s, .summary = u"gut"_s};
    p.dokumente.push_back({.name = u"D"_s, .text = u"Text"_s});
    // The two blank lines after SW are fields left unset here, since an empty part keeps its line.
    // The fields of one task, risk or participant share a line.
    EXPECT_EQ(SearchService::searchableText(p), u"Name\nSW\n\n\nA an\nR G\nEva PL n\ngrün\ngut\nD\nText"_s);
}

TEST_F(SearchServiceTest, ContextBlocksFollowTheBudgetAndTheFirstEightHits)
{
    Project p = projekt(u"p1"_s, u"Nordwerk"_s);
    p.systemwissen = u"SAP"_s;
    p.analysis = ProjectAnalysis{};
    p.aufgaben.push_back({.titel = u"Angebot"_s, .art = ProjektAufgabe::Art::milestone});
    p.aufgaben.push_back({.titel = u"Fertig"_s, .status = ProjektAufgabeStatus::abgenommen});
    p.risiken.push_back({.titel = u"Lieferverzug"_s, .wahrscheinlichkeit = 3, .auswirkung = 2});
    p.dokumente.push_back({.name = u"Vertrag"_s, .text = u"Die Migration ist Teil des Vertrags."_s});
    p.dokumente.push_back({.name = u"Leer"_s, .text = u"Nichts."_s});
    // A hundred matching segments meet the limit of 40 checked below; the greeting in front does
    // not match and must not be carried along.
    std::vector<QString> segmente(100, u"Migration Schritt"_s);
    segmente.insert(segmente.begin(), u"Begrüßung"_s);
    Session s = meeting(u"20260305-143000"_s, u"Kick-off"_s, segmente);
    std::vector<Project> projects{p};
    std::vector<Session> sessions{s};
    const std::vector<SearchHit> hits{
        {.kind = SearchHit::Kind::projekt, .refId = u"p1"_s},
        {.kind = SearchHit::Kind::projekt, .refId = u"weg"_s}, // gone since the search: costs nothing
        {.kind = SearchHit::Kind::meeting, .refId = u"20260305-143000"_s},
    };
    const QString ctx = SearchService::context(u"Migration"_s, hits, zeiger(sessions), zeiger(projects), 80000);
    const QString projektBlock = u"## Projekt: Nordwerk\nSystemwissen: SAP\nStatus: \nZusammenfassung: \n"
                                 "Offene Einträge:\n- [milestone] Angebot\nRisiken:\n- Lieferverzug (Score 6)\n"
                                 "Dokument Vertrag: …Die Migration ist Teil des Vertrags.…\n"_s;
    ASSERT_TRUE(ctx.startsWith(projektBlock + u"\n\n## Meeting: Kick-off (2026-03-05)\nPassende Transkript-Stellen:\n"_s))
        << ctx.toStdString();
    EXPECT_EQ(ctx.count(u"- Migration Schritt"_s), 40);
    EXPECT_FALSE(ctx.contains(u"Begrüßung"_s));

    // A block needs more than 500 characters of budget to be started: 500 gives nothing, while 501
    // below gives a block cut to exactly that length.
    EXPECT_EQ(SearchService::context(u"Migration"_s, hits, zeiger(sessions), zeiger(projects), 500), QString());
    std::vector<Project> lang{projekt(u"p1"_s, u"Nordwerk"_s)};
    lang[0].systemwissen = QString(1000, u'x');
    const QString knapp = SearchService::context(u"Migration"_s, hits, zeiger(sessions), zeiger(lang), 501);
    EXPECT_EQ(knapp.size(), 501) << "one block, cut silently";
    EXPECT_TRUE(knapp.startsWith(u"## Projekt: Nordwerk\nSystemwissen: xxx"_s));
    EXPECT_TRUE(knapp.endsWith(u"xxx"_s));
    // The project block takes about 200 of the 600 characters. The 400 left are too few for
    // another block, so the meeting is dropped whole and not cut.
    const QString gekuerzt = SearchService::context(u"Migration"_s, hits, zeiger(sessions), zeiger(projects), 600);
    EXPECT_EQ(gekuerzt, projektBlock) << "what is left after the first block is under 500";

    // Twelve hits: blocks of the first eight only.
    std::vector<Session> viele;
    std::vector<SearchHit> zwoelf;
    // Counting starts at 0, so the eighth block is Treffen 7. Unlike Treffen 1, neither 7 nor 8 is
    // the beginning of another title here.
    for (int i = 0; i < 12; ++i) {
        viele.push_back(meeting(u"m%1"_s.arg(i), u"Treffen %1"_s.arg(i), {u"Migration"_s}));
        zwoelf.push_back({.kind = SearchHit::Kind::meeting, .refId = u"m%1"_s.arg(i)});
    }
    const QString acht = SearchService::context(u"Migration"_s, zwoelf, zeiger(viele), {}, 80000);
    EXPECT_EQ(acht.count(u"## Meeting: "_s), 8);
    EXPECT_TRUE(acht.contains(u"Treffen 7"_s));
    EXPECT_FALSE(acht.contains(u"Treffen 8"_s));
}

TEST_F(SearchServiceTest, ContextBudgetCountsCharactersNotCodeUnits)
{
    // One family emoji is one character but eight UTF-16 code units. The heading takes 12
    // characters, so 508 of the 600 families fit into 520. A budget in code units would end after
    // 63 and a half of them, in the middle of a character.
    std::vector<Project> projects{projekt(u"p"_s, QString(u"👨‍👩‍👧"_s).repeated(600))};
    const QString ctx = SearchService::context(u"x"_s, {{.kind = SearchHit::Kind::projekt, .refId = u"p"_s}}, {},
                                               zeiger(projects), 520);
    EXPECT_EQ(Graphemes::count(ctx), 520);
    EXPECT_TRUE(ctx.endsWith(u"👨‍👩‍👧"_s)) << "a cut never splits a character";
}

} // namespace
