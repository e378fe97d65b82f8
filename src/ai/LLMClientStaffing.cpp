// Staffing tasks of the LLM client: orchestration of the work pool and the
// classification of a progress report.

#include "ai/LLMAntwort.h"
#include "ai/LLMClient.h"
#include "base/ZahlText.h"
#include "model/Todo.h"
#include "planning/Aufwand.h"
#include "planning/PoolEintrag.h"
#include "planning/SkillEngpass.h"

#include <QStringList>

namespace kx {

using namespace Qt::StringLiterals;

namespace {

// Two fields of the answer refer back to the user message: „nummer“ repeats a number written by
// poolZeilen, and „person“ repeats a name written by teamZeilen. A change to how those functions
// number or name things has to keep this text true.
const QString orchestrierungsSystem =
    u"Du bist der KI-Assistent eines Projektleiters und orchestrierst den Arbeitspool "
    u"(Vorgabe: Skill-Matching + gate-/engpass-getriebene Priorisierung).\n"
    u"Du bekommst: den nummerierten Arbeitspool (Tasks mit Skills, Restaufwand und Gate), das Projektteam "
    u"(Personen mit Skill-Profil in Stufen 1–5 und Wochenkapazität, soweit gepflegt), die Gate-Ampeln "
    u"und die Skill-Engpässe.\n"
    u"Aufgabe 1 – ZUWEISUNGEN: Gleiche den Skill-Bedarf der Tasks mit den Skill-Profilen ab. "
    u"Engpass-Personen dürfen weder leerlaufen noch überbucht werden. Gate-kritische Tasks zuerst. "
    u"Nur Personen aus dem Projektteam. Sei konservativ – kein Vorschlag ist besser als ein schlechter.\n"
    u"Aufgabe 2 – MASSNAHMEN, wenn es kritisch ist (Umverteilen, Scope reduzieren, Termin verschieben, "
    u"Skills aufbauen): konkret und kurz.\n"
    u"Du änderst nie selbst Status oder Termine; alles ist ein Vorschlag, den der Projektleiter bestätigt.\n"
    u"Antworte AUSSCHLIESSLICH mit einem JSON-Objekt:\n"
    u"{\"einschaetzung\":\"\",\"zuweisungen\":[{\"nummer\":0,\"person\":\"\",\"begruendung\":\"\"}],\"massnahmen\":[\"\"]}\n"
    u"einschaetzung: 1–3 Sätze zur Gesamtlage. nummer: die Pool-Nummer aus der Eingabe. "
    u"person: der exakte Name aus dem Projektteam. massnahmen: nur füllen, wenn die Lage es verlangt, sonst leer."_s;

// The dependency is asked for as a number from the list in rueckmeldungsPrompt, and null stands
// for a value the report does not give.
const QString rueckmeldungsSystem =
    u"Du klassifizierst die umgangssprachliche Rückmeldung eines Projektteilnehmers zu einer Aufgabe.\n"
    u"Mögliche Arten: \"erledigt\" (als fertig gemeldet), \"verzoegerung\" (dauert länger – wenn die Rückmeldung "
    u"es nennt, leite den Restaufwand in Personentagen ab) und \"thema\" (ein Problem oder Issue).\n"
    u"Sagt die Rückmeldung, dass sie auf eine andere der nummerierten Aufgaben wartet, gib deren Nummer "
    u"als neue Abhängigkeit an.\n"
    u"Antworte AUSSCHLIESSLICH mit einem JSON-Objekt:\n"
    u"{\"typ\":\"erledigt|verzoegerung|thema\",\"restaufwand_pt\":null,\"abhaengig_von_nummer\":null,"
    u"\"zusammenfassung\":\"\"}\n"
    u"zusammenfassung: die Rückmeldung in einem sachlichen Satz."_s;

// The catalogue name of a skill, "?" for an id the catalogue lacks.
QString skillName(const std::vector<Skill>& skills, const QUuid& id)
{
    for (const Skill& s : skills)
        if (s.id == id)
            return s.name;
    return u"?"_s;
}

// Returns null both for a participant without a link and for a link whose person is not in the
// list. The pointer leads into the vector passed in, so it holds only as long as that vector is
// left unchanged.
const Person* verknuepftePerson(const Beteiligter& b, const std::vector<Person>& personen)
{
    if (!b.personId)
        return nullptr;
    for (const Person& p : personen)
        if (p.id == *b.personId)
            return &p;
    return nullptr;
}

// Writes one line per named participant, such as "- Eva (Entwicklung) · Skills: Qt L4". Function,
// skills and capacity are added only where they are known, so the model never sees an empty label.
void teamZeilen(QStringList& zeilen, const LLMClient::Orchestrate& a)
{
    zeilen.append(u"## TEAM"_s);
    for (const Beteiligter& b : a.projekt.beteiligte) {
        // The model has to answer with the exact name, so a participant without one could not be
        // assigned and is left out.
        if (b.name.isEmpty())
            continue;
        QString zeile = u"- "_s + b.name;
        if (!b.funktion.isEmpty())
            zeile += u" ("_s + b.funktion + u")"_s;
        if (const Person* p = verknuepftePerson(b, a.personen)) {
            if (!p->skills.empty()) {
                QStringList skills;
                for (const SkillLevel& s : p->skills)
                    skills.append(skillName(a.skills, s.skillId) + u" L"_s + QString::number(s.level));
                zeile += u" · Skills: "_s + skills.join(u", "_s);
            }
            if (p->kapazitaetPT)
                zeile += u" · Kapazität "_s + ZahlText::dateiGenau(*p->kapazitaetPT) + u" PT/Woche"_s;
        }
        zeilen.append(zeile);
    }
}

// Lists the gates that are still open. A released gate no longer puts pressure on the work and is
// skipped.
void gateZeilen(QStringList& zeilen, const LLMClient::Orchestrate& a)
{
    zeilen.append(u"\n## GATE-AMPELN"_s);
    for (const Arbeitspool::GateKritikalitaet& k : Arbeitspool::kritikalitaet(a.projekt, a.personen, a.heute)) {
        if (k.gate.freigegeben)
            continue;
        // A missing target date or buffer gets a placeholder, so the lines keep the same shape and
        // the model can tell "not set" from zero.
        zeilen.append(u"- "_s + k.gate.name + u": "_s + Arbeitspool::name(k.ampel) + u" · Ziel "_s
                      + (k.gate.zieldatum ? Todo::isoDay.format(*k.gate.zieldatum) : u"kein Ziel"_s) + u" · Rest "_s
                      + ZahlText::datei(k.restPT, 1) + u" PT · Puffer "_s
                      + (k.pufferAT ? QString::number(*k.pufferAT) : u"—"_s) + u" AT"_s);
    }
}

void engpassZeilen(QStringList& zeilen, const LLMClient::Orchestrate& a)
{
    zeilen.append(u"\n## SKILL-ENGPÄSSE"_s);
    for (const Arbeitspool::SkillEngpass& e : Arbeitspool::engpaesse(a.projekt, a.personen, a.skills, a.heute)) {
        // Guards both divisions below against a capacity of zero.
        const bool mitKapazitaet = e.kapazitaetPT > 0;
        // A skill is listed when nobody has it or when demand reaches capacity. A demand of 12 PT
        // against 10 PT gives 1.2 and is listed; 8 PT against 10 PT gives 0.8 and is not. With
        // carriers but no capacity there is no factor to judge by, and the skill is left out.
        if (!(e.traeger == 0 || (mitKapazitaet && e.nachfragePT / e.kapazitaetPT >= 1.0)))
            continue;
        zeilen.append(u"- "_s + e.name + u": Bedarf "_s + ZahlText::datei(e.nachfragePT, 1) + u" PT, "_s
                      + QString::number(e.traeger) + u" Träger, Faktor "_s
                      + (mitKapazitaet ? ZahlText::datei(e.nachfragePT / e.kapazitaetPT, 1) : u"∞"_s));
    }
}

// The number in brackets is the position in the list that Arbeitspool::pool returns, counted from
// 0. A number in the model's answer can therefore only be resolved against a list in the same
// order.
void poolZeilen(QStringList& zeilen, const LLMClient::Orchestrate& a)
{
    zeilen.append(u"\n## ARBEITSPOOL (nummeriert, nach Dringlichkeit)"_s);
    const auto pool = Arbeitspool::pool(a.projekt, a.personen, a.skills, a.heute);
    for (std::size_t i = 0; i < pool.size(); ++i) {
        const ProjektAufgabe& t = pool[i].aufgabe;
        QString zeile = u"["_s + QString::number(i) + u"] "_s + t.titel;
        if (!t.skillIds.empty()) {
            QStringList namen;
            for (const QUuid& id : t.skillIds)
                namen.append(skillName(a.skills, id));
            zeile += u" · Skills: "_s + namen.join(u", "_s);
        }
        // Tests whether a value exists, not whether it is above zero, so a task with a remaining
        // effort of 0 still shows it.
        if (const auto rest = Aufwand::restaufwandPT(t, a.projekt))
            zeile += u" · Rest "_s + ZahlText::dateiGenau(*rest) + u" PT"_s;
        // The assignment holds the id of a project participant, not of a person, so it is looked
        // up among the participants. If none matches, the note is simply missing from the line.
        if (t.zugewiesenId)
            for (const Beteiligter& b : a.projekt.beteiligte)
                if (b.id == *t.zugewiesenId) {
                    zeile += u" · bereits zugewiesen: "_s + b.name;
                    break;
                }
        if (!pool[i].gruende.isEmpty())
            zeile += u" · ["_s + pool[i].gruende.join(u", "_s) + u"]"_s;
        zeilen.append(zeile);
    }
}

} // namespace

// Builds the whole user message from the arguments alone. A section without entries still shows
// its heading, which tells the model that there is nothing to report rather than leaving the
// section out.
QString LLMClient::orchestrierungsPrompt(const Orchestrate& args)
{
    QStringList zeilen;
    teamZeilen(zeilen, args);
    gateZeilen(zeilen, args);
    engpassZeilen(zeilen, args);
    poolZeilen(zeilen, args);
    return zeilen.join(u'\n');
}

// The numbers in the result are positions in the pool computed from these arguments. Whoever
// resolves them needs the pool for the same project, persons, skills and day.
QCoro::Task<OrchestrierungResult> LLMClient::orchestrate(Orchestrate args) const
{
    const LLMConfig config = konfiguration();
    Auftrag auftrag{.system = orchestrierungsSystem, .user = orchestrierungsPrompt(args), .maxTokens = 4000};
    const QString text = co_await antwort(config, std::move(auftrag));
    co_return LLMAntwort::lesen<OrchestrierungResult>(text, u"orchestrate"_s);
}

// With three open tasks of which the second is the reported one, the list shows [0] and [2]. An
// answer of 2 therefore still fits offeneAufgaben directly, without any correction for the gap.
// The reported task is recognised by its id, so a second task with the same title stays in the
// list.
QString LLMClient::rueckmeldungsPrompt(const KlassifiziereRueckmeldung& args)
{
    QStringList zeilen{u"AUFGABE: "_s + args.aufgabe.titel, QString(), u"ANDERE OFFENE AUFGABEN (nummeriert):"_s};
    // The reported task is left out without renumbering the others.
    for (std::size_t i = 0; i < args.offeneAufgaben.size(); ++i)
        if (args.offeneAufgaben[i].id != args.aufgabe.id)
            zeilen.append(u"["_s + QString::number(i) + u"] "_s + args.offeneAufgaben[i].titel);
    zeilen.append(u"\nRÜCKMELDUNG: "_s + args.text);
    return zeilen.join(u'\n');
}

QCoro::Task<RueckmeldungKlassifikation> LLMClient::klassifiziereRueckmeldung(KlassifiziereRueckmeldung args) const
{
    const LLMConfig config = konfiguration();
    // The answer is one small object with a single sentence of summary, so a far lower limit than
    // for the other tasks is enough.
    Auftrag auftrag{.system = rueckmeldungsSystem, .user = rueckmeldungsPrompt(args), .maxTokens = 600};
    const QString text = co_await antwort(config, std::move(auftrag));
    co_return LLMAntwort::lesen<RueckmeldungKlassifikation>(text, u"rueckmeldung"_s);
}

} // namespace kx
