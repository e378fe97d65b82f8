/*
 * Carries a task from its prompt to the answer text. konfiguration supplies checked settings,
 * antwort picks the wire format, streamOpenAI or streamAnthropic writes body and headers, and
 * uebertragen checks the address and hands the request to LLMNetz. Failures travel as exceptions:
 * a transfer failure is an LLMTransferFehler, which antwort may meet with one re-send, while
 * settings, HTTP status and empty answers end in an AIError. The block of known persons and the
 * parsing of an analysis stand beside this path.
 */
#include "ai/LLMClient.h"

#include "ai/LLMNetz.h"
#include "ai/LLMSettingsStore.h"
#include "ai/RohJSON.h"
#include "base/JsonWriter.h"
#include "model/TextMatch.h"

#include <QSet>
#include <QStringList>
#include <QUrl>

namespace kx {

using namespace Qt::StringLiterals;

namespace {

// Collects one line per person; the first offer of a folded name wins.
class Bekannte {
public:
    // The folded name only detects duplicates; the line keeps the spelling offered. Empty details
    // are dropped, so an empty organisation and the function Einkauf give "Name — Einkauf", and
    // without details the bare name remains.
    void anbieten(const QString& rohName, const QStringList& details)
    {
        const QString name = TextMatch::horizontalGetrimmt(rohName); // a name is one line of master data
        if (name.isEmpty())
            return;
        const QString schluessel = TextMatch::kern(name);
        if (m_gesehen.contains(schluessel))
            return;
        m_gesehen.insert(schluessel);
        QStringList vorhanden;
        for (const QString& detail : details)
            if (!detail.isEmpty())
                vorhanden.append(detail);
        m_zeilen.append(vorhanden.isEmpty() ? name : name + u" — "_s + vorhanden.join(u", "_s));
    }

    const QStringList& zeilen() const { return m_zeilen; }

private:
    QSet<QString> m_gesehen;
    QStringList m_zeilen;
};

} // namespace

// Participants are offered before persons: someone in both lists keeps the line with organisation
// and function. Without names the result is empty, with no heading; otherwise it ends in a blank
// line so that prompt text can follow directly.
QString LLMClient::bekanntenBlock(const std::vector<Person>& personen, const std::vector<Beteiligter>& beteiligte)
{
    Bekannte bekannte;
    for (const Beteiligter& b : beteiligte)
        bekannte.anbieten(b.name, {b.organisation, b.funktion});
    for (const Person& p : personen)
        bekannte.anbieten(p.name, {});

    const QStringList& zeilen = bekannte.zeilen();
    if (zeilen.isEmpty())
        return {};
    QStringList eintraege;
    // first() must not be asked for more lines than there are, hence the minimum. With three names
    // above maxBekannte the closing note says "3 weitere".
    for (const QString& zeile : zeilen.first(qMin<qsizetype>(zeilen.size(), maxBekannte)))
        eintraege.append(u"- "_s + zeile);
    QString block = u"BEKANNTE PERSONEN (gepflegte Stammdaten — verbindlich):\n"_s + eintraege.join(u'\n');
    if (zeilen.size() > maxBekannte)
        block += u"\n(… "_s + QString::number(zeilen.size() - maxBekannte) + u" weitere nicht aufgeführt)"_s;
    return block + u"\n\n"_s;
}

// The version segment has to be part of the base: one ending in "/v1//" becomes
// "/v1/chat/completions".
QString LLMClient::openAIURL(const QString& baseURL)
{
    QString base = baseURL;
    while (base.endsWith(u'/'))
        base.chop(1);
    return base + u"/chat/completions"_s;
}

// Accepts a base with or without the version segment; both end in "/v1/messages". The slashes must
// go first, since "/v1/" would otherwise not be recognised and the segment would appear twice.
QString LLMClient::anthropicURL(const QString& baseURL)
{
    QString base = baseURL;
    while (base.endsWith(u'/'))
        base.chop(1);
    if (base.endsWith(u"/v1"_s))
        base.chop(3);
    return base + u"/v1/messages"_s;
}

bool LLMClient::lohntWiederholung(const LLMTransferFehler& fehler)
{
    using Code = LLMTransferFehler::Code;
    // Without a default label the compiler can warn when a new code is not sorted in here. A
    // cancelled transfer must stay among the false cases, or antwort would start again what the
    // user stopped.
    switch (fehler.code()) {
    case Code::networkConnectionLost:
    case Code::timedOut:
    case Code::cannotConnectToHost:
    case Code::notConnectedToInternet:
        return true;
    case Code::badURL:
    case Code::unsupportedURL:
    case Code::userAuthenticationRequired:
    case Code::unreadableContent:
    case Code::tooLarge:
    case Code::cancelled:
    case Code::other:
        return false;
    }
    return false;
}

// Called at the start of a task, so missing settings fail before anything is sent. The key later
// goes into a header line, which a line break would cut in two.
LLMConfig LLMClient::konfiguration()
{
    LLMConfig config = LLMSettingsStore::load();
    if (!config.isConfigured())
        throw AIError::notConfigured();
    if (config.hatSteuerzeichen())
        throw AIError::steuerzeichen();
    return config;
}

// Configuration and request are held by value here, because the stream functions take them by
// reference and rely on this coroutine to keep them alive while it waits.
QCoro::Task<QString> LLMClient::antwort(LLMConfig config, Auftrag auftrag) const
{
    // Callers start a task on a client made for that one statement, so this
    // client is gone once the first attempt waits; the re-send uses a copy.
    const LLMClient selbst = *this;
    // This lambda is itself a coroutine and reaches its captures through the closure, so it has to
    // stay a named local that outlives both awaits.
    const auto senden = [&]() -> QCoro::Task<QString> {
        if (config.apiStyle() == APIStyle::anthropic)
            co_return co_await selbst.streamAnthropic(config, auftrag);
        co_return co_await selbst.streamOpenAI(config, auftrag);
    };
    QString text;
    std::optional<LLMTransferFehler> ersterFehler;
    try {
        text = co_await senden();
    } catch (const LLMTransferFehler& fehler) {
        if (!lohntWiederholung(fehler))
            throw;
        // C++ allows no co_await inside a handler, so the failure is only noted here and the
        // re-send follows after the block.
        ersterFehler = fehler;
    }
    // One re-send at once, same request; its outcome stands.
    if (ersterFehler)
        text = co_await senden();
    if (text.isEmpty())
        throw AIError::empty();
    co_return text;
}

namespace {

// Both wire formats open their request body alike: model, token limit, streaming.
void beginneAnfrage(JsonWriter& w, const LLMConfig& config, qint64 maxTokens)
{
    w.beginObject();
    w.key("model");
    w.string(QStringView(config.model));
    w.key("max_tokens");
    w.integer(maxTokens);
    w.key("stream");
    w.boolean(true);
}

} // namespace

QCoro::Task<QString> LLMClient::streamOpenAI(const LLMConfig& config, const Auftrag& auftrag) const
{
    JsonWriter w;
    beginneAnfrage(w, config, auftrag.maxTokens);
    w.key("messages");
    w.beginArray();
    // The system text travels as the first message of the list. The pairs hold pointers, so the
    // long prompts are not copied on the way to the writer.
    for (const auto& [rolle, inhalt] : {std::pair{"system", &auftrag.system}, std::pair{"user", &auftrag.user}}) {
        w.beginObject();
        w.key("role");
        w.string(std::string_view(rolle));
        w.key("content");
        w.string(QStringView(*inhalt));
        w.endObject();
    }
    w.endArray();
    w.endObject();
    // The writer is asked once, after the last field, so a body it reports as failed is not sent.
    if (w.failed())
        throw AIError::badJSON();

    QList<std::pair<QByteArray, QByteArray>> kopf;
    if (!config.apiKey.isEmpty()) // a local Ollama server gets no such header
        kopf.append({"Authorization", "Bearer " + config.apiKey.toUtf8()});
    co_return co_await uebertragen(openAIURL(config.baseURL), kopf, w.takeBytes(), APIStyle::openAI);
}

// In this format the system text is a field of its own beside the messages, and the list holds
// just the user's turn.
QCoro::Task<QString> LLMClient::streamAnthropic(const LLMConfig& config, const Auftrag& auftrag) const
{
    JsonWriter w;
    beginneAnfrage(w, config, auftrag.maxTokens);
    w.key("system");
    w.string(QStringView(auftrag.system));
    w.key("messages");
    w.beginArray();
    w.beginObject();
    w.key("role");
    w.string(std::string_view("user"));
    w.key("content");
    w.string(QStringView(auftrag.user));
    w.endObject();
    w.endArray();
    if (config.provider == ProviderPreset::torbelHub) {
        // The hub would otherwise spend the output budget on hidden thinking.
        w.key("thinking");
        w.beginObject();
        w.key("type");
        w.string(std::string_view("disabled"));
        w.endObject();
    }
    w.endObject();
    if (w.failed())
        throw AIError::badJSON();

    // The Anthropic API expects the version header with its requests. Unlike in streamOpenAI, the
    // key header is added even when the key is empty.
    const QList<std::pair<QByteArray, QByteArray>> kopf{
        {"x-api-key", config.apiKey.toUtf8()},
        {"anthropic-version", "2023-06-01"},
    };
    co_return co_await uebertragen(anthropicURL(config.baseURL), kopf, w.takeBytes(), APIStyle::anthropic);
}

QCoro::Task<QString> LLMClient::uebertragen(QString url, QList<std::pair<QByteArray, QByteArray>> kopf, QByteArray body,
                                             APIStyle stil) const
{
    // Strict mode rejects a malformed address instead of correcting it. A base typed without a
    // scheme ends as badURL, one with ftp as unsupportedURL; neither is worth a re-send for
    // lohntWiederholung.
    const QUrl adresse(url, QUrl::StrictMode);
    if (!adresse.isValid() || adresse.scheme().isEmpty() || adresse.host().isEmpty())
        throw LLMTransferFehler(LLMTransferFehler::Code::badURL);
    if (adresse.scheme() != u"http"_s && adresse.scheme() != u"https"_s)
        throw LLMTransferFehler(LLMTransferFehler::Code::unsupportedURL);

    NetzAnfrage anfrage;
    anfrage.methode = "POST";
    anfrage.adresse = adresse;
    anfrage.kopf.emplaceBack("Content-Type", "application/json");
    anfrage.kopf.append(kopf);
    anfrage.koerper = std::move(body);
    // The cancel handle goes along so that a cancel can reach the running transfer. A transfer
    // failure is looked at before the HTTP status, and the text counts only when neither is set.
    const LLMNetz::Ergebnis ergebnis = co_await LLMNetz::senden(std::move(anfrage), stil, m_abbruch);
    if (ergebnis.transfer)
        throw *ergebnis.transfer;
    if (ergebnis.httpStatus)
        throw AIError::http(*ergebnis.httpStatus);
    co_return ergebnis.antwort;
}

// The answer is prose for the reader, so it is trimmed and not decoded. The system prompt binds
// the model to the given context and asks for a closing list of sources.
QCoro::Task<QString> LLMClient::searchAnswer(SearchAnswer args) const
{
    const LLMConfig config = konfiguration();
    Auftrag auftrag;
    auftrag.user = u"Frage: "_s + args.question + u"\n\n## Kontext\n\n"_s + args.context;
    auftrag.system = u"Du bist der Wissens-Assistent eines Meeting- und Projekt-Tools. "
                     u"Beantworte die Frage des Nutzers ausschließlich aus dem mitgelieferten Kontext "
                     u"(Meeting-Protokolle, Transkript-Auszüge, Projektwissen, Dokumente). "
                     u"Antworte kompakt auf Deutsch, mit Aufzählungen, wo sie helfen, und nenne konkrete Fakten, "
                     u"Namen und Daten aus dem Kontext. Erfinde nichts. "
                     u"Schließe mit „Quellen:“ und liste die Meetings (Titel, Datum) oder Projekte und Dokumente auf, "
                     u"aus denen die Antwort stammt. Beantwortet der Kontext die Frage nicht, sag das ehrlich "
                     u"und nenne, was der Kontext stattdessen enthält."_s;
    auftrag.maxTokens = 4000;
    const QString text = co_await antwort(config, std::move(auftrag));
    co_return text.trimmed();
}

// Tries three readings in order: an object found in the answer, an answer RohJSON takes for broken
// off, which gets an error of its own, and finally the whole trimmed text. In contrast to
// LLMAntwort::lesen, a Dekodierfehler passes through to the caller and nothing is logged.
Analysis LLMClient::parse(const QString& answer)
{
    const QString getrimmt = answer.trimmed();
    QString objekt;
    if (const auto gefunden = RohJSON::objekt(getrimmt))
        objekt = *gefunden;
    else if (RohJSON::abgebrochen(getrimmt))
        throw AIError::abgeschnitten();
    else
        objekt = getrimmt;
    return RohJSON::dekodiere<Analysis>(objekt.toUtf8());
}

} // namespace kx
