// The two tasks that turn a meeting transcript into results: the analysis
// of the meeting and its formal minutes.

#include "ai/LLMAntwort.h"
#include "ai/LLMClient.h"
#include "base/Clock.h"
#include "base/DateText.h"

namespace kx {

using namespace Qt::StringLiterals;

namespace {

// Everything the model may return is fixed here; the changing data goes into the user message. Two
// rules rely on what analyze writes there: „frist_datum“ is resolved against the day stated in the
// first sentence, and the participant rule refers to the list of known persons. The adjacent
// literals form one string, and the _s on the last piece applies to the whole, so a piece added in
// the middle needs only the u prefix.
const QString analyseSystem =
    u"Du bist ein präziser Protokollant. Du erhältst das Transkript eines Gesprächs oder Meetings (deutsch, mit "
    u"Zeitmarken im Format [mm:ss]). Extrahiere die wesentlichen Inhalte und leite konkrete Maßnahmen ab.\n"
    u"Regeln:\n"
    u"- Erfinde nichts. Wenn etwas unklar ist, lass das Feld leer.\n"
    u"- Antworte ausschließlich mit einem JSON-Objekt nach dem Schema unten, ohne Erklärung und ohne Markdown.\n"
    u"- „themen“ ist der Verlauf des Meetings und der wichtigste Teil: die tatsächlich besprochenen Themen in der "
    u"Reihenfolge des Gesprächs. Pro Thema: „titel“ benennt den Gegenstand (keine Nummerierung wie „Punkt 3“); "
    u"„zeitmarke“ ist die [mm:ss], an der das Thema beginnt; „punkte“ listet, was gesagt wurde, mit konkretem Inhalt "
    u"(Argumente, Zahlen, genannte Systeme und Werkzeuge, Bedenken, Einwände, Randbedingungen) und wer es beigetragen "
    u"hat, soweit das Transkript es zeigt; „ergebnis“ ist, was vereinbart wurde, und bleibt leer, wenn nichts "
    u"entschieden wurde.\n"
    u"- Der Umfang folgt dem Gespräch, nicht einer festen Länge: Ein zweistündiger Workshop hat typischerweise 8 bis "
    u"15 Themen mit jeweils mehreren Punkten, eine zwanzigminütige Abstimmung zwei bis vier. Ein langes Gespräch auf "
    u"fünf Zeilen einzudampfen ist ein Fehler.\n"
    u"- „summary“ ist ein kurzer Überblick in 5 bis 10 Sätzen, der die Themen weder ersetzt noch wiederholt.\n"
    u"- „frist“ ist die Frist im Wortlaut des Meetings; „frist_datum“ ist das daraus abgeleitete konkrete Datum im "
    u"Format YYYY-MM-DD. Relative Angaben (nächste Woche, bis Freitag, Ende des Monats) löst du gegen das heutige "
    u"Datum aus dem Prompt auf; null, wenn sich kein Datum ableiten lässt.\n"
    u"- Teilnehmer: eine Zeile pro Person. Steht eine Person unter BEKANNTE PERSONEN, übernimm Organisation und "
    u"Funktion wörtlich aus der Liste, auch gegen das Gespräch. Für alle anderen nennst du eine Organisation oder "
    u"Rolle nur, wenn das Transkript sie ausdrücklich nennt. Rate nie eine Zugehörigkeit; im Zweifel nur den Namen.\n"
    u"- To-dos werden konsolidiert: genau ein To-do pro Thema, formuliert als konkrete Handlung. Kein eigenes To-do "
    u"nur fürs Terminieren oder Vorbereiten einer Aufgabe; dasselbe Anliegen nicht mit anderen Worten wiederholen. "
    u"Vorbereitung, Durchführung und Ergebnis eines Vorhabens bilden ein To-do.\n"
    u"Schema:\n"
    u"{\"titel\": \"…\", \"summary\": \"…\", \"teilnehmer\": [\"…\"], "
    u"\"themen\": [{\"titel\": \"…\", \"zeitmarke\": \"mm:ss\" oder null, \"punkte\": [\"…\"], \"ergebnis\": \"…\"}], "
    u"\"entscheidungen\": [\"…\"], "
    u"\"todos\": [{\"aufgabe\": \"…\", \"owner\": \"…\" oder null, \"frist\": \"…\" oder null, "
    u"\"frist_datum\": \"YYYY-MM-DD\" oder null, \"zeitmarke\": \"mm:ss\" oder null}], "
    u"\"offene_fragen\": [\"…\"], \"empfehlungen\": [\"…\"]}"_s;

// Describes the JSON object that protokoll decodes into a ProtokollDoc, so a key renamed here has
// to match what that decoding expects. The „kontext“ array carries its structure in the text
// itself: the entries "### Budget", "Der Rahmen steht." and "- Angebot folgt" stand for a
// subheading, a paragraph and a bullet. Unlike the analysis, deadlines stay in words, so this
// prompt needs no current date.
const QString protokollSystem =
    u"Du bist ein präziser Protokollant. Du erhältst das Transkript eines Meetings (deutsch, mit Zeitmarken) und "
    u"schreibst daraus ein professionelles Protokoll nach einer festen Vorlage.\n"
    u"Regeln:\n"
    u"- Schreibe sachlich und dicht in ganzen Sätzen. Vereinheitliche phonetisch verschriebene Eigennamen sinnvoll.\n"
    u"- Erfinde nichts. Abschnitte, die das Meeting nicht behandelt hat, bleiben leer (leerer Text oder leeres "
    u"Array) und entfallen dann im Dokument.\n"
    u"- Antworte ausschließlich mit einem JSON-Objekt nach dem Schema unten, ohne Erklärung und ohne "
    u"Markdown-Codeblock.\n"
    u"- „projekt“: der Projektbezug als kurze Zeile, leer, wenn kein Projektbezug erkennbar ist. „titel“: ein "
    u"prägnanter Meeting-Titel. „anlass“: der Zweck des Meetings in einem Satz.\n"
    u"- „teilnehmende“: alle Teilnehmenden nach Firma gruppiert in einer Zeile, die Namen einer Firma gefolgt von "
    u"der Firma in Klammern, Firmen durch Semikolon getrennt. Steht eine Person unter BEKANNTE PERSONEN, übernimm "
    u"Organisation und Funktion wörtlich aus der Liste; sonst nenne eine Firma nur, wenn das Transkript sie "
    u"ausdrücklich nennt. Rate nie; im Zweifel nur den Namen. Das gilt auch für jede Erwähnung in Fließtext und "
    u"Tabellen.\n"
    u"- „kontext“: der Abschnitt „Kontext“, der Inhalt des Meetings als Array von Absätzen, gegliedert durch "
    u"Zwischenüberschriften: Ein Eintrag, der mit „### “ beginnt, eröffnet ein Unterthema, ein Eintrag, der mit "
    u"„- “ beginnt, ist ein Aufzählungspunkt, jeder andere Eintrag ist ein Fließtext-Absatz. Der Umfang folgt dem "
    u"Meeting: Ein zweistündiger Workshop braucht 8 bis 15 Unterthemen mit jeweils mehreren Absätzen oder Punkten, "
    u"eine kurze Abstimmung zwei bis vier. Nenne Konkretes (Systeme, Zahlen, Fristen, Einwände); ein langes Meeting "
    u"auf wenige Zeilen einzudampfen ist ein Fehler.\n"
    u"- „verantwortlichkeiten“: der Abschnitt „Geklärte Verantwortlichkeiten“ als Tabelle, nur wenn im Meeting "
    u"Rollen oder Zuständigkeiten geklärt wurden; „rolle“ ist Firma und/oder Rolle.\n"
    u"- „festlegungen“: weitere organisatorische Festlegungen und Spielregeln (eine Liste unter den "
    u"Verantwortlichkeiten).\n"
    u"- „todos“: der Abschnitt „Konkrete To-Dos“ als Tabelle: Aufgabe, verantwortliche Person(en) und der Termin "
    u"in Worten (etwa „Anfang nächster Woche“, „Donnerstagmittag“, „laufend“).\n"
    u"- „termine“: der Abschnitt „Termine & Deadlines“: vereinbarte oder genannte Termine mit kurzer Beschreibung.\n"
    u"- „naechster_meilenstein“: der nächste feste Meilenstein oder Termin in einem Satz, leer, wenn keiner "
    u"vereinbart wurde.\n"
    u"Schema (alle Blätter sind Texte):\n"
    u"{\"projekt\": \"…\", \"titel\": \"…\", \"anlass\": \"…\", \"teilnehmende\": \"…\", \"kontext\": [\"…\"], "
    u"\"verantwortlichkeiten\": [{\"person\": \"…\", \"rolle\": \"…\", \"verantwortung\": \"…\"}], "
    u"\"festlegungen\": [\"…\"], \"todos\": [{\"aufgabe\": \"…\", \"verantwortlich\": \"…\", \"termin\": \"…\"}], "
    u"\"termine\": [{\"termin\": \"…\", \"was\": \"…\"}], \"naechster_meilenstein\": \"…\"}"_s;

} // namespace

// Sends the transcript with today's date and decodes the answer through parse. The arguments come
// by value because the coroutine is suspended while the model answers, and its frame must keep its
// own copy of them until then.
QCoro::Task<Analysis> LLMClient::analyze(Analyze args) const
{
    const LLMConfig config = konfiguration();
    const QDateTime heute = Clock::now();
    Auftrag auftrag;
    // The weekday is written out beside the day because phrases such as "bis Freitag" can only be
    // turned into a date when the model knows which weekday today is. The weekday uses a fixed
    // German locale to match the German prompt, whatever the system language is.
    auftrag.user = u"Heute ist "_s + DateText(u"de_DE"_s).pattern(heute, u"EEEE") + u", der "_s + DateText::isoDay(heute)
        + u".\n\n"_s + bekanntenBlock(args.personen, args.beteiligte) + u"Hier ist das Transkript:\n\n"_s + args.transcript;
    auftrag.system = analyseSystem;
    // The prompt asks for up to 15 topics with several points each, so the answer can be long. A
    // limit set too low would cut the JSON off before its closing brace.
    auftrag.maxTokens = 32000;
    // This wait stands outside the try block, so a failed request goes straight to the caller and
    // leaves no log entry; there is no answer text to keep in that case. The order is moved
    // because nothing below needs it.
    const QString text = co_await antwort(config, std::move(auftrag));
    try {
        // The result has to be produced inside the try block, since only then does a failure in
        // parse reach the handler that still has the raw text at hand.
        co_return parse(text);
    } catch (...) {
        // The error of the decoding step reaches the caller unchanged.
        (void)logBadResponse(u"analyze"_s, text); // the decoding error names no log
        throw;
    }
}

// Works in three steps whose order matters: fetch the answer, test whether it was cut off, then
// decode it. Both failure paths log the raw text before they throw, and each throws its own kind
// of AIError.
QCoro::Task<ProtokollDoc> LLMClient::protokoll(Protokoll args) const
{
    const LLMConfig config = konfiguration();
    Auftrag auftrag;
    // The day of the meeting is given here, not the current day, so minutes written later still
    // carry the date on which the meeting took place.
    auftrag.user = u"Meeting-Datum: "_s + DateText::isoDay(args.meetingDate) + u"."_s;
    // The project name is optional, so its presence is tested before its content. A missing or
    // empty name drops the whole sentence, and the model is not shown empty quotation marks.
    if (args.projektName && !args.projektName->isEmpty())
        auftrag.user += u" Das Meeting gehört zum Projekt „"_s + *args.projektName + u"“."_s;
    auftrag.user += u"\n\n"_s + bekanntenBlock(args.personen, args.beteiligte) + u"\n\nHier ist das Transkript:\n\n"_s
        + args.transcript;
    auftrag.system = protokollSystem;
    auftrag.maxTokens = 32000;
    const QString text = co_await antwort(config, std::move(auftrag));
    // Tested before decoding so that a cut-off answer gets its own error. Passed on to the
    // decoder, it would at best surface as a general JSON error that hides the real cause.
    if (RohJSON::abgebrochen(text)) {
        (void)logBadResponse(u"protokoll (abgebrochen)"_s, text); // the error names no log
        throw AIError::abgeschnitten();
    }
    try {
        // Only the part that objektText returns is decoded, while text stays as it came, so the
        // log entry below shows the complete answer.
        co_return RohJSON::dekodiere<ProtokollDoc>(LLMAntwort::objektText(text).toUtf8());
    } catch (const Dekodierfehler& fehler) {
        // The outcome of the logging travels with the error. It is true only when the whole entry
        // was written; if the folder, the file or a write fails, it is false and the error does
        // not claim a log entry that is not there.
        const bool abgelegt = logBadResponse(u"protokoll"_s, text);
        throw AIError::jsonFehler(RohJSON::grund(fehler), abgelegt);
    }
}

} // namespace kx
