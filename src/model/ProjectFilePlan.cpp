/*
 * Manages the filing plan of a project: a flat vector of folders whose tree exists only through
 * elternId, and documents that point into it through ordnerId. Moving and deleting ask Aktenbaum
 * for the descendants of a folder; creating and moving take the place among the siblings from
 * naechsteSortierung. ordnerAnlegen gives a document kind to one folder at a time, which is what
 * lets ablageZiel stop at the first hit.
 */
#include "model/Project.h"

#include "base/NaechsteNummer.h"
#include "model/Aktenbaum.h"

#include <QCoreApplication>
#include <QSet>

#include <algorithm>

namespace kx {

namespace {

// One more than the largest sortierung under the parent, 0 for the first
// child; gaps left by moves and deletions are never closed.
qint64 naechsteSortierung(const std::vector<Aktenordner>& plan, const std::optional<QUuid>& eltern,
                          const std::optional<QUuid>& ausser = std::nullopt)
{
    // Starts from the first sibling found and not from 0, so negative numbers count too; siblings
    // at 0, 1 and 4 yield 5. ausser leaves out the folder that is being moved.
    std::optional<qint64> groesste;
    for (const auto& o : plan)
        if (o.elternId == eltern && o.id != ausser)
            groesste = std::max(groesste.value_or(o.sortierung), o.sortierung);
    return groesste ? naechsteNummer(*groesste) : 0;
}

} // namespace

QUuid Project::ordnerAnlegen(const QString& name, const std::optional<QUuid>& unter, std::optional<DokumentArt> zielFuer)
{
    Aktenordner neu{.id = QUuid::createUuid(),
                    .name = name,
                    .elternId = unter,
                    .sortierung = naechsteSortierung(aktenplan, unter),
                    .eigenesZeichen = {},
                    .zielFuer = zielFuer};
    // A kind has one filing target: the new folder takes it over.
    if (zielFuer) {
        // Has to run before the push_back, or the new folder would lose its target as well.
        for (auto& o : aktenplan)
            if (o.zielFuer == zielFuer)
                o.zielFuer.reset();
    }
    aktenplan.push_back(neu);
    return neu.id;
}

bool Project::ordnerVerschieben(const QUuid& ordnerId, const std::optional<QUuid>& unter)
{
    if (unter) {
        // A folder placed below itself or one of its descendants would close a ring in elternId
        // and cut the branch off from the top level.
        const auto nachfahren = Aktenbaum(aktenplan).nachfahren(ordnerId);
        if (*unter == ordnerId || std::find(nachfahren.begin(), nachfahren.end(), *unter) != nachfahren.end())
            return false;
    }
    const auto it = std::find_if(aktenplan.begin(), aktenplan.end(), [&](const Aktenordner& o) { return o.id == ordnerId; });
    if (it == aktenplan.end())
        return false;
    // Its own number does not count, so the last of 0, 1 and 2 keeps 2 when moved under the same
    // parent, while the first gets 3.
    it->sortierung = naechsteSortierung(aktenplan, unter, ordnerId);
    it->elternId = unter;
    return true;
}

void Project::ordnerLoeschen(const QUuid& ordnerId)
{
    QSet<QUuid> weg{ordnerId};
    for (const QUuid& id : Aktenbaum(aktenplan).nachfahren(ordnerId))
        weg.insert(id);
    // Documents never go with their folder: they become unsorted.
    for (auto& d : dokumente)
        if (d.ordnerId && weg.contains(*d.ordnerId))
            d.ordnerId.reset();
    std::erase_if(aktenplan, [&](const Aktenordner& o) { return weg.contains(o.id); });
}

void Project::dokumentEinsortieren(const QUuid& dokumentId, const std::optional<QUuid>& ordnerId)
{
    const auto d = std::find_if(dokumente.begin(), dokumente.end(), [&](const ProjektDokument& x) { return x.id == dokumentId; });
    if (d == dokumente.end())
        return;
    // An unknown folder leaves the document where it was; no folder at all makes it unsorted.
    if (ordnerId && std::none_of(aktenplan.begin(), aktenplan.end(), [&](const Aktenordner& o) { return o.id == *ordnerId; }))
        return;
    d->ordnerId = ordnerId;
}

std::optional<QUuid> Project::ablageZiel(DokumentArt art) const
{
    const auto it = std::find_if(aktenplan.begin(), aktenplan.end(), [&](const Aktenordner& o) { return o.zielFuer == art; });
    if (it == aktenplan.end())
        return std::nullopt;
    return it->id;
}

void Project::startplanAnlegen()
{
    if (!aktenplan.empty())
        return;
    // Parents come first because the children need their id. The call order also sets the sort
    // numbers, 0 and 1 for the two top folders.
    const QUuid steuerung = ordnerAnlegen(QCoreApplication::translate("Aktenplan", "Projektsteuerung"), std::nullopt, std::nullopt);
    ordnerAnlegen(QCoreApplication::translate("Aktenplan", "Protokolle"), steuerung, DokumentArt::protokoll);
    ordnerAnlegen(QCoreApplication::translate("Aktenplan", "Statusberichte"), steuerung, DokumentArt::statusbericht);
    ordnerAnlegen(QCoreApplication::translate("Aktenplan", "Aktionspläne"), steuerung, DokumentArt::aktionsplan);
    const QUuid unterlagen = ordnerAnlegen(QCoreApplication::translate("Aktenplan", "Unterlagen"), std::nullopt, std::nullopt);
    ordnerAnlegen(QCoreApplication::translate("Aktenplan", "Quellen und Anhänge"), unterlagen, DokumentArt::anhang);
}

} // namespace kx
