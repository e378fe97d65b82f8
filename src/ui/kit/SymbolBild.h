#pragma once

#include <QColor>
#include <QLabel>

namespace kx {

// A label showing one symbol in one colour. The symbol is drawn when the
// label is painted, not when it is made: a symbol from the icon theme loads
// the theme's index and the SVG renderer, which building a window should not
// wait for, and a label that stays hidden never draws at all. Until then the
// label holds an empty picture of the same size, so layouts are the same as
// with the finished symbol.
class SymbolBild : public QLabel {
    Q_OBJECT
public:
    explicit SymbolBild(QWidget* parent = nullptr);
    SymbolBild(const QString& symbol, int pixels, const QColor& farbe, QWidget* parent = nullptr);

    void setSymbol(const QString& symbol, int pixels, const QColor& farbe);
    QString symbol() const { return m_symbol; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap bild() const;

    QString m_symbol;
    int m_pixel = 0;
    QColor m_farbe;
};

} // namespace kx
