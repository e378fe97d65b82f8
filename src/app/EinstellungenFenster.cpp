/*
 * Builds a window with one card for the interface language and keeps its combo box in step with
 * the stored default. A pick by the user is written through SprachEinstellung; a change of that
 * key, whoever made it, comes back through folgeSprache, which selects the matching entry again.
 */
#include "app/EinstellungenFenster.h"

#include "app/SprachEinstellung.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SectionCard.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kx {

EinstellungenFenster::EinstellungenFenster(UserDefaults& defaults, QWidget* parent)
    : QWidget(parent)
    , m_defaults(defaults)
    , m_sprache(new QComboBox(this))
{
    setWindowTitle(tr("Einstellungen"));
    setMinimumWidth(460);

    auto* karte = new SectionCard(tr("Sprache"), QStringLiteral("character.book.closed"), std::nullopt, this);
    auto* form = new QFormLayout;
    // The raw value travels as item data, so reading and finding an entry never depend on its
    // translated label.
    for (const AppSprache sprache : alleAppSprachen)
        m_sprache->addItem(SprachEinstellung::label(sprache), SprachEinstellung::rohwert(sprache));
    m_sprache->setAccessibleName(tr("Sprache"));
    form->addRow(tr("Sprache"), m_sprache);
    karte->inhalt()->addLayout(form);
    auto* fusszeile = new QLabel(tr("Wirkt nach einem Neustart der App vollständig. Deutsch ist die Ausgangssprache; "
                                    "nicht übersetzte Texte erscheinen weiterhin auf Deutsch."),
                                 karte);
    fusszeile->setWordWrap(true);
    fusszeile->setFont(Kit::font(Kit::Text::caption, font()));
    Kit::setTextRole(fusszeile, Kit::Role::secondary);
    karte->inhalt()->addWidget(fusszeile);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(Kit::margins(Kit::space::window));
    stack->addWidget(karte);
    stack->addStretch();

    // activated fires for a user's pick only, not for setCurrentIndex, so folgeSprache can move
    // the selection without writing the default again.
    connect(m_sprache, &QComboBox::activated, this, [this](int index) {
        if (const auto sprache = SprachEinstellung::ausRohwert(m_sprache->itemData(index).toString()))
            SprachEinstellung::setzen(m_defaults, *sprache);
    });
    connect(&m_defaults, &UserDefaults::changed, this, [this](const QString& key) {
        if (key == appSpracheDefault.key)
            folgeSprache();
    });
    // The signal reports later changes only; the first selection has to be made here, once the
    // entries exist.
    folgeSprache();
}

void EinstellungenFenster::folgeSprache()
{
    m_sprache->setCurrentIndex(m_sprache->findData(SprachEinstellung::rohwert(SprachEinstellung::aktuell(m_defaults))));
}

} // namespace kx
