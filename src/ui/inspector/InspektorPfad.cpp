/*
 * Reaches one task of one project by ids: reads look the record up on each call, writes hand a
 * change function to the store. If the store refuses, projekt() and aufgabe() call
 * m_nichtUebernommen when it is set.
 */
#include "ui/inspector/InspektorPfad.h"

#include "stores/ProjectStore.h"

namespace kx {

InspektorPfad::InspektorPfad(ProjectStore& store, QString projectId, QUuid aufgabeId)
    : m_store(&store)
    , m_projectId(std::move(projectId))
    , m_aufgabeId(aufgabeId)
{
}

void InspektorPfad::projekt(const std::function<void(Project&)>& aenderung) const
{
    if (!m_store->aendern(m_projectId, aenderung) && m_nichtUebernommen)
        m_nichtUebernommen();
}

void InspektorPfad::aufgabe(const std::function<void(ProjektAufgabe&)>& aenderung) const
{
    if (!aufgabeGeprueft(aenderung) && m_nichtUebernommen)
        m_nichtUebernommen();
}

// Returns the store's answer without calling m_nichtUebernommen, for callers that report refusals
// themselves.
bool InspektorPfad::aufgabeGeprueft(const std::function<void(ProjektAufgabe&)>& aenderung) const
{
    return m_store->aendernTeil(m_projectId, ProjektTeil::Aufgabe{m_aufgabeId}, aenderung);
}

const Project* InspektorPfad::liveProjekt() const
{
    return m_store->project(m_projectId);
}

const ProjektAufgabe* InspektorPfad::liveAufgabe() const
{
    const Project* p = liveProjekt();
    return p ? p->aufgabeMitId(m_aufgabeId) : nullptr;
}

} // namespace kx
