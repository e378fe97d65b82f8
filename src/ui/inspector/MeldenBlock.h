#pragma once

#include "ui/inspector/InspektorPfad.h"
#include "ui/planning/MeldenView.h"

#include <QPointer>
#include <QWidget>

class QGridLayout;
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

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void kiFolgen();
    void anordnen();
    void melden(MeldenView::StartModus modus);

    const InspektorPfad& m_pfad;
    QGridLayout* m_gitter;
    int m_spalten = 0;
    std::vector<std::pair<MeldenView::StartModus, QPushButton*>> m_knoepfe;
    QPointer<MeldenView> m_sheet;
};

} // namespace kx
