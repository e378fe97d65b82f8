#pragma once

#include <QHash>
#include <QLayout>
#include <QList>

#include <functional>
#include <vector>

namespace kx {

// An adaptive grid: as many equal columns as fit the width, each at least
// the given width (or the widest item's minimum), items left to right and
// row by row in their order.
class KachelRaster : public QLayout {
public:
    KachelRaster(int minBreite, int abstand, QWidget* parent = nullptr);
    ~KachelRaster() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

    // How many columns the given width holds (at least one).
    int spalten(int breite) const;

    // Tiles kept by key (a record id): the grid holds one tile per key in
    // the keys' order; a kept key's tile is refreshed, a new one is made,
    // and the tiles of keys no longer listed leave now and are deleted later
    // (a button of one may be what asked for the change).
    using Fabrik = std::function<QWidget*(const QString& schluessel)>;
    using Auffrischen = std::function<void(QWidget* kachel, const QString& schluessel)>;
    void setKacheln(const std::vector<QString>& schluessel, const Fabrik& fabrik, const Auffrischen& auffrischen);

private:
    int anordnen(const QRect& rect, bool setzen) const;
    int minSpalte() const;

    QList<QLayoutItem*> m_items;
    QHash<QString, QLayoutItem*> m_kacheln;
    int m_minBreite;
    int m_abstand;
};

} // namespace kx
