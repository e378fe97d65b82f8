#pragma once

#include <limits>

class QPainter;
class QRect;
class QStyleOptionViewItem;
class QWidget;

namespace kx::KitStempel {

// Draws a kit block (a stand-in widget) into an item delegate's row at its
// ideal size, vertically centred in r at x; answers its width. Rows of the
// steering lists are painted from these so they look like the widgets.
// A widget that can narrow (its horizontal policy is not fixed) ends at `rechts` at the latest.
int stempeln(QPainter* p, QWidget& w, const QStyleOptionViewItem& option, int x, const QRect& r,
             int rechts = std::numeric_limits<int>::max());

} // namespace kx::KitStempel
