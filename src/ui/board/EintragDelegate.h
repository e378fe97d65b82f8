#pragma once

#include "model/ProjektAufgabe.h"
#include "model/ProjektAufgabeStatus.h"
#include "ui/kit/Kit.h"

#include <QHash>
#include <QPixmap>
#include <QStaticText>
#include <QStyledItemDelegate>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kx {

struct Project;

// Paints one Board row (identifier, status capsule, marks, title, person,
// due date, remaining effort) from the model's texts of the row, or the
// header of a done group. The kit's
// capsules are drawn from one picture per look, so a row costs no widget.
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
    // The tooltip of the row mark (kind, review task, notes) or of a shortened name under a point; empty elsewhere.
    QString markenTipp(const QStyleOptionViewItem& option, const QModelIndex& index, const QPoint& punkt) const;

private:
    struct Marke {
        QString symbol;
        Kit::Role rolle;
        QRect rect;
        QString tipp;
    };
    // Where a row's parts lie: painting and tooltips read the same places.
    struct Anordnung {
        int chevronX = 0;
        std::optional<QString> rest;
        int restX = 0;
        std::optional<int> fristX;
        std::optional<int> personX;
        std::optional<QString> personText; // the name as drawn, maybe shortened
        QString personGanz;
        int personBreite = 0;
        int kapselX = 0;
        std::vector<Marke> marken;
        int titelX = 0;
        int titelPlatz = 0;
    };
    Anordnung anordnen(const QStyleOptionViewItem& option, const QModelIndex& index, const ProjektAufgabe& e) const;
    static QFont titelFont(const QStyleOptionViewItem& option, const ProjektAufgabe& e);
    void kopfMalen(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    static QPixmap kapsel(ProjektAufgabeStatus status);
    static QPixmap personChip(const QString& name, bool extern_);
    static QPixmap fristChip(const QDateTime& datum);
    int kennungBreite(const QString& kennung, const QStyleOptionViewItem& option) const;
    static QFont kennungFont(const QStyleOptionViewItem& option);
    const QPixmap& zeilenGrund(const QSize& groesse, const QColor& farbe, qreal dpr) const;
    struct Gesetzt {
        QStaticText text; // elided to its room, laid out once
        int breite = 0;
        qreal hoehe = 0;
    };
    // A text in a font, elided to `platz` (none below 0), as drawn before.
    const Gesetzt& gesetzt(const QString& text, const QFont& font, int platz = -1) const;
    void malen(QPainter* painter, const Gesetzt& text, int x, const QRect& flaeche) const;

    Projekt m_projekt;
    // Every row has the same size: its rounded background is drawn once.
    mutable QPixmap m_grund;
    mutable QColor m_grundFarbe;
    // Eliding, measuring and drawing a text shapes it; the same identifiers,
    // titles and efforts return at every repaint, so they are kept laid out.
    mutable std::vector<std::pair<QFont, QHash<QString, Gesetzt>>> m_gesetzt;
};

} // namespace kx
