/*
 * Asks for the height of the held widget plus the frame, within the area's own height limits.
 */
#include "ui/kit/InhaltsFlaeche.h"

#include <algorithm>

namespace kx {

InhaltsFlaeche::InhaltsFlaeche(QWidget* parent)
    : QScrollArea(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

QSize InhaltsFlaeche::sizeHint() const
{
    QSize hinweis = QScrollArea::sizeHint();
    if (const QWidget* inhalt = widget()) {
        const int rand = frameWidth() * 2;
        const int hoehe = (widgetResizable() ? inhalt->sizeHint().height() : inhalt->height()) + rand;
        // std::clamp needs an upper bound no lower than the lower one; the inner max ensures that.
        hinweis.setHeight(std::clamp(hoehe, minimumHeight(), std::max(minimumHeight(), maximumHeight())));
    }
    return hinweis;
}

} // namespace kx
