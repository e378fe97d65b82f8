/*
 * Draws a square symbol and a label as one button sized from the font height. A click changes
 * nothing here: it emits the opposite of m_wert, and setWert() alone stores a value and repaints.
 * paintEvent() reads the value, enabled state and focus afresh on each run.
 */
#include "ui/kit/CheckboxLikeToggle.h"

#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"

#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace kx {

CheckboxLikeToggle::CheckboxLikeToggle(const QString& label, QWidget* parent)
    : QAbstractButton(parent)
    , m_label(label)
{
    setAccessibleName(label);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The value is negated at click time, so two clicks before setWert() ask for the same value
    // twice.
    connect(this, &QAbstractButton::clicked, this, [this] { Q_EMIT wechselGewuenscht(!m_wert); });
}

void CheckboxLikeToggle::setWert(bool an)
{
    // Sends no signal, so an owner can call it while handling wechselGewuenscht() without a loop.
    if (m_wert == an)
        return;
    m_wert = an;
    update();
}

int CheckboxLikeToggle::quadrat() const
{
    return fontMetrics().height();
}

QSize CheckboxLikeToggle::sizeHint() const
{
    const int text = fontMetrics().horizontalAdvance(m_label);
    // Mirrors the geometry in paintEvent(); change both together.
    return {quadrat() + Kit::space::capsuleGap + text + 2 * Kit::space::tiny, quadrat() + 2 * Kit::space::tiny};
}

void CheckboxLikeToggle::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    const QPalette& pal = palette();
    const int seite = quadrat();
    const QRect innen = rect().adjusted(Kit::space::tiny, Kit::space::tiny, -Kit::space::tiny, -Kit::space::tiny);
    const QRect feld(innen.left(), innen.top() + (innen.height() - seite) / 2, seite, seite);
    const QColor farbe = m_wert ? Kit::colour(Kit::Role::accent, pal) : Kit::colour(Kit::Role::secondary, pal);
    const QString symbol = m_wert ? QStringLiteral("checkmark.square.fill") : QStringLiteral("square");
    p.drawPixmap(feld, symbolPixmap(symbol, seite, isEnabled() ? farbe : Kit::colour(Kit::Role::tertiary, pal),
                                    devicePixelRatioF()));

    QRect textFeld = innen;
    // QRect::right() is the last pixel inside: a square at 4, 16 wide, ends at 19, so the gap
    // starts at 20.
    textFeld.setLeft(feld.right() + 1 + Kit::space::capsuleGap);
    p.setPen(pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(textFeld, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, m_label);

    if (hasFocus()) {
        QStyleOptionFocusRect fokus;
        fokus.initFrom(this);
        fokus.rect = rect();
        p.drawPrimitive(QStyle::PE_FrameFocusRect, fokus);
    }
}

} // namespace kx
