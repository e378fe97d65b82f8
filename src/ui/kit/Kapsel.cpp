/*
 * Measures and paints a row of parts, each a symbol or a text. The setters store the look and ask
 * for a new layout, a repaint or both. sizeHint and paintEvent both measure through teilGroesse
 * and add the same gaps and insets, so a change to the row's arithmetic has to be made in both. A
 * click reaches oeffneMenu through the clicked signal. setKuerzbar lets a layout go below
 * sizeHint, and paintEvent then takes the missing width from the last text.
 */
#include "ui/kit/Kapsel.h"

#include "ui/kit/SymbolIcon.h"

#include <QMenu>
#include <QPainterPath>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include <algorithm>

namespace kx {

Kapsel::Kapsel(QWidget* parent)
    : QAbstractButton(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Sets focus policy, mouse handling and cursor together, so a new capsule starts as one that
    // is only shown, not with a button's defaults.
    setInteraktiv(false);
    connect(this, &QAbstractButton::clicked, this, &Kapsel::oeffneMenu);
}

void Kapsel::setTeile(std::vector<Teil> teile)
{
    if (teile == m_teile)
        return;
    m_teile = std::move(teile);
    setAccessibleName(sichtbarerText());
    updateGeometry();
    update();
}

// Setters repaint only on a real change: blocks that follow their data set
// all their parts again on each change.
void Kapsel::setInsets(int horizontal, int vertical)
{
    const QMargins insets = Kit::margins(horizontal, vertical);
    if (insets == m_insets)
        return;
    m_insets = insets;
    updateGeometry();
    update();
}

void Kapsel::setAbstand(int spacing)
{
    if (spacing == m_abstand)
        return;
    m_abstand = spacing;
    updateGeometry();
}

void Kapsel::setFuellung(std::optional<Fuellung> fuellung)
{
    if (fuellung == m_fuellung)
        return;
    m_fuellung = fuellung;
    update();
}

void Kapsel::setRand(std::optional<Rand> rand)
{
    if (rand == m_rand)
        return;
    m_rand = rand;
    update();
}

void Kapsel::setEckenRadius(std::optional<qreal> radius)
{
    if (radius == m_radius)
        return;
    m_radius = radius;
    update();
}

void Kapsel::setInteraktiv(bool interaktiv)
{
    m_interaktiv = interaktiv;
    setFocusPolicy(interaktiv ? Qt::StrongFocus : Qt::NoFocus);
    // Mouse events pass through a plain capsule to the widget below it, so a row or card that
    // holds one still gets the click.
    setAttribute(Qt::WA_TransparentForMouseEvents, !interaktiv);
    setCursor(interaktiv ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void Kapsel::setMenu(QMenu* menu)
{
    m_menu = menu;
}

void Kapsel::oeffneMenu()
{
    // The guarded pointer turns null when the menu is deleted elsewhere, and a click then opens
    // nothing. The menu appears at the capsule's lower left corner.
    if (m_menu)
        m_menu->popup(mapToGlobal(QPoint(0, height())));
}

QString Kapsel::sichtbarerText() const
{
    QStringList texts;
    for (const Teil& teil : m_teile) {
        if (!teil.text.isEmpty())
            texts.append(teil.text);
    }
    return texts.join(QLatin1Char(' '));
}

QFont Kapsel::schrift(const Teil& teil) const
{
    QFont f = Kit::font(teil.style, font());
    return teil.bold ? Kit::bold(f) : f;
}

// A symbol wins over a text in the same part and takes a square: the default 9 points give 12 by
// 12 pixels.
QSize Kapsel::teilGroesse(const Teil& teil) const
{
    if (!teil.symbol.isEmpty()) {
        const int side = Kit::symbolPixels(teil.symbolPoints);
        return {side, side};
    }
    const QFontMetrics metrics(schrift(teil));
    return {metrics.horizontalAdvance(teil.text), metrics.height()};
}

// The gap counts only between parts: widths 12 and 30 with a gap of 3 and side insets of 8 make 12
// + 3 + 30 + 16 = 61. Without parts just the insets remain.
QSize Kapsel::sizeHint() const
{
    int width = 0;
    int height = 0;
    for (std::size_t i = 0; i < m_teile.size(); ++i) {
        const QSize size = teilGroesse(m_teile[i]);
        width += size.width() + (i > 0 ? m_abstand : 0);
        height = std::max(height, size.height());
    }
    return {width + m_insets.left() + m_insets.right(), height + m_insets.top() + m_insets.bottom()};
}

void Kapsel::setKuerzbar(bool kuerzbar)
{
    m_kuerzbar = kuerzbar;
    QSizePolicy politik = sizePolicy();
    // Fixed holds a layout to sizeHint; Preferred lets it shrink the capsule down to
    // minimumSizeHint.
    politik.setHorizontalPolicy(kuerzbar ? QSizePolicy::Preferred : QSizePolicy::Fixed);
    setSizePolicy(politik);
    updateGeometry();
}

QSize Kapsel::minimumSizeHint() const
{
    const QSize voll = sizeHint();
    // Only a text in last place can give way. With an ideal width of 100, a last text of 60 and an
    // ellipsis of 10, the minimum is 50.
    if (!m_kuerzbar || m_teile.empty() || !m_teile.back().symbol.isEmpty())
        return voll;
    const int ende = QFontMetrics(schrift(m_teile.back())).horizontalAdvance(QStringLiteral("…"));
    return {voll.width() - teilGroesse(m_teile.back()).width() + ende, voll.height()};
}

void Kapsel::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side, so the one-pixel border fills whole pixels and is not cut off
    // at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = m_radius.value_or(box.height() / 2);
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);

    if (m_fuellung)
        painter.fillPath(shape, Kit::withAlpha(Kit::colour(m_fuellung->role, palette()), m_fuellung->alpha));
    if (isDown() || (m_interaktiv && underMouse()))
        painter.fillPath(shape, Kit::withAlpha(Kit::colour(Kit::Role::quaternary, palette()), 0.6));
    if (m_rand) {
        QPen pen(Kit::withAlpha(Kit::colour(m_rand->role, palette()), m_rand->alpha), 1);
        if (m_rand->gestrichelt)
            pen.setDashPattern({3, 3});
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(shape);
    }

    // A disabled widget's palette reads its disabled group, whose text grey
    // faded once more would all but vanish in the fill: the secondary colour
    // of the enabled group stays readable and still differs from the tint.
    QPalette aktiv = palette();
    aktiv.setCurrentColorGroup(QPalette::Active);
    const QColor disabled = Kit::colour(Kit::Role::secondary, aktiv);
    int x = m_insets.left();
    // The width the layout withheld, taken from the last text alone: an ideal 100 shown at 80
    // lacks 20, so a text of 60 gets 40.
    const int fehlt = m_kuerzbar ? std::max(0, sizeHint().width() - width()) : 0;
    for (const Teil& teil : m_teile) {
        QSize size = teilGroesse(teil);
        // Compares addresses, not values, because an earlier part may equal the last one.
        const bool kuerzen = fehlt > 0 && &teil == &m_teile.back() && teil.symbol.isEmpty();
        if (kuerzen)
            size.rwidth() = std::max(0, size.width() - fehlt);
        const QColor colour = isEnabled() ? Kit::withAlpha(Kit::colour(teil.role, palette()), teil.alpha) : disabled;
        const int y = (height() - size.height()) / 2;
        if (!teil.symbol.isEmpty()) {
            painter.drawPixmap(QPoint(x, y), symbolPixmap(teil.symbol, size.width(), colour, devicePixelRatioF()));
        } else {
            painter.setFont(schrift(teil));
            painter.setPen(colour);
            // Unclipped: accents of capitals ("Ä") may rise above the font's height.
            const QString text = kuerzen ? QFontMetrics(schrift(teil)).elidedText(teil.text, Qt::ElideRight, size.width()) : teil.text;
            painter.drawText(QRect(x, y, size.width(), size.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, text);
        }
        x += size.width() + m_abstand;
    }

    if (m_interaktiv && hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.backgroundColor = palette().color(QPalette::Window);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

} // namespace kx
