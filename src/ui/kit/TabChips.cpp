#include "ui/kit/TabChips.h"

#include "ui/kit/Kapsel.h"

#include <QHBoxLayout>
#include <QPropertyAnimation>
#include <QScrollBar>

#include <algorithm>

namespace kx {

namespace {

constexpr int scrollMillis = 180;

} // namespace

TabChips::TabChips(const Project* projekt, ProjectTab selection, QWidget* parent)
    : QScrollArea(parent)
    , m_selection(selection)
    , m_reihe(new QWidget)
    , m_layout(new QHBoxLayout(m_reihe))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_layout->setContentsMargins(0, Kit::space::tiny, 0, Kit::space::tiny);
    m_layout->setSpacing(Kit::space::row);
    setWidget(m_reihe);
    m_reihe->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setProjekt(projekt);
    m_gebaut = true;
}

void TabChips::setProjekt(const Project* projekt)
{
    const std::vector<ProjectTab> neu = sichtbareTabs(projekt);
    if (neu == m_sichtbare && !m_chips.empty())
        return;
    m_sichtbare = neu;
    baueChips();
    // Only a change of the list resets a hidden selection, never the first showing.
    if (m_gebaut && std::find(m_sichtbare.begin(), m_sichtbare.end(), m_selection) == m_sichtbare.end())
        waehle(ProjectTab::uebersicht);
}

void TabChips::setSelection(ProjectTab tab)
{
    if (tab == m_selection)
        return;
    m_selection = tab;
    faerbe();
    scrolleZurAuswahl(true);
}

Kapsel* TabChips::chip(ProjectTab tab) const
{
    const auto it = std::find(m_sichtbare.begin(), m_sichtbare.end(), tab);
    return it == m_sichtbare.end() ? nullptr : m_chips[std::size_t(it - m_sichtbare.begin())];
}

void TabChips::showEvent(QShowEvent* event)
{
    QScrollArea::showEvent(event);
    scrolleZurAuswahl(false);
}

void TabChips::baueChips()
{
    for (Kapsel* chip : m_chips)
        delete chip;
    m_chips.clear();
    while (QLayoutItem* item = m_layout->takeAt(0))
        delete item;
    for (const ProjectTab tab : m_sichtbare) {
        auto* chip = new Kapsel(m_reihe);
        chip->setInteraktiv(true);
        chip->setAbstand(Kit::space::small);
        chip->setInsets(Kit::space::card, Kit::space::row);
        chip->setToolTip(label(tab));
        connect(chip, &Kapsel::clicked, this, [this, tab] { waehle(tab); });
        m_layout->addWidget(chip);
        m_chips.push_back(chip);
    }
    m_layout->addStretch();
    faerbe();
    setFixedHeight(m_chips.empty() ? 0 : m_chips.front()->sizeHint().height() + 2 * Kit::space::tiny);
}

void TabChips::faerbe()
{
    for (std::size_t i = 0; i < m_chips.size(); ++i) {
        const bool aktiv = m_sichtbare[i] == m_selection;
        const Kit::Role vorne = aktiv ? Kit::Role::onAccent : Kit::Role::primary;
        m_chips[i]->setTeile({
            {.symbol = symbol(m_sichtbare[i]), .symbolPoints = 11, .role = vorne},
            {.text = label(m_sichtbare[i]), .style = Kit::Text::callout, .bold = false, .role = vorne},
        });
        m_chips[i]->setFont(aktiv ? Kit::semibold(font()) : font());
        m_chips[i]->setFuellung(aktiv ? Kapsel::Fuellung{Kit::Role::accent, 1.0}
                                      : Kapsel::Fuellung{Kit::Role::quaternary, Kit::alpha::softFill});
        m_chips[i]->setCheckable(true);
        m_chips[i]->setChecked(aktiv);
    }
}

void TabChips::scrolleZurAuswahl(bool animiert)
{
    Kapsel* ziel = chip(m_selection);
    if (!ziel)
        return;
    QScrollBar* bar = horizontalScrollBar();
    const int vorher = bar->value();
    ensureWidgetVisible(ziel, 0, 0);
    if (!animiert || !isVisible())
        return;
    const int nachher = bar->value();
    bar->setValue(vorher);
    auto* animation = new QPropertyAnimation(bar, "value", this);
    animation->setDuration(scrollMillis);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->setStartValue(vorher);
    animation->setEndValue(nachher);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void TabChips::waehle(ProjectTab tab)
{
    const bool anders = tab != m_selection;
    setSelection(tab);
    if (anders)
        Q_EMIT selectionChanged(tab);
}

} // namespace kx
