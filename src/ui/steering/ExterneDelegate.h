#pragma once

#include <QStyledItemDelegate>

namespace kx {

// Paints a row of the "Externe" card with the kit's blocks (person chip,
// project badge, captions with symbols) and a "Nachfassen" button; a click
// on the button asks for the row's follow-up draft.
class ExterneDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Where the button of a row with this rectangle sits.
    static QRect knopfRechteck(const QRect& zeile);
    static int zeilenHoehe();

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

Q_SIGNALS:
    void nachfassen(const QModelIndex& index);
};

} // namespace kx
