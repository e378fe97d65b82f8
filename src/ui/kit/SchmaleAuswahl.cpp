#include "ui/kit/SchmaleAuswahl.h"

#include <QStyleOptionComboBox>
#include <QtMath>

#include <algorithm>

namespace kx {

SchmaleAuswahl::SchmaleAuswahl(QWidget* parent)
    : QComboBox(parent)
{
}

QSize SchmaleAuswahl::sizeHint() const
{
    // One line of text or the icon, whichever is higher; no width of its own
    // (QComboBox leaves it at -1 and lets the style add its frame and arrow).
    const int zeile = std::max(qCeil(QFontMetricsF(font()).height()), 14) + 2;
    const QSize inhalt(-1, std::max(zeile, iconSize().height() + 2));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, inhalt, this);
}

QSize SchmaleAuswahl::minimumSizeHint() const
{
    return sizeHint();
}

} // namespace kx
