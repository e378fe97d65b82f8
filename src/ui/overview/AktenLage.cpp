#include "ui/overview/AktenLage.h"

#include "model/Project.h"

#include <QSet>

#include <algorithm>

namespace kx {

AktenLage::AktenLage(const Project& projekt_)
    : projekt(projekt_)
    , baum(projekt_.aktenplan)
{
    for (const ProjektDokument& d : projekt.dokumente)
        (d.ordnerId ? m_jeOrdner[*d.ordnerId] : m_lose).push_back(&d);
    const auto neuesteZuerst = [](std::vector<const ProjektDokument*>& liste) {
        std::stable_sort(liste.begin(), liste.end(), [](const ProjektDokument* a, const ProjektDokument* b) { return a->addedAt > b->addedAt; });
    };
    neuesteZuerst(m_lose);
    for (auto& liste : m_jeOrdner)
        neuesteZuerst(liste);
}

const std::vector<const ProjektDokument*>& AktenLage::dokumente(const std::optional<QUuid>& ordner) const
{
    static const std::vector<const ProjektDokument*> keine;
    if (!ordner)
        return m_lose;
    const auto it = m_jeOrdner.constFind(*ordner);
    return it == m_jeOrdner.cend() ? keine : *it;
}

int AktenLage::imAst(const QUuid& ordner) const
{
    // A cycle in stored data may name the folder among its descendants.
    QSet<QUuid> ast{ordner};
    for (const QUuid& id : baum.nachfahren(ordner))
        ast.insert(id);
    int n = 0;
    for (const QUuid& id : ast)
        n += int(dokumente(id).size());
    return n;
}

QString AktenLage::zeichen(const QUuid& ordner) const
{
    const auto it = m_zeichen.constFind(ordner);
    if (it != m_zeichen.cend())
        return *it;
    return m_zeichen.insert(ordner, baum.zeichen(ordner)).value();
}

} // namespace kx
