/*
 * Shows one Board group and turns mouse and keyboard input into the callbacks it was given. New
 * entries come in through setzen, which updates the model, fits the height and brings the current
 * row back to its entry. Clicks and the Enter key meet in klick, which chooses between folding,
 * status menu and opening; the list itself changes no project data.
 */
#include "ui/board/EintragListe.h"

#include "base/Tageswechsel.h"
#include "ui/board/EintragDelegate.h"
#include "ui/board/EintragModell.h"
#include "ui/kit/StatusKapsel.h"
#include "ui/kit/SymbolIcon.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

namespace kx {

// m_aktionen is declared first, so it holds the callbacks before model and delegate copy `projekt`
// from it; the parameter has been moved from by then.
EintragListe::EintragListe(Aktionen aktionen, QWidget* parent)
    : QListView(parent)
    , m_aktionen(std::move(aktionen))
    , m_modell(new EintragModell(m_aktionen.projekt, this))
    , m_delegate(new EintragDelegate(m_aktionen.projekt, this))
{
    setModel(m_modell);
    setItemDelegate(m_delegate);
    setUniformItemSizes(true);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setAccessibleName(tr("Einträge"));
    connect(m_modell, &QAbstractItemModel::modelReset, this, &EintragListe::anpassen);
    // The rows paint a due date red by today's date.
    connect(&Tageswechsel::programm(), &Tageswechsel::neuerTag, viewport(), qOverload<>(&QWidget::update));
}

void EintragListe::setzen(const Board::Eintraege& eintraege, bool erledigteOffen)
{
    // The keyboard's row belongs to its entry: when the rows change, it goes where that entry went.
    const ProjektAufgabe* vorher = currentIndex().isValid() ? m_modell->eintrag(currentIndex().row()) : nullptr;
    // The id is copied because the model exchanges its pointers in the next call.
    const std::optional<QUuid> aktuell = vorher ? std::optional(vorher->id) : std::nullopt;
    m_modell->setzen(eintraege, erledigteOffen);
    // A model reset calls this already, but a fresh list given no entries causes no reset and
    // still has to be hidden.
    anpassen();
    // The index stays valid when the rows stayed the same. After a reset the entry is searched by
    // id; if it is gone or folded away, no row is current.
    if (!aktuell || currentIndex().isValid())
        return;
    for (int row = 0; row < m_modell->rowCount(); ++row)
        if (const ProjektAufgabe* e = m_modell->eintrag(row); e && e->id == *aktuell) {
            setCurrentIndex(m_modell->index(row));
            return;
        }
}

void EintragListe::anpassen()
{
    setFixedHeight(m_modell->rowCount() * EintragDelegate::zeilenHoehe);
    setVisible(m_modell->rowCount() > 0);
}

QRect EintragListe::kapselRect(int row) const
{
    // The option needs the view's own font, since the width of the identifier shifts the capsule.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QModelIndex index = m_modell->index(row);
    option.rect = visualRect(index);
    return m_delegate->kapselRect(option, index);
}

std::unique_ptr<QMenu> EintragListe::statusMenu(int row)
{
    const ProjektAufgabe* e = m_modell->eintrag(row);
    if (!e)
        return nullptr;
    auto menu = std::make_unique<QMenu>(this);
    // Id and status are copied, so the menu does not rely on the entry pointer after a change to
    // the project.
    const QUuid id = e->id;
    const ProjektAufgabeStatus jetzt = e->status;
    connect(menu.get(), &QMenu::aboutToShow, menu.get(), [this, m = menu.get(), id, jetzt] {
        // Without clearing, a second opening would list the targets twice.
        m->clear();
        for (const ProjektAufgabeStatus ziel : erlaubteUebergaenge(jetzt)) {
            QAction* a = m->addAction(symbolIcon(StatusKapsel::symbol(ziel)), uiLabel(ziel));
            connect(a, &QAction::triggered, this, [this, id, ziel] { m_aktionen.status(id, ziel); });
        }
    });
    return menu;
}

void EintragListe::klick(const QModelIndex& index, const QPoint& pos)
{
    if (!index.isValid())
        return;
    if (m_modell->istKopf(index.row())) {
        m_aktionen.erledigteUmschalten();
        return;
    }
    const ProjektAufgabe* e = m_modell->eintrag(index.row());
    if (!e)
        return;
    const QRect kapsel = kapselRect(index.row());
    if (kapsel.contains(pos)) {
        std::unique_ptr<QMenu> menu = statusMenu(index.row());
        menu->exec(viewport()->mapToGlobal(kapsel.bottomLeft()));
        return;
    }
    m_aktionen.oeffnen(e->id);
}

void EintragListe::mouseReleaseEvent(QMouseEvent* event)
{
    QListView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        klick(indexAt(event->position().toPoint()), event->position().toPoint());
}

void EintragListe::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()) {
        // The point (-1, -1) lies outside the capsule, so Enter opens the entry or folds the group
        // but shows no menu.
        klick(currentIndex(), QPoint(-1, -1));
        return;
    }
    QListView::keyPressEvent(event);
}

} // namespace kx
