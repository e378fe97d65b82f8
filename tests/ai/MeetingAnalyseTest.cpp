/*
 * Runs the meeting tasks of LLMClient against the fixture's test server and checks both
 * directions: the prompt that was sent and what becomes of the answer. A test first sets the
 * answer, then runs the task through warte for its value or through fehlerVon for its error, and
 * only then reads the request or the error log. The answers range from well-formed through partly
 * readable to cut off, refused and empty. The last test puts seven tasks through the same three
 * failures.
 */
#include "LLMAufgabenTest.h"

#include "ai/RohJSON.h"

#include <functional>

namespace kx {
namespace {

using namespace Qt::StringLiterals;
using test::fehlerVon;
using test::warte;

Beteiligter eva()
{
    return Beteiligter{.id = QUuid::createUuid(), .name = u"Eva Roth"_s, .funktion = u"Bauleitung"_s, .organisation = u"Roth GmbH"_s};
}

// The time of day is there to be ignored: the minutes prompt must show 2026-03-05 alone.
Date donnerstag()
{
    return Date::fromDateTime(QDateTime(QDate(2026, 3, 5), QTime(14, 30)));
}

class MeetingAnalyse : public test::LLMAufgabenTest {
protected:
    Analysis analysiere(std::vector<Beteiligter> beteiligte = {})
    {
        return warte(LLMClient().analyze({.transcript = u"[00:05] Eva: Hallo"_s, .personen = {}, .beteiligte = std::move(beteiligte)}));
    }
    // Hands back the task without awaiting it, so that a test can choose between warte for the
    // document and fehlerVon for the error.
    QCoro::Task<ProtokollDoc> protokolliere(std::optional<QString> projekt, std::vector<Person> personen = {},
                                            std::vector<Beteiligter> beteiligte = {})
    {
        return LLMClient().protokoll({.transcript = u"[00:05] Eva: Hallo"_s,
                                      .meetingDate = donnerstag(),
                                      .projektName = std::move(projekt),
                                      .personen = std::move(personen),
                                      .beteiligte = std::move(beteiligte)});
    }
};

TEST_F(MeetingAnalyse, AnalysisRequestCarriesTodayKnownPersonsAndTheTranscript)
{
    antwort(u"{}"_s);
    analysiere();
    test::LLMAufgabenTest::Gesendet g = gesendet();
    // Without persons the date line is followed directly by the transcript heading.
    EXPECT_EQ(g.user, u"Heute ist Freitag, der 2026-03-06.\n\nHier ist das Transkript:\n\n[00:05] Eva: Hallo"_s);
    EXPECT_EQ(g.maxTokens, 32000);
    EXPECT_TRUE(g.system.startsWith(u"Du bist ein präziser Protokollant."_s));
    EXPECT_TRUE(g.system.contains(u"\"offene_fragen\""_s));

    // The second round runs after anthropic() and adds a participant. The block of persons goes
    // between the date line and the transcript heading, and the token limit stays the same.
    anthropic();
    antwort(u"{}"_s, true);
    analysiere({eva()});
    g = gesendet();
    EXPECT_EQ(g.user, u"Heute ist Freitag, der 2026-03-06.\n\n"
                      "BEKANNTE PERSONEN (gepflegte Stammdaten — verbindlich):\n- Eva Roth — Roth GmbH, Bauleitung\n\n"
                      "Hier ist das Transkript:\n\n[00:05] Eva: Hallo"_s);
    EXPECT_EQ(g.maxTokens, 32000);
}

TEST_F(MeetingAnalyse, AnalysisAnswerInAFenceDecodesAndAnUnreadableToDoIsDroppedAlone)
{
    // The answer is awkward on purpose: a sentence stands before the fence, and the quotation mark
    // after Nordwerk is not escaped, so strict JSON would end the title there. The title must
    // still arrive whole, with that mark in it.
    antwort(u"Gerne, hier das Ergebnis:\n```json\n"
            "{\"titel\":\"Kick-off „Nordwerk\" Süd\",\"summary\":\"S\",\"teilnehmer\":[\"Eva Roth\"],"
            "\"themen\":[{\"titel\":\"Zeitplan\",\"zeitmarke\":\"00:05\",\"punkte\":[\"a\",\"b\"],\"ergebnis\":\"\"}],"
            "\"entscheidungen\":[\"D\"],"
            "\"todos\":[\"kaputt\",{\"aufgabe\":\"Angebot\",\"owner\":\"Eva\",\"frist\":\"bis Freitag\",\"frist_datum\":\"2026-03-13\"},"
            "{\"aufgabe\":\"B\",\"frist_datum\":\"13.03.2026\"},{\"aufgabe\":\"C\",\"frist_datum\":800000000},"
            "{\"aufgabe\":\"D\",\"frist_datum\":null}],"
            "\"offene_fragen\":[\"Q\"],\"empfehlungen\":[]}\n```"_s);
    const Analysis a = analysiere();
    EXPECT_EQ(a.titel, u"Kick-off „Nordwerk\" Süd"_s);
    EXPECT_EQ(a.teilnehmer, std::vector<QString>{u"Eva Roth"_s});
    ASSERT_EQ(a.themen.size(), 1u);
    EXPECT_EQ(a.themen[0].zeitmarke, u"00:05"_s);
    EXPECT_EQ(a.themen[0].punkte.size(), 2u);
    EXPECT_EQ(a.offeneFragen, std::vector<QString>{u"Q"_s});
    ASSERT_EQ(a.todos.size(), 4u); // the bare text alone is dropped
    EXPECT_EQ(a.todos[0].aufgabe, u"Angebot"_s);
    EXPECT_EQ(a.todos[0].owner, u"Eva"_s);
    // An unusable deadline costs only the date, not the to-do. 2026-03-13 is read as a day and the
    // number 800000000 is taken directly as a Date, while 13.03.2026 and null leave the field
    // unset.
    EXPECT_EQ(a.todos[0].fristDatum, tag(2026, 3, 13)); // midnight in Berlin
    EXPECT_EQ(a.todos[1].fristDatum, std::nullopt);
    EXPECT_EQ(a.todos[2].fristDatum, Date{800000000});
    EXPECT_EQ(a.todos[3].fristDatum, std::nullopt);
    // Dropping single items is not a failure, so nothing is logged.
    EXPECT_EQ(fehlerLog(), QString());
}

TEST_F(MeetingAnalyse, AnalysisCutOffOrRefusedIsLoggedWithTheDecodingError)
{
    // The text stops inside the summary string, with the brace and the fence still open. That
    // makes it a cut-off, and the log must hold the raw text, fence included.
    const QString halb = u"```json\n{\"titel\":\"Kick-off\",\"summary\":\"Wir haben"_s;
    antwort(halb);
    const auto abgeschnitten = fehlerVon<AIError>(LLMClient().analyze({.transcript = u"x"_s}));
    ASSERT_TRUE(abgeschnitten);
    EXPECT_EQ(abgeschnitten->art(), AIError::Art::abgeschnitten);
    EXPECT_TRUE(geloggt(u"analyze"_s, halb));

    // A refusal without braces is no cut-off: the reader's own error comes through.
    const QString ablehnung = u"Das kann ich leider nicht."_s;
    antwort(ablehnung);
    const auto leser = fehlerVon<Dekodierfehler>(LLMClient().analyze({.transcript = u"x"_s}));
    ASSERT_TRUE(leser);
    EXPECT_EQ(leser->art(), Dekodierfehler::Art::beschaedigt);
    EXPECT_TRUE(geloggt(u"analyze"_s, ablehnung));
}

TEST_F(MeetingAnalyse, MinutesRequestNamesDateProjectAndKnownPersons)
{
    // This one answer serves all three requests of the test, the two in the loop as well.
    antwort(u"{}"_s);
    warte(protokolliere(u"Nordwerk"_s, {Person{.id = QUuid::createUuid(), .name = u"Jan Berg"_s}}, {eva()}));
    test::LLMAufgabenTest::Gesendet g = gesendet();
    // Participants come before pool persons, although the helper takes the pool first. The block
    // ends with its own blank line and the prompt adds another, hence four line breaks before the
    // transcript heading; without persons the four remain.
    EXPECT_EQ(g.user, u"Meeting-Datum: 2026-03-05. Das Meeting gehört zum Projekt „Nordwerk“.\n\n"
                      "BEKANNTE PERSONEN (gepflegte Stammdaten — verbindlich):\n- Eva Roth — Roth GmbH, Bauleitung\n- Jan Berg\n\n"
                      "\n\nHier ist das Transkript:\n\n[00:05] Eva: Hallo"_s);
    EXPECT_EQ(g.maxTokens, 32000);
    EXPECT_TRUE(g.system.startsWith(u"Du bist ein präziser Protokollant."_s));
    EXPECT_TRUE(g.system.contains(u"\"naechster_meilenstein\""_s));

    // A missing project name and an empty one must both leave out the project sentence.
    for (const std::optional<QString>& ohne : {std::optional<QString>(), std::optional(QString())}) {
        warte(protokolliere(ohne));
        EXPECT_EQ(gesendet().user, u"Meeting-Datum: 2026-03-05.\n\n\n\nHier ist das Transkript:\n\n[00:05] Eva: Hallo"_s);
    }
}

TEST_F(MeetingAnalyse, MinutesAnswerKeepsEverySectionItCanRead)
{
    // Two parts have the wrong type: kontext is a text instead of a list, and verantwortlichkeiten
    // contains a bare 7. The first becomes an empty list, the second loses only that item, and the
    // sections after them are still read.
    antwort(u"{\"projekt\":\"Nordwerk\",\"titel\":\"Kick-off\",\"anlass\":\"Start\",\"teilnehmende\":\"Eva Roth (Roth GmbH)\","
            "\"hinweis\":\"h\",\"kontext\":\"nur ein Text\","
            "\"verantwortlichkeiten\":[{\"person\":\"Eva\",\"rolle\":\"PL\"},7],"
            "\"festlegungen\":[\"F\"],\"todos\":[{\"aufgabe\":\"A\",\"verantwortlich\":\"Eva\",\"termin\":\"laufend\"}],"
            "\"termine\":[{\"termin\":\"Fr 9:00\",\"was\":\"Stand-up\"}],\"naechster_meilenstein\":\"M\"}"_s);
    const ProtokollDoc doc = warte(protokolliere(std::nullopt));
    EXPECT_EQ(doc.titel, u"Kick-off"_s);
    EXPECT_EQ(doc.hinweis, u"h"_s);
    EXPECT_TRUE(doc.kontext.empty());
    // The third member has no counterpart in the answer and comes out as empty text.
    EXPECT_EQ(doc.verantwortlichkeiten, (std::vector<ProtokollDoc::Verantwortlichkeit>{{u"Eva"_s, u"PL"_s, QString()}}));
    EXPECT_EQ(doc.festlegungen, std::vector<QString>{u"F"_s});
    EXPECT_EQ(doc.todos.size(), 1u);
    EXPECT_EQ(doc.termine.size(), 1u);
    EXPECT_EQ(doc.naechsterMeilenstein, u"M"_s);
}

TEST_F(MeetingAnalyse, MinutesCutOffOrUnreadableAreLoggedUnderTheirLabels)
{
    // Object and list are both left open. A cut-off has a log label of its own, unlike the
    // unreadable answers below.
    const QString halb = u"{\"titel\":\"Kick-off\",\"kontext\":[\"### A\""_s;
    antwort(halb);
    const auto abgeschnitten = fehlerVon<AIError>(protokolliere(std::nullopt));
    ASSERT_TRUE(abgeschnitten);
    EXPECT_EQ(abgeschnitten->art(), AIError::Art::abgeschnitten);
    EXPECT_TRUE(geloggt(u"protokoll (abgebrochen)"_s, halb));

    // The first answer holds no JSON at all; the second is valid JSON but not an object. Both end
    // as jsonFehler, whereas analyze lets the Dekodierfehler through for a refusal.
    for (const QString& roh : {u"Leider nein."_s, u"[1, 2]"_s}) {
        antwort(roh);
        const auto e = fehlerVon<AIError>(protokolliere(std::nullopt));
        ASSERT_TRUE(e) << roh.toStdString();
        EXPECT_EQ(e->art(), AIError::Art::jsonFehler);
        EXPECT_FALSE(e->grund().isEmpty());
        EXPECT_TRUE(e->meldung().startsWith(u"Antwort nicht als JSON lesbar — "_s));
        EXPECT_TRUE(e->meldung().endsWith(u"Die Rohantwort liegt in ai-error.log (Ablage der App)."_s));
        EXPECT_TRUE(geloggt(u"protokoll"_s, roh));
    }

    // A log that cannot be written is not claimed (a folder at its name stops root too).
    ASSERT_TRUE(QFile::remove(Paths::dataFolder() + u"/ai-error.log"_s));
    // The old log has to be removed first, since no folder can be made where a file stands. The
    // subfolder keeps the new folder from being empty, so it cannot simply be deleted as an empty
    // one either.
    ASSERT_TRUE(QDir().mkpath(Paths::dataFolder() + u"/ai-error.log/belegt"_s));
    antwort(u"Leider nein."_s);
    const auto ohneLog = fehlerVon<AIError>(protokolliere(std::nullopt));
    ASSERT_TRUE(ohneLog);
    EXPECT_TRUE(ohneLog->meldung().endsWith(u"Die Rohantwort ließ sich nicht in ai-error.log (Ablage der App) ablegen."_s))
        << ohneLog->meldung().toStdString();
}

// The frame every meeting task runs in: nothing is sent without a provider,
// an HTTP error is reported at once, an answer without characters is empty.
TEST_F(MeetingAnalyse, EveryMeetingTaskRunsInTheFrame)
{
    // Each call hands over a named argument: GCC 12 destroys a temporary one inside co_await twice.
    using Aufruf = std::function<QCoro::Task<>()>;
    // Wraps tasks with different arguments and results into one callable type; the result is
    // discarded, as only errors matter here. The arguments are copied on each call because the
    // task consumes them and each callable runs three times. The callable must outlive the task it
    // returns, since the coroutine reads its captures; the array below sees to that.
    const auto rufe = [](auto aufgabe, auto argumente) -> Aufruf {
        return [=]() -> QCoro::Task<> {
            auto a = argumente;
            co_await (LLMClient().*aufgabe)(std::move(a));
        };
    };
    const std::pair<const char*, Aufruf> aufgaben[] = {
        {"analyze", rufe(&LLMClient::analyze, LLMClient::Analyze{.transcript = u"x"_s})},
        {"protokoll", rufe(&LLMClient::protokoll, LLMClient::Protokoll{.transcript = u"x"_s})},
        {"meetingRueckmeldungen", rufe(&LLMClient::meetingRueckmeldungen, LLMClient::MeetingFeedback{.transcript = u"x"_s})},
        {"nameMapping", rufe(&LLMClient::nameMapping, LLMClient::NameMapping{.transcript = u"x"_s})},
        {"inferDeadlines", rufe(&LLMClient::inferDeadlines, LLMClient::InferDeadlines{.meetingDate = donnerstag()})},
        {"ruestkastenSnippets", rufe(&LLMClient::ruestkastenSnippets, LLMClient::RuestkastenSnippets{})},
        {"notizAnalyse", rufe(&LLMClient::notizAnalyse, LLMClient::NotizAnalyse{})},
    };
    for (const auto& [name, aufruf] : aufgaben) {
        SCOPED_TRACE(name);
        // An empty key is enough to make this provider unconfigured, even with an address and a
        // model.
        EXPECT_TRUE(LLMSettingsStore::save({ProviderPreset::openai, server.baseURL(), u"m"_s, QString()}));
        // The server's list of requests grows across the loop, so the checks compare with the
        // count at this point instead of fixed numbers.
        const auto anzahl = server.anfragen().size();
        auto e = fehlerVon<AIError>(aufruf());
        ASSERT_TRUE(e);
        EXPECT_EQ(e->art(), AIError::Art::notConfigured);
        EXPECT_EQ(server.anfragen().size(), anzahl);

        openAI();
        // The second answer would let a repeated request succeed. Getting the 500 error with just
        // one more request shows that there was no retry.
        server.antworten({test::LLMTestServer::fehler(500), test::LLMTestServer::openAI(u"{}"_s)});
        e = fehlerVon<AIError>(aufruf());
        ASSERT_TRUE(e);
        EXPECT_EQ(*e, AIError::http(500));
        EXPECT_EQ(server.anfragen().size(), anzahl + 1);

        // Has to displace the unused good answer from the step before, or the task would not end
        // as empty.
        antwort(QString());
        e = fehlerVon<AIError>(aufruf());
        ASSERT_TRUE(e);
        EXPECT_EQ(e->art(), AIError::Art::empty);
    }
    // None of these three failures leaves a raw answer worth keeping, so the log stays empty after
    // all seven tasks.
    EXPECT_EQ(fehlerLog(), QString());
}

} // namespace
} // namespace kx
