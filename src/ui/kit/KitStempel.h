#pragma once

#include <limits>

class QAbstractItemDelegate;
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

// How wide a row of the list view that holds `delegat` is: its viewport less
// the spacing on both sides, for rows whose height follows from the lines
// that width needs. The option's width where the delegate serves no list view.
int zeilenBreite(const QAbstractItemDelegate& delegat, const QStyleOptionViewItem& option);

} // namespace kx::KitStempel
