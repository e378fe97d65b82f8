#include "TestOrte.h"
#include "ai/AIError.h"
#include "ai/Config.h"
#include "ai/LLMClient.h"
#include "ai/LLMNetz.h"
#include "ai/LLMSettingsStore.h"
#include "ai/LLMStreamLeser.h"
#include "base/JsonValue.h"
#include "support/EndlosServer.h"
#include "support/Rechenzeit.h"
#include "support/QtMeldungen.h"
#include "support/LLMTestServer.h"
#include "support/TestEnvironment.h"
#include "support/Warten.h"
#include "support/OhneKIUmgebung.h"

#include <QElapsedTimer>
#include <QFile>
#include <QNetworkProxy>
#include <QProcess>
#include <QScopeGuard>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using namespace kx;
using test::LLMTestServer;
using test::fehlerVon;
using test::bleibt;
using test::warte;

const QString frage = u"Wer macht das Angebot?"_s;
const QString kontext = u"Meeting 3. März: Eva übernimmt das Angebot."_s;
const QString antwortText = u"- Eva übernimmt das Angebot „Nordwerk\" 🚀\n\nQuellen: Meeting 3. März"_s;

class LLMStreams : public test::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        kx::test::ohneKIUmgebung();
        LLMNetz::setZeitlimit(std::chrono::milliseconds(3000));
    }
    void TearDown() override
    {
        LLMNetz::setZeitlimit(std::chrono::milliseconds(600'000));
        IsolatedTest::TearDown();
    }

    void einrichten(ProviderPreset provider, const QString& model, const QString& key, const QString& pfad = u"/v1"_s)
    {
        EXPECT_TRUE(LLMSettingsStore::save({provider, server.baseURL() + pfad, model, key}));
    }

    QString fragen(LLMClient client = LLMClient())
    {
        return warte(client.searchAnswer({.question = frage, .context = kontext}));
    }
    template<class E> std::optional<E> fehler(LLMClient client = LLMClient())
    {
        return fehlerVon<E>(client.searchAnswer({.question = frage, .context = kontext}));
    }

    JsonDocument body(int i)
    {
        auto doc = JsonDocument::parse(server.anfragen().value(i).body);
        EXPECT_TRUE(doc);
        return doc ? std::move(*doc) : JsonDocument();
    }

    LLMTestServer server;
};

TEST_F(LLMStreams, OpenAIFormatSendsTheRequestAsSpecifiedAndCollectsTheDeltas)
{
    einrichten(ProviderPreset::custom, u"gpt-test"_s, u"sk-123"_s, u"/v1//"_s);
    server.antworten({LLMTestServer::openAI(u"  \n"_s + antwortText + u"\n "_s)});
    EXPECT_EQ(fragen(), antwortText);

    ASSERT_EQ(server.anfragen().size(), 1);
    const auto anfrage = server.anfragen()[0];
    EXPECT_EQ(anfrage.methode, "POST");
    EXPECT_EQ(anfrage.pfad, "/v1/chat/completions");
    EXPECT_EQ(anfrage.kopf("authorization"), "Bearer sk-123");
    EXPECT_EQ(anfrage.kopf("content-type"), "application/json");
    EXPECT_FALSE(anfrage.hatKopf("x-api-key"));
    const JsonDocument doc = body(0);
    const JsonValue root = doc.root();
    EXPECT_EQ(root.size(), 4u); // model, max_tokens, stream, messages and nothing else
    EXPECT_EQ(root["model"].toString(), u"gpt-test"_s);
    EXPECT_EQ(root["max_tokens"].toWholeNumber(), 4000);
    EXPECT_EQ(root["stream"].toBool(), true);
    const auto nachrichten = root["messages"].elements().toVector();
    ASSERT_EQ(nachrichten.size(), 2u);
    EXPECT_EQ(nachrichten[0]["role"].toString(), u"system"_s);
    EXPECT_TRUE(nachrichten[0]["content"].toString()->startsWith(u"Du bist der Wissens-Assistent eines Meeting- und Projekt-Tools."_s));
    EXPECT_EQ(nachrichten[1]["role"].toString(), u"user"_s);
    EXPECT_EQ(nachrichten[1]["content"].toString(), u"Frage: "_s + frage + u"\n\n## Kontext\n\n"_s + kontext);
}

TEST_F(LLMStreams, AnthropicFormatSendsItsHeadersAndCollectsTextDeltas)
{
    einrichten(ProviderPreset::anthropic, u"claude-opus-4-8"_s, u"sk-ant"_s, u"///"_s);
    server.antworten({LLMTestServer::anthropic(antwortText)});
    EXPECT_EQ(fragen(), antwortText);

    const auto anfrage = server.anfragen().value(0);
    EXPECT_EQ(anfrage.pfad, "/v1/messages");
    EXPECT_EQ(anfrage.kopf("x-api-key"), "sk-ant");
    EXPECT_EQ(anfrage.kopf("anthropic-version"), "2023-06-01");
    EXPECT_FALSE(anfrage.hatKopf("authorization"));
    const JsonDocument doc = body(0);
    const JsonValue root = doc.root();
    EXPECT_EQ(root["max_tokens"].toWholeNumber(), 4000);
    EXPECT_TRUE(root["system"].toString()->startsWith(u"Du bist der Wissens-Assistent"_s));
    const auto nachrichten = root["messages"].elements().toVector();
    ASSERT_EQ(nachrichten.size(), 1u);
    EXPECT_EQ(nachrichten[0]["role"].toString(), u"user"_s);
    EXPECT_TRUE(root["thinking"].isMissing()); // the direct service never gets it
}

TEST_F(LLMStreams, HubWithAClaudeModelSpeaksMessagesWithThinkingOff)
{
    einrichten(ProviderPreset::torbelHub, u"Claude-Sonnet-5"_s, u"hub-key"_s);
    server.antworten({LLMTestServer::anthropic(u"ok"_s)});
    EXPECT_EQ(fragen(), u"ok"_s);
    const auto anfrage = server.anfragen().value(0);
    EXPECT_EQ(anfrage.pfad, "/v1/messages");
    EXPECT_EQ(anfrage.kopf("x-api-key"), "hub-key");
    EXPECT_EQ(body(0).root()["thinking"].toJsonText(), R"({"type":"disabled"})");
}

TEST_F(LLMStreams, OllamaWithoutKeyGetsNoAuthorization)
{
    einrichten(ProviderPreset::ollama, u"llama3.1"_s, QString());
    server.antworten({LLMTestServer::openAI(u"ok"_s)});
    EXPECT_EQ(fragen(), u"ok"_s);
    EXPECT_FALSE(server.anfragen().value(0).hatKopf("authorization"));
}

TEST_F(LLMStreams, StreamsSplitAnywhereWithCRLFInAnyFramingReadTheSame)
{
    using Rahmen = LLMTestServer::Rahmen;
    struct Fall {
        const char* name;
        bool anthropic;
        LLMTestServer::Form form;
    };
    const Fall faelle[] = {
        {"openai bytewise crlf", false, {.stueck = 1, .crlf = true}},
        {"openai 7-byte pieces with pauses", false, {.stueck = 7, .pauseMs = 1}},
        {"openai with a length", false, {.stueck = 64, .rahmen = Rahmen::laenge}},
        {"openai ended by the close", false, {.pauseMs = 1, .rahmen = Rahmen::schluss}},
        {"anthropic 5-byte pieces crlf", true, {.stueck = 5, .crlf = true, .pauseMs = 1}},
        {"anthropic one event per write", true, {.pauseMs = 2}},
        {"anthropic ended by the close", true, {.stueck = 3, .rahmen = Rahmen::schluss}},
    };
    for (const Fall& f : faelle) {
        einrichten(f.anthropic ? ProviderPreset::anthropic : ProviderPreset::openai, u"m"_s, u"k"_s);
        server.antworten({f.anthropic ? LLMTestServer::anthropic(antwortText, f.form) : LLMTestServer::openAI(antwortText, f.form)});
        try {
            EXPECT_EQ(fragen(), antwortText) << f.name;
        } catch (const std::exception& e) {
            ADD_FAILURE() << f.name << ": " << e.what();
        }
    }
}

TEST_F(LLMStreams, DroppedConnectionIsSentOnceMore)
{
    einrichten(ProviderPreset::openai, u"m"_s, u"k"_s);
    LLMTestServer::Antwort weg;
    weg.abbrechen = true;
    server.antworten({weg, LLMTestServer::openAI(u"zweiter Versuch"_s)});
    EXPECT_EQ(fragen(), u"zweiter Versuch"_s);
    const auto anfragen = server.anfragen();
    ASSERT_EQ(anfragen.size(), 2);
    EXPECT_EQ(anfragen[0].body, anfragen[1].body);
    // The probe in between found an HTTP server behind the drop.
    EXPECT_EQ(server.proben().size(), 1);
}

// A probe that gets no verdict (the server closes the probe's connection
// unanswered, or keeps it silent) leaves the drop a drop: the task is sent
// once more. A silent probe ends after its own two seconds, not after the
// request's whole time limit.
TEST_F(LLMStreams, ProbeWithoutAVerdictKeepsTheReSend)
{
    LLMNetz::setZeitlimit(std::chrono::milliseconds(20'000));
    for (const auto art : {LLMTestServer::Probe::schliessen, LLMTestServer::Probe::schweigen}) {
        LLMTestServer neu;
        EXPECT_TRUE(LLMSettingsStore::save({ProviderPreset::openai, neu.baseURL() + u"/v1"_s, u"m"_s, u"k"_s}));
        neu.setProbe(art);
        LLMTestServer::Antwort weg;
        weg.abbrechen = true;
        neu.antworten({weg, LLMTestServer::openAI(u"zweiter Versuch"_s)});
        QElapsedTimer uhr;
        uhr.start();
        EXPECT_EQ(fragen(), u"zweiter Versuch"_s) << int(art);
        EXPECT_LT(uhr.elapsed(), 6000) << int(art);
        EXPECT_EQ(neu.anfragen().size(), 2) << int(art);
        EXPECT_EQ(neu.proben().size(), 1) << int(art);
    }
}

// Qt's client reports bytes that are no HTTP answer like a drop before the
// status line; such a server ends the task at once, after a probe that
// carries no key and no body.
TEST_F(LLMStreams, AnswerThatIsNotHttpEndsAtOnceWithoutReSend)
{
    struct Fall {
        ProviderPreset provider;
        QByteArray roh;
    };
    const Fall faelle[] = {
        {ProviderPreset::openai, "SSH-2.0-OpenSSH_9.2\r\n"},
        {ProviderPreset::anthropic, "SSH-2.0-OpenSSH_9.2\r\n"},
        {ProviderPreset::openai, "\r\n220 mail.example ESMTP\r\n"},
        {ProviderPreset::openai, "OK\n"},
    };
    for (const Fall& f : faelle) {
        LLMTestServer neu;
        EXPECT_TRUE(LLMSettingsStore::save({f.provider, neu.baseURL() + u"/v1"_s, u"m"_s, u"sk-geheim"_s}));
        LLMTestServer::Antwort fremd;
        fremd.roh = f.roh;
        neu.antworten({fremd, LLMTestServer::openAI(u"nie"_s)});
        const auto e = fehler<AIError>();
        ASSERT_TRUE(e) << f.roh.toStdString();
        EXPECT_EQ(*e, AIError::http(-1));
        EXPECT_EQ(e->meldung(), u"Server-Fehler (HTTP -1)."_s);
        EXPECT_EQ(neu.anfragen().size(), 1) << f.roh.toStdString();
        const auto proben = neu.proben();
        ASSERT_EQ(proben.size(), 1) << f.roh.toStdString();
        EXPECT_EQ(proben[0].pfad, "/");
        EXPECT_EQ(proben[0].kopf("host"), "127.0.0.1:" + QByteArray::number(neu.port()));
        EXPECT_EQ(proben[0].kopf("connection"), "close");
        EXPECT_TRUE(proben[0].body.isEmpty());
        for (const char* name : {"authorization", "x-api-key", "content-type", "content-length"})
            EXPECT_FALSE(proben[0].hatKopf(name)) << name;
    }
}

// Through a proxy the probe would ask the server what the proxy did not
// answer: the drop rule stands, and the server is not probed. (Qt takes no
// proxy for loopback names; 0.0.0.0 is none, yet reaches this host.)
TEST_F(LLMStreams, NoProbeThroughAProxy)
{
    LLMTestServer proxy;
    LLMTestServer::Antwort fremd;
    fremd.roh = "SSH-2.0-OpenSSH_9.2\r\n";
    proxy.antworten({fremd});
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, u"127.0.0.1"_s, proxy.port()));
    const auto zuruecksetzen = qScopeGuard([] { QNetworkProxy::setApplicationProxy(QNetworkProxy()); });
    EXPECT_TRUE(LLMSettingsStore::save({ProviderPreset::openai, u"http://0.0.0.0:%1/v1"_s.arg(server.port()), u"m"_s, u"k"_s}));
    const auto e = fehler<LLMTransferFehler>();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->code(), LLMTransferFehler::Code::networkConnectionLost);
    EXPECT_EQ(proxy.anfragen().size(), 2);
    EXPECT_TRUE(server.anfragen().isEmpty());
    EXPECT_TRUE(server.proben().isEmpty());
}

// Qt's HTTP client would repeat a dropped request on its own; with the
// client's re-send a task must still send no more than two requests.
TEST_F(LLMStreams, ATaskSendsAtMostTwoRequests)
{
    LLMTestServer::Antwort weg;
    weg.abbrechen = true;
    LLMTestServer::Antwort unsinn;
    unsinn.roh = "Kein HTTP, nur Unsinn\r\n\r\n";
    struct Fall {
        const char* name;
        ProviderPreset provider;
        LLMTestServer::Antwort antwort;
    };
    const Fall faelle[] = {
        {"dropped, openai", ProviderPreset::openai, weg},
        {"dropped, anthropic", ProviderPreset::anthropic, weg},
        {"garbage answer", ProviderPreset::openai, unsinn},
    };
    for (const Fall& f : faelle) {
        LLMTestServer neu;
        EXPECT_TRUE(LLMSettingsStore::save({f.provider, neu.baseURL(), u"m"_s, u"k"_s}));
        neu.antworten({f.antwort, f.antwort, f.antwort, f.antwort, f.antwort, LLMTestServer::openAI(u"nie"_s)});
        try {
            warte(LLMClient().searchAnswer({.question = frage, .context = kontext}));
            ADD_FAILURE() << f.name << ": keine Ausnahme";
        } catch (const std::exception&) {
        }
        EXPECT_GE(neu.anfragen().size(), 1) << f.name;
        EXPECT_LE(neu.anfragen().size(), 2) << f.name;
    }
}

TEST_F(LLMStreams, SecondDropEndsWithTheTransferError)
{
    einrichten(ProviderPreset::anthropic, u"m"_s, u"k"_s);
    LLMTestServer::Antwort weg;
    weg.abbrechen = true;
    server.antworten({weg, weg, weg, LLMTestServer::anthropic(u"nie"_s)});
    const auto e = fehler<LLMTransferFehler>();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->code(), LLMTransferFehler::Code::networkConnectionLost);
    EXPECT_EQ(e->meldung(), u"Die Verbindung zum KI-Anbieter ist abgebrochen."_s);
    EXPECT_EQ(server.anfragen().size(), 2);
}

// A reset inside a chunked stream must never pass as the end of the answer,
// however the close and the reset race in the HTTP client.
TEST_F(LLMStreams, StreamCutByAResetIsALostConnectionEveryTime)
{
    for (const bool anthropic : {false, true}) {
        einrichten(anthropic ? ProviderPreset::anthropic : ProviderPreset::openai, u"m"_s, u"k"_s);
        LLMTestServer::Antwort ganz = anthropic ? LLMTestServer::anthropic(antwortText) : LLMTestServer::openAI(antwortText);
        LLMTestServer::Antwort cut = ganz;
        cut.teile = ganz.teile.mid(0, ganz.teile.size() / 2);
        cut.abbrechen = true;
        for (int lauf = 0; lauf < 25; ++lauf) {
            const qsizetype vorher = server.anfragen().size();
            server.antworten({cut, cut, ganz});
            const auto e = fehler<LLMTransferFehler>();
            ASSERT_TRUE(e) << "anthropic " << anthropic << ", Lauf " << lauf;
            EXPECT_EQ(e->code(), LLMTransferFehler::Code::networkConnectionLost);
            ASSERT_EQ(server.anfragen().size() - vorher, 2) << "anthropic " << anthropic << ", Lauf " << lauf;
        }
    }
}

// The format's end marker makes an answer whole, and so does a body whose
// length arrived whole. A chunked body or one ended by the close may have
// been cut by a close or a reset right after a complete event (Qt's HTTP
// client takes a cut between chunks, even inside one, as the end): without
// the marker it is sent once more, and the second cut stands.
TEST_F(LLMStreams, AStreamIsWholeWithItsEndMarkerOrAllOfItsLength)
{
    using Rahmen = LLMTestServer::Rahmen;
    struct Fall {
        bool anthropic;
        Rahmen rahmen;
        bool zuruecksetzen; // a reset in place of the close
        bool ganz;
    };
    const Fall faelle[] = {
        {false, Rahmen::chunked, false, false}, {false, Rahmen::laenge, false, true}, {false, Rahmen::schluss, false, false},
        {false, Rahmen::chunked, true, false},  {false, Rahmen::laenge, true, true},  {false, Rahmen::schluss, true, false},
        {true, Rahmen::chunked, false, false},  {true, Rahmen::laenge, false, true},  {true, Rahmen::schluss, false, false},
        {true, Rahmen::chunked, true, false},   {true, Rahmen::laenge, true, true},   {true, Rahmen::schluss, true, false},
    };
    for (const Fall& f : faelle) {
        const std::string name = std::string(f.anthropic ? "anthropic" : "openai") + ", Rahmen " + std::to_string(int(f.rahmen))
            + (f.zuruecksetzen ? ", reset" : ", close");
        einrichten(f.anthropic ? ProviderPreset::anthropic : ProviderPreset::openai, u"m"_s, u"k"_s);
        const LLMTestServer::Form ohneEnde{.endMarker = false, .rahmen = f.rahmen};
        LLMTestServer::Antwort cut = f.anthropic ? LLMTestServer::anthropic(antwortText, ohneEnde) : LLMTestServer::openAI(antwortText, ohneEnde);
        cut.abbrechen = f.zuruecksetzen;
        const qsizetype vorher = server.anfragen().size();
        server.antworten({cut, cut, f.anthropic ? LLMTestServer::anthropic(u"nie"_s) : LLMTestServer::openAI(u"nie"_s)});
        if (f.ganz) {
            EXPECT_EQ(fragen(), antwortText) << name;
            EXPECT_EQ(server.anfragen().size() - vorher, 1) << name;
            continue;
        }
        const auto e = fehler<LLMTransferFehler>();
        EXPECT_TRUE(e) << name;
        if (e)
            EXPECT_EQ(e->code(), LLMTransferFehler::Code::networkConnectionLost) << name;
        EXPECT_EQ(server.anfragen().size() - vorher, 2) << name;
    }
    // With its end marker, a reset right after it takes nothing away.
    for (const bool anthropic : {false, true}) {
        einrichten(anthropic ? ProviderPreset::anthropic : ProviderPreset::openai, u"m"_s, u"k"_s);
        const LLMTestServer::Form form{.rahmen = Rahmen::schluss};
        LLMTestServer::Antwort ganz = anthropic ? LLMTestServer::anthropic(antwortText, form) : LLMTestServer::openAI(antwortText, form);
        ganz.abbrechen = true;
        const qsizetype vorher = server.anfragen().size();
        server.antworten({ganz, LLMTestServer::openAI(u"nie"_s)});
        EXPECT_EQ(fragen(), antwortText);
        EXPECT_EQ(server.anfragen().size() - vorher, 1);
    }
}

// A service that never ends its answer, or sends one that unpacks far beyond
// the bound, is stopped at the bound in every framing: within a moment, with
// the bound as the reason, without a second request, the transfer ended
// once, and the service gets to send little beyond it before the connection
// closes.
TEST_F(LLMStreams, AnEndlessAnswerStopsAtTheBoundInEveryFraming)
{
    constexpr qint64 grenze = 4 << 20;
    LLMNetz::setAntwortGrenze(grenze);
    const auto zuruecksetzen = qScopeGuard([] { LLMNetz::setAntwortGrenze(std::nullopt); });
    for (const auto& fall : test::EndlosServer::jenseitsDerGrenze()) {
        SCOPED_TRACE(fall.was);
        const test::QtMeldungen meldungen;
        test::EndlosServer endlos(fall.rahmen, fall.form);
        EXPECT_TRUE(LLMSettingsStore::save({ProviderPreset::openai, endlos.adresse(u"/v1"_s).toString(), u"m"_s, u"k"_s}));
        QElapsedTimer uhr;
        uhr.start();
        const auto e = fehler<LLMTransferFehler>();
        ASSERT_TRUE(e);
        EXPECT_EQ(e->code(), LLMTransferFehler::Code::tooLarge);
        EXPECT_EQ(e->meldung(), u"Die Antwort des KI-Anbieters ist größer als 4 MB und wurde nicht gelesen."_s);
        EXPECT_LT(uhr.elapsed(), 2000);
        EXPECT_TRUE(test::warteBis([&] { return endlos.getrennt(); }, 5000));
        EXPECT_LT(endlos.gesendet(), grenze + test::EndlosServer::unterwegs()) << endlos.gesendet() / 1024 << " KiB sent";
        EXPECT_TRUE(meldungen.alle().isEmpty()) << meldungen.alle().join(u'\n').toStdString();
    }
}

// A packed body that cannot be unpacked is refused with a German reason,
// not Qt's English one, and the request is not sent again. One that unpacks
// to far more than it sends is taken up to the bound and refused by it, at
// once, also when it never ends: "at once" is the transfer thread's own
// work, which a busy machine does not stretch.
TEST_F(LLMStreams, AGzipBombEndsWithAGermanReasonWithoutReSend)
{
    einrichten(ProviderPreset::openai, u"m"_s, u"k"_s);
    LLMTestServer::Antwort kaputt;
    kaputt.kopfzeilen.append(std::pair<QByteArray, QByteArray>("Content-Encoding", "gzip"));
    kaputt.teile = {QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10) + "\x07kein deflate"}; // a block of no type
    kaputt.rahmen = LLMTestServer::Rahmen::laenge;
    server.antworten({kaputt, LLMTestServer::openAI(u"nie"_s)});
    const auto e = fehler<LLMTransferFehler>();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->code(), LLMTransferFehler::Code::unreadableContent);
    EXPECT_EQ(e->meldung(), u"Die Antwort des KI-Anbieters ist nicht lesbar (beschädigt oder beim Entpacken zu groß)."_s);
    EXPECT_EQ(server.anfragen().size(), 1);

    LLMNetz::setAntwortGrenze(4 << 20);
    {
        const auto zuruecksetzen = qScopeGuard([] { LLMNetz::setAntwortGrenze(std::nullopt); });
        server.antworten({LLMTestServer::gzipBombe(qsizetype(16) << 20), LLMTestServer::openAI(u"nie"_s)});
        const auto bombe = fehler<LLMTransferFehler>();
        ASSERT_TRUE(bombe);
        EXPECT_EQ(bombe->code(), LLMTransferFehler::Code::tooLarge);
        EXPECT_EQ(bombe->meldung(), u"Die Antwort des KI-Anbieters ist größer als 4 MB und wurde nicht gelesen."_s);
        EXPECT_EQ(server.anfragen().size(), 2);
    }

    // The default bound is far beyond where a packing library's own rule calls such a body unreadable.
    const QString zuGross = u"Die Antwort des KI-Anbieters ist größer als 64 MB und wurde nicht gelesen."_s;
    using Rahmen = test::EndlosServer::Rahmen;
    for (const Rahmen rahmen : {Rahmen::laenge, Rahmen::chunked, Rahmen::schluss}) {
        SCOPED_TRACE(int(rahmen));
        const test::QtMeldungen meldungen;
        test::EndlosServer endlos(rahmen, {.gzip = true});
        EXPECT_TRUE(LLMSettingsStore::save({ProviderPreset::openai, endlos.adresse(u"/v1"_s).toString(), u"m"_s, u"k"_s}));
        const double vorher = test::fadenRechenzeit("LLM-Netz");
        const auto endlosFehler = fehler<LLMTransferFehler>();
        ASSERT_TRUE(endlosFehler);
        EXPECT_EQ(endlosFehler->code(), LLMTransferFehler::Code::tooLarge);
        EXPECT_EQ(endlosFehler->meldung(), zuGross);
        EXPECT_LT(test::fadenRechenzeit("LLM-Netz") - vorher, 0.5 * test::rechenzeitFaktor);
        EXPECT_TRUE(test::warteBis([&] { return endlos.getrennt(); }, 5000));
        EXPECT_TRUE(meldungen.alle().isEmpty()) << meldungen.alle().join(u'\n').toStdString();
    }
}

// A provider that points elsewhere never gets the request followed there:
// the key stays with the configured host and the status counts as an error.
TEST_F(LLMStreams, RedirectsAreNotFollowed)
{
    LLMTestServer ziel;
    ziel.antworten({LLMTestServer::openAI(u"umgeleitet"_s)});
    for (const int status : {301, 302, 307, 308}) {
        for (const ProviderPreset provider : {ProviderPreset::openai, ProviderPreset::anthropic}) {
            LLMTestServer quelle;
            EXPECT_TRUE(LLMSettingsStore::save({provider, quelle.baseURL() + u"/v1"_s, u"m"_s, u"sk-geheim"_s}));
            quelle.antworten({LLMTestServer::weiterleitung(status, ziel.baseURL() + u"/v1/fremd"_s)});
            const auto e = fehler<AIError>();
            ASSERT_TRUE(e) << status;
            EXPECT_EQ(*e, AIError::http(status));
            EXPECT_EQ(quelle.anfragen().size(), 1) << status;
        }
    }
    EXPECT_TRUE(ziel.anfragen().isEmpty());
}

// Qt's warnings land on stderr, which the self-test modes keep clean.
std::vector<QString> qtMeldungen;
void meldungMerken(QtMsgType, const QMessageLogContext&, const QString& text)
{
    qtMeldungen.push_back(text);
}

TEST_F(LLMStreams, HttpErrorsFailAtOnceWithoutReSendAndWithoutQtWarnings)
{
    qtMeldungen.clear();
    const QtMessageHandler vorher = qInstallMessageHandler(meldungMerken);
    const auto zuruecksetzen = qScopeGuard([vorher] { qInstallMessageHandler(vorher); });
    for (const int status : {401, 429, 500}) {
        LLMTestServer neu;
        EXPECT_TRUE(LLMSettingsStore::save({ProviderPreset::openai, neu.baseURL(), u"m"_s, u"sk-geheim"_s}));
        neu.antworten({LLMTestServer::fehler(status), LLMTestServer::openAI(u"nie"_s)});
        const auto e = fehler<AIError>();
        ASSERT_TRUE(e) << status;
        EXPECT_EQ(*e, AIError::http(status));
        EXPECT_EQ(neu.anfragen().size(), 1) << status;
        EXPECT_FALSE(e->meldung().contains(u"sk-geheim"_s));
    }
    // A late second error of the reply would come meanwhile.
    EXPECT_TRUE(bleibt([] { return qtMeldungen.empty(); }, 50)) << qtMeldungen.front().toStdString();
}

TEST_F(LLMStreams, SlowFirstByteWithinTheTimeOutIsRead)
{
    einrichten(ProviderPreset::openai, u"m"_s, u"k"_s);
    LLMTestServer::Antwort langsam = LLMTestServer::openAI(antwortText);
    langsam.ersteVerzoegerungMs = 800;
    server.antworten({langsam});
    EXPECT_EQ(fragen(), antwortText);
}

TEST_F(LLMStreams, StalledStreamEndsWithTheTimeOutAfterOneReSend)
{
    LLMNetz::setZeitlimit(std::chrono::milliseconds(300));
    einrichten(ProviderPreset::openai, u"m"_s, u"k"_s);
    LLMTestServer::Antwort stockt = LLMTestServer::openAI(antwortText, {.stueck = 30});
    stockt.teile = stockt.teile.mid(0, 2);
    stockt.stocken = true;
    server.antworten({stockt});
    const auto e = fehler<LLMTransferFehler>();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->code(), LLMTransferFehler::Code::timedOut);
    EXPECT_EQ(server.anfragen().size(), 2);
}

TEST_F(LLMStreams, RefusedConnectionIsReSentOnceThenReported)
{
    quint16 frei = 0;
    {
        LLMTestServer weg;
        frei = weg.port();
    }
    EXPECT_TRUE(LLMSettingsStore::save({ProviderPreset::openai, u"http://127.0.0.1:%1/v1"_s.arg(frei), u"m"_s, u"k"_s}));
    const auto e = fehler<LLMTransferFehler>();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->code(), LLMTransferFehler::Code::cannotConnectToHost);
}

// Call sites start a task on a client made for that one statement; the re-send
// runs long after that client is gone.
TEST_F(LLMStreams, ReSendOutlivesTheClientThatStartedIt)
{
    quint16 frei = 0;
    {
        LLMTestServer weg;
        frei = weg.port();
    }
    EXPECT_TRUE(LLMSettingsStore::save({ProviderPreset::openai, u"http://127.0.0.1:%1/v1"_s.arg(frei), u"m"_s, u"k"_s}));
    auto lauf = [] {
        auto task = LLMClient(LLMAbbruch()).searchAnswer({.question = u"Frage"_s, .context = u"Kontext"_s});
        volatile char ueberschreiben[4096]; // reuse the stack the client stood on
        for (auto& c : ueberschreiben)
            c = char(0xA5);
        return task;
    }();
    const auto e = fehlerVon<LLMTransferFehler>(std::move(lauf));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->code(), LLMTransferFehler::Code::cannotConnectToHost);
}

TEST_F(LLMStreams, NotConfiguredSendsNothing)
{
    EXPECT_TRUE(LLMSettingsStore::save({ProviderPreset::openai, server.baseURL(), u"m"_s, QString()}));
    const auto e = fehler<AIError>();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->art(), AIError::Art::notConfigured);
    EXPECT_TRUE(server.anfragen().isEmpty());
}

// A line break in a key would write a header of its own into the request.
TEST_F(LLMStreams, KeyOrModelWithControlCharactersFromTheEnvironmentSendsNothing)
{
    server.antworten({LLMTestServer::openAI(u"nie"_s)});
    qputenv("KONTX_OPENAI_BASE_URL", (server.baseURL() + u"/v1"_s).toUtf8());
    for (const auto& [key, model] : {std::pair{"sk-1\r\nX-Evil: 1", "gpt-4o"}, std::pair{"sk-1", "gpt\n4o"}}) {
        qputenv("KONTX_OPENAI_API_KEY", key);
        qputenv("KONTX_OPENAI_MODEL", model);
        const auto e = fehler<AIError>();
        ASSERT_TRUE(e);
        EXPECT_EQ(e->art(), AIError::Art::steuerzeichen);
        EXPECT_TRUE(e->meldung().startsWith(u"API-Key oder Modell enthält Steuerzeichen"_s));
    }
    EXPECT_TRUE(server.anfragen().isEmpty());
}

TEST_F(LLMStreams, EmptyAnswerFailsButBlankAnswerIsReturnedTrimmed)
{
    einrichten(ProviderPreset::openai, u"m"_s, u"k"_s);
    server.antworten({LLMTestServer::openAI(QString())});
    const auto e = fehler<AIError>();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->art(), AIError::Art::empty);

    server.antworten({LLMTestServer::openAI(u" \n \n"_s)});
    EXPECT_EQ(fragen(), QString());
}

TEST_F(LLMStreams, CancelStopsTheTransferAndIsNotReSent)
{
    einrichten(ProviderPreset::openai, u"m"_s, u"k"_s);
    LLMTestServer::Antwort stockt = LLMTestServer::openAI(antwortText, {.stueck = 30});
    stockt.teile = stockt.teile.mid(0, 1);
    stockt.stocken = true;
    server.antworten({stockt});

    // The user cancels once the request is on its way.
    LLMAbbruch abbruch;
    QTimer wache;
    QObject::connect(&wache, &QTimer::timeout, [&] {
        if (!server.anfragen().isEmpty())
            abbruch.abbrechen();
    });
    wache.start(20);
    const auto e = fehler<LLMTransferFehler>(LLMClient(abbruch));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->code(), LLMTransferFehler::Code::cancelled);
    EXPECT_EQ(server.anfragen().size(), 1);

    // A cancelled handle stops the next task before anything is sent.
    const auto nochmal = fehler<LLMTransferFehler>(LLMClient(abbruch));
    ASSERT_TRUE(nochmal);
    EXPECT_EQ(nochmal->code(), LLMTransferFehler::Code::cancelled);
    EXPECT_EQ(server.anfragen().size(), 1);
}

TEST_F(LLMStreams, BaseAddressThatFormsNoRequestAddressIsReported)
{
    EXPECT_TRUE(LLMSettingsStore::save({ProviderPreset::custom, u"gateway ohne schema"_s, u"m"_s, u"k"_s}));
    const auto e = fehler<LLMTransferFehler>();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->code(), LLMTransferFehler::Code::badURL);
}

TEST(LLMAddresses, ChatCompletionsAndMessagesAddresses)
{
    EXPECT_EQ(LLMClient::openAIURL(u"http://h:1/v1"_s), u"http://h:1/v1/chat/completions"_s);
    EXPECT_EQ(LLMClient::openAIURL(u"http://h:1/v1///"_s), u"http://h:1/v1/chat/completions"_s);
    for (const QString& base : {u"https://hub.example/v1"_s, u"https://hub.example/v1/"_s, u"https://hub.example"_s,
                               u"https://hub.example///"_s})
        EXPECT_EQ(LLMClient::anthropicURL(base), u"https://hub.example/v1/messages"_s) << base.toStdString();
    EXPECT_EQ(LLMClient::anthropicURL(u"https://h.example/api/v1x"_s), u"https://h.example/api/v1x/v1/messages"_s);
}

TEST(LLMReSendRule, OnlyTheFourTransientCodes)
{
    using Code = LLMTransferFehler::Code;
    const std::pair<Code, bool> faelle[] = {
        {Code::networkConnectionLost, true}, {Code::timedOut, true},        {Code::cannotConnectToHost, true},
        {Code::notConnectedToInternet, true}, {Code::badURL, false},       {Code::unsupportedURL, false},
        {Code::userAuthenticationRequired, false}, {Code::cancelled, false}, {Code::other, false},
    };
    for (const auto& [code, erwartet] : faelle)
        EXPECT_EQ(LLMClient::lohntWiederholung(LLMTransferFehler(code)), erwartet) << int(code);
}

TEST(LLMStreamReading, EventLinesOfBothFormats)
{
    LLMStreamLeser openAI(APIStyle::openAI);
    openAI.lesen(": kommentar\nevent: x\n"
                 "data:{\"choices\":[{\"delta\":{\"content\":\"a\"}}]}\n"
                 "data: {kaputt\n"
                 "data: {\"choices\":[{\"delta\":{\"role\":\"assistant\"}}]}\n"
                 "data: {\"choices\":[\"text\"]}\n"
                 "data: [1]\n"
                 "data: \t{\"choices\":[{\"delta\":{\"content\":\"b\"}},{\"delta\":{\"content\":\"X\"}}]} \r\n"
                 "data:[DONE]\n"
                 "data: {\"choices\":[{\"delta\":{\"content\":\"nach dem Ende\"}}]}\n");
    openAI.ende();
    EXPECT_TRUE(openAI.fertig());
    EXPECT_EQ(openAI.antwort(), u"ab"_s);

    LLMStreamLeser anthropic(APIStyle::anthropic);
    anthropic.lesen("event: content_block_delta\ndata: {\"type\":\"content_block_delta\",\"delta\":{\"text\":\"ä\"}}\n\n"
                    "data: {\"type\":\"message_delta\",\"delta\":{\"text\":\"nein\"}}\n"
                    "data: [DONE]\n"
                    "data: {\"type\":\"content_block_delta\",\"delta\":{\"text\":\"ö\"}}"); // last line without line end
    EXPECT_EQ(anthropic.antwort(), u"ä"_s);
    anthropic.ende();
    EXPECT_EQ(anthropic.antwort(), u"äö"_s);
    EXPECT_FALSE(anthropic.fertig());

    LLMStreamLeser gestoppt(APIStyle::anthropic);
    gestoppt.lesen("data: {\"type\":\"content_block_delta\",\"delta\":{\"text\":\"a\"}}\n"
                   "data: {\"type\":\"message_stop\"}\n"
                   "data: {\"type\":\"content_block_delta\",\"delta\":{\"text\":\"nach dem Ende\"}}\n");
    EXPECT_TRUE(gestoppt.fertig());
    EXPECT_EQ(gestoppt.antwort(), u"a"_s);
}

// The LLM client's network thread refused by the system: the request ends
// at once with that named, where it waited for good; once threads are given
// again, the next request starts the thread and reaches the network.
TEST(LLMNetzOhneFaden, EndsAtOnceNamedAndTheNextRequestStartsTheThread)
{
    QProcess kind;
    kind.start(QStringLiteral(KX_LLM_OHNE_FADEN_HELPER), {});
    ASSERT_TRUE(kind.waitForFinished(60000));
    ASSERT_EQ(kind.exitCode(), 0) << kind.readAllStandardError().toStdString();
    const QStringList zeilen = QString::fromUtf8(kind.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(zeilen.size(), 2) << zeilen.join(u'|').toStdString();
    EXPECT_TRUE(zeilen[0].startsWith(u"ohne: Übertragung zum KI-Anbieter fehlgeschlagen: Das System gibt dem Programm "
                                     "keinen weiteren Thread"_s))
        << zeilen[0].toStdString();
    EXPECT_TRUE(zeilen[1].startsWith(u"danach: "_s) && !zeilen[1].contains(u"Thread"_s) && !zeilen[1].contains(u"haengt"_s))
        << zeilen[1].toStdString();
}

} // namespace
