/*
 * Shows a RasterModell at its full height and keeps its size in line with the rows. Each reset or
 * data change of the model leads to anpassen, which sets column widths, maximum width and height
 * anew. Around a reset the current cell is remembered by id and found again. Clicks and trigger
 * keys end in teamMelden, which only emits a signal; folding is left to the receiver, and the
 * table changes once the model gets new rows.
 */
#include "ui/steering/RasterTabelle.h"

#include "ui/kit/Kit.h"
#include "ui/kit/KlickFlaeche.h"
#include "ui/steering/RasterDelegate.h"
#include "ui/steering/RasterModell.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>

namespace kx {

namespace {
// Used both for the row sections and in inhaltsHoehe; the two must agree, or rows are cut off with
// no vertical scroll bar to reach them.
constexpr int rasterZeilenHoehe = 26;
constexpr int rasterWochenBreite = 62;
constexpr int rasterKapazitaetBreite = 74;
} // namespace

RasterTabelle::RasterTabelle(RasterModell* modell, bool seitwaerts, QWidget* parent)
    : QTableView(parent)
    , m_modell(modell)
    , m_seitwaerts(seitwaerts)
{
    // The table takes ownership of the model, which is deleted along with it.
    modell->setParent(this);
    setModel(modell);
    setItemDelegate(new RasterDelegate(this));
    setShowGrid(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(seitwaerts ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setMouseTracking(true); // tooltips follow the pointer
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(rasterZeilenHoehe);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    QPalette pal = palette();
    // With a transparent base and no filled viewport, the page behind shows through the cells.
    pal.setColor(QPalette::Base, Qt::transparent);
    setPalette(pal);
    viewport()->setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    // This signal comes while the model still holds the old rows, the last moment at which the
    // current row's id can be read.
    connect(modell, &QAbstractItemModel::modelAboutToBeReset, this, &RasterTabelle::aktuelleMerken);
    // setModel has already connected the view's own reset, which drops the current cell. Slots run
    // in the order of connection, so restoring comes after that and is not undone.
    connect(modell, &QAbstractItemModel::modelReset, this, &RasterTabelle::aktuelleWiederfinden);
    connect(modell, &QAbstractItemModel::modelReset, this, &RasterTabelle::anpassen);
    connect(modell, &QAbstractItemModel::dataChanged, this, &RasterTabelle::anpassen);
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.column() == 0)
            teamMelden(index);
    });
    // The model may already hold rows, for which no signal will come.
    anpassen();
}

void RasterTabelle::teamMelden(const QModelIndex& index)
{
    // Rows that cannot fold are ignored here, so callers may pass whichever row was hit.
    if (!index.isValid() || !index.data(RasterModell::FaltbarRolle).toBool())
        return;
    const auto& zeilen = m_modell->zeilen();
    if (std::size_t(index.row()) < zeilen.size())
        Q_EMIT teamGeklickt(zeilen[std::size_t(index.row())].id);
}

void RasterTabelle::aktuelleMerken()
{
    const QModelIndex aktuell = currentIndex();
    const auto& zeilen = m_modell->zeilen();
    m_gemerkt.reset();
    // Keeps the id, not the row number, since a row can move: when a team above folds, row 9 may
    // become row 5.
    if (aktuell.isValid() && std::size_t(aktuell.row()) < zeilen.size())
        m_gemerkt = Gemerkt{zeilen[std::size_t(aktuell.row())].id, aktuell.column()};
}

void RasterTabelle::aktuelleWiederfinden()
{
    if (!m_gemerkt)
        return;
    const auto& zeilen = m_modell->zeilen();
    const auto zeile = std::ranges::find(zeilen, m_gemerkt->id, &RasterZeile::id);
    // If the id is gone, as for a person in a team just folded, no cell is made current.
    if (zeile != zeilen.end())
        setCurrentIndex(m_modell->index(int(zeile - zeilen.begin()), m_gemerkt->spalte));
    m_gemerkt.reset();
}

void RasterTabelle::keyPressEvent(QKeyEvent* event)
{
    // Any cell of a team row folds it from the keyboard, not only the name.
    if (KlickFlaeche::istAusloeser(event) && currentIndex().isValid()) {
        // The key counts as handled even if the row cannot fold, so it does not reach the standard
        // key handling.
        teamMelden(currentIndex().siblingAtColumn(0));
        return;
    }
    QTableView::keyPressEvent(event);
}

QRect RasterTabelle::zellenRechteck(int zeile, int spalte) const
{
    return visualRect(m_modell->index(zeile, spalte));
}

void RasterTabelle::anpassen()
{
    // The name column fits the longest name, so nothing is cut.
    QStyleOptionViewItem option;
    // Fills in the view's font, on which the delegate's measured width depends.
    initViewItemOption(&option);
    int name = QFontMetrics(Kit::bold(Kit::font(Kit::Text::caption))).horizontalAdvance(
                   m_modell->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString()) + 24;
    for (int r = 0; r < m_modell->rowCount(); ++r)
        name = std::max(name, itemDelegate()->sizeHint(option, m_modell->index(r, 0)).width());
    // The cap keeps one long name from taking the whole page: a name 200 wide asks for 264 and
    // gets it, one of 400 asks for 464 and gets 320, and the delegate elides the rest.
    setColumnWidth(0, std::min(name, 320));
    for (int c = 1; c <= m_modell->wochenAnzahl(); ++c)
        setColumnWidth(c, rasterWochenBreite);
    // All columns must have their widths by now, because sizeHint adds up the current ones for the
    // maximum width.
    setColumnWidth(m_modell->kapazitaetSpalte(), rasterKapazitaetBreite);
    // No wider than its columns: on a wide page the header band would run on past the last one.
    setMaximumWidth(sizeHint().width());
    setFixedHeight(inhaltsHoehe());
    updateGeometry();
}

int RasterTabelle::inhaltsHoehe() const
{
    int h = horizontalHeader()->sizeHint().height() + m_modell->rowCount() * rasterZeilenHoehe + 2 * frameWidth();
    // The scroll bar's height is reserved even while it is not shown, so its appearance does not
    // cover the last row.
    if (m_seitwaerts)
        h += horizontalScrollBar()->sizeHint().height();
    return h;
}

QSize RasterTabelle::sizeHint() const
{
    int w = 2 * frameWidth();
    for (int c = 0; c < m_modell->columnCount(); ++c)
        w += columnWidth(c);
    return {w, inhaltsHoehe()};
}

QSize RasterTabelle::minimumSizeHint() const
{
    // With sideways scrolling the table may shrink to 200 and scroll the rest. Without it the full
    // width is the minimum, as hidden columns would have no scroll bar.
    return m_seitwaerts ? QSize(200, inhaltsHoehe()) : sizeHint();
}

} // namespace kx
