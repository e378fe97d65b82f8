#pragma once

class QPainter;
class QRect;
class QStyleOptionViewItem;
class QWidget;

namespace kx::KitStempel {

// Draws a kit block (a stand-in widget) into an item delegate's row at its
// ideal size, vertically centred in r at x; answers its width. Rows of the
// steering lists are painted from these so they look like the widgets.
int stempeln(QPainter* p, QWidget& w, const QStyleOptionViewItem& option, int x, const QRect& r);

} // namespace kx::KitStempel
