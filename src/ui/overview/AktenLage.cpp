/*
 * Sorts a project's documents by folder once and then answers questions about the folder tree,
 * keeping tree results for repeated calls. The constructor does the sorting; the const methods
 * fill their caches on first use.
 */
#include "ui/overview/AktenLage.h"

#include "model/Project.h"

#include <QSet>

#include <algorithm>

namespace kx {

// The lists hold pointers into projekt.dokumente, so the project must outlive this object and its
// document list must not change meanwhile.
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
    // Gives folders without documents something to return by reference, without adding them to the
    // hash.
    static const std::vector<const ProjektDokument*> keine;
    if (!ordner)
        return m_lose;
    const auto it = m_jeOrdner.constFind(*ordner);
    return it == m_jeOrdner.cend() ? keine : *it;
}

const std::vector<Aktenordner>& AktenLage::kinder(const std::optional<QUuid>& eltern) const
{
    if (!eltern) {
        if (!m_oben)
            m_oben = baum.kinder(std::nullopt);
        return *m_oben;
    }
    const auto it = m_kinder.constFind(*eltern);
    if (it != m_kinder.cend())
        return *it;
    // The reference points into the hash, and a later insertion may move its entries. Don't hold
    // it across a call for another folder.
    return *m_kinder.insert(*eltern, baum.kinder(eltern));
}

// Walks the tree with a stack instead of recursion and visits each folder once. A folder with 2
// documents, a child with 3 and a grandchild with 1 gives 6.
int AktenLage::imAst(const QUuid& ordner) const
{
    if (const auto it = m_imAst.constFind(ordner); it != m_imAst.cend())
        return *it;
    // A cycle in stored data may name the folder among its descendants.
    QSet<QUuid> ast{ordner};
    std::vector<QUuid> offen{ordner};
    int n = 0;
    while (!offen.empty()) {
        const QUuid id = offen.back();
        offen.pop_back();
        n += int(dokumente(id).size());
        for (const Aktenordner& k : kinder(id))
            if (!ast.contains(k.id)) {
                ast.insert(k.id);
                offen.push_back(k.id);
            }
    }
    m_imAst.insert(ordner, n);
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
