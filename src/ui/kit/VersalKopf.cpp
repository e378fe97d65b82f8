/*
 * Upper-cases its text and sets a top margin measured from the font, once at construction and
 * again after every font change.
 */
#include "ui/kit/VersalKopf.h"

#include "ui/kit/Kit.h"

#include <QEvent>
#include <QFontMetrics>

#include <algorithm>

namespace kx {

VersalKopf::VersalKopf(const QString& text, QWidget* parent)
    : QLabel(text.toUpper(), parent)
{
    setTextFormat(Qt::PlainText);
    setFont(Kit::bold(Kit::font(Kit::Text::caption2, parent ? parent->font() : font())));
    Kit::setTextRole(this, Kit::Role::secondary);
    raumLassen();
}

void VersalKopf::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        raumLassen();
}

void VersalKopf::raumLassen()
{
    const QFontMetrics m(font());
    // The rectangle's top is negative above the baseline: a top of -13 with an ascent of 11 gives
    // a margin of 2.
    const int ueberstand = -m.tightBoundingRect(QStringLiteral("ÄÖÜÅ")).top() - m.ascent();
    setContentsMargins(0, std::max(0, ueberstand), 0, 0);
}

} // namespace kx
