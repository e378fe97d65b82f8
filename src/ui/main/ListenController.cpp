/*
 * Holds the chosen id apart from the list widget, so a choice made while m_liste is still null is
 * kept and can be marked later.
 */
#include "ui/main/ListenController.h"

#include "ui/main/SidebarListe.h"

namespace kx {

void ListenController::waehleId(const QString& id)
{
    waehle(id.isEmpty() ? std::nullopt : std::optional<QString>(id));
}

void ListenController::waehle(const std::optional<QString>& id)
{
    m_auswahl = id;
    if (m_liste)
        m_liste->waehle(id.value_or(QString()));
    Q_EMIT detailVeraltet();
}

void ListenController::auswahlWiederherstellen()
{
    if (m_liste)
        m_liste->waehle(m_auswahl.value_or(QString()));
}

} // namespace kx
