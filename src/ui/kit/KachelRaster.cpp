/*
 * Lays out items in equal columns and can keep its tiles in step with a list of keys. m_items
 * holds the order and owns the layout items; m_kacheln points to the keyed ones among them, so an
 * item that leaves one must leave the other. Sizes and placement both come from anordnen, which
 * either only measures or also moves the items. Column count and width follow from the given width
 * and the widest minimum.
 */
#include "ui/kit/KachelRaster.h"

#include <QSet>
#include <QWidget>

#include <algorithm>

namespace kx {

KachelRaster::KachelRaster(int minBreite, int abstand, QWidget* parent)
    : QLayout(parent)
    , m_minBreite(minBreite)
    , m_abstand(abstand)
{
    // anordnen uses the whole rectangle and doesn't look at margins, so they are set to zero.
    setContentsMargins(0, 0, 0, 0);
}

KachelRaster::~KachelRaster()
{
    // Emptied first, so takeAt has no keys to search; the loop ends when takeAt(0) returns null.
    m_kacheln.clear();
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void KachelRaster::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

QLayoutItem* KachelRaster::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem* item = m_items.takeAt(index);
    // Drops the key as well, or setKacheln would later find a pointer to an item that has been
    // handed away.
    for (auto it = m_kacheln.begin(); it != m_kacheln.end(); ++it)
        if (it.value() == item) {
            m_kacheln.erase(it);
            break;
        }
    return item;
}

// Moves kept tiles from the old map to a new one, so what remains in the old map is what must go.
// With tiles a and b and the keys b, c: b is refreshed, c is made, and a is left over and removed.
void KachelRaster::setKacheln(const std::vector<QString>& schluessel, const Fabrik& fabrik, const Auffrischen& auffrischen)
{
    QList<QLayoutItem*> items;
    QHash<QString, QLayoutItem*> kacheln;
    QList<QWidget*> neu;
    for (const QString& s : schluessel) {
        // A repeated key is skipped; a second tile would overwrite the first one's map entry.
        if (kacheln.contains(s))
            continue;
        QLayoutItem* item = m_kacheln.take(s);
        if (item) {
            auffrischen(item->widget(), s);
        } else {
            QWidget* w = fabrik(s);
            addChildWidget(w);
            item = new QWidgetItem(w);
            neu.append(w);
        }
        kacheln.insert(s, item);
        items.append(item);
    }
    for (QLayoutItem* item : std::as_const(m_kacheln)) {
        // The item leaves the list and is deleted before its widget loses its parent, so the
        // layout no longer refers to a widget on its way out. The widget pointer has to be read
        // before the delete.
        m_items.removeOne(item);
        QWidget* w = item->widget();
        delete item;
        w->hide();
        w->setParent(nullptr);
        w->deleteLater();
    }
    // Items added by hand stay after the keyed ones.
    const QSet<QLayoutItem*> gekeyt(items.begin(), items.end());
    for (QLayoutItem* item : std::as_const(m_items))
        if (!gekeyt.contains(item))
            items.append(item);
    m_kacheln = std::move(kacheln);
    if (items == m_items && neu.isEmpty())
        return;
    m_items = std::move(items);
    for (QWidget* w : std::as_const(neu))
        w->show();
    invalidate();
}

int KachelRaster::minSpalte() const
{
    // A tile whose content needs more than the minimum widens every column.
    int min = m_minBreite;
    for (QLayoutItem* item : m_items)
        if (!item->isEmpty())
            min = std::max(min, item->minimumSize().width());
    return min;
}

int KachelRaster::spalten(int breite) const
{
    // n columns need n widths and n - 1 gaps, hence the gap added on both sides of the division.
    // With a least width of 200, a gap of 10 and a width of 640 this is 650 / 210 = 3.
    return std::max(1, (breite + m_abstand) / (minSpalte() + m_abstand));
}

int KachelRaster::heightForWidth(int width) const
{
    return anordnen(QRect(0, 0, width, 0), false);
}

// As narrow as one column, and as low as one row: the height the tiles take
// at a width comes from heightForWidth. A minimum of all tiles stacked kept a
// wide page as tall as a narrow one, scrolling into emptiness.
QSize KachelRaster::minimumSize() const
{
    int hoehe = 0;
    for (QLayoutItem* item : m_items)
        if (!item->isEmpty())
            hoehe = std::max(hoehe, item->minimumSize().height());
    return {minSpalte(), hoehe};
}

QSize KachelRaster::sizeHint() const
{
    // The preferred width puts all items in one row at the least width: four items of 200 with
    // gaps of 10 ask for 830.
    const int n = std::max<int>(1, int(m_items.size()));
    const int breite = n * m_minBreite + (n - 1) * m_abstand;
    return {breite, heightForWidth(breite)};
}

void KachelRaster::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    anordnen(rect, true);
}

// Returns the height used and, if setzen is true, places the items. heightForWidth runs the same
// measuring pass, so the promised and the real height agree.
int KachelRaster::anordnen(const QRect& rect, bool setzen) const
{
    const int n = spalten(rect.width());
    // Shares out the width left after the gaps: (640 - 20) / 3 = 206. The rounding rest stays
    // empty at the right.
    const int spalte = std::max(1, (rect.width() - (n - 1) * m_abstand) / n);
    int y = rect.y();
    int zeilenHoehe = 0;
    int i = 0;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        // i counts only items that aren't empty, so hidden tiles leave no hole in the grid.
        if (i > 0 && i % n == 0) {
            y += zeilenHoehe + m_abstand;
            zeilenHoehe = 0;
        }
        const int h = item->hasHeightForWidth() ? item->heightForWidth(spalte) : item->sizeHint().height();
        zeilenHoehe = std::max(zeilenHoehe, h);
        ++i;
    }
    // Second pass places every item of a row at the row's height.
    if (setzen) {
        int zeileY = rect.y();
        int j = 0;
        std::vector<QLayoutItem*> zeile;
        // Gives the collected items the height of the tallest one, moves down by that and a gap,
        // and empties the row for the next.
        const auto zeileSetzen = [&] {
            int hoehe = 0;
            for (QLayoutItem* it : zeile)
                hoehe = std::max(hoehe, it->hasHeightForWidth() ? it->heightForWidth(spalte) : it->sizeHint().height());
            for (std::size_t k = 0; k < zeile.size(); ++k)
                zeile[k]->setGeometry(QRect(rect.x() + int(k) * (spalte + m_abstand), zeileY, spalte, hoehe));
            zeileY += hoehe + m_abstand;
            zeile.clear();
        };
        for (QLayoutItem* item : m_items) {
            if (item->isEmpty())
                continue;
            zeile.push_back(item);
            if (++j % n == 0)
                zeileSetzen();
        }
        // The last row may be short; its items keep the normal column width.
        if (!zeile.empty())
            zeileSetzen();
    }
    // No gap after the last row: rows of 50 and 70 with a gap of 10 give 130. Without a visible
    // item the height is 0.
    return i == 0 ? 0 : y + zeilenHoehe - rect.y();
}

} // namespace kx
