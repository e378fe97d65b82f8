#pragma once

#include <QWidget>

class QBoxLayout;
class QHBoxLayout;

namespace kx {

// The chips of a row on the daily list (context, due date, effort, project).
// They stand beside the title where the row has room for the title and them,
// and in a line of their own under the title where it has not: the title is
// what a reader needs whole, the chips can move.
class ChipReihe : public QWidget {
    Q_OBJECT
public:
    // `reihe` is the row's line; beside the title the chips stand in it
    // before `danach` (the row's menu or arrow). Under the title they close
    // `block`, the column that holds the title.
    ChipReihe(QBoxLayout* reihe, QWidget* danach, QBoxLayout* block, QWidget* parent);

    QHBoxLayout* chips() const { return m_chips; }
    bool darunter() const { return m_darunter; }
    // Moves the chips under the title when they do not fit beside it.
    void anordnen(bool darunter);

private:
    QHBoxLayout* m_chips;
    QBoxLayout* m_reihe;
    QWidget* m_danach;
    QBoxLayout* m_block;
    bool m_darunter = false;
};

} // namespace kx
