/*
 * Caches the linker's patterns for one participant list and the pool. Both ways to go stale, a new
 * list and the store's poolChanged, end in veraltet, and the next call of muster builds the
 * patterns again.
 */
#include "ui/people/PersonLinkKontext.h"

#include "stores/PersonStore.h"
#include "ui/people/PersonQuickView.h"


namespace kx {

PersonLinkKontext::PersonLinkKontext(const PersonStore& personen, QObject* parent)
    : QObject(parent), m_personen(personen)
{
    connect(&m_personen, &PersonStore::poolChanged, this, &PersonLinkKontext::veraltet);
}

void PersonLinkKontext::setBeteiligte(std::vector<Beteiligter> beteiligte)
{
    if (beteiligte == m_beteiligte)
        return;
    m_beteiligte = std::move(beteiligte);
    veraltet();
}

void PersonLinkKontext::veraltet()
{
    // Dropped before the signal, so that a slot calling muster() gets patterns from the new data;
    // whoever holds the old shared_ptr keeps it alive.
    m_muster.reset();
    Q_EMIT geaendert();
}

std::shared_ptr<const PersonLinker::Muster> PersonLinkKontext::muster() const
{
    if (!m_muster)
        m_muster = PersonLinker::Muster::geteilt(PersonLinker::kandidaten(m_beteiligte, m_personen.personen()));
    return m_muster;
}

PersonQuickTarget PersonLinkKontext::ziel(const PersonLinker::Kandidat& kandidat) const
{
    return PersonQuickTarget::fuer(kandidat, m_beteiligte, m_personen);
}

PersonQuickView* PersonLinkKontext::karteOeffnen(const PersonLinker::Kandidat& kandidat, QWidget* fenster) const
{
    auto* karte = new PersonQuickView(ziel(kandidat), m_personen, fenster);
    karte->setAttribute(Qt::WA_DeleteOnClose);
    karte->open();
    return karte;
}

} // namespace kx
