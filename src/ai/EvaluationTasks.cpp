/*
 * Builds the prompts for the two steps of a project evaluation and reads their answers.
 * triageProject() sends a compact inventory with the new minutes and gets back flags for the
 * sections worth renewing; aggregateProject() takes such flags in its arguments and sends the full
 * context to have those sections written. The two do not call each other, so the caller carries
 * the flags across. Field names and item numbers tie the fixed system texts to the blocks built
 * here, so a change on one side needs the other.
 */
#include "ai/EvaluationTasks.h"

#include "ai/LLMAntwort.h"
#include "ai/LLMClient.h"
#include "base/Graphemes.h"
#include "model/TextMatch.h"
#include "model/Todo.h"

#include <QStringList>

namespace kx {

namespace {

using namespace Qt::StringLiterals;

// The attached documents share this many characters of their texts.
constexpr qsizetype dokumentBudget = 120'000;

// The object at the end is a sample whose keys are the names the TriageResult reader gets to see,
// so renaming a key means changing that reader too. The flag topics_schritte stands for two fields
// of the evaluation, offene_topics and naechste_schritte.
const QString triageSystem =
    u"Du bist ein PMO-Triage-Assistent. Du bekommst den kompakten Bestand einer Projektakte und die "
    u"Protokolle der NEUEN Meetings seit der letzten Auswertung. Entscheide sparsam, welche Bereiche der "
    u"Akte wirklich aktualisiert werden müssen: true nur, wo die neuen Informationen substanziell neue "
    u"Inhalte oder Änderungen enthalten. status und summary sind bei neuen Meetings fast immer zu "
    u"aktualisieren. governance, raci und beteiligte nur bei Neuigkeiten zu Personen oder Organisation. "
    u"risiken und milestones nur bei neuen Risiken oder neuen Terminen.\n"
    u"Antworte ausschließlich mit JSON:\n"
    u"{\"begruendung\":\"1 kurzer Satz\",\"status\":true,\"summary\":true,\"struktur\":false,"
    u"\"governance\":false,\"beteiligte\":false,\"raci\":false,\"milestones\":false,\"risiken\":false,"
    u"\"topics_schritte\":true}"_s;

// The schema's keys must agree with the names auftragBlock() lists and with what the
// ProjectAIResult reader takes. "nummer" in aufgaben_updates refers to the numbering
// standBloecke() prints, and "meeting" to the number in a meeting's heading, which the caller's
// Markdown has to supply. The ban on straight double quotes inside values protects the parse: one
// unescaped quote ends the JSON string early and makes the whole answer unreadable.
const QString aggregationSystem =
    u"Du bist ein erfahrener Projekt- und PMO-Assistent. Du bekommst für EIN Projekt: (1) das vom Nutzer "
    u"gepflegte Systemwissen und angehängte Dokumente als verbindlichen Kontext, (2) den AKTUELLEN STAND von "
    u"Governance, Beteiligten und RACI (vom Nutzer gepflegt oder aus früheren Läufen), (3) die Protokolle der "
    u"Meetings, deutsch, chronologisch.\n\n"
    u"Aufgabe: Leite den Projektstand und die Projektstruktur ab und AKTUALISIERE Governance, Beteiligte und "
    u"RACI: Bestehendes behalten, mit neuen Erkenntnissen aus Meetings und Dokumenten verfeinern, Fehlendes "
    u"ergänzen. Vom Nutzer angelegte Inhalte werden nicht entfernt, außer sie sind eindeutig überholt.\n\n"
    u"Regeln:\n"
    u"- Systemwissen und Dokumente haben Vorrang vor widersprechenden Aussagen in Meetings.\n"
    u"- Erfinde nichts. Fehlen Informationen, bleiben die Felder leer.\n"
    u"- Textwerte enthalten NIE ein gerades doppeltes Anführungszeichen, denn es beendet den JSON-String. "
    u"Verwende stattdessen deutsche Anführungszeichen „so“ oder einfache 'so'.\n"
    u"- Antworte ausschließlich mit EINEM JSON-Objekt nach diesem Schema, ohne Erklärung und ohne Markdown:\n"
    u"{\"status\":\"\",\"summary\":\"\",\"offene_topics\":[\"\"],"
    u"\"naechste_schritte\":[{\"titel\":\"\",\"beschreibung\":\"\",\"zitat\":\"\",\"meeting\":null}],"
    u"\"struktur\":[\"\"],\"governance\":\"\","
    u"\"beteiligte\":[{\"name\":\"\",\"funktion\":\"\",\"organisation\":\"\"}],"
    u"\"raci\":[{\"aufgabe\":\"\",\"responsible\":\"\",\"accountable\":\"\",\"consulted\":\"\",\"informed\":\"\"}],"
    u"\"milestones\":[{\"titel\":\"\",\"datum\":null}],"
    u"\"risiken\":[{\"titel\":\"\",\"wahrscheinlichkeit\":2,\"auswirkung\":2,\"gegenmassnahme\":\"\"}],"
    u"\"aufgaben_updates\":[{\"nummer\":0,\"titel\":null,\"datum\":null,\"notiz_ergaenzung\":null}]}\n\n"
    u"Felder:\n"
    u"- \"status\": kurze Einschätzung des Gesamtstands, 2–3 Sätze. \"summary\": inhaltliche Zusammenfassung "
    u"über alle Meetings.\n"
    u"- \"offene_topics\": nur echte offene Fragen und Entscheidungsbedarfe, höchstens 10, keine Wiederholung "
    u"von Aufgaben.\n"
    u"- \"naechste_schritte\": konsolidierte Arbeitspakete, höchstens 10. \"titel\" kurz und handlungsleitend, "
    u"höchstens 80 Zeichen, ohne Doppelpunkt-Anhang und ohne Aufzählung, denn er steht auf einer Board-Karte "
    u"und in Berichten. \"beschreibung\" trägt alle Details, Namen, Bedingungen und Teilschritte. \"zitat\" ist "
    u"die wörtliche Aussage aus dem Protokoll, auf der der Schritt beruht; \"meeting\" ist die Nummer aus der "
    u"Meeting-Überschrift. Beruht ein Schritt auf der Gesamtschau statt auf einer einzelnen Aussage, bleibt "
    u"\"zitat\" leer und \"meeting\" null – ein erfundenes Zitat ist schlimmer als keines. Fasse zusammengehörige "
    u"kleine Aufgaben zu einem Schritt zusammen. Keine Dopplung mit Milestones: Ein Vorhaben, das schon als "
    u"Milestone geführt ist, bekommt keinen zusätzlichen Vorbereitungs- oder Durchführungsschritt – "
    u"Vorbereitung, Durchführung und Ergebnis eines Vorhabens sind EIN Eintrag.\n"
    u"- \"struktur\": Arbeitspakete, Workstreams, Phasen.\n"
    u"- \"governance\": die aktualisierte, vollständige Governance (Gremien, Entscheidungswege, Eskalation, "
    u"Berichtswesen; Markdown erlaubt).\n"
    u"- \"beteiligte\": die vollständige, aktualisierte Liste mit Name, Funktion und Organisation.\n"
    u"- \"raci\": die vollständige, aktualisierte Matrix auf Ebene von Lieferergebnissen oder Workstreams, "
    u"höchstens 12 Zeilen, mit Responsible (führt aus), Accountable (genau eine Person), Consulted und "
    u"Informed; verwende Namen aus \"beteiligte\". Verboten: einzelne Aufgaben und einmalige Tätigkeiten als "
    u"Zeilen (sie gehören in \"naechste_schritte\"), Vertretungs- und Urlaubsregelungen als Zeilen (sie gehören "
    u"in die Governance), neue Varianten bestehender Zeilen (aktualisiere stattdessen die bestehende Zeile).\n"
    u"- \"milestones\": nur echte Meilensteine, höchstens 7. Jeder besteht vier Prüfungen: als erreichter "
    u"Zustand formuliert (formuliere den Titel entsprechend um), würde an einen Lenkungskreis berichtet, "
    u"betrifft das Projekt oder eine Phase und nicht die Lieferung einer einzelnen Person, ist eindeutig "
    u"erreicht oder nicht (kein Prozentwert). Verboten: Termine, Meetings und Stand-ups, einzelne "
    u"Lieferungen, mehrere Datumsvarianten eines Meilensteins (ein realistisches Zieldatum), Dopplung mit "
    u"\"naechste_schritte\". \"datum\" als YYYY-MM-DD, wenn es sich ableiten lässt (mit dem Meeting-Datum als "
    u"Bezug), sonst null.\n"
    u"- \"risiken\": erkennbare Projektrisiken, Wahrscheinlichkeit und Auswirkung jeweils von 1 (gering) bis 3 "
    u"(hoch), dazu eine empfohlene Gegenmaßnahme.\n"
    u"- \"aufgaben_updates\": Aktualisieren geht vor Neuanlegen. Betrifft eine neue Information einen "
    u"bestehenden, nummerierten Eintrag des Arbeitsstands (verschobener Termin, genauere Formulierung, neue "
    u"Details), aktualisiere ihn hier über seine \"nummer\": \"titel\" und \"datum\" nur, wenn sie sich ändern, "
    u"sonst null; neue Details kommen in \"notiz_ergaenzung\". Milestones und nächste Schritte legst du nur für "
    u"Themen an, die es im Arbeitsstand noch nicht gibt, in keiner Formulierung. Den Status der Einträge "
    u"(geplant, in Bearbeitung, in Test, zur Abnahme, abgenommen, Gate-Freigaben) pflegt allein der Nutzer; "
    u"ändere ihn nicht."_s;

QString jaNein(bool wert)
{
    return wert ? u"ja"_s : u"nein"_s;
}

// Sends counts and yes/no marks instead of contents, which keeps the request small; the new
// minutes are the one part that goes out in full.
QString triagePrompt(const TriageProject& args)
{
    const Project& p = args.projekt;
    // analysis may be absent, so it is tested before its status is read. An analysis with an empty
    // status counts as no status.
    const bool statusVorhanden = p.analysis && !p.analysis->status.isEmpty();
    return u"Projekt: "_s + p.name + u"\n\n## Bestand (kompakt)\n- Status vorhanden: "_s + jaNein(statusVorhanden)
         + u"\n- Beteiligte: "_s + QString::number(p.beteiligte.size()) + u" · RACI-Zeilen: "_s
         + QString::number(p.raci.size()) + u"\n- Aufgaben/Milestones/Topics: "_s + QString::number(p.aufgaben.size())
         + u" · Risiken: "_s + QString::number(p.risiken.size()) + u"\n- Governance gepflegt: "_s
         + jaNein(!p.governance.isEmpty()) + u"\n- Systemwissen/Dokumente seit letztem Lauf geändert: "_s
         + (args.wissenGeaendert ? u"JA"_s : u"nein"_s)
         + u"\n\n## Neue Meeting-Protokolle seit der letzten Auswertung\n"_s + args.neueProtokolle;
}

// Names the fields to fill, with the same keys as the schema in aggregationSystem. The flags
// status and topicsSchritte alone give "status, offene_topics, naechste_schritte"; the model is
// told to return the others empty, so an empty field in the answer can simply mean that it was not
// asked for.
QString auftragBlock(const TriageResult& s, bool delta)
{
    QStringList felder;
    if (s.status)
        felder.append(u"status"_s);
    if (s.summary)
        felder.append(u"summary"_s);
    // One flag asks for two fields, so open topics and next steps are renewed together.
    if (s.topicsSchritte)
        felder.append({u"offene_topics"_s, u"naechste_schritte"_s});
    if (s.struktur)
        felder.append(u"struktur"_s);
    if (s.governance)
        felder.append(u"governance"_s);
    if (s.beteiligte)
        felder.append(u"beteiligte"_s);
    if (s.raci)
        felder.append(u"raci"_s);
    if (s.milestones)
        felder.append(u"milestones"_s);
    if (s.risiken)
        felder.append(u"risiken"_s);
    QString block = u"## Auftrag dieses Laufs\nErzeuge AUSSCHLIESSLICH diese JSON-Felder mit Inhalt: "_s
                  + felder.join(u", "_s) + u". Alle übrigen Felder als leere Werte (\"\" bzw. []) zurückgeben.\n"_s;
    // In a delta run the minutes cover just the new meetings. Without this hint the model could
    // take them for the whole history and drop what the older ones contributed.
    if (delta)
        block += u"Die beiliegenden Protokolle sind NUR die NEUEN Meetings seit der letzten Auswertung — schreibe "
                 u"die Akte auf Basis des Ist-Stands fort, statt sie neu zu erfinden.\n"_s;
    return block + u"\n"_s;
}

// The budget is shared in list order, so earlier documents come first. With texts of 100,000,
// 50,000 and 10,000 characters the first goes out whole, the second is cut to 20,000 and the third
// is left out together with its heading. Headings and names are not charged.
QString dokumenteBlock(const std::vector<ProjektDokument>& dokumente)
{
    QString block = u"## Angehängte Dokumente (verbindlicher Kontext)\n\n"_s;
    qsizetype budget = dokumentBudget;
    for (const ProjektDokument& d : dokumente) {
        if (budget < 1)
            break;
        const QString text = Graphemes::prefix(d.text, budget);
        // Charges the text as cut, in the same unit the cut uses. QString::size() counts UTF-16
        // units and would charge more for characters made of several.
        budget -= Graphemes::count(text);
        block += u"### Dokument: "_s + d.name + u"\n"_s + text + u"\n\n"_s;
    }
    return block;
}

// The state blocks go out in full, whatever the run regenerates.
QStringList standBloecke(const Project& p)
{
    // A block is added when its part of the project has content, so an empty list means there is
    // no state at all and aggregationPrompt() leaves out the heading too.
    QStringList bloecke;
    // One of the two texts is enough for the block; the other label then stands with nothing after
    // it.
    if (p.analysis && (!p.analysis->status.isEmpty() || !p.analysis->summary.isEmpty()))
        bloecke.append(u"### Projektstand (Ist)\nStatus: "_s + p.analysis->status + u"\n\nZusammenfassung: "_s
                       + p.analysis->summary);
    // Trimming serves the test alone; the governance itself is sent unchanged.
    if (!TextMatch::horizontalGetrimmt(p.governance).isEmpty()) // line breaks are content here
        bloecke.append(u"### Governance (Ist)\n"_s + p.governance);
    if (!p.beteiligte.empty()) {
        QStringList zeilen;
        for (const Beteiligter& b : p.beteiligte) {
            QString zeile = u"- "_s + b.name + u" | "_s + b.funktion + u" | "_s + b.organisation;
            // The notes follow on an indented line inside the same list element, so they stay
            // attached to their person when the entries are joined.
            if (!b.notizen.isEmpty())
                zeile += u"\n  Zusatzinfo: "_s + b.notizen;
            zeilen.append(zeile);
        }
        bloecke.append(u"### Beteiligte (Ist)\n"_s + zeilen.join(u'\n'));
    }
    if (!p.risiken.empty()) {
        QStringList zeilen;
        // Probability 3 and impact 2 appear as "(W3×A2)" after the title, with the status in
        // brackets before it. Showing the existing risks lets the model update them instead of
        // adding the same risk again.
        for (const ProjektRisiko& r : p.risiken)
            zeilen.append(u"- ["_s + QString::fromUtf8(enumText(r.status)) + u"] "_s + r.titel + u" (W"_s
                          + QString::number(r.wahrscheinlichkeit) + u"×A"_s + QString::number(r.auswirkung) + u")"_s);
        bloecke.append(u"### Risiko-Register (Ist — aktualisieren, nicht duplizieren)\n"_s + zeilen.join(u'\n'));
    }
    if (!p.raci.empty()) {
        QStringList zeilen;
        for (const RACIEintrag& r : p.raci)
            zeilen.append(u"- "_s + r.aufgabe + u" | R: "_s + r.responsible + u" | A: "_s + r.accountable
                          + u" | C: "_s + r.consulted + u" | I: "_s + r.informed);
        bloecke.append(u"### RACI (Ist)\n"_s + zeilen.join(u'\n'));
    }
    if (!p.aufgaben.empty()) {
        QStringList zeilen;
        // The number is the item's index in p.aufgaben, starting at 0, and it is what the model
        // returns as "nummer". Finished items are listed as well; skipping some without keeping
        // the original index would shift the numbers, and updates would land on the wrong items.
        // For the same reason the list must keep its order until the answer has been applied.
        for (std::size_t i = 0; i < p.aufgaben.size(); ++i) {
            const ProjektAufgabe& a = p.aufgaben[i];
            QString zeile = QString::number(i) + u". ["_s + QString::fromUtf8(enumText(a.art)) + u" · "_s
                          + deutschesLabel(a.status) + u"] "_s + a.titel;
            if (a.faellig)
                zeile += u" (fällig "_s + Todo::isoDay.format(*a.faellig) + u")"_s;
            zeilen.append(zeile);
        }
        bloecke.append(u"### Arbeitsstand (nummeriert für aufgaben_updates; Status unveränderlich)\n"_s
                       + zeilen.join(u'\n'));
    }
    return bloecke;
}

// The order follows the system text: binding context first, then the current state, then the
// minutes, with the task of this run ahead of them. Optional parts bring their own heading, so a
// project without documents shows no empty section; the heading of the minutes is written in any
// case.
QString aggregationPrompt(const AggregateProject& args)
{
    const Project& p = args.projekt;
    QString prompt = u"Projekt: "_s + p.name + u"\n\n"_s + auftragBlock(args.sections, args.delta);
    // A text of nothing but white space counts as none; otherwise it is sent as written,
    // untrimmed.
    if (!p.systemwissen.trimmed().isEmpty())
        prompt += u"## Systemwissen (verbindlicher Kontext)\n"_s + p.systemwissen + u"\n\n"_s;
    if (!p.dokumente.empty())
        prompt += dokumenteBlock(p.dokumente);
    if (const QStringList stand = standBloecke(p); !stand.isEmpty())
        prompt += u"## Aktueller Stand (bitte aktualisieren, nicht verwerfen)\n\n"_s + stand.join(u"\n\n"_s)
                + u"\n\n"_s;
    return prompt + u"## Protokolle der Meetings (chronologisch)\n\n"_s + args.meetingsMarkdown;
}

} // namespace

// The arguments are taken by value because the coroutine may be suspended while the request runs;
// a reference could outlive the caller's object.
QCoro::Task<TriageResult> LLMClient::triageProject(TriageProject args) const
{
    const LLMConfig config = konfiguration();
    Auftrag auftrag;
    auftrag.user = triagePrompt(args);
    auftrag.system = triageSystem;
    // The answer is a handful of flags and one short sentence, so a small limit is enough.
    auftrag.maxTokens = 800;
    // Stands outside the try block: an error thrown by the request reaches the caller and does not
    // turn into a complete evaluation.
    const QString text = co_await antwort(config, std::move(auftrag));
    // Stays empty when decoding throws, which is how the last line tells a read triage from an
    // unreadable one.
    std::optional<TriageResult> gelesen;
    try {
        gelesen = RohJSON::dekodiere<TriageResult>(LLMAntwort::objektText(text).toUtf8());
    } catch (const Dekodierfehler&) {
        // An unreadable triage asks for a complete evaluation rather than none.
        (void)logBadResponse(u"triage"_s, text); // nothing is shown of it
    }
    co_return gelesen.value_or(TriageResult::alle());
}

QCoro::Task<ProjectAIResult> LLMClient::aggregateProject(AggregateProject args) const
{
    const LLMConfig config = konfiguration();
    Auftrag auftrag;
    auftrag.user = aggregationPrompt(args);
    auftrag.system = aggregationSystem;
    // Far above the triage limit, since one answer may carry the full governance text, the
    // participants, the RACI matrix and the lists. An answer cut off at the limit would be
    // incomplete JSON.
    auftrag.maxTokens = 24000;
    const QString text = co_await antwort(config, std::move(auftrag));
    // Unlike the triage there is no fallback here: an error thrown while reading goes to the
    // caller, because no default could stand in for the written sections. The label names the task
    // this answer belongs to.
    co_return LLMAntwort::lesen<ProjectAIResult>(text, u"aggregateProject"_s);
}

} // namespace kx
