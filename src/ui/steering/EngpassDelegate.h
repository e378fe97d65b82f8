#pragma once

#include <QStyledItemDelegate>

namespace kx {

// Paints a row of the "Skill-Engpässe" card: a dot and a symbol in the
// row's colour, the text and the project badge.
class EngpassDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static int zeilenHoehe();

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace kx
