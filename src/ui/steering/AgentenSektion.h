#pragma once

#include "ui/kit/SectionCard.h"
#include "ui/steering/SteuerungsStand.h"

namespace kx {

class RasterTabelle;

// The AI agents week by week against their weekly budget. The steering
// view hides the card while the pool has no agent.
class AgentenSektion : public SectionCard {
    Q_OBJECT
public:
    explicit AgentenSektion(QWidget* parent = nullptr);

    // False when there is no agent (the card is then hidden).
    bool zeigen(const SteuerungsStand& stand);
    RasterTabelle* tabelle() const { return m_tabelle; }

private:
    RasterTabelle* m_tabelle;
};

} // namespace kx
