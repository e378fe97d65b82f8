/*
 * Paints an external person's row as a rounded card with a chip, a project badge, the tasks,
 * optional labels for overdue and silence, and a button at the right. The button is only a
 * picture: paint stamps it from a temporary QPushButton, while editorEvent and helpEvent test the
 * mouse against knopfRechteck. Since painting and hit tests share that rectangle, the click area
 * follows the picture. A click on it leaves as the signal nachfassen with the row's index.
 */
#include "ui/steering/ExterneDelegate.h"

#include "ui/kit/Kit.h"
#include "ui/kit/PersonChip.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/steering/ExterneModell.h"
#include "ui/kit/KitStempel.h"
#include "ui/steering/ProjektBadge.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolTip>

namespace kx {

namespace {

constexpr int externeAbstand = Kit::space::medium;

// The stand-in the button is painted from, so it looks like every other button.
void richteNachfassKnopf(QPushButton& knopf)
{
    knopf.setIcon(symbolIcon(QStringLiteral("envelope")));
    knopf.setText(ExterneDelegate::tr("Nachfassen"));
    knopf.setFont(Kit::font(Kit::Text::caption, knopf.font()));
}

QSize nachfassKnopfGroesse()
{
    // Measured once and kept, as building a widget for each mouse event or size query would be
    // wasteful. It uses the same set-up as the painted button, so size and picture match.
    static const QSize groesse = [] {
        QPushButton knopf;
        richteNachfassKnopf(knopf);
        return knopf.sizeHint();
    }();
    return groesse;
}

QRect externeInnen(const QRect& zeile)
{
    return zeile.adjusted(Kit::space::row, 0, -Kit::space::row, 0);
}

// A caption with a symbol before it in one role colour, ended with "…" where
// it would pass the right edge, and left out where not even that fits;
// answers the width used.
int symbolText(QPainter* p, const QString& symbol, const QString& text, Kit::Role rolle, const QStyleOptionViewItem& option,
               int x, int rechts, const QRect& r)
{
    const QColor farbe = Kit::colour(rolle, option.palette);
    const int bild = Kit::symbolPixels(10);
    const QFont f = Kit::font(Kit::Text::caption, option.font);
    const QFontMetrics fm(f);
    const int links = x + bild + Kit::space::small;
    const QString gezeigt = fm.elidedText(text, Qt::ElideRight, rechts - links);
    // A lone "…" would tell the reader nothing, so it counts as no room. The 0 tells the caller to
    // leave x where it is.
    if (links >= rechts || gezeigt.isEmpty() || gezeigt == QStringLiteral("…"))
        return 0;
    const int w = fm.horizontalAdvance(gezeigt);
    p->drawPixmap(QPoint(x, r.center().y() - bild / 2), symbolPixmap(symbol, bild, farbe, p->device()->devicePixelRatioF()));
    p->setFont(f);
    p->setPen(farbe);
    p->drawText(QRect(links, r.top(), w, r.height()), Qt::AlignVCenter | Qt::AlignLeft, gezeigt);
    // Measured from x, so the symbol and its gap count too: x 200, links 214 and w 50 give 64.
    return links + w - x;
}

} // namespace

int ExterneDelegate::zeilenHoehe()
{
    // The extra small is what paint takes off the card at top and bottom; the button keeps a full
    // row space above and below it inside the card.
    return nachfassKnopfGroesse().height() + 2 * Kit::space::row + Kit::space::small;
}

QRect ExterneDelegate::knopfRechteck(const QRect& zeile)
{
    const QSize groesse = nachfassKnopfGroesse();
    const QRect innen = externeInnen(zeile);
    // right() is the last pixel inside, hence the + 1: with right() at 391 and a width of 100 the
    // button covers 292 to 391.
    return QRect(QPoint(innen.right() - groesse.width() + 1, innen.center().y() - groesse.height() / 2), groesse);
}

QSize ExterneDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return {option.rect.width(), zeilenHoehe()};
}

void ExterneDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QPalette& pal = option.palette;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    // Half the space is cut at the top and half at the bottom, so two neighbouring cards stand one
    // small space apart.
    const QRectF flaeche = QRectF(option.rect).adjusted(0, Kit::space::small / 2.0, 0, -Kit::space::small / 2.0);
    QPainterPath pfad;
    pfad.addRoundedRect(flaeche, Kit::radius::row, Kit::radius::row);
    p->fillPath(pfad, Kit::withAlpha(pal.color(QPalette::Window), 0.5));
    if (option.state & QStyle::State_HasFocus) {
        p->setPen(QPen(Kit::colour(Kit::Role::accent, pal), 1));
        p->drawPath(pfad);
    }

    const QRect knopfR = knopfRechteck(option.rect);
    const QRect r = externeInnen(option.rect);
    int x = r.left();
    PersonChip person(index.data(Qt::DisplayRole).toString(), true);
    // stempeln answers the width it used, which puts the badge right after a chip of any length.
    x += KitStempel::stempeln(p, person, option, x, r) + externeAbstand;
    ProjektBadge badge(index.data(ExterneModell::ProjektRolle).toString());
    x += KitStempel::stempeln(p, badge, option, x, r) + externeAbstand;

    // The labels yield to the button when the row is narrow, cut with "…".
    const int rechts = knopfR.left() - externeAbstand;
    const QFont klein = Kit::font(Kit::Text::caption, option.font);
    // Chip and badge may already have passed the limit; max keeps the width from turning negative.
    const QString aufgaben = QFontMetrics(klein).elidedText(index.data(ExterneModell::AufgabenRolle).toString(),
                                                            Qt::ElideRight, std::max(0, rechts - x));
    const int aufgabenBreite = QFontMetrics(klein).horizontalAdvance(aufgaben);
    p->setFont(klein);
    p->setPen(Kit::colour(Kit::Role::secondary, pal));
    p->drawText(QRect(x, r.top(), aufgabenBreite, r.height()), Qt::AlignVCenter | Qt::AlignLeft, aufgaben);
    x += aufgabenBreite + externeAbstand;
    // An invalid value means that the row has no such label. If the label finds no room, x stays,
    // and the next one may try the same place.
    if (const QVariant v = index.data(ExterneModell::UeberfaelligRolle); v.isValid())
        if (const int w = symbolText(p, QStringLiteral("calendar.badge.exclamationmark"), v.toString(), Kit::Role::red, option, x, rechts, r))
            x += w + externeAbstand;
    // The last label, so its width is not needed.
    if (const QVariant v = index.data(ExterneModell::StilleRolle); v.isValid())
        symbolText(p, QStringLiteral("zzz"), v.toString(), Kit::Role::orange, option, x, rechts, r);

    QPushButton knopf;
    richteNachfassKnopf(knopf);
    QStyleOptionViewItem knopfOption = option; // the stamp takes the option's font; the button keeps its caption font
    knopfOption.font = knopf.font();
    // Drawn at the left edge of knopfRechteck, the rectangle the mouse is tested against.
    KitStempel::stempeln(p, knopf, knopfOption, knopfR.left(), r);
    p->restore();
}

bool ExterneDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                  const QModelIndex& index)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* maus = static_cast<QMouseEvent*>(event);
        // Position and option.rect are both in viewport coordinates, so they compare directly.
        // Other buttons and clicks beside the picture go on to the base class.
        if (maus->button() == Qt::LeftButton && knopfRechteck(option.rect).contains(maus->position().toPoint())) {
            Q_EMIT nachfassen(index);
            // True marks the event as handled.
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool ExterneDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                const QModelIndex& index)
{
    // The picture has no tooltip of its own, so it is shown here for the button's area; the rest
    // of the row keeps the base behaviour.
    if (event->type() == QEvent::ToolTip && knopfRechteck(option.rect).contains(event->pos())) {
        QToolTip::showText(event->globalPos(), tr("Nachfass-Entwurf aus den gebuchten Aufgaben erzeugen"), view->viewport());
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

} // namespace kx
