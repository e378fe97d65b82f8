#include "ui/kit/TabChips.h"

#include "ui/kit/Kapsel.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/ZeilenListe.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>

namespace kx {

namespace {

constexpr int scrollMillis = 180;
// How much of the neighbours shows beside a chip scrolled into view.
constexpr int nachbarRand = 48;

QString schluessel(ProjectTab tab)
{
    return QString::number(int(tab));
}

} // namespace

TabChips::TabChips(const Project* projekt, ProjectTab selection, QWidget* parent)
    : QScrollArea(parent)
    , m_selection(selection)
    , m_reihe(new QWidget)
    , m_layout(new QHBoxLayout(m_reihe))
    , m_weitere(new QToolButton(this))
{
    m_chips = new ZeilenListe([this](const QString& s) { return machChip(ProjectTab(s.toInt())); },
                              [](QWidget*, const QString&) {});
    m_chips->setWaagerecht();
    m_chips->setAlleBauen();
    m_chips->setAbstand(Kit::space::row);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_layout->setContentsMargins(0, Kit::space::tiny, 0, Kit::space::tiny);
    m_layout->setSpacing(Kit::space::row);
    m_layout->addWidget(m_chips);
    m_layout->addStretch();
    setWidget(m_reihe);
    m_reihe->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    m_weitere->setObjectName(QStringLiteral("weitereTabs"));
    m_weitere->setAutoRaise(true);
    m_weitere->setIcon(symbolIcon(QStringLiteral("chevron.down")));
    m_weitere->setToolTip(tr("Alle Tabs"));
    m_weitere->setAccessibleName(tr("Alle Tabs"));
    m_weitere->setPopupMode(QToolButton::InstantPopup);
    m_weitere->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    auto* menu = new QMenu(m_weitere);
    connect(menu, &QMenu::aboutToShow, this, &TabChips::weitereMenuFuellen);
    m_weitere->setMenu(menu);
    m_weitere->hide();
    setProjekt(projekt);
    m_gebaut = true;
}

void TabChips::setProjekt(const Project* projekt)
{
    const std::vector<ProjectTab> neu = sichtbareTabs(projekt);
    if (neu == m_sichtbare && m_chips->zeilenGesamt() > 0)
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
    return static_cast<Kapsel*>(m_chips->zeile(schluessel(tab)));
}

void TabChips::showEvent(QShowEvent* event)
{
    QScrollArea::showEvent(event);
    weitereAnpassen();
    scrolleZurAuswahl(false);
}

void TabChips::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    weitereAnpassen();
    // A narrower strip keeps the chosen chip in view; a scroll still moving
    // aimed at the old width.
    if (Kapsel* ziel = chip(m_selection)) {
        const QRect imFenster(ziel->mapTo(viewport(), QPoint(0, 0)), ziel->size());
        const bool laeuft = m_animation && m_animation->state() == QAbstractAnimation::Running;
        if (laeuft || !viewport()->rect().contains(imFenster))
            scrolleZurAuswahl(false);
    }
}

void TabChips::wheelEvent(QWheelEvent* event)
{
    QScrollBar* bar = horizontalScrollBar();
    if (bar->maximum() <= 0) {
        event->ignore(); // nothing to scroll: the page under the strip takes it
        return;
    }
    const QPoint pixel = event->pixelDelta();
    const QPoint winkel = event->angleDelta();
    // A vertical wheel moves the strip sideways; a sideways swipe as it comes.
    int schritt = 0;
    if (!pixel.isNull())
        schritt = std::abs(pixel.x()) > std::abs(pixel.y()) ? pixel.x() : pixel.y();
    else
        schritt = (std::abs(winkel.x()) > std::abs(winkel.y()) ? winkel.x() : winkel.y()) / 2;
    bar->setValue(bar->value() - schritt);
    event->accept();
}

// The chips' row is wider than the strip: the list button takes room at the
// right end, so that it never covers a chip.
void TabChips::weitereAnpassen()
{
    const int breite = m_weitere->sizeHint().width();
    const int noetig = m_reihe->sizeHint().width();
    const bool zuEng = noetig > width();
    setViewportMargins(0, 0, zuEng ? breite : 0, 0);
    m_weitere->setVisible(zuEng);
    if (zuEng)
        m_weitere->setGeometry(width() - breite, 0, breite, height());
}

void TabChips::weitereMenuFuellen()
{
    QMenu* menu = m_weitere->menu();
    menu->clear();
    for (const ProjectTab tab : m_sichtbare) {
        QAction* a = menu->addAction(symbolIcon(symbol(tab)), label(tab));
        a->setCheckable(true);
        a->setChecked(tab == m_selection);
        connect(a, &QAction::triggered, this, [this, tab] { waehle(tab); });
    }
}

void TabChips::baueChips()
{
    std::vector<QString> schluesselListe;
    for (const ProjectTab tab : m_sichtbare)
        schluesselListe.push_back(schluessel(tab));
    m_chips->setZeilen(std::move(schluesselListe));
    faerbe();
    const Kapsel* erster = m_sichtbare.empty() ? nullptr : chip(m_sichtbare.front());
    setFixedHeight(erster ? erster->sizeHint().height() + 2 * Kit::space::tiny : 0);
    weitereAnpassen();
}

Kapsel* TabChips::machChip(ProjectTab tab)
{
    auto* chip = new Kapsel;
    chip->setInteraktiv(true);
    chip->setAbstand(Kit::space::small);
    chip->setInsets(Kit::space::card, Kit::space::row);
    chip->setToolTip(label(tab));
    connect(chip, &Kapsel::clicked, this, [this, tab] { waehle(tab); });
    return chip;
}

void TabChips::faerbe()
{
    for (const ProjectTab tab : m_sichtbare) {
        Kapsel* c = chip(tab);
        const bool aktiv = tab == m_selection;
        const Kit::Role vorne = aktiv ? Kit::Role::onAccent : Kit::Role::primary;
        c->setTeile({
            {.symbol = symbol(tab), .symbolPoints = 11, .role = vorne},
            {.text = label(tab), .style = Kit::Text::callout, .bold = false, .role = vorne},
        });
        c->setFont(aktiv ? Kit::semibold(font()) : font());
        c->setFuellung(aktiv ? Kapsel::Fuellung{Kit::Role::accent, 1.0}
                             : Kapsel::Fuellung{Kit::Role::quaternary, Kit::alpha::softFill});
        c->setCheckable(true);
        c->setChecked(aktiv);
    }
}

void TabChips::scrolleZurAuswahl(bool animiert)
{
    if (m_animation)
        m_animation->stop();
    Kapsel* ziel = chip(m_selection);
    if (!ziel)
        return;
    // The chosen chip is set in a bolder font: the row and the scroll range
    // take its new width before it is brought into view.
    m_chips->layout()->invalidate();
    m_chips->layout()->activate();
    m_chips->updateGeometry();
    m_layout->invalidate();
    m_layout->activate();
    QEvent anfrage(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(this, &anfrage);
    QScrollBar* bar = horizontalScrollBar();
    const int vorher = bar->value();
    ensureWidgetVisible(ziel, nachbarRand, 0);
    if (!animiert || !isVisible())
        return;
    const int nachher = bar->value();
    bar->setValue(vorher);
    m_animation = new QPropertyAnimation(bar, "value", this);
    m_animation->setDuration(scrollMillis);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    m_animation->setStartValue(vorher);
    m_animation->setEndValue(nachher);
    m_animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void TabChips::waehle(ProjectTab tab)
{
    const bool anders = tab != m_selection;
    setSelection(tab);
    if (anders)
        Q_EMIT selectionChanged(tab);
}

} // namespace kx
