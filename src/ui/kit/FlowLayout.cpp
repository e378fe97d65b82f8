/*
 * Arranges items in lines that wrap at the available width. lineUp() does the work for both
 * measuring and placing, so heightForWidth() and setGeometry() break the lines at the same items.
 * It collects a line, sets it once the next item does not fit, and carries on below; verteilen()
 * can first spread the leftover width over the expanding items. Items that report themselves
 * empty, such as hidden widgets, take no room and no gap.
 */
#include "ui/kit/FlowLayout.h"

#include <QWidget>

#include <algorithm>
#include <vector>

namespace kx {

FlowLayout::FlowLayout(QWidget* parent, int spacing) : QLayout(parent), m_spacing(spacing) {}

FlowLayout::~FlowLayout()
{
    // The layout owns its items, and the base class does not delete them; takeAt() gives null once
    // the list is empty, which ends the loop.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

void FlowLayout::insertWidget(int index, QWidget* widget)
{
    addChildWidget(widget);
    // A negative index inserts at the front, one past the end appends.
    m_items.insert(std::clamp(qsizetype(index), qsizetype(0), m_items.size()), new QWidgetItem(widget));
    invalidate();
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int FlowLayout::heightForWidth(int width) const
{
    return lineUp(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::minimumSize() const
{
    // As narrow as the widest item: everything else goes onto further lines.
    QSize size;
    for (const QLayoutItem* item : m_items)
        if (!item->isEmpty())
            size = size.expandedTo(item->minimumSize());
    const QMargins rand = contentsMargins();
    return size + QSize(rand.left() + rand.right(), rand.top() + rand.bottom());
}

QSize FlowLayout::sizeHint() const
{
    // All items on one line.
    int breite = 0;
    int hoehe = 0;
    int sichtbar = 0;
    for (const QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        breite += item->sizeHint().width();
        hoehe = std::max(hoehe, item->sizeHint().height());
        ++sichtbar;
    }
    const QMargins rand = contentsMargins();
    // Gaps lie only between items: three items of 50 with spacing 4 ask for 150 + 2 * 4 = 158,
    // plus margins. The outer max keeps an empty layout from counting -1 gaps, the inner one
    // treats a negative spacing as 0.
    return {breite + std::max(0, sichtbar - 1) * std::max(0, m_spacing) + rand.left() + rand.right(),
            hoehe + rand.top() + rand.bottom()};
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    lineUp(rect, true);
}

void FlowLayout::verteilen(std::vector<Platz>& zeile, int rechts)
{
    if (zeile.empty())
        return;
    const auto dehnt = [](const Platz& p) { return bool(p.item->expandingDirections() & Qt::Horizontal); };
    const int dehnbar = int(std::ranges::count_if(zeile, dehnt));
    const int rest = rechts - (zeile.back().x + zeile.back().groesse.width());
    if (dehnbar == 0 || rest <= 0)
        return;
    int verschoben = 0;
    int vergeben = 0;
    for (Platz& p : zeile) {
        p.x += verschoben;
        if (!dehnt(p))
            continue;
        ++vergeben;
        // Each share is the difference of two running totals, so rounding loses no pixel: a rest
        // of 10 over three items gives 3, 3 and 4. Later items move right by what was given out
        // before them.
        const int anteil = rest * vergeben / dehnbar - rest * (vergeben - 1) / dehnbar;
        p.groesse.rwidth() += anteil;
        verschoben += anteil;
    }
}

int FlowLayout::lineUp(const QRect& rect, bool place) const
{
    const QRect innen = rect.marginsRemoved(contentsMargins());
    const int abstand = std::max(0, m_spacing);
    std::vector<Platz> zeile;
    int y = innen.y();
    // Items of one line share its middle.
    const auto zeileSetzen = [&] {
        int hoehe = 0;
        for (const Platz& p : zeile)
            hoehe = std::max(hoehe, p.groesse.height());
        // Only widths and positions change here, so a measuring pass can skip it and still get the
        // same height.
        if (m_fuellen && place)
            verteilen(zeile, innen.right() + 1);
        if (place)
            for (const Platz& p : zeile)
                p.item->setGeometry(QRect(QPoint(p.x, y + (hoehe - p.groesse.height()) / 2), p.groesse));
        zeile.clear();
        return hoehe;
    };
    int x = innen.x();
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        // An item wider than the line is cut to the line's width instead of running out of it.
        const QSize groesse = item->sizeHint().boundedTo(QSize(std::max(1, innen.width()), QWIDGETSIZE_MAX));
        // The first item of a line never wraps, which would leave an empty line. QRect::right() is
        // the last pixel inside, hence + 1. At width 100 and gap 4, items of 40, 40 and 30 start
        // at 0, 44 and 88; 88 + 30 passes 100, so the third starts a new line.
        if (!zeile.empty() && x + groesse.width() > innen.right() + 1) {
            y += zeileSetzen() + abstand;
            x = innen.x();
        }
        zeile.push_back({item, groesse, x});
        x += groesse.width() + abstand;
    }
    // The last line is still pending after the loop; it adds its height but no gap.
    y += zeileSetzen();
    return y - rect.y() + contentsMargins().bottom();
}

} // namespace kx
