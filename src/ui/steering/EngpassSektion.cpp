/*
 * Shows the skill bottlenecks as a plain list that blends into its card. zeigen fills the model
 * first, then fits the height of the list to the number of rows and hides the card if there are
 * none.
 */
#include "ui/steering/EngpassSektion.h"

#include "ui/steering/EngpassDelegate.h"
#include "ui/steering/EngpassModell.h"

#include <QListView>

namespace kx {

EngpassSektion::EngpassSektion(QWidget* parent)
    : SectionCard(tr("Skill-Engpässe"), QStringLiteral("wrench.and.screwdriver"), tr("Bedarf ÷ interne Kapazität bis zum nächsten Gate."),
                  parent)
    , m_modell(new EngpassModell(this))
    , m_liste(new QListView(this))
{
    m_liste->setModel(m_modell);
    // The view does not take ownership of its delegate, so the list is also made its parent.
    m_liste->setItemDelegate(new EngpassDelegate(m_liste));
    m_liste->setUniformItemSizes(true);
    m_liste->setFrameShape(QFrame::NoFrame);
    m_liste->setSelectionMode(QAbstractItemView::NoSelection);
    m_liste->setFocusPolicy(Qt::NoFocus); // nothing to act on in a row
    m_liste->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_liste->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_liste->setAccessibleName(tr("Skill-Engpässe"));
    // With a transparent base and a viewport that does not fill itself, the card shows through
    // behind the rows.
    QPalette pal = m_liste->palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    m_liste->setPalette(pal);
    m_liste->viewport()->setAutoFillBackground(false);
    inhalt()->addWidget(m_liste);
}

bool EngpassSektion::zeigen(const SteuerungsStand& stand)
{
    // Must come first, as the row count below is read from the model.
    m_modell->setEintraege(stand.engpaesse);
    const int anzahl = m_modell->rowCount();
    // The page scrolls, not the list: it is as high as its rows.
    m_liste->setFixedHeight(anzahl * EngpassDelegate::zeilenHoehe() + 2 * m_liste->frameWidth());
    setVisible(anzahl > 0);
    return anzahl > 0;
}

} // namespace kx
