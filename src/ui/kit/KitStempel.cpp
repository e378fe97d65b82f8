#include "ui/kit/KitStempel.h"

#include <QAbstractItemDelegate>
#include <QListView>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionViewItem>
#include <QWidget>

#include <algorithm>

namespace kx::KitStempel {

int stempeln(QPainter* p, QWidget& w, const QStyleOptionViewItem& option, int x, const QRect& r, int rechts)
{
    w.setPalette(option.palette);
    w.setFont(option.font);
    QSize groesse = w.sizeHint();
    if (w.sizePolicy().horizontalPolicy() != QSizePolicy::Fixed && x + groesse.width() > rechts)
        groesse.setWidth(std::max(w.minimumSizeHint().width(), rechts - x));
    w.resize(groesse);
    // Through a picture: rendering straight into the list's painter would go
    // through the list's own paint state.
    const qreal dpr = p->device()->devicePixelRatioF();
    QPixmap bild(groesse * dpr);
    bild.setDevicePixelRatio(dpr);
    bild.fill(Qt::transparent);
    w.render(&bild, {}, {}, QWidget::DrawChildren); // no window background around the block
    p->drawPixmap(QPoint(x, r.center().y() - groesse.height() / 2 + 1), bild);
    return groesse.width();
}

int zeilenBreite(const QAbstractItemDelegate& delegat, const QStyleOptionViewItem& option)
{
    const auto* liste = qobject_cast<const QListView*>(delegat.parent());
    return liste ? liste->viewport()->width() - 2 * liste->spacing() : option.rect.width();
}

} // namespace kx::KitStempel
