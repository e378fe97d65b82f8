/*
 * Edits a project's folders and documents in place. The folder edits resolve an id to an entry of
 * aktenplan first and leave the project alone when there is none. Sorting builds on them: it asks
 * the project which folder is the target of each kind and writes that folder's id into documents
 * that have no folder yet.
 */
#include "model/ProjektAkten.h"

#include "model/Project.h"

#include <algorithm>
#include <array>

namespace kx::ProjektAkten {

namespace {

// The pointer leads into the vector, so it holds only until folders are added or removed.
Aktenordner* ordner(Project& projekt, const QUuid& id)
{
    const auto it = std::find_if(projekt.aktenplan.begin(), projekt.aktenplan.end(), [&](const Aktenordner& o) { return o.id == id; });
    return it == projekt.aktenplan.end() ? nullptr : &*it;
}

} // namespace

bool ordnerUmbenennen(Project& projekt, const QUuid& ordnerId, const QString& eingabe)
{
    // A tab, a space, "Plan A" and a space give anfang 2 and ende 8, so six characters are kept.
    qsizetype anfang = 0;
    qsizetype ende = eingabe.size();
    const auto leer = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (anfang < ende && leer(eingabe[anfang]))
        ++anfang;
    while (ende > anfang && leer(eingabe[ende - 1]))
        --ende;
    Aktenordner* o = ordner(projekt, ordnerId);
    if (!o || anfang == ende)
        return false;
    o->name = eingabe.mid(anfang, ende - anfang);
    return true;
}

bool ablageZielSetzen(Project& projekt, const QUuid& ordnerId, std::optional<DokumentArt> art)
{
    // Looked up before the loop clears anything, so an unknown id cannot cost another folder its
    // kind.
    Aktenordner* ziel = ordner(projekt, ordnerId);
    if (!ziel)
        return false;
    // A kind has one filing target.
    if (art)
        for (Aktenordner& o : projekt.aktenplan)
            if (o.zielFuer == art)
                o.zielFuer.reset();
    // Must follow the loop, which also clears this folder if it already had the kind.
    ziel->zielFuer = art;
    return true;
}

int nachArtVorsortieren(Project& projekt)
{
    // One look-up per kind, not one per document.
    std::array<std::optional<QUuid>, 4> ziele;
    for (DokumentArt art : {DokumentArt::protokoll, DokumentArt::aktionsplan, DokumentArt::statusbericht, DokumentArt::anhang})
        ziele[std::size_t(art)] = projekt.ablageZiel(art);
    int n = 0;
    for (ProjektDokument& d : projekt.dokumente) {
        const auto art = std::size_t(d.art);
        // The range check has to stand before the index, since art is used as a position in a
        // four-element array.
        if (d.ordnerId || art >= ziele.size() || !ziele[art])
            continue;
        d.ordnerId = ziele[art];
        ++n;
    }
    return n;
}

bool dokumentEntfernen(Project& projekt, const QUuid& dokumentId)
{
    return std::erase_if(projekt.dokumente, [&](const ProjektDokument& d) { return d.id == dokumentId; }) > 0;
}

} // namespace kx::ProjektAkten
