#include "ui/main/AreaController.h"

namespace kx {

QWidget* AreaController::seitenleiste()
{
    if (m_seitenleiste)
        return m_seitenleiste;
    m_seitenleiste = baueSeitenleiste();
    // The fresh list shows the store as it stands and marks the chosen row.
    zeigeLeer();
    auswahlWiederherstellen();
    Q_EMIT seitenleisteGebaut(m_seitenleiste);
    return m_seitenleiste;
}

} // namespace kx
