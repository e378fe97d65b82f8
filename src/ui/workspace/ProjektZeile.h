#pragma once

#include "ui/workspace/ProjektAufgabenModell.h"

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace kx {

class ChipReihe;
class FristChip;
class GekuerzteZeile;
class Kapsel;
class StatusKapsel;

// The row of one open project task on the daily list: status, title, the
// project chip (jumps to the project) and the due date; in a narrow list the
// chips go under the title. A click anywhere else opens the task.
class ProjektZeile : public QWidget {
    Q_OBJECT
public:
    explicit ProjektZeile(const ProjektAufgabenModell::Zeile& zeile, QWidget* parent = nullptr);

    void setZeile(const ProjektAufgabenModell::Zeile& zeile);
    const ProjektAufgabenModell::Zeile& zeile() const { return m_zeile; }


Q_SIGNALS:
    void oeffnen(const QString& projektId, const QUuid& aufgabeId);
    void projektOeffnen(const QString& projektId);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void chipsAnordnen();

    // The share of the row a project name may take at most.
    static constexpr int projektAnteil = 3;

    ProjektAufgabenModell::Zeile m_zeile;
    bool m_gedrueckt = false;
    QHBoxLayout* m_reihe;
    QVBoxLayout* m_block = nullptr;
    StatusKapsel* m_status;
    GekuerzteZeile* m_titel;
    Kapsel* m_projekt;
    FristChip* m_frist = nullptr;
    QLabel* m_chevron;
    ChipReihe* m_chips = nullptr;
};

} // namespace kx
