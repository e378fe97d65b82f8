#pragma once

#include "ui/sprints/AufgabenDelegate.h"

namespace kx {

// One card of the Kanban board: title in up to two lines, responsible name
// and due date, status capsule. The whole card opens its task.
class KarteDelegate : public AufgabenDelegate {
    Q_OBJECT
public:
    explicit KarteDelegate(QObject* parent = nullptr);

    int hoehe() const override { return 92; }
    QRect teilRect(const QStyleOptionViewItem& option, const ProjektAufgabe& a, Teil teil) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QString vorlesen(const ProjektAufgabe& a) const override;

    // The due date as the card shows it ("7. März") and whether it is red.
    static QString fristText(const ProjektAufgabe& a);
    static bool fristRot(const ProjektAufgabe& a);
};

} // namespace kx
