/*
 * Asks the LLM for a stage-gate structure and turns its JSON reply into a record. The user prompt
 * is put together from the project copy and the open entries, the system prompt is fixed, and
 * sending and decoding are left to antwort and LLMAntwort::lesen. Numbers tie the two directions
 * together: gates and entries are printed with a number, and the reply refers to them by it, so
 * whoever reads the result must count the same way.
 */
#include "ai/EvaluationTasks.h"

#include "ai/LLMAntwort.h"
#include "ai/LLMClient.h"
#include "model/Todo.h"

#include <QStringList>

namespace kx {

namespace {

using namespace Qt::StringLiterals;

// Two separate numberings meet in this text: "nummer" is the place of an existing gate, "items"
// and "ohne_gate" hold the numbers of open entries. The sample at the end shows the shape that is
// decoded into GateAnalyseResult, so a key renamed here must be renamed in that decoding too.
const QString gateSystem =
    u"Du bist ein erfahrener PMO-Assistent und erstellst eine Stage-Gate-Struktur für ein Projekt. Ein Gate ist "
    u"ein Entscheidungspunkt am Ende einer Phase (Quality Gate), an dem anhand von Kriterien entschieden wird, ob "
    u"die nächste Phase freigegeben wird – z. B. „G1 – Angebotsfreigabe“, „G2 – Projektstart“, "
    u"„G3 – Go-Live-Freigabe“. Typisch sind 3 bis 5 Gates.\n"
    u"Du bekommst die Projektstruktur, den Status und die nummerierten offenen Milestones und Aufgaben.\n"
    u"Regeln:\n"
    u"- Erzeuge die Gates in ihrer Reihenfolge, jeweils mit \"zweck\" (was dort entschieden wird), 2 bis 5 "
    u"prüfbaren \"kriterien\" (was vorliegen muss) und \"zieldatum\" (YYYY-MM-DD oder null).\n"
    u"- Ordne über \"items\" die Nummern der bestehenden Einträge dem Gate zu, zu dessen Erreichen sie "
    u"beitragen. Jede Nummer gehört zu höchstens einem Gate; Nummern ohne Gate-Bezug kommen in \"ohne_gate\".\n"
    u"- Nenne in \"fehlend\" je Gate die Milestones (\"milestone\", als erreichter Zustand formuliert) oder "
    u"Aufgaben (\"task\"), die zum Bestehen des Gates noch fehlen.\n"
    u"- Bestehende Gates sind nummeriert: referenziere sie über \"nummer\", auch wenn du sie umbenennst oder "
    u"anpasst, damit Freigabe und Zuordnungen erhalten bleiben. Lass \"nummer\" nur bei wirklich neuen Gates "
    u"weg.\n"
    u"- Den Freigabestatus pflegt der Nutzer; ändere ihn nicht.\n"
    u"- Erfinde keine Termine.\n"
    u"Antworte ausschließlich mit JSON:\n"
    u"{\"gates\":[{\"nummer\":0,\"name\":\"G1 – …\",\"zweck\":\"\",\"kriterien\":[\"\"],\"zieldatum\":null,"
    u"\"items\":[0],\"fehlend\":[{\"art\":\"milestone\",\"titel\":\"\",\"datum\":null}]}],\"ohne_gate\":[]}"_s;

// One prompt line per entry. Index 3, title Vertrag, responsible Einkauf and no due date give "3.
// [art] Vertrag (Einkauf)", with the text of the entry's kind in place of art.
QString eintragZeile(const GateAnalyseEintrag& e)
{
    const ProjektAufgabe& a = e.eintrag;
    // The number is the index the entry carries, not its place in the list, so gaps or another
    // order do not shift what the reply refers to.
    QString zeile =
        QString::number(e.index) + u". ["_s + QString::fromUtf8(enumText(a.art)) + u"] "_s + a.titel;
    QStringList details;
    if (a.faellig)
        details.append(u"fällig "_s + Todo::isoDay.format(*a.faellig));
    if (!a.verantwortlich.isEmpty())
        details.append(a.verantwortlich);
    // Without due date and responsible the brackets are left out altogether.
    if (!details.isEmpty())
        zeile += u" ("_s + details.join(u" · "_s) + u")"_s;
    return zeile;
}

QString gatePrompt(const GateAnalyse& args)
{
    const Project& p = args.projekt;
    QStringList zeilen{u"Projekt: "_s + p.name, QString()};
    // The analysis is optional, and so are its status and structure; whatever is empty gets no
    // label, so the model sees no heading without content.
    if (p.analysis) {
        if (!p.analysis->status.isEmpty())
            zeilen.append(u"Status: "_s + p.analysis->status);
        if (!p.analysis->struktur.empty())
            zeilen.append(u"Struktur/Phasen: "_s + QStringList(p.analysis->struktur.begin(), p.analysis->struktur.end()).join(u" · "_s));
        zeilen.append(QString());
    }
    if (!p.gates.empty()) {
        zeilen.append(u"Bestehende Gates (per 'nummer' referenzieren — Freigaben bleiben erhalten):"_s);
        // Gates are numbered from 0 in the order of gateFolge, not of p.gates. A "nummer" in the
        // reply has to be looked up in that same order, otherwise approvals end up at the wrong
        // gate.
        const std::vector<ProjektGate> folge = p.gateFolge();
        for (std::size_t n = 0; n < folge.size(); ++n)
            zeilen.append(QString::number(n) + u". "_s + folge[n].name
                          + (folge[n].freigegeben ? u" [FREIGEGEBEN]"_s : QString()));
        zeilen.append(QString());
    }
    zeilen.append(u"Offene Einträge:"_s);
    for (const GateAnalyseEintrag& e : args.offene)
        zeilen.append(eintragZeile(e));
    return zeilen.join(u'\n');
}

} // namespace

// The arguments are taken by value, so they live in the coroutine while it waits. A reply that
// cannot be decoded is logged under "gateAnalyse" and ends as AIError::badJSON.
QCoro::Task<GateAnalyseResult> LLMClient::gateAnalyse(GateAnalyse args) const
{
    const LLMConfig config = konfiguration();
    Auftrag auftrag;
    auftrag.user = gatePrompt(args);
    auftrag.system = gateSystem;
    auftrag.maxTokens = 8000;
    const QString text = co_await antwort(config, std::move(auftrag));
    co_return LLMAntwort::lesen<GateAnalyseResult>(text, u"gateAnalyse"_s);
}

} // namespace kx
