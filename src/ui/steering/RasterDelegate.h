#pragma once

#include <QStyledItemDelegate>

namespace kx {

struct AuslastungsZelle;

// Paints the cells of a week grid from the model's typed roles: the name
// column by row kind, the weeks as coloured cells, the capacity column.
class RasterDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void nameMalen(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void zelleMalen(QPainter* p, const QStyleOptionViewItem& option, const AuslastungsZelle& zelle) const;
    void kapazitaetMalen(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const;
};

} // namespace kx
