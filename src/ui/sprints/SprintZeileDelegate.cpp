/*
 * Lays out and paints one task row: the status capsule at the left, then the title, the estimate
 * and, at the right, the symbol of the assignment menu. teilRect places the capsule and the symbol
 * from the row's edges, schaetzRect hangs the estimate to the left of the symbol, and titelFlaeche
 * gives the title what remains between them. paint takes its places from the same methods, so what
 * is drawn and what teilRect reports move together when a measure changes.
 */
#include "ui/sprints/SprintZeileDelegate.h"

#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/sprints/SprintPlanung.h"

#include <QPainter>

namespace kx {

namespace {

constexpr int zeilenRand = 8;
constexpr int zeilenAbstand = 8;
constexpr int menuGroesse = 16;

QRect zeilenFlaeche(const QStyleOptionViewItem& option)
{
    return option.rect.adjusted(0, 2, 0, -2);
}

QFont schaetzFont(const QStyleOptionViewItem& option)
{
    return Kit::monospaced(Kit::font(Kit::Text::caption, option.font));
}

} // namespace

SprintZeileDelegate::SprintZeileDelegate(std::function<const Project*()> projekt, QObject* parent)
    : AufgabenDelegate(false, parent)
    , m_projekt(std::move(projekt))
{
}

QString SprintZeileDelegate::schaetzText(const ProjektAufgabe& a) const
{
    // The project is asked for at each call and not kept, so a change of project needs no word to
    // the delegate. Without a project the estimate is empty.
    const Project* p = m_projekt();
    return p ? SprintPlanung::schaetzText(*p, a) : QString();
}

QString SprintZeileDelegate::vorlesen(const ProjektAufgabe& a) const
{
    return QStringList{uiLabel(a.status), a.titel.isEmpty() ? tr("(ohne Titel)") : a.titel, schaetzText(a)}.join(QStringLiteral(", "));
}

QRect SprintZeileDelegate::schaetzRect(const QStyleOptionViewItem& option, const ProjektAufgabe& a) const
{
    const QRect menu = teilRect(option, a, Teil::zuordnen);
    const int breite = QFontMetrics(schaetzFont(option)).horizontalAdvance(schaetzText(a));
    const QRect f = zeilenFlaeche(option);
    // The width is exactly that of the text, in the font paint uses. An empty estimate gives width
    // 0, but both gaps around it remain.
    return {menu.left() - zeilenAbstand - breite, f.top(), breite, f.height()};
}

QRect SprintZeileDelegate::titelFlaeche(const QStyleOptionViewItem& option, const ProjektAufgabe& a) const
{
    const QRect k = teilRect(option, a, Teil::kapsel);
    const int links = k.right() + zeilenAbstand;
    const int rechts = schaetzRect(option, a).left() - zeilenAbstand;
    const QRect f = zeilenFlaeche(option);
    // In a row too narrow for its parts the difference turns negative; the width then stops at 0.
    return {links, f.top(), std::max(rechts - links, 0), f.height()};
}

QRect SprintZeileDelegate::teilRect(const QStyleOptionViewItem& option, const ProjektAufgabe& a, Teil teil) const
{
    const QRect f = zeilenFlaeche(option);
    // The pixmap may hold more pixels than it covers on a dense screen; the layout counts in
    // device-independent ones.
    const QSize k = kapsel(a.status).deviceIndependentSize().toSize();
    const QRect kapselRect(f.left() + zeilenRand, f.center().y() - k.height() / 2 + 1, k.width(), k.height());
    switch (teil) {
    case Teil::kapsel: return kapselRect;
    case Teil::zuordnen:
        // The area is 4 pixels wider than the symbol on both sides, which makes it easier to hit.
        return {f.right() - zeilenRand - menuGroesse - 4, f.top(), menuGroesse + 8, f.height()};
    case Teil::titel: {
        // A plain button about as wide as its text; screen metrics may differ a little from the painter's.
        const QRect platz = titelFlaeche(option, a);
        const QString titel = a.titel.isEmpty() ? tr("(ohne Titel)") : a.titel;
        // With 300 pixels of room and a text of 100, min(108, 300) - 300 moves the right edge by
        // -192 and leaves 108. A longer text keeps the whole room.
        return platz.adjusted(0, 0, std::min(QFontMetrics(option.font).horizontalAdvance(titel) + zeilenAbstand, platz.width()) - platz.width(), 0);
    }
    default: return {};
    }
}

void SprintZeileDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const ProjektAufgabe* a = aufgabeVon(index);
    if (!a)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = option.palette;
    grundMalen(painter, zeilenFlaeche(option), pal);

    const QRect k = teilRect(option, *a, Teil::kapsel);
    painter->drawPixmap(k.topLeft(), kapsel(a->status));

    // The text gets the full room, not the narrower Teil::titel, so small differences in font
    // metrics don't cut it.
    const QRect t = titelFlaeche(option, *a);
    painter->setFont(option.font);
    painter->setPen(Kit::colour(Kit::Role::primary, pal));
    const QString titel = a->titel.isEmpty() ? tr("(ohne Titel)") : a->titel;
    painter->drawText(t, Qt::AlignVCenter | Qt::AlignLeft,
                      QFontMetrics(option.font).elidedText(titel, Qt::ElideRight, t.width()));

    painter->setFont(schaetzFont(option));
    painter->setPen(Kit::colour(Kit::Role::secondary, pal));
    painter->drawText(schaetzRect(option, *a), Qt::AlignVCenter | Qt::AlignRight, schaetzText(*a));

    const QRect m = teilRect(option, *a, Teil::zuordnen);
    const qreal dpr = painter->device()->devicePixelRatioF();
    painter->drawPixmap(QPoint(m.center().x() - menuGroesse / 2, m.center().y() - menuGroesse / 2),
                        symbolPixmap(QStringLiteral("arrow.up.arrow.down"), menuGroesse, Kit::colour(Kit::Role::accent, pal), dpr));
    painter->restore();
}

} // namespace kx
