/*
 * Brings a row of tiles in line with a new list while touching few widgets. An equal list ends the
 * work at once; otherwise tiles are matched by the title kept in their dynamic property, updated
 * and moved to their place.
 */
#include "ui/sprints/KachelReihe.h"

#include "ui/kit/FlowLayout.h"
#include "ui/kit/Kit.h"
#include "ui/kit/KennzahlKachel.h"

#include <algorithm>

namespace kx {

KachelReihe::KachelReihe(QWidget* parent)
    : QWidget(parent)
    , m_reihe(new FlowLayout(this, Kit::space::page))
{
    // A narrow column puts the further tiles on a new line.
    m_reihe->setContentsMargins({});
}

void KachelReihe::setzen(const std::vector<Kachel>& kacheln)
{
    if (kacheln == m_kacheln)
        return;
    m_kacheln = kacheln;
    // A tile stays by its title and follows its figures; one whose note came or went is made anew.
    const QList<KennzahlKachel*> da = findChildren<KennzahlKachel*>(Qt::FindDirectChildrenOnly);
    std::vector<KennzahlKachel*> alte(da.begin(), da.end());
    for (int stelle = 0; stelle < int(m_kacheln.size()); ++stelle) {
        const Kachel& k = m_kacheln[std::size_t(stelle)];
        const auto gefunden = std::ranges::find_if(alte, [&](KennzahlKachel* t) { return t->property("titel").toString() == k.titel; });
        KennzahlKachel* kachel = gefunden != alte.end() ? *gefunden : nullptr;
        // A matched tile leaves the pool, so a second entry with the same title gets a tile of its
        // own, and what is still in the pool at the end is deleted.
        if (kachel)
            alte.erase(gefunden);
        if (kachel && kachel->zeilen().size() != (k.sub ? 3 : 2)) {
            delete kachel;
            kachel = nullptr;
        }
        if (!kachel) {
            kachel = new KennzahlKachel(k.titel, k.wert, k.sub, this);
            kachel->setProperty("titel", k.titel);
        } else {
            kachel->setWert(k.wert);
            if (k.sub)
                kachel->setSub(*k.sub);
        }
        // A new tile is not in the layout yet, so indexOf() gives -1 and it is inserted. The
        // places before this one are already final.
        if (m_reihe->indexOf(kachel) != stelle) {
            m_reihe->removeWidget(kachel);
            m_reihe->insertWidget(stelle, kachel);
        }
    }
    for (KennzahlKachel* alt : alte)
        delete alt;
}

std::optional<KachelReihe::Kachel> KachelReihe::kachel(const QString& titel) const
{
    for (const Kachel& k : m_kacheln)
        if (k.titel == titel)
            return k;
    return std::nullopt;
}

} // namespace kx
