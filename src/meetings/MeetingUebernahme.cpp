/*
 * Turns a meeting's analysis and the AI's answer into candidates, and the switched-on candidates
 * into project tasks and suggestions. aufbereiten reads the action items and recommendations;
 * offeneAufgaben picks the tasks to ask about, and rueckmeldungen resolves the answer's numbers
 * against that same list. anwenden then writes both kinds into the project. The action item's id
 * stored in each new task closes the loop: the next aufbereiten uses it to leave that item out.
 */
#include "meetings/MeetingUebernahme.h"

#include "base/DateText.h"
#include "model/PLVorschlagText.h"

#include <QSet>
#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kx::MeetingUebernahme {

namespace {

using Art = ProjektAufgabe::Art;

// An empty result makes rueckmeldungen drop the entry, so a missing or unknown kind is not turned
// into a topic.
std::optional<Rueckmeldung::Typ> typAus(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    // Only the three kinds a meeting can report, written exactly so.
    if (*text == u"erledigt"_s)
        return Rueckmeldung::Typ::erledigt;
    if (*text == u"verzoegerung"_s)
        return Rueckmeldung::Typ::verzoegerung;
    if (*text == u"thema"_s)
        return Rueckmeldung::Typ::thema;
    return std::nullopt;
}

PLVorschlag::Typ vorschlagTyp(Rueckmeldung::Typ typ)
{
    switch (typ) {
    case Rueckmeldung::Typ::erledigt:
        return PLVorschlag::Typ::statusaenderung;
    case Rueckmeldung::Typ::verzoegerung:
        return PLVorschlag::Typ::verzoegerung;
    default:
        return PLVorschlag::Typ::thema;
    }
}

ProjektAufgabe aufgabeAus(const TaskKandidat& k, const Session& session, const Project& projekt)
{
    ProjektAufgabe a;
    a.id = QUuid::createUuid();
    a.titel = k.titel;
    a.art = k.art;
    a.status = ProjektAufgabe::Status::geplant;
    a.fortschritt = 0;
    a.faellig = k.faellig;
    a.verantwortlich = k.ownerName;
    // The id is linked only if the participant is still in the project, since the candidate may be
    // older than this state. The name set above stays in either case, so the owner remains
    // readable without a link.
    if (k.beteiligterId && std::ranges::find(projekt.beteiligte, *k.beteiligterId, &Beteiligter::id) != projekt.beteiligte.end())
        a.verantwortlichId = k.beteiligterId;
    if (k.gateId && std::ranges::find(projekt.gates, *k.gateId, &ProjektGate::id) != projekt.gates.end())
        a.gateId = k.gateId;
    a.quelle = session.title;
    a.createdAt = Date::now();
    a.herkunftSessionId = session.id;
    // This is the mark aufbereiten looks for. It is empty for recommendations, which therefore can
    // be recognised later by their title only.
    a.herkunftTodoId = k.quellTodoId;
    return a;
}

PLVorschlag vorschlagAus(const RueckmeldungKandidat& k, const Session& session, const QString& label)
{
    PLVorschlag v;
    v.id = QUuid::createUuid();
    v.quelle = u"meeting:"_s + session.id;
    v.quelleLabel = label;
    v.typ = vorschlagTyp(k.typ);
    // The description needs some text, so the task title stands in for an empty statement. The
    // evidence below stays empty in that case, because the title is not something said in the
    // meeting.
    v.beschreibung = k.aussage.isEmpty() ? k.aufgabenTitel : k.aussage;
    v.belegText = k.aussage;
    v.belegSessionId = session.id;
    v.aufgabeId = k.aufgabeId;
    // A reported completion goes to review first; the lead accepts it in the inbox.
    if (k.typ == Rueckmeldung::Typ::erledigt)
        v.zielStatus = ProjektAufgabe::Status::zurAbnahme;
    v.restaufwandPT = k.restaufwandPT;
    v.zustand = PLVorschlag::Zustand::offen;
    v.erstelltAm = Date::now();
    return v;
}

} // namespace

std::optional<QUuid> standardGate(const Project& projekt)
{
    for (const ProjektGate& g : projekt.gateFolge())
        if (!g.freigegeben)
            return g.id;
    return std::nullopt;
}

std::vector<TaskKandidat> aufbereiten(const Session& session, const Project& projekt)
{
    std::vector<TaskKandidat> result;
    if (!session.analysis)
        return result;
    // Determined once, so that all action items of this run start with the same gate.
    // Recommendations get none.
    const std::optional<QUuid> gate = standardGate(projekt);
    // Built from the tasks the project holds now: if a taken-over task is deleted, its action item
    // is offered again.
    QSet<QUuid> uebernommen;
    for (const ProjektAufgabe& a : projekt.aufgaben)
        if (a.herkunftTodoId)
            uebernommen.insert(*a.herkunftTodoId);

    for (const Todo& t : session.analysis->todos) {
        if (t.done || uebernommen.contains(t.id))
            continue;
        const bool bekannt = projekt.kenntAufgabe(t.aufgabe);
        std::optional<Beteiligter> treffer;
        if (t.owner) {
            const std::vector<Beteiligter> genannt = projekt.beteiligteGenanntIn(*t.owner);
            // Only an unambiguous match is linked. If the owner text names two participants, or
            // none, the candidate keeps the text as written and has no participant id.
            if (genannt.size() == 1)
                treffer = genannt.front();
        }
        result.push_back({
            .id = QUuid::createUuid(),
            .aktiv = !bekannt,
            .titel = t.aufgabe,
            .art = Art::task,
            .faellig = t.fristDatum,
            .ownerName = treffer ? treffer->name : t.owner.value_or(QString()),
            .beteiligterId = treffer ? std::optional(treffer->id) : std::nullopt,
            .gateId = gate,
            .dublette = bekannt,
            .quellTodoId = t.id,
        });
    }
    // Recommendations have no id to compare, so they are listed on each run, even when taken over
    // before. A known title only marks them as duplicates.
    for (const QString& text : session.analysis->empfehlungen)
        result.push_back({
            .id = QUuid::createUuid(),
            .aktiv = false,
            .titel = text,
            .art = Art::topic,
            .dublette = projekt.kenntAufgabe(text),
        });
    return result;
}

// The position in this list is the number by which the answer refers to a task. The caller has to
// keep this very list for rueckmeldungen; one built again after a project change could assign a
// statement to the wrong task.
std::vector<ProjektAufgabe> offeneAufgaben(const Project& projekt)
{
    std::vector<ProjektAufgabe> result;
    std::ranges::copy_if(projekt.aufgaben, std::back_inserter(result), [](const ProjektAufgabe& a) {
        return a.art != Art::topic && a.status != ProjektAufgabe::Status::abgenommen;
    });
    return result;
}

QString transkript(const Session& session)
{
    QStringList zeilen;
    for (const Segment& s : session.segments)
        zeilen << s.text;
    return zeilen.join(u'\n');
}

std::vector<RueckmeldungKandidat> rueckmeldungen(const MeetingRueckmeldungen& antwort,
                                                 const std::vector<ProjektAufgabe>& gesendet)
{
    std::vector<RueckmeldungKandidat> result;
    for (const MeetingRueckmeldungen::Kandidat& k : antwort.kandidaten) {
        const std::optional<Rueckmeldung::Typ> typ = typAus(k.typ);
        // Numbers count from 0: with three tasks sent, 0 to 2 are accepted, while 3 and -1 are
        // dropped. The test for a missing number comes first because the following ones read its
        // value.
        if (!k.nummer || *k.nummer < 0 || std::size_t(*k.nummer) >= gesendet.size() || !typ)
            continue;
        const ProjektAufgabe& aufgabe = gesendet[std::size_t(*k.nummer)];
        // Id and title are copied, so the candidate does not depend on the sent list afterwards.
        // Several statements about one task each become a candidate of their own.
        result.push_back({
            .id = QUuid::createUuid(),
            .aktiv = true,
            .aufgabeId = aufgabe.id,
            .aufgabenTitel = aufgabe.titel,
            .typ = *typ,
            .aussage = k.aussage.value_or(QString()),
            .restaufwandPT = k.restaufwandPt,
        });
    }
    return result;
}

QString quelleLabel(const Session& session)
{
    return PLVorschlagText::meeting(session.title, DateText().skeleton(session.createdAt, u"dMMM"));
}

// Does not check whether an item was taken over already; that filter runs in aufbereiten alone.
// Applying the same candidates twice to one project adds their tasks and suggestions twice.
void anwenden(Project& projekt, const Session& session, const std::vector<TaskKandidat>& kandidaten,
              const std::vector<RueckmeldungKandidat>& rueckmeldungen)
{
    std::vector<ProjektAufgabe> neu;
    for (const TaskKandidat& k : kandidaten)
        if (k.aktiv)
            neu.push_back(aufgabeAus(k, session, projekt));
    std::ranges::move(neu, std::back_inserter(projekt.aufgaben));

    const QString label = quelleLabel(session);
    // Feedback does not touch the task itself: even a reported completion only adds an open
    // suggestion, with the target status stored in it.
    for (const RueckmeldungKandidat& k : rueckmeldungen)
        if (k.aktiv)
            projekt.vorschlaege.push_back(vorschlagAus(k, session, label));
}

} // namespace kx::MeetingUebernahme
