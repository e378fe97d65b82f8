#pragma once

#include "ui/overview/UebersichtUmgebung.h"

#include <QWidget>

class QVBoxLayout;

namespace kx {

class SectionCard;

// The card "Projekt-Rollup" of the Status tab: acceptance of the entries
// that are not topics, the light of every gate with its way into the
// gate-closing wizard, the hours booked without a task, and the escalation
// sentences. Built again whenever the project or the pool changes.
class ProjektRollup : public QWidget {
    Q_OBJECT
public:
    explicit ProjektRollup(UebersichtUmgebung umgebung, QWidget* parent = nullptr);

    SectionCard* karte() const { return m_karte; }
    void neuBauen();

private:
    UebersichtUmgebung m_u;
    SectionCard* m_karte;
    QWidget* m_inhalt = nullptr;
};

} // namespace kx
