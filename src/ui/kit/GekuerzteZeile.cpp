#include "ui/kit/GekuerzteZeile.h"

#include <QEvent>

#include <cmath>

namespace kx {

namespace {

// Wide enough for any real name or field; a longer one is cut before it is measured.
constexpr qsizetype gemessenHoechstens = 512;
// What the label asks for at most, in average characters: a long name
// takes the room there is, not more.
constexpr int wunschZeichen = 40;

} // namespace

QString zumMessenBegrenzt(const QString& text)
{
    if (text.size() <= gemessenHoechstens)
        return text;
    const qsizetype schnitt = text[gemessenHoechstens - 1].isHighSurrogate() ? gemessenHoechstens - 1 : gemessenHoechstens;
    return text.left(schnitt) + u'…';
}

GekuerzteZeile::GekuerzteZeile(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void GekuerzteZeile::setVoll(const QString& text)
{
    m_voll = text;
    setToolTip(zumMessenBegrenzt(text));
    setAccessibleName(zumMessenBegrenzt(text));
    updateGeometry();
    kuerzen();
}

QSize GekuerzteZeile::sizeHint() const
{
    const QFontMetrics fm(font());
    // Rounded up: with unhinted advances the rounded width can be a hair
    // short of the text, and a short word would end in "…" at its own size.
    const int text = int(std::ceil(QFontMetricsF(font()).horizontalAdvance(m_voll.left(wunschZeichen + 1))));
    const int breite = std::min(text, fm.averageCharWidth() * wunschZeichen);
    return {breite + 2, fm.height()};
}

QSize GekuerzteZeile::minimumSizeHint() const
{
    return {QFontMetrics(font()).horizontalAdvance(QStringLiteral("…")) + 2, QFontMetrics(font()).height()};
}

void GekuerzteZeile::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    kuerzen();
}

void GekuerzteZeile::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        kuerzen();
}

void GekuerzteZeile::kuerzen()
{
    const QString text = zumMessenBegrenzt(m_voll);
    const int platz = std::max(width() - 2, 0);
    setText(QFontMetricsF(font()).horizontalAdvance(text) <= platz ? text
                                                                   : fontMetrics().elidedText(text, Qt::ElideRight, platz));
}

} // namespace kx
