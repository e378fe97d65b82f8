#include "ui/kit/EmptyState.h"

#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kx {

EmptyState::EmptyState(QWidget* parent)
    : QWidget(parent)
    , m_icon(new QLabel(this))
    , m_title(new QLabel(this))
    , m_description(new QLabel(this))
{
    m_title->setFont(Kit::semibold(Kit::font(Kit::Text::title2, font())));
    Kit::setTextRole(m_description, Kit::Role::secondary);
    m_description->setWordWrap(true);

    for (QLabel* label : {m_icon, m_title, m_description}) {
        label->setAlignment(Qt::AlignCenter);
        label->setTextFormat(Qt::PlainText);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Kit::margins(Kit::space::page));
    layout->setSpacing(Kit::space::medium);
    layout->addStretch();
    layout->addWidget(m_icon);
    layout->addWidget(m_title);
    layout->addWidget(m_description);
    layout->addStretch();
}

void EmptyState::setContent(const QString& symbol, const QString& title, const QString& description)
{
    m_symbol = symbol;
    m_icon->setPixmap(symbolPixmap(symbol, Kit::symbol::empty, Kit::colour(Kit::Role::tertiary, palette()),
                                   devicePixelRatioF()));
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
