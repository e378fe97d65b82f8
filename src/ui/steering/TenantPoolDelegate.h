#pragma once

#include "model/ProjektAufgabe.h"
#include "ui/steering/SteuerungsStand.h"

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

    static constexpr int zeilenHoehe = 34; // of a row on one line

    // Where a row's parts go and in which form; painting and the tool tip
    // read the same. An x of -1: the part is not shown.
    struct Anordnung {
        QRect innen;
        QRect linie; // of the title
        QRect rechteLinie; // of person, due date and effort: the title's, or one under it
        int hoehe = 0; // of the whole row
        int statusX = 0;
        int titelX = 0;
        QString titel; // as shown, "…" at its end when cut
        int titelBreite = 0;
        QString badge;
        int badgeX = -1;
        QRect badgeLinie; // the title's, or the one under it
        QString person; // the name as shown, perhaps shortened
        int personX = 0;
        int personBreite = 0;
        int fristX = -1;
        std::optional<QString> aufwand;
        int aufwandX = -1;
        int chevronX = 0;
    };
    static Anordnung anordnen(const QStyleOptionViewItem& option, const SteuerungsStand::PoolAufgabe& zeile);

    // The effective remaining effort in the user's locale ("2,5 PT"); none when not above 0.
    static std::optional<QString> aufwandText(const ProjektAufgabe& aufgabe, const Project& projekt);
    // What a row paints, in words and in the order painted, for a screen reader.
    static QString vorlesen(const SteuerungsStand::PoolAufgabe& z);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
};

} // namespace kx
