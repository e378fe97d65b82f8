/*
 * Builds the prompt for a project's weekly status report and has the model write it. berichtPrompt
 * gathers the project's planning, gates, tasks, risks and meetings as a list of lines and joins
 * them into the user text; a fixed system text gives the outline and the tone. The helpers return
 * or append plain lines, and most sections vanish together with their heading when they have none.
 * One moment, read once in statusReport, is handed down, so that overdue tasks, upcoming tasks and
 * planning are judged by the same clock.
 */
#include "ai/EvaluationTasks.h"

#include "ai/LLMClient.h"
#include "model/TextMatch.h"
#include "model/Todo.h"
#include "planning/Kalendertag.h"
#include "planning/PoolEintrag.h"
#include "planning/SkillEngpass.h"

#include <QStringList>

#include <algorithm>

namespace kx {

namespace {

using namespace Qt::StringLiterals;
using Status = ProjektAufgabe::Status;
using Art = ProjektAufgabe::Art;

// The work pool lists only the most urgent few.
constexpr std::size_t poolZeilen = 8;
// The heading "Anstehend (14 Tage)" spells this number out as text, so the two must change
// together.
constexpr int anstehendTage = 14;

// The words INTERN and EXTERN here must match the ones berichtPrompt writes into its first line;
// they are the model's only link between the data and the rules for that type.
const QString berichtSystem =
    u"Du bist PMO-Berichtsautor und schreibst einen wöchentlichen Status-Bericht als Markdown, geeignet zum "
    u"Teilen im Projektteam (z. B. Teams/Mail).\n"
    u"Gliederung, exakt:\n"
    u"# Status-Bericht <Projektname> — <Zeitraum>\n"
    u"**Gesamtstatus:** 🟢, 🟡 oder 🔴 – 1–2 Sätze ehrliche Begründung aus den Daten (Überfälliges, Risiken, "
    u"Fortschritt bei Gates und Milestones)\n"
    u"## Erreicht in diesem Zeitraum\n"
    u"## Geplant für den nächsten Zeitraum\n"
    u"## Milestones & Gates\n"
    u"## Risiken & Entscheidungsbedarfe\n"
    u"Regeln: kompakt und sachlich; Aufzählungen mit konkreten Fakten und Daten aus den Daten; nichts erfinden; "
    u"ein leerer Abschnitt erhält „—“.\n"
    u"Berichtstyp INTERN: vollständig, mit Risiko-Scores, offenen internen Topics und klarer Benennung von "
    u"Verzögerungen und Verantwortlichkeiten.\n"
    u"Berichtstyp EXTERN: für Kunden und Stakeholder – keine internen Notizen, keine internen Topics, keine "
    u"Kritik an Personen, professionell und diplomatisch formuliert; der Abschnitt heißt „Abstimmungsbedarfe“ "
    u"statt „Risiken & Entscheidungsbedarfe“. Den Gesamtstatus trotzdem nicht schönfärben."_s;

QString tag(const Date& d)
{
    return Todo::isoDay.format(d);
}

// A title that is empty once trimmed counts as none. Untitled tasks and risks are left out of the
// lists built here.
bool betitelt(const QString& titel)
{
    return !TextMatch::horizontalGetrimmt(titel).isEmpty();
}

// Appends a block of a heading, its lines and one empty line; nothing when there are no lines.
void block(QStringList& out, const QString& ueberschrift, const QStringList& zeilen)
{
    // Without this return an empty section would leave a bare heading in the prompt.
    if (zeilen.isEmpty())
        return;
    out.append(ueberschrift);
    out.append(zeilen);
    out.append(QString());
}

// The due date must be set, as it is dereferenced unchecked; berichtPrompt tests it before both
// calls.
QString faelligZeile(const ProjektAufgabe& a)
{
    QString zeile = u"- "_s + a.titel + u" (fällig "_s + tag(*a.faellig) + u")"_s;
    if (!a.verantwortlich.isEmpty())
        zeile += u" · "_s + a.verantwortlich;
    return zeile;
}

// Writes its own headings instead of going through block: the gate heading stands even without
// gates, while pool and escalations appear only when they have entries. It ends with one empty
// line as block does, so the next section follows alike.
void planungsBlock(QStringList& out, const StatusReport& args, const Date& jetzt)
{
    const Project& p = args.projekt;
    out.append(u"## Gate-Kritikalität (berechnet)"_s);
    // Target and buffer are optional and read "kein Ziel" and "—" when absent. The remaining
    // effort is cut to one decimal, so 12.34 is written as 12.3.
    for (const Arbeitspool::GateKritikalitaet& k : Arbeitspool::kritikalitaet(p, args.personen, jetzt))
        out.append(u"- "_s + k.gate.name + u": Ampel "_s + Arbeitspool::name(k.ampel) + u" · Ziel "_s
                   + (k.gate.zieldatum ? tag(*k.gate.zieldatum) : u"kein Ziel"_s) + u" · Rest "_s
                   + QString::asprintf("%.1f", k.restPT) + u" PT · Puffer "_s
                   + (k.pufferAT ? QString::number(*k.pufferAT) : u"—"_s) + u" AT"_s);
    const std::vector<Arbeitspool::PoolEintrag> pool = Arbeitspool::pool(p, args.personen, args.skills, jetzt);
    if (!pool.empty()) {
        // The empty line belongs to the section it precedes, so a missing section leaves no double
        // gap.
        out.append(QString());
        out.append(u"## Arbeitspool (Top nach Dringlichkeit)"_s);
        // Takes the entries in the order the pool delivers them, without sorting again. A pool of
        // 3 gives 3 lines, one of 20 gives 8.
        for (std::size_t i = 0; i < std::min(pool.size(), poolZeilen); ++i) {
            QString zeile = u"- "_s + pool[i].aufgabe.titel;
            if (!pool[i].gruende.isEmpty())
                zeile += u" ["_s + pool[i].gruende.join(u", "_s) + u"]"_s;
            out.append(zeile);
        }
    }
    const QStringList eskalationen = Arbeitspool::eskalationen(p, args.personen, args.skills, jetzt);
    if (!eskalationen.isEmpty()) {
        out.append(QString());
        out.append(u"## Eskalationen"_s);
        for (const QString& satz : eskalationen)
            out.append(u"- "_s + satz);
    }
    out.append(QString());
}

QStringList gateZeilen(const Project& p)
{
    QStringList zeilen;
    for (const ProjektGate& g : p.gateFolge()) {
        QString zeile = u"- "_s + (g.freigegeben ? u"[FREIGEGEBEN]"_s : u"[offen]"_s) + u" "_s + g.name;
        if (g.zieldatum)
            zeile += u" (Ziel "_s + tag(*g.zieldatum) + u")"_s;
        zeilen.append(zeile);
    }
    return zeilen;
}

QStringList risikoZeilen(const std::vector<ProjektRisiko>& risiken)
{
    using RS = ProjektRisiko::RisikoStatus;
    // Filters into a copy, so the sort below leaves the project's own order of risks alone.
    std::vector<ProjektRisiko> offen;
    std::ranges::copy_if(risiken, std::back_inserter(offen), [](const ProjektRisiko& r) {
        return betitelt(r.titel) && (r.status == RS::offen || r.status == RS::eingetreten);
    });
    const auto score = [](const ProjektRisiko& r) { return r.wahrscheinlichkeit * r.auswirkung; };
    // Highest score first. Being stable, the sort keeps risks of equal score in the project's
    // order: 3 × 4 and 2 × 6 both give 12 and stay as they were.
    std::ranges::stable_sort(offen, std::ranges::greater{}, score);
    QStringList zeilen;
    for (const ProjektRisiko& r : offen) {
        QString zeile = u"- "_s + r.titel + u" [Score "_s + QString::number(score(r)) + u", "_s
                      + QString::fromUtf8(enumText(r.status)) + u"]"_s;
        if (!r.gegenmassnahme.isEmpty())
            zeile += u" — Gegenmaßnahme: "_s + r.gegenmassnahme;
        zeilen.append(zeile);
    }
    return zeilen;
}

QStringList meetingZeilen(const StatusReport& args)
{
    QStringList zeilen;
    for (const Session& s : args.meetings) {
        // Both ends of the period count: a meeting created exactly at von or bis is listed.
        if (s.createdAt < args.von || args.bis < s.createdAt)
            continue;
        zeilen.append(u"### "_s + s.title + u" ("_s + tag(s.createdAt) + u")"_s);
        // A meeting without an analysis keeps its heading, so the report can still mention that it
        // took place.
        if (!s.analysis)
            continue;
        if (!s.analysis->summary.isEmpty())
            zeilen.append(s.analysis->summary);
        if (!s.analysis->entscheidungen.empty()) {
            zeilen.append(u"Entscheidungen:"_s);
            for (const QString& e : s.analysis->entscheidungen)
                zeilen.append(u"- "_s + e);
        }
    }
    return zeilen;
}

QString berichtPrompt(const StatusReport& args, const Date& jetzt)
{
    const Project& p = args.projekt;
    std::vector<ProjektAufgabe> aufgaben;
    std::ranges::copy_if(p.aufgaben, std::back_inserter(aufgaben),
                         [](const ProjektAufgabe& a) { return betitelt(a.titel); });
    const QDate heuteTag = Kalendertag::von(jetzt);
    // Overdue is measured from the start of today, not from now, so a task due today is upcoming
    // rather than overdue.
    const Date heute = Kalendertag::beginn(heuteTag);
    // The limit is the start of the last day: on 1 March it is the start of 15 March, and a due
    // date at exactly that moment still counts.
    const Date anstehendBis = Kalendertag::beginn(heuteTag.addDays(anstehendTage));

    QStringList out{u"Berichtstyp: "_s + (args.intern ? u"INTERN"_s : u"EXTERN"_s), u"Projekt: "_s + p.name,
                    u"Zeitraum: "_s + tag(args.von) + u" bis "_s + tag(args.bis), QString()};
    if (p.analysis && !p.analysis->status.isEmpty())
        block(out, u"## Aktuelle Statusanalyse"_s, {p.analysis->status});
    if (p.analysis && !p.analysis->summary.isEmpty())
        block(out, u"## Projektzusammenfassung"_s, {p.analysis->summary});
    if (p.planungAktiv)
        planungsBlock(out, args, jetzt);
    block(out, u"## Gates"_s, gateZeilen(p));

    QStringList milestones, erledigt, ueberfaellig, anstehend, topics;
    // The tests in this loop are independent, so one task can land in several lists. An open
    // milestone due yesterday appears under the milestones and under the overdue tasks.
    for (const ProjektAufgabe& a : aufgaben) {
        const bool abgenommen = a.status == Status::abgenommen;
        if (a.art == Art::milestone) {
            QString zeile = u"- ["_s + (abgenommen ? u"erreicht"_s : u"offen"_s) + u"] "_s + a.titel;
            if (a.faellig)
                zeile += u" (Ziel "_s + tag(*a.faellig) + u")"_s;
            milestones.append(zeile);
        }
        // Needs a completion date inside the period, ends included; an accepted task without one
        // is not listed as done.
        if (abgenommen && a.erledigtAm && args.von <= *a.erledigtAm && *a.erledigtAm <= args.bis)
            erledigt.append(u"- "_s + a.titel);
        // Topics never enter the two due lists. An open task due after the limit enters neither of
        // them.
        if (!abgenommen && a.art != Art::topic && a.faellig) {
            if (*a.faellig < heute)
                ueberfaellig.append(faelligZeile(a));
            else if (*a.faellig <= anstehendBis)
                anstehend.append(faelligZeile(a));
        }
        // The list stays empty for an external report, and block then drops its heading too.
        if (args.intern && !abgenommen && a.art == Art::topic)
            topics.append(u"- "_s + a.titel);
    }
    block(out, u"## Milestones"_s, milestones);
    block(out, u"## Im Zeitraum erledigt"_s, erledigt);
    block(out, u"## Überfällig"_s, ueberfaellig);
    block(out, u"## Anstehend (14 Tage)"_s, anstehend);
    block(out, u"## Offene interne Topics"_s, topics);
    block(out, u"## Risiken (offen)"_s, risikoZeilen(p.risiken));

    // The meetings close the prompt without an empty line after them.
    if (const QStringList meetings = meetingZeilen(args); !meetings.isEmpty()) {
        out.append(u"## Meetings im Zeitraum"_s);
        out.append(meetings);
    }
    return out.join(u'\n');
}

} // namespace

// The arguments are taken by value, so they live in the coroutine itself and stay valid while it
// waits for the answer.
QCoro::Task<QString> LLMClient::statusReport(StatusReport args) const
{
    const LLMConfig config = konfiguration();
    Auftrag auftrag;
    auftrag.user = berichtPrompt(args, Date::now());
    auftrag.system = berichtSystem;
    auftrag.maxTokens = 6000;
    const QString text = co_await antwort(config, std::move(auftrag));
    co_return text.trimmed();
}

} // namespace kx
