/*
 * Turns clicks on a row of area buttons into areaChosen signals and leaves the highlight as it is.
 * Whoever shows the area reports it back through setCurrent, which moves the highlight to the
 * matching button.
 */
#include "ui/main/AreaSwitcher.h"

#include "ui/kit/Kit.h"
#include "ui/main/AreaButton.h"

#include <QHBoxLayout>

namespace kx {

AreaSwitcher::AreaSwitcher(QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(Kit::space::medium, Kit::space::medium, Kit::space::medium, Kit::space::tiny);
    row->setSpacing(Kit::space::small);
    // The people area comes last here, unlike its place among the areas.
    addButton(SidebarMode::meetings, tr("Transkripte"), QStringLiteral("waveform"));
    addButton(SidebarMode::projects, tr("Projekte"), QStringLiteral("folder"));
    addButton(SidebarMode::aufgaben, tr("Aufgaben"), QStringLiteral("checklist"));
    addButton(SidebarMode::planung, tr("Planung"), QStringLiteral("gauge.with.needle"));
    addButton(SidebarMode::personen, tr("Mitarbeiter"), QStringLiteral("person.2"));
}

void AreaSwitcher::addButton(SidebarMode area, const QString& label, const QString& symbol)
{
    auto* button = new AreaButton(area, label, symbol, this);
    connect(button, &AreaButton::clicked, this, [this, area] { Q_EMIT areaChosen(area); });
    // The cast relies on the constructor having installed the QHBoxLayout before its first call
    // here; the same stretch of 1 for each button shares out the spare width evenly.
    static_cast<QHBoxLayout*>(layout())->addWidget(button, 1);
    m_buttons.append(button);
}

void AreaSwitcher::setCurrent(SidebarMode area)
{
    for (AreaButton* button : m_buttons)
        button->setChecked(button->area() == area);
}

} // namespace kx
