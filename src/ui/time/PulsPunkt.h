#pragma once

#include <QWidget>

class QAbstractAnimation;

namespace kx {

// The status mark of a run: a red dot that fades between full and 35 %
// opacity, a second each way, while the timer runs; a still orange dot
// while it is paused.
class PulsPunkt : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qreal deckkraft READ deckkraft WRITE setDeckkraft)
public:
    static constexpr qreal blass = 0.35;

    explicit PulsPunkt(QWidget* parent = nullptr);

    void setPausiert(bool pausiert);
    bool pausiert() const { return m_pausiert; }
    qreal deckkraft() const { return m_deckkraft; }
    void setDeckkraft(qreal wert);
    bool pulsiert() const;

    QSize sizeHint() const override { return {9, 9}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_pausiert = false;
    qreal m_deckkraft = 1.0;
    QAbstractAnimation* m_puls;
};

} // namespace kx
