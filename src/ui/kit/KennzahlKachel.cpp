#include "ui/kit/KennzahlKachel.h"

#include "ui/kit/Kit.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kx {

KennzahlKachel::KennzahlKachel(const QString& titel, const QString& wert, std::optional<QString> sub, QWidget* parent)
    : QWidget(parent)
    , m_titel(new QLabel(titel, this))
    , m_wert(new QLabel(wert, this))
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(Kit::space::tiny);
    m_titel->setFont(Kit::font(Kit::Text::caption, font()));
    Kit::setTextRole(m_titel, Kit::Role::secondary);
    m_wert->setFont(Kit::semibold(Kit::font(Kit::Text::title3, font())));
    stack->addWidget(m_titel);
    stack->addWidget(m_wert);
    if (sub) {
        m_sub = new QLabel(*sub, this);
        m_sub->setFont(Kit::font(Kit::Text::caption2, font()));
        Kit::setTextRole(m_sub, Kit::Role::tertiary);
        stack->addWidget(m_sub);
    }
    for (QLabel* label : findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
}

void KennzahlKachel::setWert(const QString& wert, Kit::Role rolle)
{
    m_wert->setText(wert);
    if (rolle != m_wertRolle) {
        m_wertRolle = rolle;
        Kit::setTextRole(m_wert, rolle);
    }
}

void KennzahlKachel::setSub(const QString& sub)
{
    if (m_sub)
        m_sub->setText(sub);
}

QStringList KennzahlKachel::zeilen() const
{
    QStringList texts{m_titel->text(), m_wert->text()};
    if (m_sub)
        texts.append(m_sub->text());
    return texts;
}

} // namespace kx
