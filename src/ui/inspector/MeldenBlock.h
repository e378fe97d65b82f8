#pragma once

#include "ui/inspector/InspektorPfad.h"
#include "ui/planning/MeldenView.h"

#include <QPointer>
#include <QWidget>

class QPushButton;

namespace kx {

// The report buttons: each opens the report sheet on the task in its mode;
// "Freitext (KI)" only while AI functions are on.
class MeldenBlock : public QWidget {
    Q_OBJECT
public:
    explicit MeldenBlock(const InspektorPfad& pfad, QWidget* parent = nullptr);

    QPushButton* knopf(MeldenView::StartModus modus) const;
    // The sheet opened last, while it is open.
    MeldenView* sheet() const { return m_sheet; }

private:
    void kiFolgen();
    void melden(MeldenView::StartModus modus);

    const InspektorPfad& m_pfad;
    std::vector<std::pair<MeldenView::StartModus, QPushButton*>> m_knoepfe;
    QPointer<MeldenView> m_sheet;
};

} // namespace kx
