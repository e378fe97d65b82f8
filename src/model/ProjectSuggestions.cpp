/*
 * Applies or rejects open suggestions. Accepting one passes a copy to anwenden, which picks the
 * handling by kind: add a task, change a status, record feedback or settle a duplicate; only then
 * is the suggestion marked as decided. Kinds other than a new task need a task id, which anwenden
 * checks once so that the functions behind it can dereference it. Status changes go through
 * Project::setStatus and therefore leave their own entry and may create a review task.
 */
#include "model/Project.h"

#include <algorithm>

namespace kx {

namespace {

using Status = ProjektAufgabe::Status;
using Typ = PLVorschlag::Typ;

// The key ignores the order of the ids, so a pair is stored once, whichever task is named first.
void paarMerken(Project& p, const QUuid& x, const QUuid& y)
{
    const QString key = Project::duplikatPaarKey(x, y);
    if (std::ranges::find(p.keinDuplikatPaare, key) == p.keinDuplikatPaare.end())
        p.keinDuplikatPaare.push_back(key);
}

void eintragen(Project& p, const PLVorschlag& v, Rueckmeldung::Typ typ, std::optional<double> rest = std::nullopt)
{
    p.rueckmeldungen.push_back(Rueckmeldung::neu(*v.aufgabeId, typ, v.beschreibung, v.quelle, rest));
}

// The entry is written even when the task is gone, under its old id.
void verzoegern(Project& p, const PLVorschlag& v)
{
    eintragen(p, v, Rueckmeldung::Typ::verzoegerung, v.restaufwandPT);
    ProjektAufgabe* a = p.aufgabeMitId(*v.aufgabeId);
    if (!a)
        return;
    // The reported remaining effort replaces the old one; it is not added.
    if (v.restaufwandPT)
        a->restaufwandPT = v.restaufwandPT;
    // A delay shows that work has begun, so a task not yet started moves on; other states stay.
    if (a->status == Status::geplant || a->status == Status::imPool)
        p.setStatus(a->id, Status::inBearbeitung, QString(), v.quelle);
}

ProjektAufgabe neueAufgabe(const Project& p, const PLVorschlag& v)
{
    ProjektAufgabe a;
    a.id = QUuid::createUuid();
    a.titel = v.neuerTitel.isEmpty() ? v.beschreibung : v.neuerTitel;
    // An unknown or empty kind falls back to a plain task.
    a.art = enumFromText<ProjektAufgabe::Art>(v.neueArt.toStdString()).value_or(ProjektAufgabe::Art::task);
    a.faellig = v.faellig;
    a.verantwortlich = v.ownerName;
    // Linked only if the text names exactly one participant; with none or several, the text alone
    // remains.
    if (const auto genannt = p.beteiligteGenanntIn(v.ownerName); genannt.size() == 1)
        a.verantwortlichId = genannt.front().id;
    // A gate deleted since the suggestion was made is dropped instead of leaving a dangling id.
    if (v.gateId && std::ranges::find(p.gates, *v.gateId, &ProjektGate::id) != p.gates.end())
        a.gateId = v.gateId;
    // The description goes into the notes only if it says more than the title, which may have been
    // taken from it.
    if (v.beschreibung != a.titel)
        a.notizen = v.beschreibung;
    a.quelle = v.quelleLabel;
    a.createdAt = Date::now();
    a.herkunftSessionId = v.belegSessionId;
    return a;
}

KontextRef verweisAuf(const ProjektAufgabe& andere)
{
    KontextRef k;
    k.id = QUuid::createUuid();
    k.art = KontextRef::Art::link;
    k.titel = QStringLiteral("Verwandt: ") + andere.titel;
    k.quelle = KontextRef::Quelle::ki;
    k.bestaetigt = true;
    return k;
}

void duplikatEntscheiden(Project& p, const PLVorschlag& v, Project::DuplikatAktion aktion)
{
    // The suggestion's own task stays, and the one it duplicates is merged into it.
    const QUuid bleibt = *v.aufgabeId;
    const QUuid geht = *v.duplikatVonId;
    switch (aktion) {
    case Project::DuplikatAktion::zusammenfuehren:
        p.aufgabenZusammenfuehren(geht, bleibt);
        return;
    case Project::DuplikatAktion::verknuepfen: {
        ProjektAufgabe* a = p.aufgabeMitId(bleibt);
        ProjektAufgabe* b = p.aufgabeMitId(geht);
        // Both pointers stay valid, since only the link lists of the tasks grow. If one task is
        // gone no link is made, but the pair is still remembered.
        if (a && b) {
            const KontextRef zuB = verweisAuf(*b);
            b->kontext.push_back(verweisAuf(*a));
            a->kontext.push_back(zuB);
        }
        paarMerken(p, bleibt, geht);
        return;
    }
    case Project::DuplikatAktion::keinDuplikat:
        paarMerken(p, bleibt, geht);
        return;
    }
}

void externeRueckmeldung(Project& p, const PLVorschlag& v)
{
    // A target status takes precedence over a remaining effort, which is then not applied. Besides
    // the entry written here, setStatus adds one of its own if the status really changes.
    if (v.zielStatus) {
        eintragen(p, v, Rueckmeldung::Typ::erledigt);
        p.setStatus(*v.aufgabeId, *v.zielStatus, v.beschreibung, v.quelle);
    } else if (v.restaufwandPT) {
        verzoegern(p, v);
    } else {
        eintragen(p, v, Rueckmeldung::Typ::thema);
    }
}

void vermutlichErledigt(Project& p, const PLVorschlag& v)
{
    const ProjektAufgabe* a = p.aufgabeMitId(*v.aufgabeId);
    // A task already waiting for acceptance or accepted must not be set back by a mere assumption.
    if (!a || a->status == Status::zurAbnahme || a->status == Status::abgenommen)
        return;
    p.setStatus(a->id, Status::zurAbnahme,
                QStringLiteral("vermutlich erledigt (") + v.quelleLabel + QStringLiteral(") — bitte prüfen"), v.quelle);
}

void anwenden(Project& p, const PLVorschlag& v, Project::DuplikatAktion aktion)
{
    // Handled before the check below, because a new task has no task id yet.
    if (v.typ == Typ::neuerTask) {
        p.aufgaben.push_back(neueAufgabe(p, v));
        return;
    }
    // Every other kind is about an existing task.
    if (!v.aufgabeId)
        return;
    switch (v.typ) {
    case Typ::statusaenderung:
        if (v.zielStatus)
            p.setStatus(*v.aufgabeId, *v.zielStatus, v.beschreibung, v.quelle);
        return;
    case Typ::verzoegerung: verzoegern(p, v); return;
    case Typ::externRueckmeldung: externeRueckmeldung(p, v); return;
    case Typ::duplikat:
        if (v.duplikatVonId)
            duplikatEntscheiden(p, v, aktion);
        return;
    case Typ::vermutlichErledigt: vermutlichErledigt(p, v); return;
    case Typ::thema: eintragen(p, v, Rueckmeldung::Typ::thema); return;
    case Typ::neuerTask: return;
    }
}

PLVorschlag* offenerVorschlag(Project& p, const QUuid& id)
{
    const auto it = std::ranges::find(p.vorschlaege, id, &PLVorschlag::id);
    // Decisions are final: a suggestion that is no longer open is treated like an unknown one.
    if (it == p.vorschlaege.end() || it->zustand != PLVorschlag::Zustand::offen)
        return nullptr;
    return &*it;
}

void entscheiden(Project& p, const QUuid& id, PLVorschlag::Zustand zustand)
{
    if (PLVorschlag* v = offenerVorschlag(p, id)) {
        v->zustand = zustand;
        v->entschiedenAm = Date::now();
    }
}

} // namespace

void Project::vorschlagUebernehmen(const QUuid& vorschlagId, bool angepasst, DuplikatAktion duplikatAktion)
{
    const PLVorschlag* v = offenerVorschlag(*this, vorschlagId);
    if (!v)
        return;
    // A copy: applying it may grow the project's lists.
    anwenden(*this, PLVorschlag(*v), duplikatAktion);
    // Looked up again by id, because applying may have changed the lists. The suggestion counts as
    // decided even if its task no longer existed and nothing was applied.
    entscheiden(*this, vorschlagId, angepasst ? PLVorschlag::Zustand::angepasst : PLVorschlag::Zustand::uebernommen);
}

void Project::vorschlagAblehnen(const QUuid& vorschlagId)
{
    const PLVorschlag* v = offenerVorschlag(*this, vorschlagId);
    if (!v)
        return;
    // Rejecting a duplicate also records the pair as not being one.
    if (v->typ == Typ::duplikat && v->aufgabeId && v->duplikatVonId)
        paarMerken(*this, *v->aufgabeId, *v->duplikatVonId);
    entscheiden(*this, vorschlagId, PLVorschlag::Zustand::abgelehnt);
}

} // namespace kx
