#pragma once

#include <QColor>
#include <QLabel>

namespace kx {

// A label showing one symbol in one colour. The symbol is drawn when the
// label is painted, not when it is made: a symbol from the icon theme loads
// the theme's index and the SVG renderer, which a window should not wait for
// before it shows. Until then the label holds an empty picture of the same
// size, so layouts are the same as with the finished symbol.
class SymbolBild : public QLabel {
    Q_OBJECT
public:
    explicit SymbolBild(QWidget* parent = nullptr);
    SymbolBild(const QString& symbol, int pixels, const QColor& farbe, QWidget* parent = nullptr);

    void setSymbol(const QString& symbol, int pixels, const QColor& farbe);
    QString symbol() const { return m_symbol; }
    QColor farbe() const { return m_farbe; }
    // The picture as painted.
    QPixmap bild() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    int m_pixel = 0;
    QColor m_farbe;
};

} // namespace kx
