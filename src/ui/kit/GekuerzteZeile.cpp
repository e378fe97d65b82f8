#include "ui/kit/GekuerzteZeile.h"

#include <QEvent>

namespace kx {

namespace {

// Wide enough for any real name; a longer one is cut before it is measured.
constexpr qsizetype gemessenHoechstens = 512;
// What the label asks for at most, in average characters: a long name
// takes the room there is, not more.
constexpr int wunschZeichen = 40;

} // namespace

// A megabyte of text would stall every layout and screen reader query.
QString GekuerzteZeile::begrenzt(const QString& text)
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
    setToolTip(begrenzt(text));
    setAccessibleName(begrenzt(text));
    updateGeometry();
    kuerzen();
}

QSize GekuerzteZeile::sizeHint() const
{
    const QFontMetrics fm(font());
    const int breite = std::min(fm.horizontalAdvance(m_voll.left(wunschZeichen + 1)), fm.averageCharWidth() * wunschZeichen);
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
    setText(fontMetrics().elidedText(begrenzt(m_voll), Qt::ElideRight, std::max(width() - 2, 0)));
}

} // namespace kx
