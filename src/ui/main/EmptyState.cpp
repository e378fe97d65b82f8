/*
 * Stacks an icon, a title and a wrapped description in one column; setContent() refills the same
 * three labels, and the getters read the texts back from them, so no second copy is kept.
 */
#include "ui/main/EmptyState.h"

#include "ui/main/SymbolIcon.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kx {

namespace {

constexpr int iconSize = 48;

} // namespace

EmptyState::EmptyState(QWidget* parent)
    : QWidget(parent)
    , m_icon(new QLabel(this))
    , m_title(new QLabel(this))
    , m_description(new QLabel(this))
{
    QFont titleFont = font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    titleFont.setWeight(QFont::DemiBold);
    m_title->setFont(titleFont);

    QPalette secondary = m_description->palette();
    // Starts from the label's own text colour and lowers only its opacity to 60 %, so the hue
    // still comes from the palette found at construction.
    QColor text = secondary.color(QPalette::WindowText);
    text.setAlphaF(0.6);
    secondary.setColor(QPalette::WindowText, text);
    m_description->setPalette(secondary);
    m_description->setWordWrap(true);

    for (QLabel* label : {m_icon, m_title, m_description})
        label->setAlignment(Qt::AlignCenter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(8);
    // This stretch and the one at the end share the spare height equally, which keeps the block
    // vertically centred.
    layout->addStretch();
    layout->addWidget(m_icon);
    layout->addWidget(m_title);
    layout->addWidget(m_description);
    layout->addStretch();
}

void EmptyState::setContent(const QString& symbol, const QString& title, const QString& description)
{
    m_icon->setPixmap(symbolIcon(symbol).pixmap(iconSize, iconSize, QIcon::Disabled));
    m_title->setText(title);
    m_description->setText(description);
}

QString EmptyState::title() const
{
    return m_title->text();
}

QString EmptyState::description() const
{
    return m_description->text();
}

} // namespace kx
