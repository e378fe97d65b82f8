#pragma once

#include <QLayout>
#include <QList>

#include <vector>

namespace kx {

// Lays its items out left to right and starts a new line where the next
// one would not fit, so a row of buttons never makes its screen wider.
class FlowLayout : public QLayout {
public:
    explicit FlowLayout(QWidget* parent = nullptr, int spacing = -1);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    // Puts a widget that is in no layout among the items at `index`.
    void insertWidget(int index, QWidget* widget);
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;
    // The items that expand sideways share the rest of their line, so what
    // follows them on it ends at the right edge.
    void setZeileFuellen(bool fuellen) { m_fuellen = fuellen; }

private:
    struct Platz {
        QLayoutItem* item;
        QSize groesse;
        int x;
    };
    // Widens the expanding items of a placed line up to `rechts`.
    static void verteilen(std::vector<Platz>& zeile, int rechts);
    // Places the items in `rect` (only measures when `place` is false); gives the height used.
    int lineUp(const QRect& rect, bool place) const;

    QList<QLayoutItem*> m_items;
    int m_spacing;
    bool m_fuellen = false;
};

} // namespace kx
