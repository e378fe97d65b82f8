#include "ui/kit/UmbruchText.h"

namespace kx {

namespace {

// A label is laid out at a handful of widths; more means it is being resized by hand.
constexpr qsizetype gemerkteBreiten = 16;

} // namespace

UmbruchText::UmbruchText(QWidget* parent)
    : QLabel(parent)
{
    setWordWrap(true);
}

UmbruchText::UmbruchText(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    setWordWrap(true);
}

UmbruchText::Stand UmbruchText::jetzt() const
{
    return {text(), font(), contentsMargins(), frameWidth(), margin(), indent(), alignment(), textFormat(), wordWrap(),
            sizePolicy()};
}

void UmbruchText::gueltigHalten() const
{
    Stand stand = jetzt();
    if (stand == m_stand && m_hoehen.size() < gemerkteBreiten)
        return;
    m_stand = std::move(stand);
    m_hoehen.clear();
    m_minimum.reset();
}

int UmbruchText::heightForWidth(int width) const
{
    gueltigHalten();
    const auto it = m_hoehen.constFind(width);
    if (it != m_hoehen.constEnd())
        return *it;
    const int hoehe = QLabel::heightForWidth(width);
    m_hoehen.insert(width, hoehe);
    return hoehe;
}

QSize UmbruchText::minimumSizeHint() const
{
    gueltigHalten();
    if (!m_minimum)
        m_minimum = QLabel::minimumSizeHint();
    return *m_minimum;
}

} // namespace kx
