/*
 * Assembles the project's Markdown texts and the RACI CSV from the project record and its
 * meetings. Most helpers append one section to a shared list of lines, or nothing when there is no
 * data, and close it with an empty entry that becomes the blank line before the next heading.
 * projectReport() calls them in the order of the finished text and joins once. Sorting works on
 * copies, so the caller's project and meetings keep their order.
 */
#include "documents/Export.h"

#include "base/Clock.h"
#include "base/DateText.h"
#include "documents/CsvFeld.h"

#include <algorithm>

// The project's text exports: the report, the checklist of the meetings'
// action items, and RACI and governance as CSV and Markdown.
namespace kx::Export {

using namespace Qt::StringLiterals;

namespace {

using Art = ProjektAufgabe::Art;
using Status = ProjektAufgabe::Status;

QString zeitstempel(const DateText::Moment& moment)
{
    return DateText().longDateTime(moment);
}

QString tag(const Date& date)
{
    return Todo::isoDay.format(date);
}

// Used for notes that are printed as a nested list item; a line feed inside one would break the
// item apart.
QString ohneZeilenumbruch(QString text)
{
    return text.replace(u'\n', u' ');
}

// Every cell passes through tabellenZelle(), so callers hand over raw data. Escaping it beforehand
// would escape it twice.
QString tabellenZeile(const QStringList& zellen)
{
    QStringList sicher;
    for (const QString& z : zellen)
        sicher.append(tabellenZelle(z));
    return u"| "_s + sicher.join(u" | "_s) + u" |"_s;
}

void liste(QStringList& zeilen, const QString& ueberschrift, const std::vector<QString>& eintraege)
{
    if (eintraege.empty())
        return;
    zeilen.append(ueberschrift);
    for (const QString& e : eintraege)
        zeilen.append(u"- "_s + e);
    zeilen.append(QString());
}

void freitext(QStringList& zeilen, const QString& ueberschrift, const QString& text)
{
    if (!text.isEmpty())
        zeilen << ueberschrift << text << QString();
}

QString raciZeile(const RACIEintrag& r)
{
    return tabellenZeile({r.aufgabe, r.responsible, r.accountable, r.consulted, r.informed});
}

// Gives the checklist lines of one kind in the project's order. An element can span two lines,
// because a note is attached to its task within the same string.
std::vector<QString> aufgabenZeilen(const Project& projekt, Art art)
{
    std::vector<QString> ergebnis;
    for (const ProjektAufgabe& a : projekt.aufgaben) {
        if (a.art != art)
            continue;
        const bool fertig = a.status == Status::abgenommen;
        QStringList teile;
        // Progress is shown only for a task that is not yet accepted and has reached at least 1.
        // With 40, no due date and "Einkauf" responsible, the line ends in "  (40 % · Einkauf)";
        // once accepted, the box is ticked and only "  (Einkauf)" remains.
        if (!fertig && a.fortschritt >= 1)
            teile.append(QString::number(a.fortschritt) + u" %"_s);
        if (a.faellig)
            teile.append(u"bis "_s + tag(*a.faellig));
        if (!a.verantwortlich.isEmpty())
            teile.append(a.verantwortlich);
        QString zeile = u"- ["_s + (fertig ? u'x' : u' ') + u"] "_s + a.titel;
        if (!teile.isEmpty())
            zeile += u"  ("_s + teile.join(u" · "_s) + u')';
        if (!a.notizen.isEmpty())
            zeile += u"\n  - Notiz: "_s + ohneZeilenumbruch(a.notizen);
        ergebnis.push_back(zeile);
    }
    return ergebnis;
}

void beteiligteTabelle(QStringList& zeilen, const Project& p)
{
    if (p.beteiligte.empty())
        return;
    zeilen << u"## Projektbeteiligte"_s << QString() << u"| Name | Funktion | Organisation |"_s << u"|---|---|---|"_s;
    for (const Beteiligter& b : p.beteiligte)
        zeilen.append(tabellenZeile({b.name, b.funktion, b.organisation}));
    zeilen.append(QString());
}

void raciTabelle(QStringList& zeilen, const Project& p)
{
    if (p.raci.empty())
        return;
    zeilen << u"## RACI"_s << QString() << u"| Aufgabe | R | A | C | I |"_s << u"|---|---|---|---|---|"_s;
    for (const RACIEintrag& r : p.raci)
        zeilen.append(raciZeile(r));
    zeilen.append(QString());
}

void gates(QStringList& zeilen, const Project& p)
{
    if (p.gates.empty())
        return;
    std::vector<ProjektGate> folge = p.gates;
    // The stable sort keeps gates with the same position number in the order they have in the
    // project.
    std::stable_sort(folge.begin(), folge.end(), [](const auto& a, const auto& b) { return a.reihenfolge < b.reihenfolge; });
    zeilen.append(u"## Gate-Struktur"_s);
    for (const ProjektGate& g : folge) {
        QString kopf = u"### "_s + (g.freigegeben ? u"✅"_s : u"◇"_s) + u' ' + g.name;
        if (g.zieldatum)
            kopf += u" (Ziel: "_s + tag(*g.zieldatum) + u')';
        zeilen.append(kopf);
        if (!g.zweck.isEmpty())
            zeilen.append(g.zweck);
        if (!g.kriterien.empty()) {
            zeilen.append(u"Kriterien:"_s);
            for (const QString& k : g.kriterien)
                zeilen.append(u"- "_s + k);
        }
        QStringList eintraege;
        // The tasks are scanned once per gate, whatever their kind; a milestone is told apart by
        // its flag. A task without a gate id matches none and is passed over here, but
        // aufgabenListen() does not look at gates and can still list it.
        for (const ProjektAufgabe& a : p.aufgaben) {
            if (a.gateId && *a.gateId == g.id)
                eintraege.append(u"- ["_s + (a.status == Status::abgenommen ? u'x' : u' ') + u"] "_s
                                 + (a.art == Art::milestone ? u"🏁 "_s : QString()) + a.titel);
        }
        if (!eintraege.isEmpty())
            zeilen << u"Einträge:"_s << eintraege;
        zeilen.append(QString());
    }
}

void aufgabenListen(QStringList& zeilen, const Project& p, const ProjectAnalysis& analyse)
{
    const auto meilensteine = aufgabenZeilen(p, Art::milestone);
    const auto aufgaben = aufgabenZeilen(p, Art::task);
    const auto topics = aufgabenZeilen(p, Art::topic);
    // Unlike liste(), this adds no "- " of its own, because the lines from aufgabenZeilen()
    // already begin with their checkbox.
    const auto abschnitt = [&](const QString& kopf, const std::vector<QString>& z) {
        if (z.empty())
            return;
        zeilen.append(kopf);
        for (const QString& e : z)
            zeilen.append(e);
        zeilen.append(QString());
    };
    abschnitt(u"## Milestones"_s, meilensteine);
    abschnitt(u"## Aufgaben"_s, aufgaben);
    // The analysis fills in only where the project has nothing of its own. Its topics need both
    // topics and milestones to be missing, while its next steps need only the tasks to be missing.
    // A project with one milestone and nothing else therefore gets the next steps but not the
    // analysis topics.
    if (!topics.empty())
        abschnitt(u"## Offene Topics"_s, topics);
    else if (meilensteine.empty())
        liste(zeilen, u"## Offene Topics (KI)"_s, analyse.offeneTopics);
    if (aufgaben.empty())
        liste(zeilen, u"## Nächste Schritte (KI)"_s, analyse.naechsteSchritte);
}

QString risikoStatus(ProjektRisiko::RisikoStatus s)
{
    using S = ProjektRisiko::RisikoStatus;
    // There is no default branch, so a compiler can warn when a new state is not handled. The
    // return after the switch answers a value outside the listed ones with an empty text.
    switch (s) {
    case S::offen: return u"offen"_s;
    case S::gemindert: return u"gemindert"_s;
    case S::eingetreten: return u"eingetreten"_s;
    case S::geschlossen: return u"geschlossen"_s;
    }
    return QString();
}

void risiken(QStringList& zeilen, const Project& p)
{
    if (p.risiken.empty())
        return;
    std::vector<ProjektRisiko> folge = p.risiken;
    // The score is likelihood times impact and is computed afresh for sorting and printing. A risk
    // with 3 and 4 scores 12 and stands before one with 2 and 5, which scores 10; equal scores
    // keep the project's order.
    const auto score = [](const ProjektRisiko& r) { return r.wahrscheinlichkeit * r.auswirkung; };
    std::stable_sort(folge.begin(), folge.end(), [&](const auto& a, const auto& b) { return score(a) > score(b); });
    zeilen.append(u"## Risiko-Register"_s);
    for (const ProjektRisiko& r : folge) {
        QString zeile = u"- ["_s + risikoStatus(r.status) + u"] "_s + r.titel + u" — Score "_s + QString::number(score(r))
            + u" (W"_s + QString::number(r.wahrscheinlichkeit) + u"×A"_s + QString::number(r.auswirkung) + u')';
        if (r.ownerId) {
            const auto owner = std::find_if(p.beteiligte.begin(), p.beteiligte.end(), [&](const Beteiligter& b) { return b.id == *r.ownerId; });
            // An owner id that matches no participant leaves the owner out, and the risk is still
            // listed.
            if (owner != p.beteiligte.end())
                zeile += u" · Owner: "_s + owner->name;
        }
        zeilen.append(zeile);
        if (!r.gegenmassnahme.isEmpty())
            zeilen.append(u"  - Gegenmaßnahme: "_s + r.gegenmassnahme);
    }
    zeilen.append(QString());
}

// Lists the same participants as beteiligteTabelle(), this time with e-mail, phone and notes.
// Empty details are skipped, so no separator stands without a text beside it.
void team(QStringList& zeilen, const Project& p)
{
    if (p.beteiligte.empty())
        return;
    zeilen.append(u"## Team"_s);
    for (const Beteiligter& b : p.beteiligte) {
        QStringList details;
        for (const QString* d : {&b.funktion, &b.organisation, &b.email, &b.telefon})
            if (!d->isEmpty())
                details.append(*d);
        zeilen.append(u"- "_s + b.name + (details.isEmpty() ? QString() : u" ("_s + details.join(u" · "_s) + u')'));
        if (!b.notizen.isEmpty())
            zeilen.append(u"  - "_s + ohneZeilenumbruch(b.notizen));
    }
    zeilen.append(QString());
}

// The list is taken by value, so the sort works on a copy. Oldest comes first, the reverse of the
// decision log.
std::vector<Session> nachDatum(std::vector<Session> meetings)
{
    std::stable_sort(meetings.begin(), meetings.end(), [](const Session& a, const Session& b) { return a.createdAt < b.createdAt; });
    return meetings;
}

void entscheidungsLog(QStringList& zeilen, const std::vector<Session>& meetings)
{
    std::vector<std::pair<Date, QString>> paare;
    for (const Session& s : meetings)
        if (s.analysis)
            for (const QString& e : s.analysis->entscheidungen)
                paare.emplace_back(s.createdAt, e);
    if (paare.empty())
        return;
    // Only the dates are compared, newest first. The stable sort keeps the decisions of one
    // meeting in the order they were recorded in its analysis.
    std::stable_sort(paare.begin(), paare.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    zeilen.append(u"## Entscheidungs-Log"_s);
    for (const auto& [datum, entscheidung] : paare)
        zeilen.append(u"- "_s + tag(datum) + u": "_s + entscheidung);
    zeilen.append(QString());
}

// Returns several lines as one string that ends in a line feed. The next join, or the line feed
// added in governanceMarkdown(), turns that end into a blank line before the content.
QString markdownKopf(const QString& titel)
{
    return QStringList{titel, QString(), u"_Stand: "_s + zeitstempel(Clock::now()) + u'_', QString()}.join(u'\n');
}

} // namespace

QString projectReport(const Project& p, const std::vector<Session>& meetings)
{
    const ProjectAnalysis analyse = p.analysis.value_or(ProjectAnalysis{});
    QStringList zeilen{markdownKopf(u"# Projektbericht – "_s + p.name)};
    freitext(zeilen, u"## Projektstatus"_s, analyse.status);
    freitext(zeilen, u"## Systemwissen"_s, p.systemwissen);
    liste(zeilen, u"## Struktur / Arbeitspakete"_s, analyse.struktur);
    beteiligteTabelle(zeilen, p);
    freitext(zeilen, u"## Governance"_s, p.governance);
    raciTabelle(zeilen, p);
    gates(zeilen, p);
    aufgabenListen(zeilen, p, analyse);
    freitext(zeilen, u"## Zusammenfassung"_s, analyse.summary);
    risiken(zeilen, p);
    team(zeilen, p);
    entscheidungsLog(zeilen, meetings);
    // This last section has no closing empty entry, so a report with meetings ends on its last
    // meeting line without a further line feed.
    if (!meetings.empty()) {
        zeilen.append(u"## Meetings"_s);
        for (const Session& s : nachDatum(meetings))
            zeilen.append(u"- "_s + zeitstempel(s.createdAt) + u" — "_s + s.title);
    }
    return zeilen.join(u'\n');
}

QString projectTasks(const Project& p, const std::vector<Session>& meetings)
{
    QStringList zeilen{u"# Aufgaben – Projekt "_s + p.name, QString()};
    // Meetings without to-dos are skipped along with their heading, so a list of meetings that is
    // not empty can still yield no section. The flag records whether one was written and decides
    // about the placeholder below.
    bool etwas = false;
    for (const Session& s : nachDatum(meetings)) {
        if (!s.analysis || s.analysis->todos.empty())
            continue;
        etwas = true;
        zeilen.append(u"## "_s + s.title + u" ("_s + zeitstempel(s.createdAt) + u')');
        for (const Todo& t : s.analysis->todos) {
            QStringList meta;
            for (const auto* teil : {&t.owner, &t.frist})
                if (teil->has_value())
                    meta.append(**teil);
            // The joined text is tested, not the list: a single owner that is present but empty
            // joins to nothing and prints no parentheses.
            const QString verbunden = meta.join(u" · "_s);
            zeilen.append(u"- ["_s + (t.done ? u'x' : u' ') + u"] "_s + t.aufgabe
                          + (verbunden.isEmpty() ? QString() : u"  ("_s + verbunden + u')'));
        }
        zeilen.append(QString());
    }
    if (!etwas)
        zeilen.append(u"_Keine Aufgaben in diesem Projekt._"_s);
    return zeilen.join(u'\n');
}

QString raciCSV(const Project& p)
{
    QStringList zeilen{u"Aufgabe / Deliverable,Responsible,Accountable,Consulted,Informed"_s};
    for (const RACIEintrag& r : p.raci) {
        QStringList felder;
        // The order of these fields has to match the header line above.
        for (const QString* f : {&r.aufgabe, &r.responsible, &r.accountable, &r.consulted, &r.informed})
            felder.append(CsvFeld::text(*f));
        zeilen.append(felder.join(u','));
    }
    return zeilen.join(u'\n');
}

QString raciMarkdown(const Project& p)
{
    QStringList zeilen{markdownKopf(u"# RACI-Matrix – "_s + p.name),
                       u"R = Responsible · A = Accountable · C = Consulted · I = Informed"_s, QString(),
                       u"| Aufgabe / Deliverable | R | A | C | I |"_s, u"|---|---|---|---|---|"_s};
    // The table head stands even when there are no entries, whereas raciTabelle() drops its whole
    // section then.
    for (const RACIEintrag& r : p.raci)
        zeilen.append(raciZeile(r));
    return zeilen.join(u'\n');
}

QString governanceMarkdown(const Project& p)
{
    return markdownKopf(u"# Governance – "_s + p.name) + u'\n' + p.governance;
}

} // namespace kx::Export
