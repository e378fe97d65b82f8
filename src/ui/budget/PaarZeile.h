#pragma once

#include <QFontMetrics>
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

    // Draws pairs from the top left of `bereich` in the painter's font; a pair
    // that would not fit in the width starts a new line.
    static void malen(QPainter& painter, const QRect& bereich, const std::vector<Paar>& paare, const QPalette& palette);
    // The height the pairs take at `breite` in that font.
    static int hoehe(const QFontMetrics& fm, const std::vector<Paar>& paare, int breite);

    QSize sizeHint() const override;
    // As narrow as its widest pair: the further pairs go onto new lines.
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int breite) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static int paarBreite(const QFontMetrics& fm, const Paar& paar);
    // Where each pair starts within `breite`, a new line where the next would not fit.
    static std::vector<QPoint> plaetze(const QFontMetrics& fm, const std::vector<Paar>& paare, int breite);

    std::vector<Paar> m_paare;
};

} // namespace kx
