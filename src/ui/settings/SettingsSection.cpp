/*
 * Builds the shared frame of a settings section: a card whose content column takes a form layout
 * first, so whatever is added to that column later lands below the labelled rows. The footer label
 * sits outside the card in the outer stack, and setFusszeile ties its visibility to its text.
 */
#include "ui/settings/SettingsSection.h"

#include "ui/kit/Kit.h"
#include "ui/kit/SectionCard.h"

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kx {

SettingsSection::SettingsSection(const QString& titel, const QString& icon, QWidget* parent)
    : QWidget(parent)
    , m_karte(new SectionCard(titel, icon, std::nullopt, this))
    , m_form(new QFormLayout)
    , m_fuss(new QLabel(this))
{
    m_form->setContentsMargins(0, 0, 0, 0);
    m_form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_form->setRowWrapPolicy(QFormLayout::DontWrapRows);
    m_form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_form->setHorizontalSpacing(Kit::space::card);
    m_form->setVerticalSpacing(Kit::space::medium);
    // The form is created without a parent; adding it to the card's column gives it an owner.
    m_karte->inhalt()->addLayout(m_form);

    m_fuss->setWordWrap(true);
    // Plain text keeps characters such as < literal instead of letting Qt detect markup.
    m_fuss->setTextFormat(Qt::PlainText);
    m_fuss->setFont(Kit::font(Kit::Text::caption, font()));
    m_fuss->setContentsMargins(Kit::space::card, 0, Kit::space::card, 0);
    Kit::setTextRole(m_fuss, Kit::Role::secondary);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(Kit::space::row);
    stack->addWidget(m_karte);
    stack->addWidget(m_fuss);
    setAccessibleName(titel);
}

QString SettingsSection::titel() const
{
    return m_karte->titel();
}

QVBoxLayout* SettingsSection::inhalt() const
{
    return m_karte->inhalt();
}

void SettingsSection::setFusszeile(const QString& text)
{
    m_fuss->setText(text);
    // A hidden label takes neither height nor stack spacing, so an empty footer leaves no gap.
    m_fuss->setVisible(!text.isEmpty());
}

QString SettingsSection::fusszeile() const
{
    return m_fuss->text();
}

} // namespace kx
