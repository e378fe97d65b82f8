#pragma once

#include "ui/meeting/FlowCard.h"

#include <QAbstractButton>

class QTimer;

namespace kx {

// One step of the pipeline card: a status circle, the title and at most
// one line below (the action word, or the progress text while it runs).
// It is a button only while it has an action and is done or ready: any
// other tile is disabled, so neither a click, a key nor a screen reader's
// press starts a step it does not offer.
class StepTile : public QAbstractButton {
    Q_OBJECT
public:
    StepTile(const QString& titel, const QString& icon, QWidget* parent = nullptr);

    // Action word and progress text may be empty; `klickbar` says whether an action is there.
    void setZustand(FlowCard::StepState state, const QString& aktion, const QString& fortschritt, bool klickbar);

    FlowCard::StepState state() const { return m_state; }
    QString titel() const { return m_titel; }
    // The line under the title as shown (empty when there is none).
    QString zeile() const;
    bool klickbar() const { return m_klickbar; }
    // While another step runs a tile that has an action does not take it.
    void setGesperrt(bool gesperrt);

    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_titel;
    QString m_icon;
    FlowCard::StepState m_state = FlowCard::StepState::waiting;
    QString m_aktion;
    QString m_fortschritt;
    bool m_klickbar = false;
    bool m_gesperrt = false;
    QTimer* m_dreher;
    int m_winkel = 0;
};

} // namespace kx
