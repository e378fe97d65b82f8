/*
 * Supplies what the concrete row and card delegates share: hit testing over the rectangles they
 * define, a fixed row height, and cached pictures of the status capsule. Subclasses provide the
 * geometry and painting, and fetch the task behind an index through aufgabeVon.
 */
#include "ui/sprints/AufgabenDelegate.h"

#include "ui/kit/Kit.h"
#include "ui/kit/StatusKapsel.h"
#include "ui/sprints/SprintAufgabenModell.h"

#include <QPainter>
#include <QPainterPath>

namespace kx {

AufgabenDelegate::AufgabenDelegate(bool kompakteKapsel, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_kompakt(kompakteKapsel)
{
}

AufgabenDelegate::Teil AufgabenDelegate::teilBei(const QStyleOptionViewItem& option, const ProjektAufgabe& a,
                                                 const QPoint& pos) const
{
    // Parts may overlap, so the first hit wins and the card comes last: a point inside both title
    // and card counts as the title.
    for (const Teil t : {Teil::kapsel, Teil::zuordnen, Teil::titel, Teil::karte})
        if (teilRect(option, a, t).contains(pos))
            return t;
    return Teil::keiner;
}

QSize AufgabenDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return {option.rect.width(), hoehe()};
}

const QPixmap& AufgabenDelegate::kapsel(ProjektAufgabe::Status status) const
{
    // The status value is the array index, so it must stay below the array's size of 6. A picture
    // is made on first use; the temporary capsule widget ends with the block.
    QPixmap& bild = m_kapseln[std::size_t(status)];
    if (bild.isNull()) {
        // With a change callback the capsule shows its chevron, as the live one does.
        StatusKapsel k(status, m_kompakt, [](ProjektAufgabe::Status) {});
        k.resize(k.sizeHint());
        bild = k.grab();
    }
    return bild;
}

const ProjektAufgabe* AufgabenDelegate::aufgabeVon(const QModelIndex& index)
{
    // A model of another type yields null, so callers have to test the result.
    const auto* modell = qobject_cast<const SprintAufgabenModell*>(index.model());
    return modell ? modell->aufgabe(index.row()) : nullptr;
}

void AufgabenDelegate::grundMalen(QPainter* painter, const QRect& flaeche, const QPalette& palette)
{
    QPainterPath grund;
    grund.addRoundedRect(QRectF(flaeche), Kit::radius::row, Kit::radius::row);
    painter->fillPath(grund, Kit::withAlpha(Kit::colour(Kit::Role::quaternary, palette), Kit::alpha::cardFill));
}

} // namespace kx
