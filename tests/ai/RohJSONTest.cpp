/*
 * Tests how answers of language models become data: cutting the JSON object out of the surrounding
 * text, repairing its strings, decoding it and putting errors into German sentences. The same path
 * is then checked from outside through LLMClient::parse, which has to tell an answer cut off
 * halfway from one that holds no JSON. The last tests cover the log for unreadable answers, its
 * format, its file mode and its behaviour when the folder cannot be used.
 */
#include "ai/AIError.h"
#include "ai/LLMClient.h"
#include "ai/RohJSON.h"
#include "base/Clock.h"
#include "model/ProtokollDoc.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using namespace Qt::StringLiterals;
using namespace kx;

// The answer shapes models send, and what a strict reader must get.
TEST(RohJSON, CutsTheFirstObjectAndRepairsItsStrings)
{
    // An empty objekt means that no complete object can be cut out. Otherwise the text must match
    // exactly, including blanks inside the object.
    struct Fall {
        const char* name;
        QString antwort;
        std::optional<QString> objekt;
    };
    const QString a = uR"({"titel":"A"})"_s;
    // The hard cases are straight quotation marks inside a string. In „Alpha Beta" konsolidieren"
    // the first one is followed by more words, so it belongs to the text and gets a backslash. In
    // "A"  , the next character after the blanks is a comma, so the mark ends the string. Raw
    // control characters become escapes, and text after the first complete object is dropped.
    const Fall faelle[] = {
        {"plain", a, a},
        {"fence with language", u"```json\n"_s + a + u"\n```"_s, a},
        {"greeting", u"Gern! Hier das Protokoll:\n"_s + a, a},
        {"note with braces after it", a + u"\n\nHinweis: Platzhalter wie {name} bitte ersetzen."_s, a},
        {"two objects", a + u"\n"_s + uR"({"titel":"B"})"_s, a},
        {"raw line feed, CR and tab in a string", u"{\"anlass\":\"Zeile 1\nZeile 2\r\tx\"}"_s,
         uR"({"anlass":"Zeile 1\nZeile 2\r\tx"})"_s},
        {"other control character", u"{\"a\":\"x\x01y\"}"_s, uR"({"a":"x\u0001y"})"_s},
        {"nested with array of objects", uR"({"titel":"A","todos":[{"aufgabe":"x"},{"b":{"c":1}}]})"_s,
         uR"({"titel":"A","todos":[{"aufgabe":"x"},{"b":{"c":1}}]})"_s},
        {"closing brace inside a string", uR"({"anlass":"Vorlage } mit Klammer"})"_s, uR"({"anlass":"Vorlage } mit Klammer"})"_s},
        {"escaped quote stays", uR"({"anlass":"er sagte \"ja\" dazu"})"_s, uR"({"anlass":"er sagte \"ja\" dazu"})"_s},
        {"German quote closed straight", uR"({"anlass":"Programm „Alpha Beta" konsolidieren"})"_s,
         uR"({"anlass":"Programm „Alpha Beta\" konsolidieren"})"_s},
        {"two German quotes", uR"({"anlass":"„Alpha Beta" und „Gamma Delta" zusammen"})"_s,
         uR"({"anlass":"„Alpha Beta\" und „Gamma Delta\" zusammen"})"_s},
        {"blanks before a comma end the string", uR"({"titel":"A"  ,  "anlass":"B"})"_s, uR"({"titel":"A"  ,  "anlass":"B"})"_s},
        {"cut off inside a string", uR"({"titel":"A","anlass":"lang und dann)"_s, std::nullopt},
        {"cut off inside a fence", u"```json\n{\"titel\":\"Kick-off\",\"summary\":\"Ganztägiger Auftakt"_s, std::nullopt},
        {"no brace at all", u"Es tut mir leid."_s, std::nullopt},
        {"empty", QString(), std::nullopt},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(RohJSON::objekt(f.antwort), f.objekt) << f.name;
}

TEST(RohJSON, RepairedObjectsDecodeWithTheirTextsIntact)
{
    const auto umbruch = RohJSON::objekt(u"{\"titel\":\"A\",\"anlass\":\"Zeile 1\nZeile 2\"}"_s);
    ASSERT_TRUE(umbruch);
    // The raw line feed was turned into an escape for the strict reader, and decoding has to turn
    // it back into a line feed.
    EXPECT_EQ(RohJSON::dekodiere<ProtokollDoc>(umbruch->toUtf8()).anlass, u"Zeile 1\nZeile 2"_s);

    const auto zitat = RohJSON::objekt(uR"({"titel":"A","anlass":"Programm „Alpha Beta" konsolidieren"})"_s);
    ASSERT_TRUE(zitat);
    const ProtokollDoc doc = RohJSON::dekodiere<ProtokollDoc>(zitat->toUtf8());
    EXPECT_EQ(doc.titel, u"A"_s);
    // The backslash added by the repair is gone after decoding; the straight quotation mark the
    // model wrote remains.
    EXPECT_EQ(doc.anlass, u"Programm „Alpha Beta\" konsolidieren"_s);
}

// An answer without any brace is a refusal or plain text and not a cut-off one. The two lead to
// different messages for the user.
TEST(RohJSON, CutOffOnlyWhenABraceOpensWithoutClosing)
{
    EXPECT_TRUE(RohJSON::abgebrochen(uR"({"titel":"A","anlass":"lang und dann)"_s));
    EXPECT_TRUE(RohJSON::abgebrochen(u"```json\n{\"titel\":\"A\""_s));
    EXPECT_FALSE(RohJSON::abgebrochen(uR"({"titel":"A"})"_s));
    EXPECT_FALSE(RohJSON::abgebrochen(u"Es tut mir leid, ich kann das nicht."_s));
}

TEST(RohJSON, FenceIsRemovedOnlyAroundTheAnswer)
{
    EXPECT_EQ(RohJSON::ohneZaun(u"  ```json\n{}\n```  \n"_s), u"{}"_s);
    // Text after the closing fence is dropped, whereas text before the opening one, as in the next
    // case, leaves the whole answer untouched.
    EXPECT_EQ(RohJSON::ohneZaun(u"```\n{}\n```\nNachwort"_s), u"{}"_s);
    EXPECT_EQ(RohJSON::ohneZaun(u"Vorrede ```json\n{}\n```"_s), u"Vorrede ```json\n{}\n```"_s);
    EXPECT_EQ(RohJSON::ohneZaun(u"```json {}"_s), QString()); // one line, no line feed: nothing left
}

TEST(RohJSON, ReasonsNameTheFieldAndTheExpectedType)
{
    // The path is joined with dots, list places included. For a key that is absent, the path names
    // the parent and the key stands apart. With an empty path only the bare reason remains.
    EXPECT_EQ(RohJSON::grund(Dekodierfehler::falscherTyp({u"zahl"_s}, u"Int"_s)), u"Feld „zahl“ hat den falschen Typ (erwartet: Int)."_s);
    EXPECT_EQ(RohJSON::grund(Dekodierfehler::wertFehlt({u"todos"_s, u"Index 2"_s, u"aufgabe"_s}, u"String"_s)),
              u"Feld „todos.Index 2.aufgabe“ fehlt (erwartet: String)."_s);
    EXPECT_EQ(RohJSON::grund(Dekodierfehler::schluesselFehlt({u"zuordnung"_s}, u"name"_s)),
              u"Schlüssel „name“ fehlt unter „zuordnung“."_s);
    EXPECT_EQ(RohJSON::grund(Dekodierfehler::beschaedigt({u"a"_s}, u"kaputt"_s)), u"Bei „a“: kaputt"_s);
    EXPECT_EQ(RohJSON::grund(Dekodierfehler::beschaedigt({}, u"kaputt"_s)), u"kaputt"_s);
    // Any other error gives its own message.
    EXPECT_EQ(RohJSON::grund(std::make_exception_ptr(AIError::badJSON())), u"Antwort nicht als JSON lesbar."_s);

    // The reader's own description of text that is no JSON.
    try {
        RohJSON::dekodiere<ProtokollDoc>("{titel: 1}");
        ADD_FAILURE() << "decoded";
    } catch (const Dekodierfehler& e) {
        EXPECT_EQ(e.art(), Dekodierfehler::Art::beschaedigt);
        // Only asks for some text; the exact wording for this input is checked in the next test.
        EXPECT_FALSE(RohJSON::grund(e).isEmpty());
    }
}

// The user reads the reader's reason inside a German sentence.
TEST(RohJSON, ReaderReasonsAreGerman)
{
    // Each text breaks the reader at a different point. The last one is valid JSON, but a list
    // where an object is expected, so the type is reported instead of the syntax.
    const std::pair<QByteArray, QString> faelle[] = {
        {"{titel: 1}", u"Das Dokument hat keinen gültigen JSON-Aufbau."_s},
        {"{\"titel\": tru}", u"Ein Wahrheitswert oder null ist falsch geschrieben."_s},
        {"{\"titel\": \"x}", u"Eine Zeichenkette ist nicht geschlossen."_s},
        {"{\"titel\": -x}", u"Eine Zahl ist nicht lesbar."_s},
        {"[1, 2]", u"Die Antwort hat den falschen Typ (erwartet: Objekt)."_s},
    };
    for (const auto& [text, grund] : faelle) {
        try {
            // Must throw. Reaching the next statement means that broken text was accepted.
            RohJSON::dekodiere<ProtokollDoc>(text);
            ADD_FAILURE() << text.constData() << ": decoded";
        } catch (const Dekodierfehler& e) {
            EXPECT_EQ(RohJSON::grund(e), grund) << text.constData();
        }
    }
}

TEST(AIErrorTexts, MessagesAsTheUserReadsThem)
{
    EXPECT_EQ(AIError::http(429).meldung(), u"Server-Fehler (HTTP 429)."_s);
    EXPECT_EQ(AIError::http(-1).meldung(), u"Server-Fehler (HTTP -1)."_s);
    // With true as second argument the message also tells the user where the raw answer can be
    // found.
    EXPECT_EQ(AIError::jsonFehler(u"Feld „x“ fehlt."_s, true).meldung(),
              u"Antwort nicht als JSON lesbar — Feld „x“ fehlt. Die Rohantwort liegt in ai-error.log (Ablage der App)."_s);
    EXPECT_EQ(AIError::notConfigured().meldung(), u"KI-Anbieter nicht konfiguriert (Einstellungen → Anbieter/API-Key)."_s);
    // Only the beginning is compared here, and only a phrase in the next check, so the advice in
    // the rest of these texts can change without breaking the test.
    EXPECT_TRUE(AIError::empty().meldung().startsWith(u"Leere Antwort vom Anbieter. Bei Reasoning-Modellen"_s));
    EXPECT_TRUE(AIError::abgeschnitten().meldung().contains(u"bricht mitten im Text ab"_s));
}

// The decoder of the meeting analysis.
TEST(AnalysisParse, ReadsAnswersLenientlyAndTellsCutOffFromNonJson)
{
    const Analysis a = LLMClient::parse(u"Gern, hier:\n```json\n{\"titel\":\"T\",\"summary\":\"S\",\"todos\":\"kaputt\","
                                        "\"teilnehmer\":[\"Eva\"],\"themen\":[{\"titel\":\"X\",\"zeitmarke\":\"12:34\"}]}\n```"_s);
    EXPECT_EQ(a.titel, u"T"_s);
    EXPECT_EQ(a.summary, u"S"_s);
    EXPECT_TRUE(a.todos.empty());
    EXPECT_EQ(a.teilnehmer, std::vector<QString>{u"Eva"_s});
    ASSERT_EQ(a.themen.size(), 1u);
    EXPECT_EQ(a.themen[0].zeitmarke, u"12:34"_s);

    // Here the list itself is right but its entry is not an object, so the entry is dropped
    // without an error.
    const Analysis einzeln = LLMClient::parse(uR"({"titel":"T","todos":["nur Text"]})"_s);
    EXPECT_TRUE(einzeln.todos.empty());
    EXPECT_EQ(einzeln.titel, u"T"_s);

    // An object that opens and never closes gives an AIError of its own kind, while text without
    // any brace gives a Dekodierfehler. Callers can tell the two apart by type.
    try {
        LLMClient::parse(u"```json\n{\"titel\":\"Kick-off\",\"summary\":\"Ganztägiger Auftakt"_s);
        ADD_FAILURE() << "parsed";
    } catch (const AIError& e) {
        EXPECT_EQ(e.art(), AIError::Art::abgeschnitten);
    }
    EXPECT_THROW(LLMClient::parse(u"Ich kann dazu nichts sagen."_s), Dekodierfehler);
}

TEST(AnalysisParse, DeadlineDayTextIsMidnightInTheDevicesZone)
{
    // Must exist before parsing, because a day without a time is read in the zone set here.
    test::TestEnvironment umgebung; // Europe/Berlin
    const Analysis a = LLMClient::parse(
        uR"({"todos":[{"aufgabe":"a","frist_datum":"2026-03-05"},{"aufgabe":"b","frist_datum":"05.03.2026"},{"aufgabe":"c","frist_datum":0}]})"_s);
    ASSERT_EQ(a.todos.size(), 3u);
    ASSERT_TRUE(a.todos[0].fristDatum);
    // Midnight on 5 March in Berlin is 23:00 UTC on 4 March, as winter time is one hour ahead of
    // UTC.
    EXPECT_EQ(a.todos[0].fristDatum->toDateTime().toUTC(), QDateTime(QDate(2026, 3, 4), QTime(23, 0), Qt::UTC));
    // A date in the German notation is not read, but the task itself is kept without a deadline.
    EXPECT_FALSE(a.todos[1].fristDatum);
    ASSERT_TRUE(a.todos[2].fristDatum);
    // A number counts seconds since 2001. Zero is therefore a real date and must not be taken for
    // an absent one.
    EXPECT_EQ(a.todos[2].fristDatum->secondsSince2001, 0.0);
}

class BadAnswerLog : public test::IsolatedTest {};

TEST_F(BadAnswerLog, AppendsOwnerOnlyEntriesWithCharacterCount)
{
    // Fixes the time so that the stamps in the log are known exactly. It is reset before the first
    // ASSERT, which could otherwise leave the test with the clock still fixed.
    Clock::setFixed(QDateTime(QDate(2026, 12, 12), QTime(11, 3, 17), Qt::UTC));
    EXPECT_TRUE(LLMClient::logBadResponse(u"analyze"_s, u"0123456789"_s));
    // Counts as 9 characters as a reader sees them: a blank, five letters, a blank, the hand
    // together with its skin tone, and the line feed. Counting UTF-16 units would give 12.
    EXPECT_TRUE(LLMClient::logBadResponse(u"protokoll"_s, u" Grüße 👋🏽\n"_s));
    Clock::reset();

    QFile f(dataDir() + u"/ai-error.log"_s);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The second entry is appended to the first. Its text ends in a line feed of its own and gets
    // another, hence the two at the end.
    EXPECT_EQ(QString::fromUtf8(f.readAll()), u"\n===== [2026-12-12T11:03:17Z] analyze (10 Zeichen) =====\n0123456789\n"
                                              u"\n===== [2026-12-12T11:03:17Z] protokoll (9 Zeichen) =====\n Grüße 👋🏽\n\n"_s);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(f.fileName()).constData(), &st), 0);
    // Masks out the file type and compares the permission bits: reading and writing for the owner,
    // nothing for anyone else.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(BadAnswerLog, UnwritableDataFolderReportsFailureAndWritesNothingElsewhere)
{
    // The parent folder must exist, or the blocking file could not be created.
    QDir().mkpath(env().dataHome());
    QFile blocker(dataDir());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();

    EXPECT_FALSE(LLMClient::logBadResponse(u"analyze"_s, u"geheim"_s));
    // Hidden entries are listed too, so that a copy of the answer under a dotted name in the
    // temporary folder would be noticed.
    EXPECT_EQ(QDir(env().tempDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    EXPECT_FALSE(QFile::exists(QDir::tempPath() + u"/kontx-ai-error.log"_s));
}

} // namespace
