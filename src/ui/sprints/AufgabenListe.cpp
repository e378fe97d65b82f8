/*
 * Shows tasks as a list view exactly as tall as its rows, leaving scrolling to the areas around
 * it. The delegate defines where each part of a row lies; mouse, tooltip and focus ring handling
 * all ask it through optionFuer, so they agree on the geometry. Mouse clicks and keys both end in
 * klicken, which opens a menu or calls one of the supplied actions. New tasks enter through
 * setzen, and a model reset then adjusts height and visibility.
 */
#include "ui/sprints/AufgabenListe.h"

#include "ui/kit/Kit.h"
#include "ui/kit/KlickFlaeche.h"
#include "ui/kit/StatusKapsel.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/sprints/SprintAufgabenModell.h"

#include <QMenu>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QToolTip>

namespace kx {

// The model's function keeps the raw delegate pointer, which is why the delegate must live as long
// as the list; setParent below makes the list its owner.
AufgabenListe::AufgabenListe(AufgabenDelegate* delegate, Aktionen aktionen, QWidget* parent)
    : QListView(parent)
    , m_aktionen(std::move(aktionen))
    , m_modell(new SprintAufgabenModell([delegate](const ProjektAufgabe& a) { return delegate->vorlesen(a); }, this))
    , m_delegate(delegate)
{
    m_delegate->setParent(this);
    setModel(m_modell);
    setItemDelegate(m_delegate);
    // Lets the view ask for one size and reuse it, which holds because every row has the
    // delegate's hoehe.
    setUniformItemSizes(true);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::TabFocus);
    // Without tracking, move events arrive only while a button is pressed, and the hand cursor
    // would not follow the pointer.
    setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setAccessibleName(tr("Aufgaben"));
    connect(m_modell, &QAbstractItemModel::modelReset, this, &AufgabenListe::anpassen);
    anpassen();
}

void AufgabenListe::setzen(std::vector<const ProjektAufgabe*> aufgaben)
{
    // The keyboard's row stays on its task when the rows are set anew.
    const QUuid aktuell = currentIndex().data(SprintAufgabenModell::IdRolle).toUuid();
    m_modell->setzen(std::move(aufgaben));
    if (const int row = m_modell->zeileVon(aktuell); !aktuell.isNull() && row >= 0 && currentIndex().row() != row)
        setCurrentIndex(m_modell->index(row));
}

void AufgabenListe::anpassen()
{
    // Five rows of 40 pixels give a height of 200. An empty list is hidden altogether.
    setFixedHeight(m_modell->rowCount() * m_delegate->hoehe());
    setVisible(m_modell->rowCount() > 0);
}

// Rebuilds the option a delegate would get from the view, outside of painting. Its rectangle is in
// viewport coordinates, as are the mouse positions compared with it.
QStyleOptionViewItem AufgabenListe::optionFuer(int row) const
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(m_modell->index(row));
    return option;
}

QRect AufgabenListe::teilRect(int row, AufgabenDelegate::Teil teil) const
{
    const ProjektAufgabe* a = m_modell->aufgabe(row);
    return a ? m_delegate->teilRect(optionFuer(row), *a, teil) : QRect();
}

AufgabenDelegate::Teil AufgabenListe::teilBei(const QPoint& pos, int* row) const
{
    *row = indexAt(pos).row();
    // Beside the rows indexAt is invalid and the row is -1; this relies on the model answering
    // null for it.
    const ProjektAufgabe* a = m_modell->aufgabe(*row);
    return a ? m_delegate->teilBei(optionFuer(*row), *a, pos) : AufgabenDelegate::Teil::keiner;
}

std::unique_ptr<QMenu> AufgabenListe::statusMenu(int row)
{
    const ProjektAufgabe* a = m_modell->aufgabe(row);
    if (!a)
        return nullptr;
    auto menu = std::make_unique<QMenu>(this);
    // The actions capture the id rather than the task pointer, since the rows can be replaced
    // while the menu is open.
    const QUuid id = a->id;
    for (const ProjektAufgabe::Status ziel : erlaubteUebergaenge(a->status)) {
        QAction* eintrag = menu->addAction(symbolIcon(StatusKapsel::symbol(ziel)), uiLabel(ziel));
        connect(eintrag, &QAction::triggered, this, [this, id, ziel] { m_aktionen.status(id, ziel); });
    }
    return menu;
}

std::unique_ptr<QMenu> AufgabenListe::zuordnenMenu(int row)
{
    const ProjektAufgabe* a = m_modell->aufgabe(row);
    // The assignment action is optional; without it there is no menu and a click on that part does
    // nothing.
    if (!a || !m_aktionen.zuordnen)
        return nullptr;
    return m_aktionen.zuordnen(*a, this);
}

void AufgabenListe::klicken(int row, AufgabenDelegate::Teil teil)
{
    const ProjektAufgabe* a = m_modell->aufgabe(row);
    if (!a)
        return;
    using Teil = AufgabenDelegate::Teil;
    const QRect r = teilRect(row, teil);
    if (teil == Teil::kapsel || teil == Teil::zuordnen) {
        std::unique_ptr<QMenu> menu = teil == Teil::kapsel ? statusMenu(row) : zuordnenMenu(row);
        // The menu opens at the lower left corner of the clicked part. exec runs its own event
        // loop, during which the tasks may change, so the task pointer is not used after it.
        if (menu)
            menu->exec(viewport()->mapToGlobal(r.bottomLeft()));
    } else if (teil == Teil::titel || teil == Teil::karte) {
        m_aktionen.oeffnen(a->id);
    }
}

void AufgabenListe::mouseReleaseEvent(QMouseEvent* event)
{
    QListView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    int row = -1;
    const AufgabenDelegate::Teil teil = teilBei(event->position().toPoint(), &row);
    klicken(row, teil);
}

void AufgabenListe::mouseMoveEvent(QMouseEvent* event)
{
    QListView::mouseMoveEvent(event);
    int row = -1;
    const bool klickbar = teilBei(event->position().toPoint(), &row) != AufgabenDelegate::Teil::keiner;
    viewport()->setCursor(klickbar ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void AufgabenListe::keyPressEvent(QKeyEvent* event)
{
    const int row = currentIndex().row();
    // The Menu key and Shift+F10 open the status menu of the current row, while the trigger keys
    // act like a click on the card and open the task.
    const bool menuTaste = event->key() == Qt::Key_Menu || (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    if (row >= 0 && (KlickFlaeche::istAusloeser(event) || menuTaste)) {
        klicken(row, menuTaste ? AufgabenDelegate::Teil::kapsel : AufgabenDelegate::Teil::karte);
        return;
    }
    QListView::keyPressEvent(event);
}

void AufgabenListe::paintEvent(QPaintEvent* event)
{
    // The rows are painted first so that the focus ring lies on top of them.
    QListView::paintEvent(event);
    const int row = currentIndex().row();
    if (!hasFocus() || row < 0)
        return;
    const QRect karte = teilRect(row, AufgabenDelegate::Teil::karte);
    QPainter p(viewport());
    // Where a delegate has no card part its rectangle is empty, and the ring goes around the whole
    // row instead.
    KlickFlaeche::fokusRing(p, QRectF(karte.isValid() ? karte : visualRect(currentIndex())), palette(), Kit::radius::row);
}

void AufgabenListe::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QListView::currentChanged(current, previous);
    zeileZeigen();
}

void AufgabenListe::focusInEvent(QFocusEvent* event)
{
    QListView::focusInEvent(event);
    // Needed besides currentChanged: when focus returns to a list whose current row is unchanged,
    // no change is reported.
    zeileZeigen();
}

// The list does not scroll itself: the board beside and the page below bring
// the keyboard's row into view, or its ring moves on out of sight.
void AufgabenListe::zeileZeigen()
{
    const QModelIndex index = currentIndex();
    if (!index.isValid() || !hasFocus())
        return;
    const QRect zeile = visualRect(index);
    // Walks outwards through every enclosing scroll area, mapping the row anew for each, as an
    // inner area may just have moved it.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* rahmen = qobject_cast<QScrollArea*>(w); rahmen && rahmen->widget()) {
            const QPoint mitte = viewport()->mapTo(rahmen->widget(), zeile.center());
            // Half the row plus 8 as margin around its centre brings the full row into view with a
            // small border: a row of 300 by 40 gives margins of 158 and 28.
            rahmen->ensureVisible(mitte.x(), mitte.y(), zeile.width() / 2 + 8, zeile.height() / 2 + 8);
        }
}

bool AufgabenListe::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QListView::viewportEvent(event);
    auto* hilfe = static_cast<QHelpEvent*>(event);
    int row = -1;
    if (teilBei(hilfe->pos(), &row) == AufgabenDelegate::Teil::zuordnen && !m_zuordnenHilfe.isEmpty())
        QToolTip::showText(hilfe->globalPos(), m_zuordnenHilfe, viewport());
    else
        QToolTip::hideText();
    // Marks the event as handled, so the base view does not show a tooltip of its own.
    return true;
}

} // namespace kx
