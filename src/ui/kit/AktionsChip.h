#pragma once

#include "ui/kit/Kapsel.h"

namespace kx {

// A small tinted action chip: symbol, title and, for a menu, a chevron.
// Clicking it emits clicked() or opens the menu set with setMenu().
class AktionsChip : public Kapsel {
    Q_OBJECT
public:
    AktionsChip(const QString& titel, const QString& icon, Kit::Role tint, bool chevron = false,
                QWidget* parent = nullptr);
};

// The label of an inline choice: the current choice tinted, with an
// up-down chevron, on a soft rounded background; opens its menu.
class AuswahlKapsel : public Kapsel {
    Q_OBJECT
public:
    AuswahlKapsel(const QString& text, Kit::Role tint, const QString& symbol = {}, QWidget* parent = nullptr);

    void setText(const QString& text, const QString& symbol = {});

private:
    Kit::Role m_tint;
};

} // namespace kx
