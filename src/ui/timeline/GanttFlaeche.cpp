/*
 * Shows the time chart in a scrollable window and lets mouse and keyboard open the task or meeting
 * behind a row. setZeitleiste takes the chart's data and bereichSetzen fits the scroll bars to it;
 * painting, hit tests and tooltips use the bar values to get between window and chart positions,
 * while the header and lane stay at the top. Until a scroll clears m_amHeute, new data, resizing
 * and showing bring today back into place. The keyboard row is kept as an id in m_aktuell, so it
 * survives new data as long as that row exists.
 */
#include "ui/timeline/GanttFlaeche.h"

#include "base/DateText.h"
#include "ui/kit/Kit.h"
#include "ui/kit/KlickFlaeche.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <climits>
#include <cmath>

namespace kx {

namespace {

constexpr double untenFrei = 4; // room below the last row

// Rounds up, so 12.2 gives 13 and a fraction of a pixel still gets room; negative values become 0.
// The cap at half of INT_MAX leaves headroom for int sums made with the result.
int ganzzahlig(double wert)
{
    return int(std::clamp(std::ceil(wert), 0.0, double(INT_MAX / 2)));
}

} // namespace

GanttFlaeche::GanttFlaeche(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setAccessibleName(tr("Zeitplan"));
    setFocusPolicy(Qt::StrongFocus);
    horizontalScrollBar()->setSingleStep(int(Zeitleiste::dayWidth));
    verticalScrollBar()->setSingleStep(int(Zeitleiste::rowHeight));
}

void GanttFlaeche::setZeitleiste(Zeitleiste z)
{
    m_z = std::move(z);
    // The red line, for a screen reader.
    setAccessibleDescription(tr("Heute: %1").arg(DateText().skeleton(m_z.heute().startOfDay(), u"ddMMyyyy")));
    // Ranges first: zuHeute sets bar values, and a bar clamps them to the range it has at that
    // moment.
    bereichSetzen();
    if (m_amHeute && isVisible())
        zuHeute();
    updateGeometry();
    viewport()->update();
}

QSize GanttFlaeche::sizeHint() const
{
    const int hoehe = ganzzahlig(m_z.hoehe() + untenFrei) + horizontalScrollBar()->sizeHint().height();
    return {ganzzahlig(std::min(m_z.breite(), 1200.0)), std::min(hoehe, hoechstens)};
}

QSize GanttFlaeche::minimumSizeHint() const
{
    return {200, sizeHint().height()};
}

void GanttFlaeche::bereichSetzen()
{
    const QSize sicht = viewport()->size();
    // A shorter chart moves the bar: that is no scroll of the user's.
    const QScopedValueRollback selbst(m_selbstGerollt, true);
    // A chart 1000 wide in a viewport of 600 scrolls from 0 to 400; one that fits gets the range 0
    // to 0.
    horizontalScrollBar()->setRange(0, std::max(0, ganzzahlig(m_z.breite()) - sicht.width()));
    horizontalScrollBar()->setPageStep(sicht.width());
    verticalScrollBar()->setRange(0, std::max(0, ganzzahlig(m_z.hoehe() + untenFrei) - sicht.height()));
    verticalScrollBar()->setPageStep(sicht.height());
}

// Works in chart pixels: with today's line at 904 and a viewport of 800 the bar goes to 704, and a
// negative target becomes 0. The flag keeps these moves from clearing m_amHeute.
void GanttFlaeche::zuHeute()
{
    // "Heute" a quarter of the width in from the left edge.
    const double ziel = m_z.x(m_z.heute()) + 4 - 0.25 * viewport()->width();
    // The rows scroll beneath the header: the first one due today or later at the top.
    const auto& zeilen = m_z.items();
    // The binary search holds only while the rows are sorted by their end, earliest first.
    const auto ab = std::lower_bound(zeilen.begin(), zeilen.end(), m_z.heute(),
                                     [](const ZeitleistenZeile& r, const QDate& tag) { return r.end < tag; });
    const auto zeile = std::size_t(std::max<std::ptrdiff_t>(0, (ab - zeilen.begin()) - 1));
    m_selbstGerollt = true;
    horizontalScrollBar()->setValue(ganzzahlig(ziel));
    verticalScrollBar()->setValue(ganzzahlig(Zeitleiste::zeilenOben(zeile) - Zeitleiste::zeilenOben(0)));
    m_selbstGerollt = false;
}

double GanttFlaeche::heuteImFenster() const
{
    return m_z.x(m_z.heute()) + 4 - horizontalScrollBar()->value();
}

const GanttZeichnung& GanttFlaeche::zeichnung()
{
    // Built on first use and reused; changeEvent drops it when palette, font or style change.
    if (!m_zeichnung)
        m_zeichnung.emplace(palette(), font(), devicePixelRatioF());
    return *m_zeichnung;
}

void GanttFlaeche::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    // The part of the chart in view, in chart coordinates; the ring below is drawn in window
    // coordinates and so subtracts its top.
    const QRectF fenster(horizontalScrollBar()->value(), verticalScrollBar()->value(), viewport()->width(),
                         viewport()->height());
    zeichnung().malen(p, m_z, fenster, true);
    const auto aktuell = aktuelleZeile();
    if (!hasFocus() || !aktuell)
        return;
    // The ring goes under the fixed header like the row itself.
    const double kopf = Zeitleiste::zeilenOben(0);
    p.setClipRect(QRectF(0, kopf, viewport()->width(), viewport()->height() - kopf));
    const QRectF zeile(0, Zeitleiste::zeilenOben(*aktuell) - fenster.top(), viewport()->width(), Zeitleiste::rowHeight);
    KlickFlaeche::fokusRing(p, zeile.adjusted(2, 1, -2, -1), palette(), Kit::radius::row);
}

void GanttFlaeche::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    bereichSetzen();
    // Until the user scrolls, the layout settling keeps "Heute" in its place.
    if (m_amHeute && isVisible())
        zuHeute();
}

// While hidden, setZeitleiste and resizeEvent skip the scroll to today; it is made up for here.
void GanttFlaeche::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    bereichSetzen();
    if (m_amHeute)
        zuHeute();
}

void GanttFlaeche::scrollContentsBy(int dx, int dy)
{
    // Moves made by zeilenMitte and balkenZeigen run without the flag and so count as the user's.
    if ((dx != 0 || dy != 0) && !m_selbstGerollt)
        m_amHeute = false;
    QAbstractScrollArea::scrollContentsBy(dx, dy);
}

void GanttFlaeche::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange
        || event->type() == QEvent::StyleChange) {
        m_zeichnung.reset();
        viewport()->update();
    }
    QAbstractScrollArea::changeEvent(event);
}

// The header test uses the window position, before scrolling is added: scrolled by 200, a point at
// y 10 would otherwise hit whatever row lies hidden at 210.
std::optional<std::size_t> GanttFlaeche::zeileBei(const QPoint& punkt) const
{
    if (punkt.y() < Zeitleiste::zeilenOben(0))
        return std::nullopt; // the header and the lane stay above the rows
    return m_z.zeileBei(punkt.y() + verticalScrollBar()->value());
}

// Returns the row's middle in window coordinates, scrolling first when the row is partly beneath
// the header or past the lower edge.
QPoint GanttFlaeche::zeilenMitte(std::size_t zeile)
{
    const double oben = Zeitleiste::zeilenOben(zeile);
    const int v = verticalScrollBar()->value();
    if (oben - v < Zeitleiste::zeilenOben(0) || oben + Zeitleiste::rowHeight - v > viewport()->height())
        verticalScrollBar()->setValue(ganzzahlig(oben - Zeitleiste::zeilenOben(0)));
    // Reads the bar again instead of using v, which is stale after the scroll.
    return {viewport()->width() / 2, int(oben + Zeitleiste::rowHeight / 2) - verticalScrollBar()->value()};
}

QString GanttFlaeche::tooltipBei(const QPoint& punkt) const
{
    if (const auto zeile = zeileBei(punkt)) {
        const ZeitleistenZeile& r = m_z.items()[*zeile];
        if (r.aufgabeId)
            return tr("Aufgabe öffnen (Inspektor)");
        return r.sessionId ? tr("Meeting öffnen") : QString();
    }
    // In the lane: the meeting's title or the gate's full name.
    if (punkt.y() < Zeitleiste::kopfHoehe || punkt.y() >= Zeitleiste::zeilenOben(0))
        return {};
    const double x = punkt.x() + horizontalScrollBar()->value();
    // Gates are tried before meetings and win where both overlap. For a day at x 100 a gate
    // answers from 103 up to 173, a meeting from 94 up to 108.
    for (const ZeitleistenGate& g : m_z.gates()) {
        const double links = m_z.x(g.tag) + 3;
        if (x >= links && x < links + 70)
            return g.name.toHtmlEscaped();
    }
    for (const ZeitleistenMeeting& m : m_z.meetings()) {
        const double links = std::max(0.0, m_z.x(m.tag) - 4);
        if (x >= links - 2 && x < links + 12)
            return m.titel.toHtmlEscaped();
    }
    return {};
}

bool GanttFlaeche::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* hilfe = static_cast<QHelpEvent*>(event);
        const QString text = tooltipBei(hilfe->pos());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(hilfe->globalPos(), text, viewport());
        return true;
    }
    if (event->type() == QEvent::Leave)
        zeigerSetzen(false);
    return QAbstractScrollArea::viewportEvent(event);
}

void GanttFlaeche::zeigerSetzen(bool hand)
{
    if (hand == m_hand)
        return;
    m_hand = hand;
    if (hand)
        viewport()->setCursor(Qt::PointingHandCursor);
    else
        viewport()->unsetCursor();
}

void GanttFlaeche::mouseMoveEvent(QMouseEvent* event)
{
    const auto zeile = zeileBei(event->position().toPoint());
    zeigerSetzen(zeile && oeffnet(*zeile));
    QAbstractScrollArea::mouseMoveEvent(event);
}

void GanttFlaeche::mouseReleaseEvent(QMouseEvent* event)
{
    QAbstractScrollArea::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const auto zeile = zeileBei(event->position().toPoint());
    if (!zeile || !oeffnet(*zeile))
        return;
    // Before oeffnen, because opening may replace the rows and leave the index pointing elsewhere.
    aktuellSetzen(*zeile);
    oeffnen(*zeile);
}

void GanttFlaeche::keyPressEvent(QKeyEvent* event)
{
    const auto aktuell = aktuelleZeile();
    if (KlickFlaeche::istAusloeser(event)) {
        if (aktuell)
            oeffnen(*aktuell);
        return;
    }
    const bool hoch = event->key() == Qt::Key_Up;
    if ((hoch || event->key() == Qt::Key_Down) && event->modifiers() == Qt::NoModifier) {
        const std::ptrdiff_t schritt = hoch ? -1 : 1;
        // From row 2, Up starts looking at 1; with no current row either key asks ersteImBlick.
        // When nothing further opens, the row stays and the key is still used up.
        const auto ziel = aktuell ? naechste(std::ptrdiff_t(*aktuell) + schritt, schritt) : ersteImBlick();
        if (ziel)
            aktuellSetzen(*ziel);
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void GanttFlaeche::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    // Coming in with Tab, the ring starts on the first row in view that opens something.
    if (!aktuelleZeile() && event->reason() != Qt::MouseFocusReason)
        if (const auto ziel = ersteImBlick()) {
            // Set directly, not through aktuellSetzen, so gaining the focus leaves the vertical
            // position alone.
            m_aktuell = m_z.items()[*ziel].id;
            balkenZeigen(*ziel);
        }
    viewport()->update();
}

void GanttFlaeche::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

std::optional<std::size_t> GanttFlaeche::aktuelleZeile() const
{
    if (m_aktuell.isEmpty())
        return std::nullopt;
    const auto& zeilen = m_z.items();
    // Looked up afresh on each call, as new data can move the row; a vanished id counts as no
    // current row.
    const auto treffer = std::ranges::find(zeilen, m_aktuell, &ZeitleistenZeile::id);
    if (treffer == zeilen.end())
        return std::nullopt;
    return std::size_t(treffer - zeilen.begin());
}

bool GanttFlaeche::oeffnet(std::size_t zeile) const
{
    const ZeitleistenZeile& r = m_z.items()[zeile];
    return r.aufgabeId || r.sessionId;
}

// Starts with ab itself and skips rows that open nothing. The index is signed so that going up
// from 0 reaches -1 and ends the loop.
std::optional<std::size_t> GanttFlaeche::naechste(std::ptrdiff_t ab, std::ptrdiff_t schritt) const
{
    for (std::ptrdiff_t i = ab; i >= 0 && i < std::ptrdiff_t(m_z.items().size()); i += schritt)
        if (oeffnet(std::size_t(i)))
            return std::size_t(i);
    return std::nullopt;
}

std::optional<std::size_t> GanttFlaeche::ersteImBlick() const
{
    const auto oben = std::ptrdiff_t(zeileBei(QPoint(0, int(Zeitleiste::zeilenOben(0)))).value_or(0));
    const auto ab = naechste(oben, 1);
    // With nothing to open from the top row down, the nearest one above it is taken, even if out
    // of view.
    return ab ? ab : naechste(oben, -1);
}

void GanttFlaeche::aktuellSetzen(std::size_t zeile)
{
    m_aktuell = m_z.items()[zeile].id;
    zeilenMitte(zeile); // scrolls the row into view
    balkenZeigen(zeile);
    viewport()->update();
}

void GanttFlaeche::balkenZeigen(std::size_t zeile)
{
    // A ring on a row whose bar and title lie beside the window shows nothing
    // of the task: the chart follows the keyboard sideways too.
    const ZeitleistenZeile& r = m_z.items()[zeile];
    const double links = m_z.zeilenEinzug(r);
    const double rechts = links + m_z.balkenBreite(r);
    const int sicht = horizontalScrollBar()->value();
    // A bar partly in view is left alone. One from 1000 to 1100, with the window at 300 and 600
    // wide, sets the scroll value to 850.
    if (rechts < sicht || links > sicht + viewport()->width())
        horizontalScrollBar()->setValue(ganzzahlig(links - 0.25 * viewport()->width()));
}

void GanttFlaeche::oeffnen(std::size_t zeile)
{
    // Copied: opening may replace the chart and its rows.
    const ZeitleistenZeile r = m_z.items()[zeile];
    // A row with both ids opens its task; without onOpenTask nothing happens, and the meeting is
    // not tried.
    if (r.aufgabeId) {
        if (onOpenTask)
            onOpenTask(*r.aufgabeId);
    } else if (r.sessionId && onOpenMeeting) {
        onOpenMeeting(*r.sessionId);
    }
}

} // namespace kx
