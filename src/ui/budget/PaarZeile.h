#pragma once

#include <QString>
#include <QWidget>

#include <vector>

namespace kx {

// A line of label–value pairs: each label in the secondary colour followed
// by its value, the pairs side by side.
class PaarZeile : public QWidget {
    Q_OBJECT
public:
    struct Paar {
        QString label;
        QString wert;
        bool operator==(const Paar&) const = default;
    };

    explicit PaarZeile(QWidget* parent = nullptr);

    void setPaare(std::vector<Paar> paare);
    const std::vector<Paar>& paare() const { return m_paare; }

    // Draws pairs from the left of `bereich`, vertically centred, in the painter's font.
    static void malen(QPainter& painter, const QRect& bereich, const std::vector<Paar>& paare, const QPalette& palette);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<Paar> m_paare;
};

} // namespace kx
