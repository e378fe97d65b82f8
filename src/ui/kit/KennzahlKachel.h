#pragma once

#include "ui/kit/Kit.h"

#include <QWidget>

#include <optional>

class QLabel;

namespace kx {

// A metric tile: caption, large value shown as given, optional note. It has
// no frame of its own; its host places and frames it.
class KennzahlKachel : public QWidget {
    Q_OBJECT
public:
    KennzahlKachel(const QString& titel, const QString& wert, std::optional<QString> sub = std::nullopt,
                   QWidget* parent = nullptr);

    QStringList zeilen() const;
    // A tile that follows its figures: the value in a role colour, and the note
    // of a tile made with one.
    void setWert(const QString& wert, Kit::Role rolle = Kit::Role::primary);
    void setSub(const QString& sub);
    Kit::Role wertRolle() const { return m_wertRolle; }

private:
    QLabel* m_titel;
    QLabel* m_wert;
    QLabel* m_sub = nullptr;
    Kit::Role m_wertRolle = Kit::Role::primary;
};

} // namespace kx
