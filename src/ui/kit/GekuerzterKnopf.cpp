/*
 * Shows a possibly long text on a tool button, cut to the width the row grants. setVoll stores the
 * text, messen sets it whole once to learn the room it needs, and kuerzen then picks what fits.
 * Later resizes only run kuerzen against the stored sizes, while a new font or style measures
 * again.
 */
#include "ui/kit/GekuerzterKnopf.h"

#include "ui/kit/GekuerzteZeile.h"
#include "ui/kit/Kit.h"

#include <QEvent>

namespace kx {

GekuerzterKnopf::GekuerzterKnopf(QWidget* parent) : QToolButton(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void GekuerzterKnopf::setVoll(const QString& text)
{
    // The size check lets a first call with an empty text through, since nothing has been measured
    // yet.
    if (text == m_voll && !m_vollGroesse.isEmpty())
        return;
    m_voll = text;
    setAccessibleName(zumMessenBegrenzt(text));
    messen();
}

// The room of the whole text, measured once per text and font.
void GekuerzterKnopf::messen()
{
    const QString gemessen = zumMessenBegrenzt(m_voll);
    setText(Kit::woertlich(gemessen));
    // The base hint depends on the text now set, so the whole text must be in place before this
    // line; kuerzen cuts it again at the end.
    m_vollGroesse = QToolButton::sizeHint();
    m_textBreite = fontMetrics().horizontalAdvance(gemessen);
    updateGeometry();
    kuerzen();
}

QString GekuerzterKnopf::sichtbarerText() const
{
    QString text = this->text();
    return text.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

QSize GekuerzterKnopf::sizeHint() const
{
    return m_vollGroesse.isEmpty() ? QToolButton::sizeHint() : m_vollGroesse;
}

QSize GekuerzterKnopf::minimumSizeHint() const
{
    const QSize voll = sizeHint();
    const int ende = fontMetrics().horizontalAdvance(QStringLiteral("…"));
    // Icon and padding plus a lone "…": with a whole width of 120, text 80 and "…" 10 this gives
    // 50. The min keeps a text narrower than "…" from asking for more than its whole width.
    return {std::min(voll.width(), voll.width() - m_textBreite + ende), voll.height()};
}

void GekuerzterKnopf::resizeEvent(QResizeEvent* event)
{
    QToolButton::resizeEvent(event);
    kuerzen();
}

void GekuerzterKnopf::changeEvent(QEvent* event)
{
    QToolButton::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        messen();
}

void GekuerzterKnopf::kuerzen()
{
    // Cut the raw text, then escape it: a cut never splits an "&&".
    const int platz = std::max(0, width() - (m_vollGroesse.width() - m_textBreite));
    const QString gemessen = zumMessenBegrenzt(m_voll);
    const QString gezeigt = width() >= m_vollGroesse.width() ? gemessen
                                                             : fontMetrics().elidedText(gemessen, Qt::ElideRight, platz);
    const QString text = Kit::woertlich(gezeigt);
    if (text != this->text())
        setText(text);
}

} // namespace kx
