// Board tasks of the LLM client: board consolidation, RACI consolidation and
// the backlog check.

#include "ai/LLMAntwort.h"
#include "ai/LLMClient.h"
#include "base/Graphemes.h"
#include "model/Todo.h"

#include <QStringList>

namespace kx {

using namespace Qt::StringLiterals;

namespace {

// Three coroutines ask the model to tidy a project's lists, and all run the same path: read the
// configuration, build a user prompt from the arguments, send it with a fixed system prompt and
// decode the JSON answer into a result type. The numbers tie both ends together. The prompt
// builders write a number before each entry, the system prompts demand those numbers back, and
// they are returned unresolved. A change to the numbering or to a JSON key therefore touches
// prompt text, builder and result type together.
const QString konsolidierungsSystem =
    u"Du bist ein PMO-Assistent und räumst ein überfülltes Projekt-Board auf.\n"
    u"Du bekommst die nummerierten offenen Einträge (Milestones, Aufgaben, Topics) und erzeugst daraus ein "
    u"konsolidiertes Board.\n"
    u"milestones: höchstens 5–7 echte Meilensteine, also überprüfbare Ergebnisse oder Phasenabschlüsse. Keine "
    u"Termine, Meetings oder Stand-ups, keine Einzellieferungen, keine Datumsvarianten desselben Meilensteins "
    u"(ein realistisches Zieldatum je Ergebnis).\n"
    u"aufgaben: in sich geschlossene Arbeitspakete; kleine, zusammengehörige Aufgaben werden zu einer Aufgabe. "
    u"Meetings und Termine sind Aufgaben („… durchführen“), niemals Meilensteine.\n"
    u"topics: nur echte offene Fragen oder nötige Entscheidungen, höchstens 10, keine Dopplung von Aufgaben.\n"
    u"Jeder neue Eintrag nennt in \"quellen\" die Nummern der alten Einträge, die er ersetzt oder zusammenfasst. "
    u"Jede alte Nummer gehört zu genau einem neuen Eintrag oder steht in \"entfallen\", wenn sie redundant oder "
    u"überholt ist.\n"
    u"Antworte ausschließlich mit JSON in diesem Schema:\n"
    u"{\"milestones\":[{\"titel\":\"\",\"datum\":\"YYYY-MM-DD oder null\",\"quellen\":[0]}],"
    u"\"aufgaben\":[{\"titel\":\"\",\"datum\":\"YYYY-MM-DD oder null\",\"verantwortlich\":\"\",\"quellen\":[0]}],"
    u"\"topics\":[{\"titel\":\"\",\"quellen\":[0]}],\"entfallen\":[0]}"_s;

// The numbers asked for in "quellen" and "entfernt" are the ones raciPrompt writes, row positions
// counted from 0. Rule 6 makes the model account for each input row, so a row that vanishes comes
// with a reason. Rule 7 protects the decoding: a straight quote inside a value would end the JSON
// string early.
const QString raciSystem =
    u"Du bist PMO-Coach und bereinigst eine über die Zeit aufgeblähte RACI-Matrix.\n"
    u"Du bekommst die nummerierten Zeilen (Aufgabe plus R/A/C/I) und die Liste der Beteiligten.\n"
    u"Ziel: eine schlanke Matrix auf Ebene von Lieferobjekten oder Arbeitsströmen mit 8 bis 12 Zeilen.\n"
    u"1. Dubletten zusammenführen: dieselbe Aufgabe in anderen Worten wird eine Zeile, die Rollen werden "
    u"vereinigt, die präziseste Formulierung bleibt.\n"
    u"2. Einzelaufgaben und einmalige Aktivitäten entfernen (z. B. „X erstellen“, „Y an Z senden“, "
    u"„Kanal einrichten“, Vertretungsregelungen) – sie gehören aufs Task-Board oder in den Governance-Text, "
    u"nicht in die RACI.\n"
    u"3. Zu feine Zeilen desselben Arbeitsstroms zu einer Lieferobjekt-Zeile zusammenfassen; Beispiel: "
    u"Fragenlisten, Workshops und Aktenplan werden zu „Anforderungen & Fachkonzept (Workshop-Reihe)“.\n"
    u"4. Accountable: genau eine Person pro Zeile, die nach den Daten tatsächlich verantwortliche.\n"
    u"5. Nichts erfinden: nur Namen und Zuständigkeiten aus der Eingabe verwenden.\n"
    u"6. Jede Eingabezeile geht entweder in \"zeilen\" ein (über \"quellen\") oder steht mit Grund unter "
    u"\"entfernt\".\n"
    u"7. Textwerte enthalten nie ein gerades doppeltes Anführungszeichen, denn es beendet den JSON-String; "
    u"verwende deutsche Anführungszeichen mit typografischem Schlusszeichen oder einfache Anführungszeichen.\n"
    u"Antworte ausschließlich mit einem JSON-Objekt, ohne Erklärung:\n"
    u"{\"zeilen\":[{\"aufgabe\":\"\",\"responsible\":\"\",\"accountable\":\"\",\"consulted\":\"\",\"informed\":\"\","
    u"\"quellen\":[0]}],\"entfernt\":[{\"nummer\":0,\"grund\":\"Einzelaufgabe -> Board\"}]}\n"
    u"quellen: die Nummern der Eingabezeilen, die in die Zeile eingehen. grund: kurze Begründung."_s;

// "a", "b" and "nummer" are positions in the open list. Finished items are sent without a number,
// so a hit under "bereits_erledigt" carries the open item's number and can name the finished one
// only in its reason text. Three items on one subject are to come back as two pairs with the same
// "a".
const QString hygieneSystem =
    u"Du bist PMO-Assistent und prüfst ein Projekt-Backlog auf Hygiene.\n"
    u"Du bekommst nummerierte offene Objekte mit Typ (Aufgabe, Meilenstein, Termin, Topic), Status, Gate, "
    u"Verantwortlichem, Frist und einem Auszug der Notiz, dazu die Liste bekannter Nicht-Duplikat-Paare.\n"
    u"1. \"duplikate\": Paare, die dasselbe Thema meinen – auch über Typen hinweg und in anderer Formulierung. "
    u"Eine Planungs- oder Vorbereitungsaufgabe („… einplanen“, „Termin … einstellen“), die Durchführungsaufgabe "
    u"(„… durchführen“), der zugehörige Termin und der Ergebnis-Meilenstein („… erfolgt/abgeschlossen“) eines "
    u"Vorhabens sind EIN Thema und gehören zusammengeführt.\n"
    u"2. Duplikate tragen einen score von 0 bis 100; melde sie erst ab 60.\n"
    u"3. \"a\" ist das Objekt, das bleibt, \"b\" geht darin auf. Bei gemischten Typen bevorzuge den "
    u"Ergebnis-Meilenstein als \"a\", sonst das besser gepflegte, konkretere Objekt. Melde jedes überzählige "
    u"\"b\" als eigenes Paar, ein Cluster aus N Objekten ergibt also N-1 Paare mit demselben \"a\".\n"
    u"4. Bekannte Nicht-Duplikat-Paare meldest du nie.\n"
    u"5. \"bereits_erledigt\": offene Objekte, deren Arbeit die Liste der erledigten Objekte als erledigt belegt, "
    u"weil das offene Objekt dasselbe meint wie ein erledigtes. Hier entscheidet der Status: statt "
    u"zusammenzuführen wird das offene Objekt auf erledigt gesetzt. Gib die \"nummer\" des offenen Objekts an "
    u"und nenne in \"begruendung\" das erledigte Objekt, das es abdeckt. Nur bei klarer Deckung.\n"
    u"6. \"vermutlich_erledigt\": nur Objekte vom Typ Aufgabe, die nach Titel, Notizen oder Verlauf erledigt "
    u"wirken, obwohl es kein erledigtes Gegenstück gibt; die Empfehlung ist immer nur „zur Abnahme“, denn "
    u"ein Mensch entscheidet.\n"
    u"7. \"verwaiste\": nur Objekte vom Typ Aufgabe ohne Verantwortlichen, ohne Frist und ohne erkennbaren "
    u"Bezug.\n"
    u"8. Meilensteine, Termine und Topics sind nie \"verwaist\" oder \"vermutlich_erledigt\"; für sie kommen "
    u"nur \"duplikate\" und \"bereits_erledigt\" in Frage.\n"
    u"9. Sei konservativ: nur eindeutige Fälle, jeder Fund mit kurzer, konkreter \"begruendung\", denn sie "
    u"wird dem Projektleiter als Beleg gezeigt.\n"
    u"Antworte ausschließlich mit JSON in diesem Schema:\n"
    u"{\"duplikate\":[{\"a\":0,\"b\":1,\"score\":80,\"begruendung\":\"\"}],"
    u"\"bereits_erledigt\":[{\"nummer\":0,\"begruendung\":\"\"}],"
    u"\"vermutlich_erledigt\":[{\"nummer\":0,\"begruendung\":\"\"}],"
    u"\"verwaiste\":[{\"nummer\":0,\"begruendung\":\"\"}]}"_s;

// Kinds and statuses as the backlog prompt names them, German whatever the interface language.
QString artText(ProjektAufgabe::Art art)
{
    // There is no default branch, so a compiler that warns about unhandled enumerators points here
    // when a kind is added.
    switch (art) {
    case ProjektAufgabe::Art::task: return u"Aufgabe"_s;
    case ProjektAufgabe::Art::milestone: return u"Milestone"_s;
    case ProjektAufgabe::Art::topic: return u"Topic"_s;
    case ProjektAufgabe::Art::termin: return u"Termin"_s;
    }
    // Reached only by a value outside the four cases; the prompt line then shows "Typ: " with
    // nothing after it.
    return {};
}

// The status words are prompt text that hygieneSystem's rules lean on, "zur Abnahme" and the
// finished state above all. Rewording one here means checking those rules too.
QString statusText(ProjektAufgabe::Status status)
{
    using S = ProjektAufgabe::Status;
    switch (status) {
    case S::geplant: return u"geplant"_s;
    case S::imPool: return u"im Pool"_s;
    case S::inBearbeitung: return u"in Bearbeitung"_s;
    case S::inTest: return u"in Test"_s;
    case S::zurAbnahme: return u"zur Abnahme"_s;
    case S::abgenommen: return u"abgenommen"_s;
    }
    return {};
}

// Builds one line of the backlog prompt, with the parts joined by " · ". Number, title, kind and
// status are in each line; gate, person, due day and note appear only when set. Item 2 with just a
// responsible person reads "[2] Angebot · Typ: Aufgabe · Status: geplant · Verantwortlich: Kim".
QString hygieneZeile(std::size_t n, const ProjektAufgabe& t, const std::vector<ProjektGate>& gates)
{
    QStringList teile{u"["_s + QString::number(n) + u"] "_s + t.titel, u"Typ: "_s + artText(t.art),
                      u"Status: "_s + statusText(t.status)};
    // The item holds only the gate's id, so the name is looked up in the gates sent along. An id
    // that matches none of them leaves the gate part out instead of failing.
    if (t.gateId)
        for (const ProjektGate& g : gates)
            if (g.id == *t.gateId) {
                teile.append(u"Gate: "_s + g.name);
                break;
            }
    if (!t.verantwortlich.isEmpty())
        teile.append(u"Verantwortlich: "_s + t.verantwortlich);
    if (t.faellig)
        teile.append(u"Frist: "_s + Todo::isoDay.format(*t.faellig));
    // The note is cut to its first 160 graphemes. Cutting the split list rather than the string
    // keeps a character made of several code units whole; a shorter note passes through complete.
    if (!t.notizen.isEmpty())
        teile.append(u"Notiz: "_s + Graphemes::split(t.notizen).mid(0, 160).join(QString()));
    return teile.join(u" · "_s);
}

// Upper limit for the finished titles used as reference, which keeps a long project history from
// swelling the prompt. The open items have no such limit, because each of them is to be checked.
constexpr std::size_t maxErledigte = 60;

} // namespace

// The number before each entry is the one the caller paired with it, not its position in the list.
// Gaps are therefore fine, but two entries under one number could not be told apart in the answer.
// An entry numbered 7 starts with "7. [".
QString LLMClient::konsolidierungsPrompt(const ConsolidateBoard& args)
{
    QStringList zeilen{u"Projekt: "_s + args.projektName, QString(), u"Offene Einträge:"_s};
    for (const auto& [index, e] : args.offene) {
        QString zeile = QString::number(index) + u". ["_s + enumQString(e.art) + u"] "_s + e.titel;
        QStringList details;
        if (e.faellig)
            details.append(u"fällig "_s + Todo::isoDay.format(*e.faellig));
        if (!e.verantwortlich.isEmpty())
            details.append(e.verantwortlich);
        // The brackets are added only when there is a due day or a person, so an entry with
        // neither ends after its title and never with an empty "()".
        if (!details.isEmpty())
            zeile += u" ("_s + details.join(u" · "_s) + u")"_s;
        zeilen.append(zeile);
    }
    return zeilen.join(u'\n');
}

// The arguments are taken by value, so they live in the coroutine's frame while the answer is
// awaited and the caller need not keep its own copy alive for that.
QCoro::Task<ConsolidateResult> LLMClient::consolidateBoard(ConsolidateBoard args) const
{
    // Read before anything else: without a usable configuration the task fails here, before a
    // prompt is built or a request sent.
    const LLMConfig config = konfiguration();
    Auftrag auftrag{.system = konsolidierungsSystem, .user = konsolidierungsPrompt(args), .maxTokens = 8000};
    const QString text = co_await antwort(config, std::move(auftrag));
    // The numbers in the result are not compared with those in args.offene, so whoever applies the
    // result has to cope with unknown or repeated ones.
    co_return LLMAntwort::lesen<ConsolidateResult>(text, u"consolidate"_s);
}

// Writes the participants' names on one line and then two lines per matrix row: number and task,
// below them the four roles.
QString LLMClient::raciPrompt(const Project& projekt)
{
    QStringList namen;
    // A participant without a name is skipped, which avoids an empty place between two commas.
    for (const Beteiligter& b : projekt.beteiligte)
        if (!b.name.isEmpty())
            namen.append(b.name);
    QStringList zeilen{u"TEAM: "_s + namen.join(u", "_s), u"\nRACI-MATRIX (nummeriert):"_s};
    // Counting starts at 0, so number n stands for projekt.raci[n]. If rows are inserted or
    // removed before the answer is applied, the numbers point at other rows.
    for (std::size_t n = 0; n < projekt.raci.size(); ++n) {
        const RACIEintrag& r = projekt.raci[n];
        zeilen.append(u"["_s + QString::number(n) + u"] "_s + r.aufgabe);
        // Empty roles are still written, for example "C: " followed directly by " | I: ", so each
        // row shows the same four columns.
        zeilen.append(u"    R: "_s + r.responsible + u" | A: "_s + r.accountable + u" | C: "_s + r.consulted
                      + u" | I: "_s + r.informed);
    }
    return zeilen.join(u'\n');
}

// Works on its own copy of the project and alters nothing in it; the leaner matrix exists only in
// the returned value.
QCoro::Task<RaciKonsolidierung> LLMClient::consolidateRaci(ConsolidateRaci args) const
{
    const LLMConfig config = konfiguration();
    Auftrag auftrag{.system = raciSystem, .user = raciPrompt(args.projekt), .maxTokens = 8000};
    const QString text = co_await antwort(config, std::move(auftrag));
    co_return LLMAntwort::lesen<RaciKonsolidierung>(text, u"consolidateRaci"_s);
}

// Joins up to three blocks: the open items, the finished titles and the known non-duplicates. The
// last two are left out together with their headings when their lists are empty.
QString LLMClient::hygienePrompt(const Hygiene& args)
{
    QStringList zeilen{u"OFFENE OBJEKTE (nummeriert):"_s};
    for (std::size_t n = 0; n < args.offeneAufgaben.size(); ++n)
        zeilen.append(hygieneZeile(n, args.offeneAufgaben[n], args.gates));
    if (!args.erledigte.empty()) {
        zeilen.append(u"\nERLEDIGTE OBJEKTE (Referenz, nur zum Abgleich — nicht melden):"_s);
        // Takes the first 60 titles in the caller's order, so with 75 finished items the last 15
        // are not sent. Order the list by importance beforehand.
        for (std::size_t i = 0; i < args.erledigte.size() && i < maxErledigte; ++i)
            zeilen.append(u"- "_s + args.erledigte[i].titel);
    }
    if (!args.keinDuplikatPaare.empty()) {
        QStringList paare;
        // The pairs must use the same numbering as the open items above, positions from 0. The
        // pairs 0/3 and 2/5 become "(0,3) (2,5)"; they are written as given, without a check that
        // such positions exist.
        for (const auto& [x, y] : args.keinDuplikatPaare)
            paare.append(u"("_s + QString::number(x) + u","_s + QString::number(y) + u")"_s);
        zeilen.append(u"\nBEKANNTE NICHT-DUPLIKATE (nie melden): "_s + paare.join(u' '));
    }
    return zeilen.join(u'\n');
}

QCoro::Task<HygieneErgebnis> LLMClient::hygiene(Hygiene args) const
{
    const LLMConfig config = konfiguration();
    // The output budget is half that of the two consolidations, as the answer lists only findings
    // and not a rewritten board or matrix.
    Auftrag auftrag{.system = hygieneSystem, .user = hygienePrompt(args), .maxTokens = 4000};
    const QString text = co_await antwort(config, std::move(auftrag));
    co_return LLMAntwort::lesen<HygieneErgebnis>(text, u"hygiene"_s);
}

} // namespace kx
