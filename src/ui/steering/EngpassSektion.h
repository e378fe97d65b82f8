#pragma once

#include "ui/kit/SectionCard.h"
#include "ui/steering/SteuerungsStand.h"

class QListView;

namespace kx {

class EngpassModell;

// "Skill-Engpässe": skills a planning project's team lacks or has too
// little of up to the next gate, project by project. Hidden while there is none.
class EngpassSektion : public SectionCard {
    Q_OBJECT
public:
    explicit EngpassSektion(QWidget* parent = nullptr);

    bool zeigen(const SteuerungsStand& stand);

    EngpassModell* modell() const { return m_modell; }
    QListView* liste() const { return m_liste; }

private:
    EngpassModell* m_modell;
    QListView* m_liste;
};

} // namespace kx
