#pragma once

#include "model/LoseAufgabe.h"

#include <QWidget>

class QHBoxLayout;
class QVBoxLayout;
class QLabel;
class QMenu;
class QToolButton;

namespace kx {

class ChipReihe;
class FristChip;
class GekuerzteZeile;
class Kapsel;

// The row of one loose to-do on the daily list: tick, title and one line of
// description, context capsule, due date, effort and the row menu; in a
// narrow list the chips go under the description. A click anywhere else on
// the row opens the to-do.
class LoseZeile : public QWidget {
    Q_OBJECT
public:
    explicit LoseZeile(const LoseAufgabe& aufgabe, QWidget* parent = nullptr);

    void setAufgabe(const LoseAufgabe& aufgabe);
    const QUuid& id() const { return m_id; }

    // The row menu: "Bearbeiten", "Zu Projekt machen", "Löschen".
    QMenu* menu();

Q_SIGNALS:
    void abhaken(const QUuid& id);
    void oeffnen(const QUuid& id);
    void zuProjekt(const QUuid& id);
    void loeschen(const QUuid& id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void notizKuerzen();
    void chipsAnordnen();

    QUuid m_id;
    QString m_notizVoll;
    bool m_gedrueckt = false;
    QHBoxLayout* m_reihe;
    QVBoxLayout* m_block = nullptr;
    QToolButton* m_haken;
    GekuerzteZeile* m_titel;
    QLabel* m_notiz;
    Kapsel* m_kontext;
    FristChip* m_frist = nullptr;
    QLabel* m_aufwand;
    QToolButton* m_menuKnopf;
    ChipReihe* m_chips = nullptr;
    QMenu* m_menu = nullptr;
};

} // namespace kx
