#include "ui/steering/ExterneSektion.h"

#include "ui/kit/Kit.h"
#include "ui/steering/ExterneDelegate.h"
#include "ui/steering/ExterneModell.h"

#include <QKeyEvent>
#include <QListView>

namespace kx {

ExterneSektion::ExterneSektion(QWidget* parent)
    : SectionCard(tr("Externe"), QStringLiteral("person.badge.clock"),
                  tr("Nur gebucht, keine Kapazitätsplanung — Stille und Überfälliges im Blick behalten."), parent)
    , m_modell(new ExterneModell(this))
    , m_liste(new QListView(this))
{
    auto* delegate = new ExterneDelegate(m_liste);
    m_liste->setModel(m_modell);
    m_liste->setItemDelegate(delegate);
    m_liste->setUniformItemSizes(true);
    m_liste->setFrameShape(QFrame::NoFrame);
    m_liste->setSelectionMode(QAbstractItemView::NoSelection);
    m_liste->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_liste->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_liste->setAccessibleName(tr("Externe"));
    QPalette pal = m_liste->palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    m_liste->setPalette(pal);
    m_liste->viewport()->setAutoFillBackground(false);
    inhalt()->addWidget(m_liste);
    // The button by mouse, Enter or Space on the current row by keyboard. Not
    // the view's "activated": some styles activate on a single click anywhere.
    connect(delegate, &ExterneDelegate::nachfassen, this, &ExterneSektion::entwurfFuer);
    m_liste->installEventFilter(this);
}

bool ExterneSektion::eventFilter(QObject* objekt, QEvent* event)
{
    if (objekt == m_liste && event->type() == QEvent::KeyPress) {
        const int taste = static_cast<QKeyEvent*>(event)->key();
        if (taste == Qt::Key_Return || taste == Qt::Key_Enter || taste == Qt::Key_Space) {
            entwurfFuer(m_liste->currentIndex());
            return true;
        }
    }
    return SectionCard::eventFilter(objekt, event);
}

bool ExterneSektion::zeigen(const SteuerungsStand& stand)
{
    m_modell->setEintraege(stand.externe);
    const int anzahl = m_modell->rowCount();
    // The page scrolls, not the list: it is as high as its rows.
    m_liste->setFixedHeight(anzahl * ExterneDelegate::zeilenHoehe() + 2 * m_liste->frameWidth());
    setVisible(anzahl > 0);
    return anzahl > 0;
}

QRect ExterneSektion::knopfRechteck(int row) const
{
    return ExterneDelegate::knopfRechteck(m_liste->visualRect(m_modell->index(row)));
}

void ExterneSektion::entwurfFuer(const QModelIndex& index)
{
    // The draft is a snapshot of the moment of the click: later changes do not reach it.
    if (index.isValid() && index.row() < m_modell->rowCount()) {
        const SteuerungsStand::Extern& e = m_modell->eintrag(index.row());
        Q_EMIT nachfassen(NachfassEntwurf{*e.projekt, e.status});
    }
}

} // namespace kx
