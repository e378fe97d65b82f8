/*
 * Turns the actions found in a note into open suggestions for new tasks, and takes those
 * suggestions back when the note is withdrawn. Each suggestion stores the id of its note in
 * belegNotizId; counting and withdrawing find their suggestions through that link alone.
 */
#include "model/Project.h"

#include "model/Todo.h"

#include <algorithm>

namespace kx {

namespace {

bool zitiert(const PLVorschlag& v, const QUuid& notizId)
{
    return v.belegNotizId && *v.belegNotizId == notizId;
}

QString neueArt(const QString& art)
{
    // Any other kind, an empty one included, becomes a task.
    if (art == u"milestone" || art == u"topic")
        return art;
    return QStringLiteral("task");
}

} // namespace

Project::NotizWirkung Project::notizWirkung(const QUuid& notizId) const
{
    NotizWirkung wirkung;
    for (const PLVorschlag& v : vorschlaege) {
        if (!zitiert(v, notizId))
            continue;
        // Rejected and withdrawn suggestions appear in neither count.
        if (v.zustand == PLVorschlag::Zustand::offen)
            ++wirkung.offen;
        else if (v.zustand == PLVorschlag::Zustand::uebernommen || v.zustand == PLVorschlag::Zustand::angepasst)
            ++wirkung.uebernommen;
    }
    return wirkung;
}

qint64 Project::notizZurueckziehen(const QUuid& notizId)
{
    const auto notiz = std::ranges::find(notizen, notizId, &Notiz::id);
    if (notiz == notizen.end())
        return 0;
    // The note's state decides only whether it becomes a draft again; its open suggestions are
    // withdrawn in either case.
    if (Notiz::auswertbar(notiz->zustand))
        notiz->zustand = Notiz::Zustand::entwurf;
    qint64 zurueckgezogen = 0;
    const Date jetzt = Date::now();
    for (PLVorschlag& v : vorschlaege) {
        if (!zitiert(v, notizId) || v.zustand != PLVorschlag::Zustand::offen)
            continue;
        v.zustand = PLVorschlag::Zustand::quelleZurueckgezogen;
        v.entschiedenAm = jetzt;
        ++zurueckgezogen;
    }
    return zurueckgezogen;
}

bool Project::notizVorschlagAnlegen(const Notiz& notiz, const NotizAktion& aktion)
{
    const QString titel = aktion.titel.trimmed();
    // Each accepted suggestion joins the list at once, so a second action with the same title in
    // one batch is refused here.
    if (titel.isEmpty() || kenntAufgabe(titel) || hatOffenenVorschlag(titel))
        return false;
    const NotizFassung fassung = notiz.aktuelleFassung();
    PLVorschlag v;
    v.id = QUuid::createUuid();
    v.quelle = QStringLiteral("notiz:") + notiz.id.toString(QUuid::WithoutBraces).toUpper();
    v.quelleLabel = notiz.quelleLabel();
    v.typ = PLVorschlag::Typ::neuerTask;
    v.beschreibung = titel;
    // Without a quotation of its own, the action is backed by the note's whole text.
    v.belegText = aktion.beleg.isEmpty() ? fassung.text : aktion.beleg;
    v.belegNotizId = notiz.id;
    v.belegFassung = fassung.nummer;
    v.neuerTitel = titel;
    v.neueArt = neueArt(aktion.art);
    if (!aktion.frist.isEmpty())
        v.faellig = Todo::isoDay.parse(aktion.frist);
    v.ownerName = aktion.owner;
    v.zustand = PLVorschlag::Zustand::offen;
    v.erstelltAm = Date::now();
    vorschlaege.push_back(std::move(v));
    return true;
}

std::optional<qint64> Project::notizAuswertungUebernehmen(const Notiz& gesendet, const std::vector<NotizAktion>& aktionen)
{
    const auto notiz = std::ranges::find(notizen, gesendet.id, &Notiz::id);
    // No value means the result was not applied at all; 0 means it was applied but led to no new
    // suggestion.
    if (notiz == notizen.end() || !Notiz::auswertbar(notiz->zustand))
        return std::nullopt;
    notiz->zustand = Notiz::Zustand::ausgewertet;
    qint64 angelegt = 0;
    // The note as passed in is used, not the stored one, so text and version number come from the
    // same state.
    for (const NotizAktion& aktion : aktionen)
        if (notizVorschlagAnlegen(gesendet, aktion))
            ++angelegt;
    return angelegt;
}

} // namespace kx
