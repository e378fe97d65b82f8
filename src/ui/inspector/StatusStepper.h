#pragma once

#include "model/ProjektAufgabeStatus.h"

#include <QWidget>

namespace kx {

// The track of the six statuses in workflow order: done ones green, the
// current one marked, later ones faint. It only shows; clicks change nothing.
class StatusStepper : public QWidget {
    Q_OBJECT
public:
    explicit StatusStepper(QWidget* parent = nullptr);

    void setStatus(ProjektAufgabeStatus status);
    ProjektAufgabeStatus status() const { return m_status; }

    // The symbol and its colour on the current row.
    static QString symbol(ProjektAufgabeStatus status);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int zeilenHoehe() const;

    ProjektAufgabeStatus m_status = ProjektAufgabeStatus::geplant;
};

} // namespace kx
