#include "ui/steering/TenantPoolSektion.h"

#include "base/Tageswechsel.h"
#include "ui/kit/Kit.h"
#include "ui/kit/KlickFlaeche.h"
#include "ui/steering/TenantPoolDelegate.h"
#include "ui/steering/TenantPoolModell.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace kx {

TenantPoolSektion::TenantPoolSektion(std::function<void(const QString&)> onOpenProjekt, QWidget* parent)
    : SectionCard(tr("Arbeitspool über alle Projekte"), QStringLiteral("tray.full"), QString(), parent)
    , m_onOpenProjekt(std::move(onOpenProjekt))
    , m_modell(new TenantPoolModell(this))
    , m_liste(new QListView(this))
    , m_leer(Kit::textLabel(tr("Der Pool ist leer."), Kit::Text::caption, this))
{
    Kit::setTextRole(m_leer, Kit::Role::secondary);
    m_liste->setModel(m_modell);
    m_liste->setItemDelegate(new TenantPoolDelegate(m_liste));
    m_liste->setFrameShape(QFrame::NoFrame);
    m_liste->setSelectionMode(QAbstractItemView::NoSelection);
    m_liste->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_liste->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_liste->setMouseTracking(true);
    m_liste->viewport()->setAttribute(Qt::WA_Hover);
    m_liste->setAccessibleName(tr("Arbeitspool über alle Projekte"));
    QPalette pal = m_liste->palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    m_liste->setPalette(pal);
    m_liste->viewport()->setAutoFillBackground(false);
    // The rows paint a due date red by today's date.
    connect(&Tageswechsel::programm(), &Tageswechsel::neuerTag, m_liste->viewport(), qOverload<>(&QWidget::update));
    inhalt()->addWidget(m_leer);
    inhalt()->addWidget(m_liste);
    // A click, or Return or Space on the current row, opens the row's project;
    // the owner of the view decides how. Not the view's "activated": some
    // styles activate on a single click anywhere.
    connect(m_liste, &QAbstractItemView::clicked, this, &TenantPoolSektion::oeffnen);
    m_liste->installEventFilter(this);
    connect(m_modell, &QAbstractItemModel::dataChanged, this, &TenantPoolSektion::hoeheAnpassen);
}

bool TenantPoolSektion::eventFilter(QObject* objekt, QEvent* event)
{
    if (objekt == m_liste && event->type() == QEvent::KeyPress
        && KlickFlaeche::istAusloeser(static_cast<QKeyEvent*>(event)) && m_liste->currentIndex().isValid()) {
        oeffnen(m_liste->currentIndex());
        return true;
    }
    // A row's lines follow the width: the rows are measured again, and the list grows or shrinks with them.
    if (objekt == m_liste && event->type() == QEvent::Resize) {
        const auto* groesse = static_cast<QResizeEvent*>(event);
        if (groesse->size().width() != groesse->oldSize().width())
            hoeheAnpassen();
    }
    return SectionCard::eventFilter(objekt, event);
}

void TenantPoolSektion::oeffnen(const QModelIndex& index) const
{
    if (m_onOpenProjekt && index.isValid())
        m_onOpenProjekt(index.data(TenantPoolModell::ProjektIdRolle).toString());
}

void TenantPoolSektion::zeigen(std::shared_ptr<const SteuerungsStand> stand)
{
    const int anzahl = int(stand->pool.size());
    setUntertitel(tr("%n Aufgaben bereit — tenant-weit nach Dringlichkeit. Klick öffnet das Projekt.", nullptr, anzahl));
    m_modell->setStand(std::move(stand));
    m_leer->setVisible(anzahl == 0);
    m_liste->setVisible(anzahl > 0);
    hoeheAnpassen();
}

void TenantPoolSektion::hoeheAnpassen()
{
    // The page scrolls, not the list: it is as high as its rows.
    m_liste->doItemsLayout();
    QStyleOptionViewItem option;
    option.initFrom(m_liste);
    int h = 2 * m_liste->frameWidth();
    for (int i = 0; i < m_modell->rowCount(); ++i)
        h += m_liste->itemDelegate()->sizeHint(option, m_modell->index(i, 0)).height() + 2 * m_liste->spacing();
    m_liste->setFixedHeight(h);
}

} // namespace kx
