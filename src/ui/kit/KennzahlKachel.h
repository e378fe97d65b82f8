#pragma once

#include "ui/kit/Kit.h"

#include <QWidget>

#include <optional>

class QLabel;

namespace kx {

// A metric tile, in one of two looks. The plain one: caption, large value
// shown as given, optional note; it has no frame of its own, its host
// places and frames it. The filled one: symbol and title, the value in
// its colour, a note when given, on a faint fill of that colour.
class KennzahlKachel : public QWidget {
    Q_OBJECT
public:
    KennzahlKachel(const QString& titel, const QString& wert, std::optional<QString> sub = std::nullopt,
                   QWidget* parent = nullptr);
    static KennzahlKachel* gefuellt(const QString& titel, const QString& symbol, QWidget* parent = nullptr);

    QStringList zeilen() const;
    // A tile that follows its figures: the value in a role colour, and the note
    // of a tile made with one.
    void setWert(const QString& wert, Kit::Role rolle = Kit::Role::primary);
    void setSub(const QString& sub);
    // The value and its colour, and the note: none hides it.
    void setWert(const QString& wert, Kit::Role rolle, const std::optional<QString>& hinweis);

    QString wert() const;
    Kit::Role wertRolle() const { return m_wertRolle; }
    // The note shown; none while there is none.
    std::optional<QString> hinweis() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Gefuellt {};
    KennzahlKachel(Gefuellt, const QString& titel, const QString& symbol, QWidget* parent);

    QLabel* m_titel;
    QLabel* m_wert;
    QLabel* m_sub = nullptr;
    Kit::Role m_wertRolle = Kit::Role::primary;
    bool m_gefuellt = false;
};

} // namespace kx
