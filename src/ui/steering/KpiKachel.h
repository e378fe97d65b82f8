#pragma once

#include "ui/kit/Kit.h"

#include <QWidget>

#include <optional>

class QLabel;

namespace kx {

// One key-figure tile: symbol and title, the value in the tile's colour,
// an optional hint, on a faint fill of that colour.
class KpiKachel : public QWidget {
    Q_OBJECT
public:
    KpiKachel(const QString& titel, const QString& symbol, QWidget* parent = nullptr);

    void setWert(const QString& wert, Kit::Role farbe, const std::optional<QString>& hinweis = std::nullopt);

    QString wert() const;
    Kit::Role farbe() const { return m_farbe; }
    std::optional<QString> hinweis() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void faerben();

    QLabel* m_wert;
    QLabel* m_hinweis;
    Kit::Role m_farbe = Kit::Role::green;
};

} // namespace kx
