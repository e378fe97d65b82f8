#pragma once

#include <QWidget>

namespace kx {

// The score of a risk in a ring coloured by its band.
class ScoreBadge : public QWidget {
    Q_OBJECT
public:
    explicit ScoreBadge(QWidget* parent = nullptr);

    void setzen(qint64 wahrscheinlichkeit, qint64 auswirkung);
    qint64 score() const { return m_w * m_a; }

    QSize sizeHint() const override { return {26, 26}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qint64 m_w = 0;
    qint64 m_a = 0;
};

} // namespace kx
