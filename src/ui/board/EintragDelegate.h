#pragma once

#include "model/ProjektAufgabeStatus.h"

#include <QHash>
#include <QStyledItemDelegate>

#include <array>
#include <functional>
#include <memory>

namespace kx {

class FristChip;
class Kapsel;
class PersonChip;
class StatusKapsel;
struct Project;

// Paints one Board row (identifier, status capsule, marks, title, person,
// due date, remaining effort) or the header of a done group. The kit's
// capsules are drawn from one instance per look, so a row costs no widget.
class EintragDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // The project the rows belong to; read at every drawing.
    using Projekt = std::function<const Project*()>;

    explicit EintragDelegate(Projekt projekt, QObject* parent = nullptr);
    ~EintragDelegate() override;

    static constexpr int zeilenHoehe = 34;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // Where the status capsule of a row lies.
    QRect kapselRect(const QStyleOptionViewItem& option, const QModelIndex& index) const;

private:
    void kopfMalen(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    StatusKapsel& kapsel(ProjektAufgabeStatus status) const;
    Kapsel& personChip(const QString& name, bool extern_) const;
    Kapsel& fristChip(const QDateTime& datum) const;
    int kennungBreite(const QString& kennung, const QStyleOptionViewItem& option) const;

    Projekt m_projekt;
    mutable std::array<std::unique_ptr<StatusKapsel>, 6> m_kapseln;
    mutable QHash<QString, std::shared_ptr<PersonChip>> m_personen;
    mutable QHash<QString, std::shared_ptr<FristChip>> m_fristen;
};

} // namespace kx
