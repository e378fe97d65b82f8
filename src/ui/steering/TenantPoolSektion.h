#pragma once

#include "ui/kit/SectionCard.h"
#include "ui/steering/SteuerungsStand.h"

#include <functional>

class QLabel;
class QListView;

namespace kx {

class TenantPoolModell;

// "Arbeitspool über alle Projekte": every ready task of every planning
// project by urgency; a click anywhere in a row opens its project.
class TenantPoolSektion : public SectionCard {
    Q_OBJECT
public:
    TenantPoolSektion(std::function<void(const QString& projectId)> onOpenProjekt, QWidget* parent = nullptr);

    void zeigen(std::shared_ptr<const SteuerungsStand> stand);

    TenantPoolModell* modell() const { return m_modell; }
    QListView* liste() const { return m_liste; }
    QLabel* leerText() const { return m_leer; }

protected:
    bool eventFilter(QObject* objekt, QEvent* event) override;

private:
    void oeffnen(const QModelIndex& index) const;
    void hoeheAnpassen();

    std::function<void(const QString&)> m_onOpenProjekt;
    TenantPoolModell* m_modell;
    QListView* m_liste;
    QLabel* m_leer;
};

} // namespace kx
