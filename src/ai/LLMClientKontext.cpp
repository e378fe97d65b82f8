// Tasks that read one meeting or note in the light of what the project
// knows: misheard names, due days of to-dos, work-context passages of a
// task and the actions a note asks for.

#include "ai/LLMAntwort.h"
#include "ai/LLMClient.h"
#include "base/Clock.h"
#include "base/DateText.h"
#include "base/Graphemes.h"
#include "model/TextMatch.h"

#include <QSet>
#include <QStringList>

#include <algorithm>

namespace kx {

using namespace Qt::StringLiterals;

namespace {

// Four coroutines build a text block from a meeting, note or task, send it with a fixed system
// prompt and decode the answer. Three of them then check or complete what came back against the
// arguments sent: names are matched to participants, to-do indices to those sent, meeting numbers
// to sessions. The arguments are held by value in the coroutine, so they are still there for this
// step after the wait. notizAnalyse returns the decoded answer as it is.
const QString nameMappingSystem =
    u"Du prüfst Eigennamen in einem automatisch erstellten Meeting-Transkript (Whisper-Spracherkennung, deutsch). "
    u"Die Spracherkennung schreibt Namen oft phonetisch falsch. Du bekommst die korrekten Schreibweisen: die Liste "
    u"der Teammitglieder und Personen des Projekts und, falls vorhanden, Projektwissen. "
    u"Finde Personen-, Firmen- und Produktnamen im Transkript, die falsch geschrieben sind und sich eindeutig einer "
    u"korrekten Schreibweise zuordnen lassen (ähnlicher Klang, gleicher Vorname, Rolle oder Kontext). "
    u"Sei konservativ: nur sichere Fälle, im Zweifel weglassen. Bereits korrekt geschriebene Namen nicht melden, "
    u"keine Personen erfinden. \"falsch\" muss exakt so im Transkript vorkommen, wie es dort steht. "
    u"Textwerte enthalten nie ein gerades doppeltes Anführungszeichen, denn es beendet den JSON-String; nutze "
    u"stattdessen deutsche Anführungszeichen „…“ oder einfache '…'. "
    u"Antworte ausschließlich mit einem JSON-Objekt ohne Erklärung:\n"
    u"{\"korrekturen\":[{\"falsch\":\"…\",\"richtig\":\"…\",\"person\":\"…\" oder null}]}\n"
    u"\"person\" ist der Name aus der Teamliste, zu dem die Korrektur gehört, sonst null (etwa bei Firmen- und "
    u"Produktnamen)."_s;

// Relative words hang on the meeting date, because a transcript may be evaluated days later.
// "index" has to come back unchanged, since inferDeadlines drops entries with an index it did not
// send; a null "datum" leaves the to-do without a day.
const QString deadlineSystem =
    u"Du leitest aus Aufgaben eines Meetings konkrete Frist-Termine ab. Relative Angaben wie „nächste Woche“, "
    u"„bis Freitag“, „Ende des Monats“ oder „der 22.“ beziehen sich auf das Meeting-Datum, nicht auf heute. "
    u"Ein Tag ohne Monat („der 22.“) meint den nächsten solchen Tag nach dem Meeting-Datum. Nutze Hinweise aus dem "
    u"Fristtext und aus dem Aufgabentext. Antworte ausschließlich mit JSON ohne Erklärung:\n"
    u"{\"fristen\":[{\"index\":0,\"datum\":\"YYYY-MM-DD\"}]}\n"
    u"\"datum\" ist null, wenn sich kein konkreter Tag ableiten lässt."_s;

// "meeting" is the number in the "=== MEETING [k]" heading and "zeitmarke" the seconds at the
// start of a transcript line. Both formats are produced below, so heading, line format and this
// text have to change together.
const QString snippetSystem =
    u"Du hilfst, den Arbeitskontext (den „Rüstkasten“) einer Projektaufgabe zu füllen. Du bekommst die Aufgabe "
    u"(Titel und Notizen) und nummerierte Meeting-Transkripte mit Zeitmarken in Sekunden wie in „[123] Text“. Finde "
    u"die 1 bis 5 Transkript-Stellen, die jemandem am meisten helfen, der genau an dieser Aufgabe arbeitet: "
    u"Anforderungen, Entscheidungen, genannte Ansprechpartner, Systeme und Zugänge (nur Hinweise, nie Passwörter im "
    u"Klartext), Termine. Sei konservativ: lieber wenige, wirklich relevante Stellen; erfinde keine Stelle. "
    u"Antworte ausschließlich mit JSON.\n"
    u"{\"snippets\":[{\"meeting\":0,\"zeitmarke\":123,\"titel\":\"…\",\"zitat\":\"…\"}]}\n"
    u"„titel“: drei bis sechs Wörter, worum es geht; „zitat“: die Kernaussage in ein bis zwei Sätzen; "
    u"„zeitmarke“: die Sekunden der nächstgelegenen Marke im Text."_s;

// An empty list is declared a valid answer, so that the model is not pushed into inventing an
// action. Missing owners and due days are asked for as empty strings, not as null as in the
// deadline prompt.
const QString notizSystem =
    u"Du liest eine kurze Notiz aus dem Projektalltag — ein Chat-Ausschnitt, eine Telefonnotiz, ein "
    u"Gesprächsvermerk. Deine einzige Aufgabe: die Handlungen herausziehen, die sich aus der Notiz ergeben.\n"
    u"REGELN:\n"
    u"- Erfinde nichts. Was nicht dasteht, gibt es nicht.\n"
    u"- Findest du keine Handlung, antworte mit einer leeren Liste. Das ist ein gültiges und häufiges Ergebnis, "
    u"denn eine Notiz kann reine Information sein.\n"
    u"- \"titel\" ist eine konkrete Handlung in einem kurzen Satz, der sagt, was getan wird — kein Thema.\n"
    u"- \"owner\" nur, wenn der Text eine Person nennt, wörtlich wie dort geschrieben; sonst leer. Nicht raten.\n"
    u"- \"frist\" nur bei einem konkreten Datum oder einem klaren Zeitbezug, als ISO-Tag (JJJJ-MM-TT); sonst leer.\n"
    u"- \"beleg\" ist der wörtliche Auszug aus der Notiz, auf dem die Handlung beruht, höchstens ein Satz; Pflicht.\n"
    u"- \"art\": \"task\" für Arbeit, \"milestone\" für einen Termin oder Meilenstein, \"topic\" für etwas, das "
    u"noch zu klären ist.\n"
    u"Textwerte enthalten nie ein gerades doppeltes Anführungszeichen, denn es beendet den JSON-String; nutze "
    u"stattdessen „…“ oder '…'. Antworte ausschließlich mit einem JSON-Objekt, ohne Erklärung und ohne "
    u"Markdown-Codeblock, in dieser Form:\n"
    u"{\"handlungen\":[{\"titel\":\"…\",\"art\":\"task\",\"owner\":\"…\",\"frist\":\"…\",\"beleg\":\"…\"}]}"_s;

// These three limits count graphemes, and the text beyond them is cut from the end.
constexpr qsizetype maxWissen = 4'000;
constexpr qsizetype maxNameTranskript = 120'000;
constexpr qsizetype maxNotizen = 500;

// How much of each meeting's transcript the snippet prompt carries: about
// 60,000 characters in all, never less than 4,000 per meeting.
qsizetype snippetBudget(std::size_t meetings)
{
    // The floor starts at 16 because 60,000 / 15 is exactly 4,000 while 60,000 / 16 would be
    // 3,750. From here on the total grows with the number of meetings: 20 of them may take 80,000.
    if (meetings >= 16)
        return 4'000;
    // Raising the divisor to at least 1 avoids a division by zero when there are no meetings. One
    // meeting gets 60,000, seven get 8,571 each.
    return 60'000 / qsizetype(std::max<std::size_t>(meetings, 1));
}

// "[seconds] text" lines of the segments in order, as many whole lines as fit
// the budget; the first line that does not fit ends the block.
QString snippetTranskript(const std::vector<Segment>& segmente, qsizetype budget)
{
    QString block;
    qsizetype zeichen = 0;
    for (const Segment& s : segmente) {
        // The cast drops fractions of a second, so a segment starting at 83.7 is marked "[83]".
        const QString zeile = u"["_s + QString::number(qint64(s.start)) + u"] "_s + s.text + u"\n"_s;
        const qsizetype laenge = Graphemes::count(zeile);
        // The marker and the line break count too. With a budget of 4,000 and 3,990 used, a line
        // of 10 still fits and one of 11 ends the block. Stopping instead of skipping keeps the
        // passage free of gaps; if the very first line is too long, the block stays empty.
        if (zeichen + laenge > budget)
            break;
        block += zeile;
        zeichen += laenge;
    }
    return block;
}

} // namespace

// Sends the correct spellings with the transcript and turns the answer into corrections. Entries
// that are incomplete, blank or change nothing but letter case are dropped, so the list may be
// empty even though the model answered.
QCoro::Task<std::vector<NamensKorrektur>> LLMClient::nameMapping(NameMapping args) const
{
    const LLMConfig config = konfiguration();
    QStringList bloecke;
    // An empty team is stated outright rather than left out, since the system prompt refers to the
    // list. Corrections are still possible then, but none can be linked to a participant.
    if (args.team.empty()) {
        bloecke.append(u"TEAMLISTE: (keine hinterlegt)"_s);
    } else {
        bloecke.append(u"TEAMLISTE (korrekte Schreibweisen):"_s);
        for (const Beteiligter& b : args.team) {
            QStringList details;
            // Iterates over pointers to avoid copying the two strings. With both set the line
            // reads "- Kim (Architektur, Nordwerk)", with neither just "- Kim".
            for (const QString* d : {&b.funktion, &b.organisation})
                if (!d->isEmpty())
                    details.append(*d);
            bloecke.append(u"- "_s + b.name + (details.isEmpty() ? QString() : u" ("_s + details.join(u", "_s) + u")"_s));
        }
    }
    if (!args.wissen.isEmpty())
        bloecke.append(u"\nPROJEKTWISSEN (Auszug):\n"_s + Graphemes::prefix(args.wissen, maxWissen));
    // Only the first 120,000 graphemes are sent, so a misheard name that occurs solely after that
    // point cannot be reported.
    bloecke.append(u"\nTRANSKRIPT:\n"_s + Graphemes::prefix(args.transcript, maxNameTranskript));
    Auftrag auftrag;
    auftrag.user = bloecke.join(u'\n');
    auftrag.system = nameMappingSystem;
    auftrag.maxTokens = 4000;
    const QString text = co_await antwort(config, std::move(auftrag));

    const auto antwortListe = LLMAntwort::lesen<NameMappingResult>(text, u"nameMapping"_s);
    std::vector<NamensKorrektur> korrekturen;
    for (const NameMappingResult::Eintrag& e : antwortListe.korrekturen) {
        // Both spellings are optional in the decoded entry; they must be tested before they are
        // dereferenced below.
        if (!e.falsch || !e.richtig)
            continue;
        const QString falsch = TextMatch::horizontalGetrimmt(*e.falsch);
        const QString richtig = TextMatch::horizontalGetrimmt(*e.richtig);
        // A change of letter case alone is no correction.
        if (falsch.isEmpty() || richtig.isEmpty() || falsch.compare(richtig, Qt::CaseInsensitive) == 0)
            continue;
        // Each correction gets a fresh id, so asking again about the same transcript yields new
        // ids even for equal spellings.
        NamensKorrektur k{.id = QUuid::createUuid(), .falsch = falsch, .richtig = richtig, .personId = std::nullopt};
        if (e.person) {
            // The name is resolved to the first matching participant in the team's order. If none
            // matches, the correction is kept without a link, as it is for company and product
            // names.
            const auto b = std::find_if(args.team.begin(), args.team.end(),
                                        [&](const Beteiligter& x) { return TextMatch::gleich(x.name, *e.person); });
            if (b != args.team.end())
                k.personId = b->id;
        }
        korrekturen.push_back(std::move(k));
    }
    co_return korrekturen;
}

// The result holds only to-dos for which a usable day came back; the others are missing from the
// map, so the caller must not expect an entry per index.
QCoro::Task<std::map<int, Date>> LLMClient::inferDeadlines(InferDeadlines args) const
{
    const LLMConfig config = konfiguration();
    // The weekday is written out in German whatever the interface language, because the prompt is
    // German and "bis Freitag" can be resolved only by knowing which weekday the meeting was.
    QStringList zeilen{
        u"Meeting-Datum: "_s + DateText::isoDay(args.meetingDate) + u" ("_s
            + DateText(u"de_DE"_s).pattern(args.meetingDate, u"EEEE") + u")"_s,
        u"Heute: "_s + DateText::isoDay(Clock::now()),
        QString(),
        u"Aufgaben:"_s,
    };
    // Remembers the indices sent. They are the caller's own numbers and need not start at 0 or be
    // contiguous, so a range check could not replace the set.
    QSet<int> gesendet;
    for (const DeadlineTodo& t : args.todos) {
        // The deadline wording from the meeting is added only if there is one: "3. Angebot senden
        // — Frist laut Meeting: bis Freitag".
        zeilen.append(QString::number(t.index) + u". "_s + t.aufgabe
                      + (t.frist ? u" — Frist laut Meeting: "_s + *t.frist : QString()));
        gesendet.insert(t.index);
    }
    Auftrag auftrag;
    auftrag.user = zeilen.join(u'\n');
    auftrag.system = deadlineSystem;
    auftrag.maxTokens = 8000;
    const QString text = co_await antwort(config, std::move(auftrag));

    // No log here: an answer without an object fails with the reader's own error.
    const auto antwortListe = RohJSON::dekodiere<DeadlineResult>(LLMAntwort::objektText(text).toUtf8());
    std::map<int, Date> tage;
    for (const DeadlineResult::Eintrag& e : antwortListe.fristen) {
        // An index the caller never sent names none of its to-dos.
        if (!e.index || !e.datum || !gesendet.contains(*e.index))
            continue;
        // A day that cannot be parsed is skipped without failing the whole answer. If an index
        // occurs twice, the later readable day wins.
        if (const auto tag = Todo::isoDay.parse(*e.datum))
            tage.insert_or_assign(*e.index, *tag);
    }
    co_return tage;
}

// Collects passages for one task from several meetings. The model knows the meetings only by
// number; the session ids are filled in here after the answer.
QCoro::Task<SnippetVorschlaege> LLMClient::ruestkastenSnippets(RuestkastenSnippets args) const
{
    const LLMConfig config = konfiguration();
    QStringList bloecke{u"AUFGABE: "_s + args.aufgabe.titel};
    if (!args.aufgabe.notizen.isEmpty())
        bloecke.append(u"NOTIZEN: "_s + Graphemes::prefix(args.aufgabe.notizen, maxNotizen));
    // Each meeting gets the same share, 20,000 graphemes with three meetings. What a short one
    // leaves unused is not passed on to the others.
    const qsizetype budget = snippetBudget(args.meetings.size());
    for (std::size_t k = 0; k < args.meetings.size(); ++k) {
        const Session& s = args.meetings[k];
        bloecke.append(u"\n=== MEETING ["_s + QString::number(k) + u"] „"_s + s.title + u"“ ==="_s);
        bloecke.append(snippetTranskript(s.segments, budget));
    }
    Auftrag auftrag;
    auftrag.user = bloecke.join(u'\n');
    auftrag.system = snippetSystem;
    auftrag.maxTokens = 2500;
    const QString text = co_await antwort(config, std::move(auftrag));

    SnippetVorschlaege vorschlaege = LLMAntwort::lesen<SnippetVorschlaege>(text, u"ruestkastenSnippets"_s);
    // Meeting numbers name sessions of the list that was sent; a passage
    // pointing beyond it belongs to none and is dropped.
    std::vector<SnippetVorschlaege::Snippet> behalten;
    for (SnippetVorschlaege::Snippet& s : vorschlaege.snippets) {
        // A passage without a meeting number is kept, but no session is assigned to it here.
        if (s.meeting) {
            // With three meetings the numbers 0 to 2 pass and 3 is dropped. The sign is tested
            // before the conversion, which would turn -1 into a huge unsigned value.
            if (*s.meeting < 0 || std::size_t(*s.meeting) >= args.meetings.size())
                continue;
            s.sessionId = args.meetings[std::size_t(*s.meeting)].id;
        }
        behalten.push_back(std::move(s));
    }
    // The kept passages were moved out of the old list, so it has to be replaced before the result
    // is returned.
    vorschlaege.snippets = std::move(behalten);
    co_return vorschlaege;
}

// Sends only the note's current version, together with the project's name and participants, which
// help the model recognise people the note mentions.
QCoro::Task<NotizAnalyseResult> LLMClient::notizAnalyse(NotizAnalyse args) const
{
    const LLMConfig config = konfiguration();
    QStringList zeilen{u"Projekt: "_s + args.projekt.name};
    QStringList namen;
    for (const Beteiligter& b : args.projekt.beteiligte)
        if (!b.name.isEmpty())
            namen.append(b.name);
    // Left out when no participant has a name, so the prompt never shows an empty list.
    if (!namen.isEmpty())
        zeilen.append(u"Bekannte Beteiligte: "_s + namen.join(u", "_s));
    // Gives the model the reference day for time words such as "morgen", which it is to return as
    // an ISO day.
    zeilen.append(u"Heute: "_s + DateText::isoDay(Clock::now()));
    zeilen.append(QString());
    zeilen.append(u"NOTIZ ("_s + Notiz::herkunftLabel(args.notiz.herkunft) + u"):"_s);
    // The note goes out uncut, unlike the transcripts above, so a very long one enlarges the
    // request accordingly.
    zeilen.append(args.notiz.aktuelleFassung().text);
    Auftrag auftrag;
    auftrag.user = zeilen.join(u'\n');
    auftrag.system = notizSystem;
    auftrag.maxTokens = 2000;
    const QString text = co_await antwort(config, std::move(auftrag));
    co_return LLMAntwort::lesen<NotizAnalyseResult>(text, u"notizAnalyse"_s);
}

} // namespace kx
