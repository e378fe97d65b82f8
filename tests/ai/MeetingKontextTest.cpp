/*
 * Pins both ends of five LLMClient tasks: the exact text each one sends and how its answer is read
 * back into typed results. A test sets the model's answer with antwort(), runs the call to its end
 * through warte(), then looks at gesendet() or at the result. The order matters: the answer has to
 * stand before the call, and gesendet() is read after the call it describes. One antwort() can
 * serve several calls in a row. Failures are taken with fehlerVon(), and the error log shows
 * whether the raw answer was kept.
 */
#include "LLMAufgabenTest.h"

#include "ai/RohJSON.h"

namespace kx {
namespace {

using namespace Qt::StringLiterals;
using test::fehlerVon;
using test::warte;

// The random id makes each task distinguishable, so results can be compared by id. Owner and notes
// are filled in because the requests are compared as whole strings: a field that slipped into one
// would fail the comparison.
ProjektAufgabe aufgabeMitNotizen(const QString& titel, const QString& notizen = {})
{
    ProjektAufgabe a;
    a.id = QUuid::createUuid();
    a.titel = titel;
    a.notizen = notizen;
    a.verantwortlich = u"Eva"_s; // never sent
    return a;
}

// The optional arguments stay empty when omitted, which the team list test uses to get entries
// with both details, one or none.
Beteiligter beteiligter(const QString& name, const QString& funktion = {}, const QString& organisation = {})
{
    return Beteiligter{.id = QUuid::createUuid(), .name = name, .funktion = funktion, .organisation = organisation};
}

Session sitzung(const QString& id, const QString& titel, std::vector<Segment> segmente)
{
    Session s;
    s.id = id;
    s.title = titel;
    s.segments = std::move(segmente);
    return s;
}

// The day really is a Friday, which the expected "(Freitag)" depends on. The expected "Heute"
// lines name the same day, although no caller passes a value for today.
Date freitag()
{
    return Date::fromDateTime(QDateTime(QDate(2026, 3, 6), QTime(9, 15)));
}

using MeetingKontext = test::LLMAufgabenTest;

// --- meeting feedback ---

TEST_F(MeetingKontext, FeedbackRequestNumbersTheOpenTasksByTitleOnly)
{
    // An empty object is a complete answer for this task, so the call succeeds and the request can
    // be examined.
    antwort(u"{}"_s);
    warte(LLMClient().meetingRueckmeldungen({.transcript = u"Eva: Das Angebot ist raus.\nJan: Statik dauert."_s,
                                             .offeneAufgaben = {aufgabeMitNotizen(u"Angebot"_s, u"geheim"_s), aufgabeMitNotizen(u"Statik"_s)}}));
    Gesendet g = gesendet();
    // The numbers are zero-based positions in offeneAufgaben, and an answer refers to its task by
    // them. The notes "geheim" appear nowhere in the expected text.
    EXPECT_EQ(g.user, u"OFFENE AUFGABEN (nummeriert):\n[0] Angebot\n[1] Statik\n\nTRANSKRIPT:\n"
                      "Eva: Das Angebot ist raus.\nJan: Statik dauert."_s);
    EXPECT_EQ(g.maxTokens, 3000);
    EXPECT_TRUE(g.system.startsWith(u"Du vergleichst ein Meeting-Transkript mit den nummerierten OFFENEN Aufgaben"_s));

    // No tasks: heading, one empty line, transcript; the transcript is cut at 100,000 characters.
    const QString lang = QString(99'999, u'a') + u"🚀b"_s;
    // The rocket takes two UTF-16 units in a QString but counts as one character: 99,999 + 1 fills
    // the limit, so it is kept whole and only the "b" goes. A cut by units would split the
    // surrogate pair.
    warte(LLMClient().meetingRueckmeldungen({.transcript = lang}));
    EXPECT_EQ(gesendet().user, u"OFFENE AUFGABEN (nummeriert):\n\nTRANSKRIPT:\n"_s + QString(99'999, u'a') + u"🚀"_s);
}

TEST_F(MeetingKontext, FeedbackCandidatesResolveAgainstTheListSent)
{
    const std::vector<ProjektAufgabe> offen{aufgabeMitNotizen(u"Angebot"_s), aufgabeMitNotizen(u"Statik"_s)};
    // Seven entries go in and four come out. Dropped are the third, whose effort is a text, and
    // those numbered 2 and -1, which lie outside the two tasks sent. The unknown key "extra" does
    // no harm, and neither does an effort of null.
    antwort(u"{\"kandidaten\":["
            "{\"nummer\":0,\"typ\":\"erledigt\",\"aussage\":\"Angebot ist raus.\"},"
            "{\"nummer\":1,\"typ\":\"verzoegerung\",\"aussage\":\"Dauert.\",\"restaufwand_pt\":2.5,\"extra\":1},"
            "{\"nummer\":1,\"typ\":\"verzoegerung\",\"restaufwand_pt\":\"2\"},"
            "{\"nummer\":2,\"typ\":\"erledigt\"},"
            "{\"nummer\":-1,\"typ\":\"erledigt\"},"
            "{\"nummer\":0,\"typ\":\"statuswechsel\",\"restaufwand_pt\":null},"
            "{\"typ\":\"thema\",\"aussage\":\"ohne Nummer\"}]}"_s);
    const auto r = warte(LLMClient().meetingRueckmeldungen({.transcript = u"x"_s, .offeneAufgaben = offen}));
    // The entry with a text for the effort is dropped alone; numbers beyond the list name no task.
    ASSERT_EQ(r.kandidaten.size(), 4u);
    // The model only knows the position, so the client has to turn number 0 back into the id of
    // the task at that place in the list sent.
    EXPECT_EQ(r.kandidaten[0].aufgabeId, offen[0].id);
    EXPECT_EQ(r.kandidaten[0].typ, u"erledigt"_s);
    EXPECT_EQ(r.kandidaten[0].restaufwandPt, std::nullopt);
    EXPECT_EQ(r.kandidaten[1].aufgabeId, offen[1].id);
    EXPECT_EQ(r.kandidaten[1].restaufwandPt, 2.5);
    // This is the sixth entry of the answer, moved up to index 2 by the three dropped before it.
    EXPECT_EQ(r.kandidaten[2].typ, u"statuswechsel"_s);
    EXPECT_EQ(r.kandidaten[2].aufgabeId, offen[0].id);
    // No number at all is different from a wrong one: the candidate stays, just without a task,
    // while an entry with number 2 or -1 is removed.
    EXPECT_EQ(r.kandidaten[3].nummer, std::nullopt);
    EXPECT_EQ(r.kandidaten[3].aufgabeId, std::nullopt);
    EXPECT_EQ(r.kandidaten[3].aussage, u"ohne Nummer"_s);

    // An object without "kandidaten" means that nothing was found and is no error.
    antwort(u"{}"_s);
    EXPECT_TRUE(warte(LLMClient().meetingRueckmeldungen({.transcript = u"x"_s, .offeneAufgaben = offen})).kandidaten.empty());
}

TEST_F(MeetingKontext, FeedbackAnswerThatIsNoObjectIsLogged)
{
    // (An array holding objects would have its first object cut out.)
    const QString roh = u"[\"erledigt\", 0]"_s;
    antwort(roh);
    const auto e = fehlerVon<AIError>(LLMClient().meetingRueckmeldungen({.transcript = u"x"_s}));
    // ASSERT ends the test here if no such error came, because the next line dereferences e.
    ASSERT_TRUE(e);
    EXPECT_EQ(e->art(), AIError::Art::badJSON);
    // The log entry is looked up by the name of the task and must hold the answer unchanged.
    EXPECT_TRUE(geloggt(u"meetingRueckmeldungen"_s, roh));
}

// --- name mapping ---

TEST_F(MeetingKontext, NameMappingRequestListsTheTeamKnowledgeAndTranscript)
{
    // The list has to be there even when empty: this task treats a bare {} as a bad answer, unlike
    // the feedback task.
    antwort(u"{\"korrekturen\":[]}"_s);
    // Covers the forms of a team line: function and organisation joined by a comma, the
    // organisation alone, no brackets when both are empty, and an empty name, which still gets its
    // "- " line.
    const std::vector<Beteiligter> team{beteiligter(u"Eva Roth"_s, u"Bauleitung"_s, u"Roth GmbH"_s),
                                        beteiligter(u"Jan Berg"_s, {}, u"Stadtwerke"_s), beteiligter(u"Ida Lang"_s),
                                        beteiligter(QString())};
    EXPECT_TRUE(warte(LLMClient().nameMapping({.transcript = u"Efa Rot sagt"_s, .team = team, .wissen = u"System Kontorix"_s})).empty());
    Gesendet g = gesendet();
    EXPECT_EQ(g.user, u"TEAMLISTE (korrekte Schreibweisen):\n- Eva Roth (Bauleitung, Roth GmbH)\n- Jan Berg (Stadtwerke)\n"
                      "- Ida Lang\n- \n\nPROJEKTWISSEN (Auszug):\nSystem Kontorix\n\nTRANSKRIPT:\nEfa Rot sagt"_s);
    EXPECT_EQ(g.maxTokens, 4000);
    EXPECT_TRUE(g.system.startsWith(u"Du prüfst Eigennamen in einem automatisch erstellten Meeting-Transkript"_s));

    // No team, no knowledge; knowledge and transcript are cut at 4,000 and 120,000 characters.
    warte(LLMClient().nameMapping({.transcript = QString(120'001, u'x')}));
    // The two empty parts behave differently: the team list leaves a placeholder in its heading,
    // while the knowledge section disappears together with its heading.
    EXPECT_EQ(gesendet().user, u"TEAMLISTE: (keine hinterlegt)\n\nTRANSKRIPT:\n"_s + QString(120'000, u'x'));
    warte(LLMClient().nameMapping({.transcript = u"t"_s, .wissen = QString(4'001, u'w')}));
    EXPECT_EQ(gesendet().user, u"TEAMLISTE: (keine hinterlegt)\n\nPROJEKTWISSEN (Auszug):\n"_s + QString(4'000, u'w') + u"\n\nTRANSKRIPT:\nt"_s);
}

TEST_F(MeetingKontext, NameMappingKeepsUsableCorrectionsAndLinksParticipants)
{
    const std::vector<Beteiligter> team{beteiligter(u"José Müller-Lang"_s), beteiligter(u"Eva Roth"_s)};
    // Nine entries go in and five come out: the first three, "Muller" and "Torbell". An entry that
    // cannot be read costs only itself, not the list around it.
    antwort(u"{\"korrekturen\":["
            "{\"falsch\":\" Jose Mueller \",\"richtig\":\"José Müller-Lang\",\"person\":\"jose muller lang\"},"
            "{\"falsch\":\"Efa\",\"richtig\":\"Eva\",\"person\":\"Eva Roth\"},"
            "{\"falsch\":\"Efa\",\"richtig\":\"Eva\",\"person\":\"Niemand\"},"
            "{\"falsch\":\"  \",\"richtig\":\"X\"},"
            "{\"falsch\":\"Y\"},"
            "{\"falsch\":\"roth\",\"richtig\":\"Roth\"},"
            "{\"falsch\":\"Muller\",\"richtig\":\"Müller\",\"person\":null},"
            "{\"falsch\":7,\"richtig\":\"Sieben\"},"
            "{\"falsch\":\"Torbell\",\"richtig\":\"Torbel\"}]}"_s);
    const auto k = warte(LLMClient().nameMapping({.transcript = u"x"_s, .team = team}));
    // Blank or missing sides, a change of case alone and the entry with a number are dropped; the rest stay in order.
    ASSERT_EQ(k.size(), 5u);
    // Outer blanks are trimmed from the answer's " Jose Mueller ".
    EXPECT_EQ(k[0].falsch, u"Jose Mueller"_s);
    // The person is matched loosely: "jose muller lang" finds "José Müller-Lang", so case, accents
    // and the hyphen make no difference.
    EXPECT_EQ(k[0].personId, team[0].id);
    EXPECT_EQ(k[1].falsch, u"Efa"_s);
    EXPECT_EQ(k[1].personId, team[1].id);
    EXPECT_EQ(k[2].falsch, u"Efa"_s);
    // A person who is not in the team costs only the link; the correction itself is kept.
    EXPECT_EQ(k[2].personId, std::nullopt);
    // The same pair of spellings is not merged, so each correction needs an id of its own to be
    // told apart.
    EXPECT_NE(k[1].id, k[2].id);
    EXPECT_EQ(k[3].richtig, u"Müller"_s); // an umlaut is a real correction
    EXPECT_EQ(k[4].richtig, u"Torbel"_s);
    EXPECT_EQ(k[4].personId, std::nullopt);
}

TEST_F(MeetingKontext, NameMappingWithoutItsListIsABadAnswer)
{
    // An object without the list, a list that is null and plain prose all count as bad answers.
    // Only an explicit empty list says that there is nothing to correct.
    for (const QString& roh : {u"{}"_s, u"{\"korrekturen\":null}"_s, u"Keine Fehler gefunden."_s}) {
        antwort(roh);
        const auto e = fehlerVon<AIError>(LLMClient().nameMapping({.transcript = u"x"_s}));
        ASSERT_TRUE(e) << roh.toStdString();
        EXPECT_EQ(e->art(), AIError::Art::badJSON);
        EXPECT_TRUE(geloggt(u"nameMapping"_s, roh));
    }
}

// --- deadline inference ---

TEST_F(MeetingKontext, DeadlineRequestCarriesMeetingDayWeekdayTodayAndTheCallersNumbers)
{
    antwort(u"{}"_s);
    // The numbers are deliberately neither dense nor sorted, as they must be sent just as the
    // caller gave them. The third entry holds an empty text, not nullopt: it still gets the "Frist
    // laut Meeting" suffix with nothing behind it, whereas nullopt leaves the suffix out.
    const std::vector<DeadlineTodo> todos{{7, u"Angebot schicken"_s, std::nullopt},
                                          {2, u"Statik prüfen"_s, u"bis Freitag"_s},
                                          {3, u"Termin"_s, QString()}};
    EXPECT_TRUE(warte(LLMClient().inferDeadlines({.meetingDate = freitag(), .todos = todos})).empty());
    Gesendet g = gesendet();
    EXPECT_EQ(g.user, u"Meeting-Datum: 2026-03-06 (Freitag)\nHeute: 2026-03-06\n\nAufgaben:\n7. Angebot schicken\n"
                      "2. Statik prüfen — Frist laut Meeting: bis Freitag\n3. Termin — Frist laut Meeting: "_s);
    EXPECT_EQ(g.maxTokens, 8000);
    EXPECT_TRUE(g.system.startsWith(u"Du leitest aus Aufgaben eines Meetings konkrete Frist-Termine ab."_s));
}

TEST_F(MeetingKontext, DeadlineAnswerGivesDaysForTheIndicesSent)
{
    const std::vector<DeadlineTodo> todos{{1, u"a"_s, {}}, {2, u"b"_s, {}}, {3, u"c"_s, {}}, {4, u"d"_s, {}}, {5, u"e"_s, {}}};
    anthropic();
    // Of eight entries only index 1 leads to a day. A null date gives none, and neither does the
    // German notation for 4 nor the date with a time for 5, since a plain year-month-day is
    // expected. The index "3" is a text, and the last entry has no index at all.
    antwort(u"{\"fristen\":["
            "{\"index\":1,\"datum\":\"2026-03-10\"},"
            "{\"index\":2,\"datum\":null},"
            "{\"index\":\"3\",\"datum\":\"2026-03-11\"},"
            "{\"index\":4,\"datum\":\"11.03.2026\"},"
            "{\"index\":5,\"datum\":\"2026-03-12 10:00\"},"
            "{\"index\":9,\"datum\":\"2026-03-12\"},"
            "{\"index\":1,\"datum\":\"2026-03-13\"},"
            "{\"datum\":\"2026-03-14\"}]}"_s,
            true);
    const auto tage = warte(LLMClient().inferDeadlines({.meetingDate = freitag(), .todos = todos}));
    // Only the unreadable entry is lost; the later day for 1 wins; 9 was never sent.
    EXPECT_EQ(tage, (std::map<int, Date>{{1, tag(2026, 3, 13)}}));
}

TEST_F(MeetingKontext, DeadlineAnswerWithoutAnObjectFailsWithTheReadersErrorAndNoLog)
{
    for (const QString& roh : {u"[1, 2, 3]"_s, u"Keine Fristen."_s}) {
        antwort(roh);
        // Callers have to expect another type here: the decoding error comes through as it is
        // instead of being turned into an AIError as in the other tasks.
        const auto e = fehlerVon<Dekodierfehler>(LLMClient().inferDeadlines({.meetingDate = freitag()}));
        EXPECT_TRUE(e) << roh.toStdString();
    }
    // Checked after the loop, so it covers both answers.
    EXPECT_EQ(fehlerLog(), QString());
}

// --- work-context snippets ---

TEST_F(MeetingKontext, SnippetRequestNumbersTheMeetingsWithWholeSecondMarks)
{
    antwort(u"{}"_s);
    // Without notes and meetings the request shrinks to the title line, with no empty headings.
    warte(LLMClient().ruestkastenSnippets({.aufgabe = aufgabeMitNotizen(u"Statik"_s)}));
    EXPECT_EQ(gesendet().user, u"AUFGABE: Statik"_s);
    EXPECT_EQ(gesendet().maxTokens, 2500);

    // The start of 12.9 seconds must become [12], so the mark is cut down and not rounded. The
    // second meeting has no segments but still gets its heading, which keeps the numbering in step
    // with the list.
    const std::vector<Session> meetings{sitzung(u"a"_s, u"Kick-off"_s, {Segment{.start = 12.9, .text = u"Statik bis Mai."_s}}),
                                        sitzung(u"b"_s, u"Leer"_s, {})};
    warte(LLMClient().ruestkastenSnippets({.aufgabe = aufgabeMitNotizen(u"Statik"_s, QString(501, u'n')), .meetings = meetings}));
    Gesendet g = gesendet();
    // The notes are cut from 501 to 500 characters. Each transcript line ends in a line feed and
    // each meeting is preceded by two, which makes three between the blocks.
    EXPECT_EQ(g.user, u"AUFGABE: Statik\nNOTIZEN: "_s + QString(500, u'n')
                          + u"\n\n=== MEETING [0] „Kick-off“ ===\n[12] Statik bis Mai.\n\n\n=== MEETING [1] „Leer“ ===\n"_s);
    EXPECT_TRUE(g.system.contains(u"Rüstkasten"_s));
}

TEST_F(MeetingKontext, SnippetTranscriptsShareTheBudget)
{
    // One meeting: 60,000 characters. Lines of 1,000 characters ("[n] " included, line feed too).
    const auto zeilen = [](int anzahl, int laenge) {
        // The mark "[0] " takes four characters and the line feed one, so a line of 1,000 needs a
        // text of 995.
        std::vector<Segment> s;
        for (int i = 0; i < anzahl; ++i)
            s.push_back(Segment{.start = 0, .text = QString(laenge - 5, u'x')}); // "[0] " + text + "\n"
        return s;
    };
    antwort(u"{}"_s);
    warte(LLMClient().ruestkastenSnippets({.aufgabe = aufgabeMitNotizen(u"T"_s), .meetings = {sitzung(u"a"_s, u"A"_s, zeilen(70, 1000))}}));
    // Of 70 lines exactly 60 fit, so a line that fills the budget to the last character is still
    // taken. The heading also contains "[0] " but no x after it, so it is not counted.
    EXPECT_EQ(gesendet().user.count(u"[0] x"_s), 60);

    // Six meetings: 10,000 each; a line that does not fit ends the block, even before shorter ones.
    std::vector<Segment> erste = zeilen(9, 1000);
    // Nine lines leave 1,000 of the 10,000 characters. The y line needs 1,505 and ends the block;
    // "kurz" would need only 9 but comes after it.
    erste.push_back(Segment{.start = 0, .text = QString(1'500, u'y')});
    erste.push_back(Segment{.start = 0, .text = u"kurz"_s});
    std::vector<Session> sechs(6, sitzung(u"s"_s, u"S"_s, zeilen(11, 1000)));
    sechs[0].segments = erste;
    warte(LLMClient().ruestkastenSnippets({.aufgabe = aufgabeMitNotizen(u"T"_s), .meetings = sechs}));
    const QString user = gesendet().user;
    // The first meeting gives 9 lines and the other five give 10 of their 11 each, 59 in all. The
    // 1,000 characters the first leaves unused are not passed on to the others.
    EXPECT_EQ(user.count(u"[0] x"_s), 9 + 5 * 10);
    EXPECT_FALSE(user.contains(u"kurz"_s));
    // The line that does not fit is left out whole, not cut to the space remaining.
    EXPECT_FALSE(user.contains(u'y'));
}

TEST_F(MeetingKontext, SnippetPassagesBelongToTheMeetingsSent)
{
    const std::vector<Session> meetings{sitzung(u"20260301-090000"_s, u"A"_s, {}), sitzung(u"20260302-090000"_s, u"B"_s, {})};
    QString passagen;
    // The %1 occurs twice and arg() fills both places, giving marks 0.5 to 6.5 and titles T0 to
    // T6. Each piece ends in a comma because more entries follow.
    for (int i = 0; i < 7; ++i)
        passagen += u"{\"meeting\":1,\"zeitmarke\":%1.5,\"titel\":\"T%1\",\"zitat\":\"Z\"},"_s.arg(i);
    // Of these three extra entries only the last survives: the first has a text as its time mark,
    // and meeting 2 lies beyond the two sent.
    antwort(u"{\"snippets\":["_s + passagen + u"{\"meeting\":0,\"zeitmarke\":\"12\"},{\"meeting\":2,\"titel\":\"weg\"},{\"titel\":\"frei\"}]}"_s);
    const auto r = warte(LLMClient().ruestkastenSnippets({.aufgabe = aufgabeMitNotizen(u"T"_s), .meetings = meetings}));
    ASSERT_EQ(r.snippets.size(), 8u); // seven passages, and the one without a meeting
    // Number 1 is the second meeting sent, so the passage must carry that session's id.
    EXPECT_EQ(r.snippets[0].sessionId, u"20260302-090000"_s);
    EXPECT_EQ(r.snippets[0].zeitmarke, 0.5);
    EXPECT_EQ(r.snippets[6].titel, u"T6"_s);
    EXPECT_EQ(r.snippets[7].titel, u"frei"_s);
    EXPECT_EQ(r.snippets[7].sessionId, std::nullopt);

    // Both forms mean that nothing was found. Only an answer without an object, as below, is an
    // error and gets logged.
    for (const QString& leer : {u"{\"snippets\":[]}"_s, u"{}"_s}) {
        antwort(leer);
        EXPECT_TRUE(warte(LLMClient().ruestkastenSnippets({.aufgabe = aufgabeMitNotizen(u"T"_s), .meetings = meetings})).snippets.empty());
    }
    const QString roh = u"Dazu finde ich nichts."_s;
    antwort(roh);
    const auto e = fehlerVon<AIError>(LLMClient().ruestkastenSnippets({.aufgabe = aufgabeMitNotizen(u"T"_s)}));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->art(), AIError::Art::badJSON);
    EXPECT_TRUE(geloggt(u"ruestkastenSnippets"_s, roh));
}

// --- note analysis ---

TEST_F(MeetingKontext, NoteRequestCarriesProjectParticipantsTodayAndTheCurrentVersion)
{
    Notiz notiz;
    notiz.herkunft = Notiz::Herkunft::telefonat;
    // The versions are out of order on purpose: number 3 stands in the middle, so taking the first
    // or the last element of the list would send the wrong text.
    notiz.fassungen = {NotizFassung{.nummer = 1, .text = u"alt"_s}, NotizFassung{.nummer = 3, .text = u"Eva ruft an.\n Neu "_s},
                       NotizFassung{.nummer = 2, .text = u"mittel"_s}};
    Project projekt;
    projekt.name = u"Nordwerk"_s;
    // Only the truly empty name is skipped. The one made of a blank is kept, hence the two spaces
    // between the commas in the expected line.
    projekt.beteiligte = {beteiligter(u"Eva Roth"_s), beteiligter(QString()), beteiligter(u" "_s), beteiligter(u"Jan"_s)};
    antwort(u"{}"_s);
    warte(LLMClient().notizAnalyse({.notiz = notiz, .projekt = projekt}));
    Gesendet g = gesendet();
    // The note's text is sent untrimmed, with its leading and trailing blanks.
    EXPECT_EQ(g.user, u"Projekt: Nordwerk\nBekannte Beteiligte: Eva Roth,  , Jan\nHeute: 2026-03-06\n\nNOTIZ (Telefonat):\nEva ruft an.\n Neu "_s);
    EXPECT_EQ(g.maxTokens, 2000);
    EXPECT_TRUE(g.system.startsWith(u"Du liest eine kurze Notiz aus dem Projektalltag"_s));

    notiz.herkunft = Notiz::Herkunft::sonstiges;
    // When no name is left, the whole participants line goes. The origin "sonstiges" is written
    // simply as "Notiz".
    projekt.beteiligte = {beteiligter(QString())};
    warte(LLMClient().notizAnalyse({.notiz = notiz, .projekt = projekt}));
    EXPECT_EQ(gesendet().user, u"Projekt: Nordwerk\nHeute: 2026-03-06\n\nNOTIZ (Notiz):\nEva ruft an.\n Neu "_s);
}

TEST_F(MeetingKontext, NoteActionsReadFieldByField)
{
    // An owner of 42 is no text, yet only that field is lost and becomes empty; the entry stays.
    // The feedback task is stricter and drops the whole entry for a field of the wrong type. Where
    // "art" is absent it becomes "task".
    antwort(u"{\"handlungen\":["
            "{\"titel\":\"Angebot schicken\",\"owner\":42,\"frist\":\"2026-03-10\",\"beleg\":\"Eva schickt es.\"},"
            "\"bloß Text\","
            "{\"titel\":\"Klären\",\"art\":\"frage\",\"owner\":\"Eva\"}]}"_s);
    const auto r = warte(LLMClient().notizAnalyse({}));
    ASSERT_EQ(r.handlungen.size(), 2u); // the bare text alone is dropped
    EXPECT_EQ(r.handlungen[0], (NotizHandlung{u"Angebot schicken"_s, u"task"_s, QString(), u"2026-03-10"_s, u"Eva schickt es."_s}));
    EXPECT_EQ(r.handlungen[1].art, u"frage"_s);
    EXPECT_EQ(r.handlungen[1].owner, u"Eva"_s);

    for (const QString& leer : {u"{\"handlungen\":[]}"_s, u"{}"_s}) {
        antwort(leer);
        EXPECT_TRUE(warte(LLMClient().notizAnalyse({})).handlungen.empty());
    }
    // An array without an object inside gives the reader nothing to cut out, so it fails where {}
    // would pass as empty.
    const QString roh = u"[\"Angebot\"]"_s;
    antwort(roh);
    const auto e = fehlerVon<AIError>(LLMClient().notizAnalyse({}));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->art(), AIError::Art::badJSON);
    EXPECT_TRUE(geloggt(u"notizAnalyse"_s, roh));
}

} // namespace
} // namespace kx
