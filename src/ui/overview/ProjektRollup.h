#pragma once

#include "model/Project.h"
#include "planning/Arbeitspool.h"
#include "stores/RecordList.h"
#include "ui/overview/UebersichtUmgebung.h"

#include <QWidget>

class QVBoxLayout;

namespace kx {

class SectionCard;

// The card "Projekt-Rollup" of the Status tab: acceptance of the entries
// that are not topics, the light of every gate with its way into the
// gate-closing wizard, the hours booked without a task, and the escalation
// sentences. Built again when the project, the pool or the day changes.
class ProjektRollup : public QWidget {
    Q_OBJECT
public:
    explicit ProjektRollup(UebersichtUmgebung umgebung, QWidget* parent = nullptr);

    SectionCard* karte() const { return m_karte; }
    void neuBauen();

    // The light's explanation: remaining effort, ratio, items without estimate.
    static QString ampelHilfe(const Arbeitspool::GateKritikalitaet& k);

private:
    // Rebuilds only when the project's record was replaced or left the store.
    void projektPruefen();

    UebersichtUmgebung m_u;
    RecordList<Project>::Ptr m_gesehen;
    SectionCard* m_karte;
    QWidget* m_inhalt = nullptr;
};

} // namespace kx
