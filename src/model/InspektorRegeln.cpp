/*
 * Holds the decisions behind the inspector of one project entry: which sections and planning rows
 * it gets, how assignments change the project, and how figures, feedback and context references
 * are prepared. The functions keep no state between calls; those that edit take the project or
 * list by reference, the others return new values or pointers into the given project. Where the
 * project comes as a pointer, null is accepted and leads to standard values, hidden rows or empty
 * results. Status changes go through Project::setStatus with a note and the manuell mark.
 */
#include "model/InspektorRegeln.h"

#include "base/Adresse.h"

#include <algorithm>
#include <cmath>

namespace kx::InspektorRegeln {

namespace {

using Art = ProjektAufgabe::Art;
using Status = ProjektAufgabeStatus;

const QString manuell = QStringLiteral("manuell");

Beteiligter neuerBeteiligter(const QString& name)
{
    Beteiligter b;
    b.id = QUuid::createUuid();
    b.name = name;
    return b;
}

} // namespace

std::vector<Sektion> sektionen(const ProjektAufgabe& aufgabe, bool hatRueckmeldungen)
{
    // The push order is the order returned. A task without feedback gets kopf, statusmodell,
    // planung, taetigkeiten, the four fixed sections, then melden and loeschen.
    std::vector<Sektion> out{Sektion::kopf};
    if (aufgabe.art == Art::task)
        out.push_back(Sektion::statusmodell);
    out.push_back(Sektion::planung);
    if (aufgabe.art == Art::task || aufgabe.art == Art::milestone)
        out.push_back(Sektion::taetigkeiten);
    out.insert(out.end(), {Sektion::arbeitskontext, Sektion::dokumente, Sektion::checkliste, Sektion::notizen});
    if (hatRueckmeldungen)
        out.push_back(Sektion::rueckmeldungen);
    out.insert(out.end(), {Sektion::melden, Sektion::loeschen});
    return out;
}

PlanungsZeilen planungsZeilen(const Project* project, const ProjektAufgabe& aufgabe, bool angemeldet)
{
    const bool task = aufgabe.art == Art::task;
    // Without a project both flags are false, so the story point and sprint rows stay hidden.
    const bool sp = project && project->schaetzEinheit == Schaetzeinheit::storyPoints;
    const bool sprints = project
        && (project->methode == Projektmethode::scrum || project->methode == Projektmethode::hybrid);
    PlanungsZeilen z;
    z.budget = aufgabe.art == Art::milestone;
    z.storyPoints = task && sp;
    z.sprint = task && sprints;
    z.aufwand = task;
    z.aufwandInPT = sp;
    z.kategorie = task;
    z.skills = task;
    z.abhaengigkeiten = task;
    z.extern_ = angemeldet && task && aufgabe.status != Status::abgenommen;
    // Entries that are not tasks still show the row while they hold subtasks, so existing ones
    // stay reachable.
    z.subtasks = task || !aufgabe.subtasks.empty();
    return z;
}

// Sets or clears the assignee and moves the status only between geplant and imPool. Someone
// assigned to a geplant task moves it to imPool, and removing them moves it back; in any other
// status only the id changes. An unknown task id does nothing.
void zuweisen(Project& project, const QUuid& aufgabeId, const std::optional<Beteiligter>& wer)
{
    ProjektAufgabe* a = project.aufgabeMitId(aufgabeId);
    if (!a)
        return;
    a->zugewiesenId = wer ? std::optional(wer->id) : std::nullopt;
    if (wer && a->status == Status::geplant)
        project.setStatus(aufgabeId, Status::imPool, Rueckmeldung::vermerk(Rueckmeldung::Vermerk::zugewiesen), manuell);
    else if (!wer && a->status == Status::imPool)
        project.setStatus(aufgabeId, Status::geplant, Rueckmeldung::vermerk(Rueckmeldung::Vermerk::zuweisungEntfernt), manuell);
}

void verantwortlichSetzen(Project& project, const QUuid& aufgabeId, const std::optional<Beteiligter>& wer)
{
    ProjektAufgabe* a = project.aufgabeMitId(aufgabeId);
    if (!a)
        return;
    a->verantwortlichId = wer ? std::optional(wer->id) : std::nullopt;
    // Id and name are set and cleared together, so the stored name cannot outlive the link. Unlike
    // zuweisen this leaves the status alone.
    a->verantwortlich = wer ? wer->name : QString();
}

QUuid verantwortlichUebernehmen(Project& project, const QUuid& aufgabeId, const QString& name)
{
    // Creates a new participant on each call, even when the name is already present, and adds it
    // to the project even if the task id is unknown.
    const Beteiligter neu = neuerBeteiligter(name);
    project.beteiligte.push_back(neu);
    if (ProjektAufgabe* a = project.aufgabeMitId(aufgabeId)) {
        a->verantwortlichId = neu.id;
        a->verantwortlich = name;
    }
    return neu.id;
}

void ausPool(Project& project, const QUuid& aufgabeId, const Person& person, bool alsVerantwortlich)
{
    // A participant without a personId never matches, so someone typed in by hand under the same
    // name is not reused and a second participant is created from the pool person.
    auto it = std::find_if(project.beteiligte.begin(), project.beteiligte.end(),
                           [&](const Beteiligter& b) { return b.personId == person.id; });
    Beteiligter wer;
    if (it != project.beteiligte.end()) {
        // A copy, so the steps below do not depend on an element of project.beteiligte staying in
        // place.
        wer = *it;
    } else {
        wer = neuerBeteiligter(person.name);
        wer.email = person.email;
        wer.telefon = person.telefon;
        wer.personId = person.id;
        project.beteiligte.push_back(wer);
    }
    if (alsVerantwortlich)
        verantwortlichSetzen(project, aufgabeId, wer);
    else if (ProjektAufgabe* a = project.aufgabeMitId(aufgabeId)) {
        // Only geplant moves; taking someone off is not possible from the pool.
        a->zugewiesenId = wer.id;
        if (a->status == Status::geplant)
            project.setStatus(aufgabeId, Status::imPool, Rueckmeldung::vermerk(Rueckmeldung::Vermerk::zugewiesen), manuell);
    }
}

void umschalten(std::vector<QUuid>& ids, const QUuid& id)
{
    // std::erase removes every copy of the id and returns how many there were; only a count of 0
    // adds it. Toggling A twice in [A, B] gives [B] and then [B, A], so the position is not
    // restored.
    if (std::erase(ids, id) == 0)
        ids.push_back(id);
}

std::vector<ProjektGate> gatesGeordnet(const Project& project)
{
    // Sorts a copy, leaving the project's stored order as it is; gates with equal reihenfolge keep
    // that order.
    std::vector<ProjektGate> gates = project.gates;
    std::stable_sort(gates.begin(), gates.end(),
                     [](const ProjektGate& x, const ProjektGate& y) { return x.reihenfolge < y.reihenfolge; });
    return gates;
}

std::vector<const ProjektAufgabe*> abhaengigkeitsKandidaten(const Project& project, const QUuid& selbst)
{
    std::vector<const ProjektAufgabe*> out;
    // The pointers lead into project.aufgaben and hold only until that vector changes.
    for (const ProjektAufgabe& a : project.aufgaben)
        if (a.art == Art::task && a.id != selbst)
            out.push_back(&a);
    return out;
}

double stundenProTag(const Project* project)
{
    return project ? project->effektiveStundenProTag() : Project::standardStundenProTag;
}

double storyPointsPT(const Project* project, double punkte)
{
    return punkte * (project ? project->effektivePtProStoryPoint() : Project::standardPtProStoryPoint);
}

double restaufwand(const Project* project, const ProjektAufgabe& aufgabe)
{
    // 0 also stands for "no figure", so taetigkeitsSumme checks whether there is one to show
    // before calling this.
    return aufgabe.effektiverRestaufwandPT(stundenProTag(project)).value_or(0);
}

QString punktText(const QString& eingabe)
{
    // Only spaces and tabs are cut, and only at the ends; line breaks stay, unlike with
    // QString::trimmed. An input of blanks alone brings anfang up to ende and gives an empty
    // string.
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    qsizetype anfang = 0;
    qsizetype ende = eingabe.size();
    while (anfang < ende && blank(eingabe[anfang]))
        ++anfang;
    while (ende > anfang && blank(eingabe[ende - 1]))
        --ende;
    return eingabe.mid(anfang, ende - anfang);
}

ProjektAufgabeStatus subtaskGetickt(ProjektAufgabeStatus status)
{
    // The earlier status is not remembered: a subtask in imPool becomes abgenommen when ticked and
    // geplant when unticked.
    return status == Status::abgenommen ? Status::geplant : Status::abgenommen;
}

QString externName(const Project* project, const ProjektAufgabe& aufgabe)
{
    // The assignee takes precedence over the responsible person. If the assignee's id matches no
    // participant, the result is empty; the responsible person is not tried as a second choice.
    const std::optional<QUuid> id = aufgabe.zugewiesenId ? aufgabe.zugewiesenId : aufgabe.verantwortlichId;
    if (!project || !id)
        return {};
    for (const Beteiligter& b : project->beteiligte)
        if (b.id == *id)
            return b.name;
    return {};
}

QString statusLinkTitel(const QString& externName)
{
    if (externName.isEmpty())
        return QStringLiteral("Status-Link (extern)");
    return QStringLiteral("Status-Link (extern: %1)").arg(externName);
}

KontextRef statusLinkEintrag(const QString& url, const QString& externName)
{
    KontextRef ref;
    ref.id = QUuid::createUuid();
    ref.art = KontextRef::Art::link;
    ref.titel = statusLinkTitel(externName);
    ref.url = url;
    ref.quelle = KontextRef::Quelle::automatisch;
    ref.bestaetigt = true;
    return ref;
}


TaetigkeitsSumme taetigkeitsSumme(const Project* project, const ProjektAufgabe& aufgabe)
{
    TaetigkeitsSumme s;
    for (const Taetigkeit& t : aufgabe.taetigkeiten)
        s.stunden += t.stunden;
    // The hours are summed as booked, while the person-days depend on the project's hours per day,
    // or on the standard value without a project.
    s.pt = aufgabe.geleistetePT(stundenProTag(project));
    s.plan = aufgabe.aufwandPT;
    // The figure appears with a plan and bookings, or with a stored rest; its value is the one every screen shows.
    if ((aufgabe.aufwandPT && !aufgabe.taetigkeiten.empty()) || aufgabe.restaufwandPT)
        s.rest = restaufwand(project, aufgabe);
    return s;
}

std::vector<Taetigkeit> taetigkeitenGeordnet(const ProjektAufgabe& aufgabe)
{
    std::vector<Taetigkeit> out = aufgabe.taetigkeiten;
    std::stable_sort(out.begin(), out.end(), [](const Taetigkeit& x, const Taetigkeit& y) { return x.datum > y.datum; });
    return out;
}

Taetigkeit neueTaetigkeit()
{
    Taetigkeit t;
    t.id = QUuid::createUuid();
    t.datum = Date::now();
    // Takes over the same reading of the clock, so both dates are equal in a new entry.
    t.erstelltAm = t.datum;
    return t;
}

std::vector<Rueckmeldung> rueckmeldungen(const Project* project, const QUuid& aufgabeId, std::size_t hoechstens)
{
    std::vector<Rueckmeldung> out;
    if (!project)
        return out;
    for (const Rueckmeldung& r : project->rueckmeldungen)
        if (r.aufgabeId == aufgabeId)
            out.push_back(r);
    // Sorting has to come before the cut, so that the newest entries remain and the oldest are
    // dropped.
    std::stable_sort(out.begin(), out.end(), [](const Rueckmeldung& x, const Rueckmeldung& y) { return x.datum > y.datum; });
    if (out.size() > hoechstens)
        out.resize(hoechstens);
    return out;
}

KontextRef wissenEintrag(const WissensEintrag& eintrag)
{
    KontextRef ref;
    ref.id = QUuid::createUuid();
    ref.art = KontextRef::Art::wissen;
    ref.titel = eintrag.name;
    ref.wissenId = eintrag.id;
    ref.quelle = KontextRef::Quelle::manuell;
    ref.bestaetigt = true;
    return ref;
}

KontextRef linkEintrag(const QString& titel, const QString& url)
{
    KontextRef ref;
    ref.id = QUuid::createUuid();
    ref.art = KontextRef::Art::link;
    ref.titel = titel.isEmpty() ? url : titel;
    ref.url = url;
    ref.quelle = KontextRef::Quelle::manuell;
    ref.bestaetigt = true;
    return ref;
}

bool linkAdresseGueltig(const QString& url)
{
    // Tests for blankness only, so "abc" passes; whether an address can be opened is settled in
    // zielAus, where a text without a scheme gives no target.
    return !punktText(url).isEmpty();
}

namespace {

std::optional<KontextZiel> zielAus(const QString& text)
{
    // StrictMode rejects a malformed address instead of repairing it. A bare path such as
    // docs/plan.pdf parses but has no scheme, so it gives no target either.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    // Handled before Adresse::oeffnen is asked, so its verdict plays no part for mail references;
    // "mid:" with nothing behind it gives no target.
    if (url.scheme().compare(QStringLiteral("mid"), Qt::CaseInsensitive) == 0)
        return url.path().isEmpty() ? std::nullopt : std::optional(KontextZiel{url, Ziel::mail});
    switch (Adresse::oeffnen(url)) {
    case Adresse::Oeffnen::direkt:
        return KontextZiel{url, Ziel::direkt};
    case Adresse::Oeffnen::imDateimanager:
        return KontextZiel{url, Ziel::dateimanager};
    case Adresse::Oeffnen::gesperrt:
        break;
    }
    return std::nullopt;
}

} // namespace

std::optional<KontextZiel> kontextZiel(const Project* project, const KontextRef& ref)
{
    // The knowledge entry's current address goes before the one stored in the reference. Once a
    // matching entry has an address, its result is final, even when that is no target; ref.url is
    // used only if the entry is gone or has no address.
    if (ref.art == KontextRef::Art::wissen && project && ref.wissenId)
        for (const WissensEintrag& w : project->wissen)
            if (w.id == *ref.wissenId && !w.url.isEmpty())
                return zielAus(w.url);
    if (!ref.url.isEmpty())
        return zielAus(ref.url);
    return std::nullopt;
}

std::vector<KontextRef> snippetEintraege(const std::vector<KontextRef>& vorhanden, const std::vector<Session>& meetings,
                                         const std::vector<SnippetAntwort>& antwort)
{
    std::vector<KontextRef> out;
    for (const SnippetAntwort& s : antwort) {
        // The answer names a meeting by its zero-based place in meetings, so the list must be in
        // the order the numbers refer to. With three meetings 0 to 2 are valid; the negative test
        // must precede the cast to an unsigned type.
        if (!s.meeting || *s.meeting < 0 || std::size_t(*s.meeting) >= meetings.size())
            continue;
        if (!s.zitat || s.zitat->isEmpty() || (s.zeitmarke && !std::isfinite(*s.zeitmarke)))
            continue;
        const QString& sessionId = meetings[std::size_t(*s.meeting)].id;
        const double neu = s.zeitmarke.value_or(-2);
        const bool bekannt = std::any_of(vorhanden.begin(), vorhanden.end(), [&](const KontextRef& k) {
            return k.art == KontextRef::Art::snippet && k.sessionId == sessionId
                && std::abs(k.zeitmarke.value_or(-1) - neu) < 5;
        });
        if (bekannt)
            continue;
        KontextRef ref;
        ref.id = QUuid::createUuid();
        ref.art = KontextRef::Art::snippet;
        ref.titel = s.titel.value_or(QStringLiteral("Transkript-Stelle"));
        ref.sessionId = sessionId;
        ref.zeitmarke = s.zeitmarke;
        ref.text = *s.zitat;
        ref.quelle = KontextRef::Quelle::ki;
        // Snippets from the answer start unconfirmed, unlike the links and knowledge entries built
        // above.
        ref.bestaetigt = false;
        out.push_back(ref);
    }
    return out;
}

} // namespace kx::InspektorRegeln
