/*
 * Checks how the sidebar orders, searches and groups meetings, projects and teams, how it stores
 * collapsed sections, and how durations and to-do counts come out. Most tests build records in a
 * local vector, pass pointers to them through the functions and compare ids joined into short
 * texts, so the vectors must outlive the results. The search is tested twice over: the plain
 * search on a session gives the expected answer, and the search on its prepared text must agree,
 * also when it starts from the hit of the key typed before. The to-do counts take the current time
 * as an argument and so do not depend on the clock.
 */
#include "model/DailyTodoLogic.h"
#include "model/SidebarOrdnung.h"

#include "support/Sprache.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace SidebarOrdnung;

Session meeting(const QString& id, double createdAt, const QString& title = QStringLiteral("Besprechung"),
                std::optional<QString> projectId = std::nullopt)
{
    Session s;
    s.id = id;
    s.title = title;
    s.createdAt = Date{createdAt};
    s.projectId = std::move(projectId);
    return s;
}

// Without a third argument gruppe stays empty, which the grouping treats as belonging to no group.
Project project(const QString& id, const QString& name, const QString& gruppe = {})
{
    Project p;
    p.id = id;
    p.name = name;
    p.gruppe = gruppe;
    return p;
}

// Reads through the pointers, so the records must still be alive when this is called.
template<class T> QStringList idsOf(const std::vector<const T*>& list)
{
    QStringList out;
    for (const T* t : list)
        out << t->id;
    return out;
}

// Writes each section as its id, a colon and its meetings in order, such as "p1:m2,m1", so that
// one comparison covers sections, members and both orders.
QStringList gruppenIds(const std::vector<SessionGruppe>& gruppen)
{
    QStringList out;
    for (const auto& g : gruppen)
        out << g.id + QStringLiteral(":") + idsOf(g.sessions).join(u',');
    return out;
}

class SidebarOrdnungTest : public test::IsolatedTest {};

TEST_F(SidebarOrdnungTest, MeetingOrdersAreStableAndUnknownTextsSortNewestFirst)
{
    // Store order: a, b, c, d; b and c share a creation time, a and d titles equal but for case.
    const std::vector<Session> store{meeting("a", 100, "apfel"), meeting("b", 300, "Beta"),
                                     meeting("c", 300, "alpha"), meeting("d", 200, "Apfel")};
    // The pointers lead into store, which must neither change nor go away while they are in use.
    const auto all = pointers(store);
    struct Case {
        const char* sortRaw;
        QStringList expected;
    };
    // Equal keys keep the store order in both directions: dateAsc gives a, d, b, c, whereas a
    // plain reversal of dateDesc would put c before b. By title a and d count as equal since case
    // is ignored, so a, stored first, comes first.
    const Case cases[] = {
        {"dateDesc", {"b", "c", "d", "a"}},
        {"dateAsc", {"a", "d", "b", "c"}},
        {"title", {"c", "a", "d", "b"}},
        {"DateDesc", {"b", "c", "d", "a"}},
        {"", {"b", "c", "d", "a"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(idsOf(displayedSessions(all, QString(), QString::fromLatin1(c.sortRaw))), c.expected) << c.sortRaw;
    // For an unknown text this function itself returns nothing; the fall back to newest first
    // shows in the displayedSessions rows above.
    EXPECT_FALSE(sortOrderFromRaw(QStringLiteral("DateDesc")));
    EXPECT_EQ(sortOrderFromRaw(QStringLiteral("title")), SortOrder::title);
}

TEST_F(SidebarOrdnungTest, SearchTrimsFoldsCaseButNotAccentsAndLooksIntoSegments)
{
    Session cafe = meeting("cafe", 1, QStringLiteral("Café"));
    Session notiz = meeting("notiz", 2);
    notiz.notes = QStringLiteral("das budget steht");
    Session transkript = meeting("transkript", 3);
    transkript.segments = {Segment{0, 1, QStringLiteral("Hallo")}, Segment{1, 2, QStringLiteral("Zeitplan prüfen")}};
    const std::vector<Session> store{cafe, notiz, transkript};
    const auto all = pointers(store);

    struct Case {
        QString typed;
        QStringList expected;
    };
    // The creation times 1, 2 and 3 put transkript first when everything matches, as it does for
    // input that is blank after trimming. "cafe" finds nothing although a meeting has that very
    // id: the accent counts, and the id is not searched.
    const Case cases[] = {
        {QStringLiteral("   \t"), {"transkript", "notiz", "cafe"}},
        {QStringLiteral(" BUDGET\t"), {"notiz"}},
        {QStringLiteral("cafe"), {}},
        {QStringLiteral("CAFÉ"), {"cafe"}},
        {QStringLiteral("zeitplan"), {"transkript"}},
        {QStringLiteral("budget\nsteht"), {}}, // line breaks are not trimmed
    };
    for (const auto& c : cases)
        EXPECT_EQ(idsOf(displayedSessions(all, suchAnfrage(c.typed), QStringLiteral("dateDesc"))), c.expected)
            << c.typed.toStdString();
}

TEST_F(SidebarOrdnungTest, PreparedSearchTextFindsExactlyWhatTheSearchFinds)
{
    // Letters whose lower case and case folding part ways, characters
    // outside the basic plane, line breaks, zero units, and each searched field.
    const auto mit = [](const char* id, const QString& title, const QString& notes, const QStringList& segmente) {
        Session s = meeting(QString::fromLatin1(id), 1, title);
        s.notes = notes;
        for (const QString& text : segmente)
            s.segments.push_back(Segment{0, 1, text});
        return s;
    };
    // Texts with a zero unit are built with fromUtf16 and an explicit length, because without one
    // the zero would end them.
    const Session sessions[] = {
        mit("scharf", QStringLiteral("Straße"), {}, {QStringLiteral("GROSSE Pläne"), QStringLiteral("ẞ am Anfang")}),
        mit("punkt", QStringLiteral("İstanbul Reise"), QStringLiteral("DİREKT"), {}),
        mit("sigma", QStringLiteral("ΟΔΟΣ"), {}, {QStringLiteral("λόγος"), QStringLiteral("ΛΌΓΟΣ")}),
        mit("kelvin", QStringLiteral("200 \u212A"), QStringLiteral("Kelvin"), {}),
        mit("ebene", QStringLiteral("Plan 😀 B"), {}, {QStringLiteral("\U00010400 Deseret")}),
        mit("zeilen", QStringLiteral("Notiz"), QStringLiteral("Budget\nsteht"), {}),
        mit("umlaut", QStringLiteral("Termin"), {}, {QStringLiteral("erst"), QStringLiteral("ÜBERGABE an Müller")}),
        mit("null", QStringLiteral("Plan"), QString::fromUtf16(u"x\0y", 3), {QStringLiteral("Budget")}),
        mit("wieder", QStringLiteral("Budget"), QStringLiteral("bunt"), {QStringLiteral("und budgetbudget")}),
    };
    // The keys with zero units tell a hit inside a text from one across two. "x", zero, "y" is the
    // whole note of one meeting and must be found there. "n", zero, zero, "e" fits just the joined
    // form of "termin", an empty note and "erst", and no single text holds it.
    const QString anfragen[] = {
        QStringLiteral("ß"), QStringLiteral("ss"), QStringLiteral("strasse"), QStringLiteral("straße"),
        QStringLiteral("i"), QStringLiteral("i\u0307"), QStringLiteral("istanbul"), QStringLiteral("direkt"),
        QStringLiteral("ς"), QStringLiteral("σ"), QStringLiteral("όγος"), QStringLiteral("οδοσ"),
        QStringLiteral("k"), QStringLiteral("200 k"), QStringLiteral("😀"), QStringLiteral("plan 😀 b"),
        QStringLiteral("\U00010428"), QStringLiteral("budget\nsteht"), QStringLiteral("übergabe"),
        QStringLiteral("uebergabe"), QStringLiteral("müller"), QStringLiteral("n m"), QString(),
        // Across the end of one text into the next.
        QString::fromUtf16(u"n\0x", 3), QString::fromUtf16(u"x\0y", 3), QString::fromUtf16(u"n\0\0e", 4),
        QStringLiteral("terminerst"),
        // A unit beyond Latin-1 whose low byte a Latin-1 text has ('a').
        QStringLiteral("š"),
    };
    // Shorter and longer again, a key beyond Latin-1 after one within,
    // surrogates, and zero units after a hit.
    const QList<QStringList> folgen{
        {QStringLiteral("budg"), QStringLiteral("bu"), QStringLiteral("budget"), QStringLiteral("budgetb")},
        {QStringLiteral("müll"), QStringLiteral("müllerš"), QStringLiteral("müller")},
        {QStringLiteral("plan \xd83d"), QStringLiteral("plan 😀"), QStringLiteral("plan 😀 b")},
        {QStringLiteral("plan"), QString::fromUtf16(u"plan\0x", 6), QString::fromUtf16(u"plan\0", 5)},
        {QStringLiteral("x"), QString::fromUtf16(u"x\0", 2), QString::fromUtf16(u"x\0y", 3), QString::fromUtf16(u"x\0y\0", 4)},
    };
    // gefunden and gefragt count hits and questions for the check at the end. falsch gathers the
    // failing key sequences, so the end reports their number and the first twenty instead of one
    // failure for each.
    int gefunden = 0, gefragt = 0;
    QStringList falsch;
    for (const Session& s : sessions) {
        // Built once for the meeting and used for all its questions. The expected answers come
        // from the passt that gets no prepared text.
        const Suchtext klein = suchtext(s);
        // Besides the table: every two and three units of each lower-cased
        // text, its first and last ones included, and the two units either
        // side of each text's end, which no text holds together.
        QStringList texte{s.titelAnzeige().toLower(), s.notes.toLower()};
        for (const Segment& seg : s.segments)
            texte << seg.text.toLower();
        QStringList stuecke(std::begin(anfragen), std::end(anfragen));
        // The order is title, notes, segments, the one the joined block further down needs. From
        // "abc" the inner loops take ab, bc and abc. They cut by UTF-16 units, so halves of
        // surrogate pairs are among the keys too.
        for (qsizetype t = 0; t < texte.size(); ++t) {
            for (qsizetype n = 2; n <= 3; ++n)
                for (qsizetype i = 0; i + n <= texte[t].size(); ++i)
                    stuecke << texte[t].mid(i, n);
            // A pair is formed only where both neighbours have text. "plan" followed by "budget",
            // for instance, would give "nb".
            if (t + 1 < texte.size() && !texte[t].isEmpty() && !texte[t + 1].isEmpty())
                stuecke << texte[t].right(1) + texte[t + 1].left(1);
        }
        QHash<QString, bool> erwartet;
        for (const QString& anfrage : std::as_const(stuecke)) {
            // Kept by key, because the sequences below ask for the same keys many times over.
            erwartet[anfrage] = passt(s, anfrage);
            gefunden += erwartet[anfrage] ? 1 : 0;
            ++gefragt;
            EXPECT_EQ(passt(s, klein, anfrage), erwartet[anfrage]) << s.id.toStdString() << " / " << anfrage.toStdString();
        }

        // Keys typed one after another, each starting from the hit kept for
        // the one before: every key of the table after every other (longer,
        // shorter, unrelated), and from each place of the texts joined as
        // the block holds them, the key growing unit by unit past the bytes
        // a hit keeps, into the next text and up to the block's end.
        const auto folge = [&](const QStringList& tasten) {
            // The kept hit belongs to one meeting and one sequence, so each sequence starts with a
            // fresh one and an empty previous key.
            Fundstelle fund;
            QString vorige;
            for (const QString& anfrage : tasten) {
                // Single units and longer pieces of the block are not in the table yet, so their
                // expected answer is worked out on first use.
                if (!erwartet.contains(anfrage))
                    erwartet[anfrage] = passt(s, anfrage);
                // Suchschritt is given the new key and the one before it, while fund carries the
                // earlier hit and is updated in place. For that reason vorige must move on after
                // each key, whether it was found or not. Zero units are shown as 0 in the message.
                if (passt(s, klein, Suchschritt(anfrage, vorige), fund) != erwartet[anfrage])
                    falsch << s.id + QStringLiteral(": ") + tasten.join(QStringLiteral(" → ")).replace(QChar(0), u'0');
                vorige = anfrage;
            }
        };
        for (const QStringList& tasten : folgen)
            folge(tasten);
        // All ordered pairs are tried, a key after itself included, so the number of sequences
        // grows with the square of the list.
        for (const QString& vorher : std::as_const(stuecke))
            for (const QString& anfrage : std::as_const(stuecke))
                folge({vorher, anfrage});
        // The lower-cased texts, each closed by a zero unit: the meeting "wieder" gives budget, 0,
        // bunt, 0, und budgetbudget, 0.
        const QString block = texte.join(QChar(0)) + QChar(0);
        for (qsizetype i = 0; i < block.size(); ++i) {
            QStringList tasten;
            // From each start the keys get longer by one unit, to three units beyond
            // Fundstelle::behalten or to the end of the block. Starting at the u of "bunt" they
            // are u, un, unt and so on. Once a key takes in the closing zero, no single text holds
            // it and a kept hit must not survive.
            for (qsizetype n = 1; n <= qsizetype(Fundstelle::behalten) + 3 && i + n <= block.size(); ++n)
                tasten << block.mid(i, n);
            folge(tasten);
        }
    }
    EXPECT_TRUE(falsch.isEmpty()) << falsch.size() << " sequences, first: "
                                  << falsch.mid(0, 20).join(u'\n').toStdString();
    // The table must hold finds and misses alike to show anything.
    EXPECT_GT(gefunden, int(std::size(sessions)));
    EXPECT_LT(gefunden, gefragt);
}

// A longer key whose units a meeting has, but not side by side, is turned
// down by the units alone, and so is one whose pairs the title and the other
// texts hold only between them; one whose pairs one of them holds is left
// to the texts.
TEST_F(SidebarOrdnungTest, SearchUnitsTurnDownAKeyWhosePairsAMeetingLacks)
{
    Session s = meeting(QStringLiteral("paare"), 1, QStringLiteral("Abnahme"));
    s.notes = QStringLiteral("Kosten");
    s.segments.push_back(Segment{0, 1, QStringLiteral("Zeitplan")});
    const Suchtext klein = suchtext(s);
    // A reference into klein, which has to live as long as it is used.
    const SuchEinheiten& einheiten = klein.einheiten();
    // The answer has three values: false means the key cannot occur, true that it is found without
    // looking at the texts, and nullopt that the texts have to be searched.
    struct Fall {
        const char* anfrage;
        std::optional<bool> antwort;
    };
    // The texts are "abnahme", "kosten" and "zeitplan". "ek" and "nz" would arise only across the
    // end of one into the next, so they are turned down. The pairs of "planab" all occur, but pl
    // and la just in the segment and ab just in the title, so no side holds them together. A
    // single unit such as "b" is settled at once, since having the unit is already the hit.
    const Fall faelle[] = {
        {"ab", std::nullopt},   {"me", std::nullopt},   {"abnahme", std::nullopt}, {"an", std::nullopt},
        {"ek", false},          {"nz", false},          {"kostenz", false},        {"ba", false},
        {"abk", false},         {"planab", false},      {"b", true},               {"q", false},
        {"nahme", std::nullopt}, {"sten", std::nullopt}, {"nahmeit", false}, {"kostenab", false},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(einheiten.entscheiden(QString::fromLatin1(f.anfrage)), f.antwort) << f.anfrage;
}

// The search texts lower-case as QString::toLower does, every unit of the
// basic plane and characters beyond it, each beside letters that change, and
// note every unit they hold: a search for it still finds the meeting.
TEST_F(SidebarOrdnungTest, SearchTextsLowerCaseEveryCharacterAsQtDoes)
{
    QStringList einzeln;
    // The counter is wider than 16 bits on purpose: a char16_t would wrap round after 0xffff and
    // the loop would not end. The range takes in the zero unit and unpaired surrogates.
    for (char32_t u = 0; u <= 0xffff; ++u)
        einzeln << QString(QChar(char16_t(u)));
    // These three lie beyond the basic plane and take two units each.
    einzeln << QStringLiteral("\U00010400") << QStringLiteral("\U0001F600") << QStringLiteral("\U0001E900");
    QStringList falsch;
    for (const QString& zeichen : std::as_const(einzeln)) {
        // The character stands at the end of the title, at the start of the notes, between other
        // letters in one segment and alone in another, so its lower case is checked in each of
        // these places.
        Session s = meeting(QStringLiteral("m"), 1, QStringLiteral("Ab") + zeichen);
        s.notes = zeichen + QStringLiteral("Ö");
        s.segments.push_back(Segment{0, 1, QStringLiteral("xy ") + zeichen + QStringLiteral(" É")});
        s.segments.push_back(Segment{0, 1, zeichen});
        const Suchtext klein = suchtext(s);
        // Lower case can be longer than the character itself: İ becomes i and a combining dot. The
        // key may therefore have more than one unit.
        const QString anfrage = zeichen.toLower();
        const bool gleich = klein.titel() == s.titelAnzeige().toLower() && klein.notiz() == s.notes.toLower()
            && klein.segmente() == 2 && klein.segment(0) == s.segments[0].text.toLower()
            && klein.segment(1) == s.segments[1].text.toLower();
        // Fails on a text that differs from toLower or on a search that disagrees with the plain
        // one. The message gives the code point, since many of these characters cannot be printed.
        if (!gleich || passt(s, klein, anfrage) != passt(s, anfrage))
            falsch << QStringLiteral("U+%1").arg(zeichen.toUcs4().value(0), 4, 16, QLatin1Char('0'));
    }
    EXPECT_TRUE(falsch.isEmpty()) << falsch.join(u' ').toStdString();
}

// The default title is found and sorted by the words the list shows: German
// in the German interface, English in the English one.
TEST_F(SidebarOrdnungTest, TheDefaultTitleIsSearchedAndSortedAsShown)
{
    const std::vector<Session> store{meeting("20250314-093000", 1, QStringLiteral("Aufnahme 20250314-093000")),
                                     meeting("k", 2, QStringLiteral("Kickoff")),
                                     meeting("z", 3, QStringLiteral("Zeitplan"))};
    const auto all = pointers(store);
    struct Case {
        bool englisch;
        const char* typed;
        QStringList expected;
    };
    const Case cases[] = {
        {false, "aufnahme", {"20250314-093000"}},
        {false, "recording", {}},
        {true, "Recording 2025", {"20250314-093000"}},
        {true, "aufnahme", {}},
        {true, "kick", {"k"}},
    };
    for (const auto& c : cases) {
        // Holds the language switch just for the English rows and drops it at the end of the pass,
        // so a German row after an English one would still run in German.
        std::optional<test::Englisch> englisch;
        if (c.englisch)
            englisch.emplace();
        const QString anfrage = suchAnfrage(QString::fromUtf8(c.typed));
        EXPECT_EQ(idsOf(displayedSessions(all, anfrage, QStringLiteral("dateDesc"))), c.expected) << c.typed;
        // The prepared text contains the shown title, so it is built here, after the switch. One
        // made under the other language would still hold the old word and disagree with the plain
        // search.
        for (const Session& s : store)
            EXPECT_EQ(passt(s, suchtext(s), anfrage), passt(s, anfrage)) << c.typed << " / " << s.id.toStdString();
    }
    // In German "Aufnahme" sorts before "Kickoff". In English the same meeting shows as
    // "Recording" and moves between "Kickoff" and "Zeitplan", though its stored title has not
    // changed.
    EXPECT_EQ(idsOf(displayedSessions(all, QString(), QStringLiteral("title"))), (QStringList{"20250314-093000", "k", "z"}));
    const test::Englisch englisch;
    EXPECT_EQ(idsOf(displayedSessions(all, QString(), QStringLiteral("title"))), (QStringList{"k", "20250314-093000", "z"}));
    const QCollator order = textOrder();
    // The comparison of two single meetings must follow the same shown titles as the sorted list.
    EXPECT_TRUE(vorher(store[1], store[0], SortOrder::title, order));
}

TEST_F(SidebarOrdnungTest, MeetingSectionsPutUnassignedFirstAndProjectsByTheirNewestMeeting)
{
    const std::vector<Project> projects{project("p1", "Eins"), project("p2", "Zwei"), project("p3", "Leer")};
    const std::vector<Session> store{
        meeting("m1", 100, "x", "p1"), meeting("m2", 400, "x", "p1"), meeting("m3", 300, "x", "p2"),
        meeting("m4", 50, "x", "geloescht"), meeting("m5", 60, "x"),
    };
    const auto projektListe = pointers(projects);
    const auto all = pointers(store);

    // m4 names a project that does not exist and joins m5 among the unassigned, which stand first
    // although 60 is older than any time in a project. p1 comes before p2 because its newest
    // meeting has 400 against 300. p3 has no meeting and gets no section.
    EXPECT_EQ(gruppenIds(sessionGruppen(displayedSessions(all, {}, "dateDesc"), projektListe)),
              (QStringList{"ohne:m5,m4", "p1:m2,m1", "p2:m3"}));
    // The section order does not follow the meeting order.
    EXPECT_EQ(gruppenIds(sessionGruppen(displayedSessions(all, {}, "dateAsc"), projektListe)),
              (QStringList{"ohne:m4,m5", "p1:m1,m2", "p2:m3"}));
    // Equal newest times keep the project store order.
    const std::vector<Session> tie{meeting("a", 100, "x", "p2"), meeting("b", 100, "x", "p1")};
    // Meeting a comes first in the list and belongs to p2, yet p1 leads: at equal times the order
    // of the projects decides, not that of the meetings.
    EXPECT_EQ(gruppenIds(sessionGruppen(displayedSessions(pointers(tie), {}, "dateDesc"), projektListe)),
              (QStringList{"p1:b", "p2:a"}));
    // Without projects every meeting is unassigned; without meetings there is no section.
    EXPECT_EQ(gruppenIds(sessionGruppen(displayedSessions(all, {}, "dateDesc"), {})),
              (QStringList{"ohne:m2,m3,m1,m5,m4"}));
    EXPECT_TRUE(sessionGruppen({}, projektListe).empty());
    // Fetched again for the names: section 0 is the fixed one for unassigned meetings, section 1
    // carries the name of its project.
    const auto gruppen = sessionGruppen(displayedSessions(all, {}, "dateDesc"), projektListe);
    EXPECT_EQ(gruppen[0].name, QStringLiteral("Neu / ohne Projekt"));
    EXPECT_EQ(gruppen[1].name, QStringLiteral("Eins"));
}

TEST_F(SidebarOrdnungTest, ProjectGroupsByExactTextInNameOrderWithTheUngroupedLast)
{
    struct Case {
        const char* name;
        std::vector<Project> projects;
        QStringList expected; // id=name:projects
    };
    // A section id is "pg-" and the group text, unchanged. A group really called "ohne" would then
    // share its id with the ungrouped section, so it gets "pg:ohne". The ungrouped section is
    // called "Projekte" when it stands alone and "Ohne Gruppe" beside others. Names sort without
    // regard to case, but "Alpha" and "Alpha " stay two groups, and a single blank is a group as
    // well.
    const Case cases[] = {
        {"nur ungruppiert", {project("1", "A"), project("2", "B")}, {"pg-ohne=Projekte:1,2"}},
        {"gemischt",
         {project("1", "A", "Beta"), project("2", "B"), project("3", "C", "alpha"), project("4", "D", "Beta")},
         {"pg-alpha=alpha:3", "pg-Beta=Beta:1,4", "pg-ohne=Ohne Gruppe:2"}},
        {"nur gruppiert", {project("1", "A", "X")}, {"pg-X=X:1"}},
        {"exakter Text",
         {project("1", "A", "Alpha"), project("2", "B", "Alpha "), project("3", "C", " ")},
         {"pg- = :3", "pg-Alpha=Alpha:1", "pg-Alpha =Alpha :2"}},
        {"Gruppe namens ohne", {project("1", "A", "ohne"), project("2", "B")},
         {"pg:ohne=ohne:1", "pg-ohne=Ohne Gruppe:2"}},
        {"leer", {}, {}},
    };
    for (const auto& c : cases) {
        QStringList got;
        // The list made by pointers is a temporary and may be gone once the loop body runs. The
        // body reads the projects themselves, which live on in cases.
        for (const auto& g : projektGruppen(pointers(c.projects)))
            got << g.id + "=" + g.name + ":" + idsOf(g.projekte).join(u',');
        EXPECT_EQ(got, c.expected) << c.name;
    }
    const std::vector<Project> mixed{project("1", "A", "Beta"), project("2", "B", "alpha"), project("3", "C", "Beta")};
    // Each group name appears once, in the same order as the sections.
    EXPECT_EQ(alleGruppen(pointers(mixed)), (QStringList{"alpha", "Beta"}));
}

TEST_F(SidebarOrdnungTest, TeamGroupsKeepEmptyTeamsAndCollectStrayPersonsLast)
{
    auto team = [](const char* name) { return Team{QUuid::createUuid(), QString::fromUtf8(name), {}, {}, 0}; };
    const std::vector<Team> teams{team("beta"), team("Alpha"), team("alpha")};
    auto person = [](const char* name, std::optional<QUuid> teamId) {
        Person p;
        p.id = QUuid::createUuid();
        p.name = QString::fromUtf8(name);
        p.teamId = teamId;
        return p;
    };
    // zoe and Anna belong to "beta", stored in the opposite of name order. Max refers to a team
    // that does not exist and bert to none, so both must end up in the last group.
    const std::vector<Person> personen{person("zoe", teams[0].id), person("Anna", teams[0].id),
                                       person("Max", QUuid::createUuid()), person("bert", std::nullopt)};
    const auto gruppen = teamGruppen(teams, personen);
    QStringList got;
    for (const auto& g : gruppen) {
        QStringList namen;
        for (const Person* p : g.personen)
            namen << p->name;
        got << g.name + ":" + namen.join(u',');
    }
    // "Alpha" and "alpha" differ in case alone and stand in store order, both kept although they
    // have no members. Persons are sorted by name within a group, so Anna comes before zoe.
    EXPECT_EQ(got, (QStringList{"Alpha:", "alpha:", "beta:Anna,zoe", "Ohne Team:bert,Max"}));
    // The key of a team is its id in capitals and without braces; the group of strays has the
    // fixed key ohneTeam. Without teams and persons that group is left out too.
    EXPECT_EQ(gruppen[0].schluessel, teams[1].id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(gruppen.back().schluessel, ohneTeam);
    EXPECT_TRUE(teamGruppen({}, {}).empty());
}

TEST_F(SidebarOrdnungTest, CollapsedSectionsAreStoredSortedAndJoined)
{
    QString raw;
    // toggled returns the new text and leaves its argument alone, so the result has to be
    // assigned. "ohne" goes in first but ends up second, because digits sort before letters.
    raw = toggled(raw, QStringLiteral("ohne"));
    raw = toggled(raw, QStringLiteral("20260301-100000"));
    EXPECT_EQ(raw, QStringLiteral("20260301-100000\nohne"));
    // Empty lines are skipped, so a stray line break does not turn into a section with an empty
    // id.
    EXPECT_EQ(collapsed(QStringLiteral("\nb\n\na")), (QSet<QString>{"a", "b"}));
    raw = toggled(raw, QStringLiteral("ohne"));
    // Removing the last id must give an empty text, with no line break left over.
    raw = toggled(raw, QStringLiteral("20260301-100000"));
    EXPECT_EQ(raw, QString());
}

} // namespace
} // namespace kx

namespace kx {
namespace {

TEST(DurationTextTest, WholeMinutesAndTwoDigitSecondsCutTowardZero)
{
    // Fractions are cut and not rounded: 59.9 stays 0:59 and does not become 1:00. Minutes run on
    // past the hour, so 3725 seconds are 62 times 60 and 5 more, shown as 62:05.
    const std::pair<double, const char*> cases[] = {
        {0, "0:00 min"}, {61.5, "1:01 min"}, {59.9, "0:59 min"}, {3725, "62:05 min"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(SidebarOrdnung::durationText(seconds), QString::fromLatin1(text)) << seconds;
}

class DailyTodoCountTest : public test::IsolatedTest {};

TEST_F(DailyTodoCountTest, TimeFiltersCutAtTheStartOfTomorrowAndOfTheDaySevenDaysOn)
{
    const QDateTime jetzt(QDate(2026, 3, 10), QTime(15, 0));
    // The week counted from 10 March ends where 17 March begins, and that instant itself no longer
    // belongs to it.
    const QDateTime inSieben = QDate(2026, 3, 17).startOfDay();
    // Without a due time faellig stays unset, which differs from being due now.
    auto lose = [](std::optional<QDateTime> faellig, bool erledigt = false,
                   AufgabenKontext k = AufgabenKontext::intern) {
        LoseAufgabe a;
        a.id = QUuid::createUuid();
        a.erledigt = erledigt;
        a.kontext = k;
        if (faellig)
            a.faellig = Date::fromDateTime(*faellig);
        return a;
    };
    const std::vector<LoseAufgabe> aufgaben{
        lose(std::nullopt),                               // open without date
        lose(jetzt.addDays(-1)),                          // overdue
        lose(inSieben),                                   // just outside the week
        lose(inSieben.addSecs(-60), false, AufgabenKontext::lead), // just inside
        lose(jetzt, true),                                // done
    };
    using A = TodoFilter::Art;
    // Today takes the overdue task alone, as its limit is the start of 11 March and there is no
    // lower one. The week adds the task one minute before 17 March. Four are open. The context
    // filters count open tasks: the done one is intern as well, yet intern gives 3.
    const std::pair<TodoFilter, int> cases[] = {
        {TodoFilter::zeit(A::heute), 1},    {TodoFilter::zeit(A::woche), 2},
        {TodoFilter::zeit(A::offen), 4},    {TodoFilter::zeit(A::erledigt), 1},
        {TodoFilter::fuer(AufgabenKontext::intern), 3}, {TodoFilter::fuer(AufgabenKontext::lead), 1},
        {TodoFilter::fuer(AufgabenKontext::privat), 0},
    };
    for (const auto& [filter, n] : cases)
        EXPECT_EQ(int(DailyTodoLogic::loseGefiltert(aufgaben, filter, jetzt).size()), n) << int(filter.art);

    Project p;
    ProjektGate gate;
    gate.id = QUuid::createUuid();
    // The gate is due today and the task viaGate has no date of its own, so that task can count
    // for today only through the date of its gate.
    gate.zieldatum = Date::fromDateTime(jetzt);
    p.gates = {gate};
    ProjektAufgabe viaGate;
    viaGate.gateId = gate.id;
    ProjektAufgabe ohneDatum;
    ProjektAufgabe meilenstein;
    meilenstein.art = ProjektAufgabe::Art::milestone;
    ProjektAufgabe abgenommen;
    abgenommen.status = ProjektAufgabe::Status::abgenommen;
    p.aufgaben = {viaGate, ohneDatum, meilenstein, abgenommen};
    // Holds a pointer to p, which is filled completely before and must stay in place during the
    // counts.
    const std::vector<const Project*> projects{&p};
    // Today counts the task dated by its gate. Open adds the one without a date, while the
    // milestone and the task with status abgenommen are left out. That task does not appear under
    // done either, where the count is 0.
    EXPECT_EQ(DailyTodoLogic::projektAnzahl(projects, TodoFilter::zeit(A::heute), std::nullopt, jetzt), 1);
    EXPECT_EQ(DailyTodoLogic::projektAnzahl(projects, TodoFilter::zeit(A::offen), std::nullopt, jetzt), 2);
    EXPECT_EQ(DailyTodoLogic::projektAnzahl(projects, TodoFilter::zeit(A::erledigt), std::nullopt, jetzt), 0);
}

} // namespace
} // namespace kx
