/*
 * Feeds fixed inputs to LLMConfig and LLMClient and compares their decisions with expected values.
 * AnbieterLauf goes through four groups: choice of format, building of the address, recognition of
 * cut-off answers and the decision about a second attempt. The groups do not depend on each other
 * and share just the report m_bericht, from which ausfuehren takes the exit code. Exceptions from
 * parsing are caught inside the checks and turned into results.
 */
#include "selftest/AnbieterDiagnostic.h"

#include "ai/AIError.h"
#include "ai/LLMClient.h"
#include "ai/LLMConfig.h"
#include "selftest/SelbsttestBericht.h"

namespace kx {

namespace {

using namespace Qt::StringLiterals;
using Code = LLMTransferFehler::Code;

// Base address without a version part; the cases add "/v1" or slashes themselves to cover the
// different spellings.
const QString hub = u"https://hub.torbel.example"_s;
const QString direkt = u"https://api.anthropic.com"_s;

QString wahr(bool b)
{
    return b ? u"true"_s : u"false"_s;
}

class AnbieterLauf {
public:
    explicit AnbieterLauf(std::ostream& out) : m_bericht(u"Anbieter"_s, out) {}

    int ausfuehren()
    {
        formatWahl();
        urls();
        abgeschnitten();
        wiederholung();
        return m_bericht.abschluss(u"Format-Wahl und URL stimmen."_s);
    }

private:
    // At the hub the model name decides the format, whatever its letter case: the Claude models
    // get the native one, gpt-4o the OpenAI one. For the other two presets the cases expect one
    // fixed format each.
    void formatWahl()
    {
        struct Probe {
            QString label;
            LLMConfig config;
            APIStyle stil;
        };
        const Probe proben[] = {
            {u"Hub + Claude → nativ"_s, {ProviderPreset::torbelHub, hub + u"/v1"_s, u"claude-sonnet-5"_s, u"k"_s}, APIStyle::anthropic},
            {u"Hub + claude-sonnet-4-6 → nativ"_s, {ProviderPreset::torbelHub, hub + u"/v1"_s, u"claude-sonnet-4-6"_s, u"k"_s}, APIStyle::anthropic},
            {u"Groß-/Kleinschreibung egal"_s, {ProviderPreset::torbelHub, hub + u"/v1"_s, u"Claude-Sonnet-5"_s, u"k"_s}, APIStyle::anthropic},
            {u"Hub + gpt-4o bleibt OpenAI"_s, {ProviderPreset::torbelHub, hub + u"/v1"_s, u"gpt-4o"_s, u"k"_s}, APIStyle::openAI},
            {u"Ollama bleibt OpenAI"_s, {ProviderPreset::ollama, u"http://localhost:11434/v1"_s, u"llama3.1"_s, u"k"_s}, APIStyle::openAI},
            {u"Anthropic direkt bleibt nativ"_s, {ProviderPreset::anthropic, direkt, u"claude-opus-4-8"_s, u"k"_s}, APIStyle::anthropic},
        };
        m_bericht.zeile(u"Welches API-Format:"_s);
        for (const Probe& probe : proben)
            m_bericht.pruefe(probe.label, probe.config.apiStyle() == probe.stil, true);
    }

    // Different spellings of a base must lead to the same address. Trailing slashes go, and "/v1"
    // is added just when it is missing, so the hub with "/v1/", with "///" or with nothing
    // appended ends in "/v1/messages" every time.
    void urls()
    {
        const std::pair<QString, QString> faelle[] = {
            {hub + u"/v1"_s, hub + u"/v1/messages"_s}, {hub + u"/v1/"_s, hub + u"/v1/messages"_s}, {hub, hub + u"/v1/messages"_s},
            {hub + u"///"_s, hub + u"/v1/messages"_s}, {direkt, direkt + u"/v1/messages"_s},
        };
        m_bericht.abschnitt(u"Gebaute URL für den nativen Weg:"_s);
        for (const auto& [basis, erwartet] : faelle) {
            const QString ergebnis = LLMClient::anthropicURL(basis);
            m_bericht.pruefeMitEintrag(basis.leftJustified(38) + u" → "_s + ergebnis, ergebnis == erwartet,
                                       u"URL aus "_s + basis + u": "_s + ergebnis);
        }
        // "/v1x" merely begins like the version part. It must be kept whole and get the full
        // ending, so ".../api/v1x" becomes ".../api/v1x/v1/messages".
        const QString v1x = hub + u"/api/v1x"_s;
        m_bericht.pruefe(u"„/v1x\" wird nicht angetastet"_s, LLMClient::anthropicURL(v1x) == v1x + u"/v1/messages"_s, true);
    }

    // True just for an AIError of the kind abgeschnitten. A successful parse, an AIError of
    // another kind and any other exception all give false.
    static bool istAbgeschnitten(const QString& antwort)
    {
        try {
            LLMClient::parse(antwort);
        } catch (const AIError& e) {
            return e.art() == AIError::Art::abgeschnitten;
        } catch (...) {
        }
        return false;
    }

    void abgeschnitten()
    {
        m_bericht.abschnitt(u"Abgeschnittene Antwort:"_s);
        bool gelesen = false;
        // If parse throws, gelesen stays false. The check then fails in the report, and the
        // remaining groups still run.
        try {
            gelesen = LLMClient::parse(u"```json\n{\"titel\":\"T\",\"summary\":\"S\"}\n```"_s).titel == u"T"_s;
        } catch (...) {
        }
        m_bericht.pruefe(u"vollständige Antwort wird gelesen"_s, gelesen, true);
        // The answer opens a code fence and an object, then stops inside a string, so the closing
        // brace never comes. That must be told apart from plain malformed JSON.
        m_bericht.pruefe(u"halbe Antwort → eigene Meldung „abgeschnitten\""_s,
                         istAbgeschnitten(u"```json\n{\"titel\":\"Kick-off\",\"summary\":\"Ganztägiger Auftakt"_s), true);
        // Tied to the wording of the message: whoever rephrases it has to adapt this text as well.
        m_bericht.pruefe(u"Meldung nennt den Abbruch"_s, AIError::abgeschnitten().meldung().contains(u"bricht mitten im Text ab"_s), true);
        // Without an opening brace no object was ever begun, so the text counts as an answer in
        // the wrong form and not as one that broke off.
        m_bericht.pruefe(u"Antwort ohne jede Klammer gilt NICHT als abgeschnitten"_s, istAbgeschnitten(u"Ich kann dazu nichts sagen."_s),
                         false);
    }

    // Connection faults may pass, so a second attempt is expected for them. A bad address or a
    // missing login would fail the same way again, so none is expected there.
    void wiederholung()
    {
        struct Fall {
            Code code;
            bool erwartet;
            QString label;
        };
        const Fall faelle[] = {
            {Code::networkConnectionLost, true, u"Verbindung unterbrochen (−1005)"_s},
            {Code::timedOut, true, u"Zeitüberschreitung (−1001)"_s},
            {Code::cannotConnectToHost, true, u"Host nicht erreichbar (−1004)"_s},
            {Code::notConnectedToInternet, true, u"kein Netz (−1009)"_s},
            {Code::badURL, false, u"kaputte URL (−1000)"_s},
            {Code::userAuthenticationRequired, false, u"Anmeldung nötig"_s},
            {Code::unsupportedURL, false, u"nicht unterstützte URL"_s},
        };
        m_bericht.abschnitt(u"Zweiter Versuch bei:"_s);
        for (const Fall& f : faelle) {
            const bool entscheidung = LLMClient::lohntWiederholung(LLMTransferFehler(f.code));
            // The last argument is the text for the report's entry and names the actual and the
            // expected decision, so a failure can be understood without the source.
            m_bericht.pruefeMitEintrag((f.erwartet ? u"ja "_s : u"nein"_s) + u" — "_s + f.label, entscheidung == f.erwartet,
                                       u"Wiederholung bei "_s + f.label + u": "_s + wahr(entscheidung) + u" statt "_s + wahr(f.erwartet));
        }
    }

    SelbsttestBericht m_bericht;
};

} // namespace

int AnbieterDiagnostic::run(std::ostream& out)
{
    return AnbieterLauf(out).ausfuehren();
}

void AnbieterDiagnostic::runAndExit()
{
    SelbsttestBericht::runAndExit(run);
}

} // namespace kx
