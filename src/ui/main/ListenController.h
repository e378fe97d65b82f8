#pragma once

#include "ui/main/AreaController.h"

#include <optional>

namespace kx {

class SidebarListe;

// An area whose sidebar is one list of records named by text ids: it keeps
// the chosen id and marks its row again, wherever the row has moved to.
class ListenController : public AreaController {
    Q_OBJECT
public:
    using AreaController::AreaController;

    void waehleId(const QString& id) override;
    void auswahlWiederherstellen() override;

    const std::optional<QString>& auswahl() const { return m_auswahl; }
    void waehle(const std::optional<QString>& id);
    // The list of the sidebar page, made now if the area was never shown.
    SidebarListe* liste()
    {
        seitenleiste();
        return m_liste;
    }

protected:
    std::optional<QString> m_auswahl;
    SidebarListe* m_liste = nullptr;
};

} // namespace kx
