#pragma once

#include "model/ProjektAufgabe.h"

#include <QPixmap>
#include <QStyledItemDelegate>

#include <array>

namespace kx {

// What a task row or card paints, one kind per list: its height, its
// clickable parts and the status capsule drawn from one picture per look,
// so a row costs no widget.
class AufgabenDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    enum class Teil { keiner, kapsel, titel, zuordnen, karte };

    explicit AufgabenDelegate(bool kompakteKapsel, QObject* parent = nullptr);

    virtual int hoehe() const = 0;
    // Where a part of the row lies; an empty rectangle for a part the row lacks.
    virtual QRect teilRect(const QStyleOptionViewItem& option, const ProjektAufgabe& a, Teil teil) const = 0;
    // What a row paints, in words and in the order painted: its model keeps
    // it to tell which rows changed, and a screen reader reads it.
    virtual QString vorlesen(const ProjektAufgabe& a) const = 0;
    // The part under a point; the capsule wins over the rest.
    Teil teilBei(const QStyleOptionViewItem& option, const ProjektAufgabe& a, const QPoint& pos) const;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    const QPixmap& kapsel(ProjektAufgabe::Status status) const;
    static const ProjektAufgabe* aufgabeVon(const QModelIndex& index);
    // The soft rounded background of a row or card.
    static void grundMalen(QPainter* painter, const QRect& flaeche, const QPalette& palette);

private:
    bool m_kompakt;
    mutable std::array<QPixmap, 6> m_kapseln;
};

} // namespace kx
