#pragma once

#include "model/ProjektAufgabe.h"

#include <QStyledItemDelegate>

#include <optional>

namespace kx {

struct Project;

// Paints a row of the tenant-wide pool with the kit's own blocks (priority
// dot, status capsule, project badge, person and due-date chips), drawn
// from stand-in widgets so the row looks like its widget counterparts.
class TenantPoolDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int zeilenHoehe = 34;

    // The effective remaining effort in the user's locale ("2,5 PT"); none when not above 0.
    static std::optional<QString> aufwandText(const ProjektAufgabe& aufgabe, const Project& projekt);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace kx
