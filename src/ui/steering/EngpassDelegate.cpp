/*
 * Paints a bottleneck row from left to right, with x moving on by the width of each part plus a
 * gap. Colour, symbol and project name come from the roles of EngpassModell, the text from the
 * display role. zeilenHoehe also serves EngpassSektion, which sets the height of its list from it.
 */
#include "ui/steering/EngpassDelegate.h"

#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/steering/EngpassModell.h"
#include "ui/kit/KitStempel.h"
#include "ui/steering/ProjektBadge.h"

#include <QPainter>

namespace kx {

int EngpassDelegate::zeilenHoehe()
{
    // Measured once on a sample badge and then kept. The badge is a widget, so the first call
    // needs a running QApplication.
    static const int hoehe = ProjektBadge(QStringLiteral("X")).sizeHint().height() + Kit::space::small;
    return hoehe;
}

QSize EngpassDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return {option.rect.width(), zeilenHoehe()};
}

void EngpassDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The model hands over a role, not a colour, so the palette of the moment decides the shade.
    const QColor farbe = Kit::colour(Kit::Role(index.data(EngpassModell::FarbeRolle).toInt()), option.palette);
    const QRect r = option.rect;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    int x = r.left();
    p->setPen(Qt::NoPen);
    p->setBrush(farbe);
    p->drawEllipse(QRect(x, r.center().y() - 4, 8, 8));
    x += 8 + Kit::space::row;
    const int bild = Kit::symbolPixels(9);
    p->drawPixmap(QPoint(x, r.center().y() - bild / 2),
                  symbolPixmap(index.data(EngpassModell::SymbolRolle).toString(), bild, farbe, p->device()->devicePixelRatioF()));
    x += bild + Kit::space::row;
    const QFont f = Kit::font(Kit::Text::caption, option.font);
    const QString text = index.data(Qt::DisplayRole).toString();
    const int breite = QFontMetrics(f).horizontalAdvance(text);
    p->setFont(f);
    p->setPen(Kit::colour(Kit::Role::primary, option.palette));
    p->drawText(QRect(x, r.top(), breite, r.height()), Qt::AlignVCenter | Qt::AlignLeft, text);
    x += breite + Kit::space::row;
    // A long project name is cut to the row rather than painted past it.
    ProjektBadge badge(index.data(EngpassModell::ProjektRolle).toString());
    badge.setKuerzbar(true);
    // right() is the last pixel inside the row, so the limit just past it is one more.
    KitStempel::stempeln(p, badge, option, x, r, r.right() + 1);
    p->restore();
}

} // namespace kx
