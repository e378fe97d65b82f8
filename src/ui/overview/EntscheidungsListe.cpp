/*
 * Paints dated decisions as stacked rows and makes the person mentions in them work as links for
 * mouse and keyboard. setZeilen stores the rows; mentions, text layouts and row positions are then
 * filled in on demand by const methods through mutable caches. auslegen stacks the rows for one
 * width, and painting, hit testing and focus frames call it first because they rely on its
 * positions. verlinken drops what depends on the name patterns, neuAuslegen what depends on font,
 * colours or width. Pressed and focused mentions are kept as index pairs, so they are reset
 * whenever rows or mentions change.
 */
#include "ui/overview/EntscheidungsListe.h"

#include "base/DateText.h"
#include "ui/kit/Kit.h"
#include "ui/people/PersonLinkKontext.h"
#include "ui/people/PersonQuickView.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kx {

namespace {

// Width of the date column in pixels; the decision text starts one medium space to its right.
constexpr int kDatumSpalte = 44;

// The text with its line breaks as the layout's own, at the same offsets
// as the stored text so the mentions' ranges stay valid.
QString entscheidungMitUmbruechen(QString text)
{
    // Each replacement is one character for one, so the length never changes: "a\r\nb" becomes a,
    // U+200B, U+2028, b, still four characters with b at offset 3. Dropping the "\r" instead would
    // shift every mention behind it.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            text[i] = QChar(0x200B); // zero width: the "\n" that follows breaks the line
        else if (c == u'\n' || c == u'\r' || c == QChar(QChar::ParagraphSeparator))
            text[i] = QChar(QChar::LineSeparator);
    }
    return text;
}

} // namespace

EntscheidungsListe::EntscheidungsListe(PersonLinkKontext& kontext, QWidget* parent)
    : QWidget(parent), m_kontext(kontext)
{
    setObjectName(QStringLiteral("entscheidungen"));
    // Without tracking, move events arrive only while a button is held, and the link cursor would
    // not follow a hovering mouse.
    setMouseTracking(true);
    setFocusPolicy(Qt::TabFocus);
    QSizePolicy politik(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Makes a parent layout ask heightForWidth, since the height depends on how many rows wrap.
    politik.setHeightForWidth(true);
    setSizePolicy(politik);
    connect(&m_kontext, &PersonLinkKontext::geaendert, this, [this] {
        verlinken();
        neuAuslegen();
    });
}

EntscheidungsListe::~EntscheidungsListe() = default;

// The pointer is a QPointer and reads as null once the card has been destroyed. Reading it casts
// to PersonQuickView, which the header only forward declares, so the body stays here.
PersonQuickView* EntscheidungsListe::karte() const
{
    return m_karte;
}

void EntscheidungsListe::setZeilen(const std::vector<Uebersichtszahlen::Entscheidung>& zeilen)
{
    // Unchanged rows keep their layouts, found mentions and focus. The sizes are compared first
    // because std::equal reads m_zeilen as far as zeilen reaches.
    if (zeilen.size() == m_zeilen.size()
        && std::equal(zeilen.begin(), zeilen.end(), m_zeilen.begin(), [](const auto& e, const Zeile& z) { return e == z.eintrag; }))
        return;
    const DateText datum;
    m_zeilen.clear();
    m_zeilen.reserve(zeilen.size());
    for (const auto& e : zeilen)
        m_zeilen.push_back({.eintrag = e,
                            .datum = datum.skeleton(e.datum, u"ddMM"),
                            .umbruch = entscheidungMitUmbruechen(e.text) != e.text});
    // Painted rows are no text to a screen reader: it gets them as the description.
    QStringList vorlesen;
    vorlesen.reserve(qsizetype(m_zeilen.size()));
    for (const Zeile& z : m_zeilen)
        vorlesen.append(z.datum + u' ' + z.eintrag.text);
    setAccessibleDescription(vorlesen.join(u'\n'));
    m_gedrueckt.reset();
    m_fokus.reset();
    verlinken();
    neuAuslegen();
}

// Patterns and found mentions are dropped together: a mention's number is looked up in m_muster by
// oeffnen, so it must come from the same set of patterns.
void EntscheidungsListe::verlinken()
{
    m_muster.reset();
    for (Zeile& z : m_zeilen) {
        z.verweise.reset();
        z.layoutBreite = -1; // the links' colours are part of the layout
    }
    // The mentions' numbers changed: a pressed or focused one means nothing now.
    m_gedrueckt.reset();
    m_fokus.reset();
}

const std::vector<PersonLinker::Verweis>& EntscheidungsListe::verweiseVon(const Zeile& z) const
{
    // Only the rows a user sees are searched for names; a long log shows at once.
    if (!m_muster)
        m_muster = m_kontext.muster();
    // An empty list counts as searched; only a missing one starts a search. The returned reference
    // lasts until verlinken or setZeilen drops the list.
    if (!z.verweise)
        z.verweise = m_muster->verweise(z.eintrag.text);
    return *z.verweise;
}

// Forgets all measurements but keeps the found mentions, which depend on neither font nor colour.
// Setting m_breite to -1 makes the next auslegen run even for the same width, and updateGeometry
// lets the parent layout ask for the height again.
void EntscheidungsListe::neuAuslegen()
{
    for (Zeile& z : m_zeilen) {
        z.einzeilig.reset();
        z.layoutBreite = -1;
    }
    m_breite = -1;
    updateGeometry();
    update();
}

int EntscheidungsListe::textLinks() const
{
    return kDatumSpalte + Kit::space::medium;
}

int EntscheidungsListe::textBreite(int breite) const
{
    // At least 1, so that a widget narrower than the date column still gets a valid line width.
    return std::max(1, breite - textLinks());
}

// Returns the row's text laid out for the width, reusing the last layout if the width is the same.
// One layout is kept per row, so asking for another width replaces it and ends the life of the
// earlier reference.
const QTextLayout& EntscheidungsListe::layoutFuer(const Zeile& z, int breite) const
{
    if (z.layout && z.layoutBreite == breite)
        return *z.layout;
    z.layoutBreite = breite;
    z.layout = std::make_unique<QTextLayout>(entscheidungMitUmbruechen(z.eintrag.text), font(), this);
    QTextOption umbruch;
    umbruch.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    z.layout->setTextOption(umbruch);
    const QColor linkFarbe = Kit::colour(Kit::Role::accent, palette());
    QList<QTextLayout::FormatRange> links;
    // The ranges were found in the stored text but apply to the converted one, which works because
    // both have the same offsets.
    for (const PersonLinker::Verweis& v : verweiseVon(z)) {
        QTextLayout::FormatRange r;
        r.start = int(v.start);
        r.length = int(v.laenge);
        r.format.setForeground(linkFarbe);
        links.append(r);
    }
    z.layout->setFormats(links);
    z.layout->beginLayout();
    qreal y = 0;
    // createLine returns an invalid line once the text is used up. Line positions are relative to
    // the row's own text, not to the widget.
    for (QTextLine zeile = z.layout->createLine(); zeile.isValid(); zeile = z.layout->createLine()) {
        zeile.setLineWidth(textBreite(breite));
        zeile.setPosition(QPointF(0, y));
        y += zeile.height();
    }
    z.layout->endLayout();
    return *z.layout;
}

// Stacks the rows without gaps, so that y grows from row to row; the binary searches in paintEvent
// and stelleBei depend on that order.
void EntscheidungsListe::auslegen(int breite) const
{
    if (breite == m_breite)
        return;
    m_breite = breite;
    const QFontMetricsF schrift(font());
    // The date has its own font, so a row is as high as the taller of the two, rounded up to whole
    // pixels.
    const int zeilenHoehe = std::max(int(std::ceil(schrift.height())), QFontMetrics(Kit::font(Kit::Text::caption)).height());
    int y = 0;
    for (const Zeile& z : m_zeilen) {
        // Rows with their own line breaks are laid out in any case, so they are not measured. The
        // test below checks umbruch first and never reads the missing width. With 300 pixels for
        // the text, a decision 300 wide stays on one line and one 300.5 wide is laid out.
        if (!z.umbruch && !z.einzeilig)
            z.einzeilig = schrift.horizontalAdvance(z.eintrag.text);
        int hoehe = zeilenHoehe;
        // Only rows that wrap at this width are laid out now; the rest when painted.
        if (z.umbruch || *z.einzeilig > textBreite(breite))
            hoehe = std::max(hoehe, int(std::ceil(layoutFuer(z, breite).boundingRect().height())));
        z.y = y;
        // One hairline above and one below the text, which is why painting and hit testing add a
        // hairline to y.
        z.hoehe = hoehe + 2 * Kit::space::hairline;
        y += z.hoehe;
    }
    m_hoehe = y;
}

// The result is kept for one width only, so asking for different widths in turn lays out the
// wrapping rows each time.
int EntscheidungsListe::heightForWidth(int breite) const
{
    auslegen(breite);
    return m_hoehe;
}

QSize EntscheidungsListe::sizeHint() const
{
    // Before the first layout: one line per row, without measuring anything.
    if (m_breite < 0)
        return {480, int(m_zeilen.size()) * (fontMetrics().height() + 2 * Kit::space::hairline)};
    return {m_breite, m_hoehe};
}

QSize EntscheidungsListe::minimumSizeHint() const
{
    return {textLinks() + fontMetrics().averageCharWidth() * 12, 0};
}

void EntscheidungsListe::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    auslegen(width());
}

void EntscheidungsListe::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Font and style affect the measurements; the palette counts too because the link colour is
    // stored in the layouts.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        neuAuslegen();
}

void EntscheidungsListe::paintEvent(QPaintEvent* event)
{
    // heightForWidth may last have been asked about another width, so the positions are brought
    // back to the real one before painting.
    auslegen(width());
    QPainter p(this);
    const QRect sichtbar = event->rect();
    const QFont datumSchrift = Kit::monospaced(Kit::font(Kit::Text::caption));
    const QColor datumFarbe = Kit::colour(Kit::Role::secondary, palette());
    const QColor textFarbe = palette().color(QPalette::WindowText);
    const qreal grundlinie = QFontMetricsF(font()).ascent();
    // Rows are stacked by y: start at the first one that reaches into the exposed area.
    auto z = std::partition_point(m_zeilen.begin(), m_zeilen.end(), [&](const Zeile& r) { return r.y + r.hoehe <= sichtbar.top(); });
    // QRect::bottom() is the last row of pixels inside the rectangle: with top 100 and height 50
    // it is 149, so rows starting before 150 are painted.
    for (; z != m_zeilen.end() && z->y < sichtbar.bottom() + 1; ++z) {
        const int oben = z->y + Kit::space::hairline;
        p.setFont(datumSchrift);
        p.setPen(datumFarbe);
        // On the first line's baseline, as a label row aligns them.
        p.drawText(QPointF(0, oben + grundlinie), z->datum);
        p.setPen(textFarbe);
        layoutFuer(*z, width()).draw(&p, QPointF(textLinks(), oben));
    }
    // m_fokus survives the loss of focus, so the frame also depends on hasFocus.
    if (m_fokus && hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = verweisFlaeche(m_fokus->zeile, m_fokus->verweis);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, this);
    }
}

QRect EntscheidungsListe::verweisFlaeche(std::size_t zeile, std::size_t verweis) const
{
    auslegen(width());
    const Zeile& z = m_zeilen[zeile];
    const PersonLinker::Verweis& v = verweiseVon(z)[verweis];
    const QTextLine linie = layoutFuer(z, width()).lineForTextPosition(int(v.start));
    if (!linie.isValid())
        return {};
    // A mention that wraps is covered up to the end of its first line: start 10 and length 8 on a
    // line holding characters 0 to 13 gives an end of 14, not 18.
    const int ende = std::min(int(v.start + v.laenge), linie.textStart() + linie.textLength());
    const qreal links = linie.cursorToX(int(v.start));
    const qreal rechts = linie.cursorToX(ende);
    return QRectF(textLinks() + links, z.y + Kit::space::hairline + linie.y(), rechts - links, linie.height()).toAlignedRect();
}

// Finds the mention under a point by row, then line, then character. Points in the date column, in
// the hairline margins or below the last row yield nothing.
std::optional<EntscheidungsListe::Stelle> EntscheidungsListe::stelleBei(QPoint punkt) const
{
    auslegen(width());
    const auto z = std::partition_point(m_zeilen.begin(), m_zeilen.end(), [&](const Zeile& r) { return r.y + r.hoehe <= punkt.y(); });
    // The end check must come first, since it guards the access to the row. Rows without mentions
    // return here before any layout is built for them.
    if (z == m_zeilen.end() || verweiseVon(*z).empty() || punkt.x() < textLinks())
        return std::nullopt;
    const QPointF lokal(punkt.x() - textLinks(), punkt.y() - z->y - Kit::space::hairline);
    const QTextLayout& layout = layoutFuer(*z, width());
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine linie = layout.lineAt(i);
        if (lokal.y() < linie.y() || lokal.y() >= linie.y() + linie.height())
            continue;
        // xToCursor would take a point right of the text for the nearest position, so the blank
        // space after a closing mention would act as a link.
        if (lokal.x() >= linie.naturalTextWidth())
            return std::nullopt;
        const int stelle = linie.xToCursor(lokal.x(), QTextLine::CursorOnCharacter);
        const std::vector<PersonLinker::Verweis>& verweise = verweiseVon(*z);
        // Ranges are half open: start 10 with length 8 covers characters 10 to 17.
        for (std::size_t v = 0; v < verweise.size(); ++v)
            if (stelle >= verweise[v].start && stelle < verweise[v].start + verweise[v].laenge)
                return Stelle{std::size_t(z - m_zeilen.begin()), v};
        return std::nullopt;
    }
    return std::nullopt;
}

void EntscheidungsListe::mouseMoveEvent(QMouseEvent* event)
{
    if (stelleBei(event->position().toPoint()))
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    QWidget::mouseMoveEvent(event);
}

void EntscheidungsListe::mousePressEvent(QMouseEvent* event)
{
    // Any other button clears a pending press. A press beside the mentions goes to the base class,
    // which passes it on to the parent.
    m_gedrueckt = event->button() == Qt::LeftButton ? stelleBei(event->position().toPoint()) : std::nullopt;
    if (!m_gedrueckt)
        QWidget::mousePressEvent(event);
}

void EntscheidungsListe::mouseReleaseEvent(QMouseEvent* event)
{
    // Like a link in a label: press and release on the same mention.
    const std::optional<Stelle> gedrueckt = std::exchange(m_gedrueckt, std::nullopt);
    if (event->button() == Qt::LeftButton && gedrueckt && stelleBei(event->position().toPoint()) == gedrueckt)
        oeffnen(*gedrueckt);
    else
        QWidget::mouseReleaseEvent(event);
}

// Lists the mentions in reading order. This searches every row for names, so the first focus or
// Tab step does the work that painting puts off.
std::vector<EntscheidungsListe::Stelle> EntscheidungsListe::alleStellen() const
{
    std::vector<Stelle> alle;
    for (std::size_t z = 0; z < m_zeilen.size(); ++z)
        for (std::size_t v = 0; v < verweiseVon(m_zeilen[z]).size(); ++v)
            alle.push_back({z, v});
    return alle;
}

void EntscheidungsListe::focusInEvent(QFocusEvent* event)
{
    const std::vector<Stelle> alle = alleStellen();
    // Tab enters at the first mention and Shift+Tab at the last. Other reasons, such as the window
    // becoming active again, keep the earlier mention if there is one.
    if (!alle.empty() && (!m_fokus || event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason))
        m_fokus = event->reason() == Qt::BacktabFocusReason ? alle.back() : alle.front();
    fokusZeigen();
    QWidget::focusInEvent(event);
}

void EntscheidungsListe::focusOutEvent(QFocusEvent* event)
{
    update();
    QWidget::focusOutEvent(event);
}

bool EntscheidungsListe::focusNextPrevChild(bool next)
{
    // Tab walks the mentions first, then leaves the list.
    const std::vector<Stelle> alle = alleStellen();
    const auto hier = m_fokus ? std::ranges::find(alle, *m_fokus) : alle.end();
    // With three mentions and the second focused, Tab moves to the third and returns true, so the
    // widget keeps the focus; the next Tab falls through to the base class and leaves.
    if (hier != alle.end()) {
        if (next && hier + 1 != alle.end()) {
            m_fokus = *(hier + 1);
            fokusZeigen();
            return true;
        }
        if (!next && hier != alle.begin()) {
            m_fokus = *(hier - 1);
            fokusZeigen();
            return true;
        }
    }
    return QWidget::focusNextPrevChild(next);
}

// Repaints before the early return so that an old frame disappears, then scrolls the nearest
// enclosing scroll area to the mention.
void EntscheidungsListe::fokusZeigen()
{
    update();
    if (!m_fokus)
        return;
    const QRect flaeche = verweisFlaeche(m_fokus->zeile, m_fokus->verweis);
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* rahmen = qobject_cast<QScrollArea*>(w); rahmen && rahmen->widget()) {
            const QPoint mitte = mapTo(rahmen->widget(), flaeche.center());
            // The margins are half the mention's size plus 8 pixels, so all of it comes into view
            // and not just its centre: 60 by 18 gives 38 and 17.
            rahmen->ensureVisible(mitte.x(), mitte.y(), flaeche.width() / 2 + 8, flaeche.height() / 2 + 8);
            return;
        }
}

void EntscheidungsListe::keyPressEvent(QKeyEvent* event)
{
    const bool oeffnenTaste = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
    if (oeffnenTaste && m_fokus) {
        oeffnen(*m_fokus);
        return;
    }
    QWidget::keyPressEvent(event);
}

void EntscheidungsListe::oeffnen(const Stelle& stelle)
{
    // No candidate for the number means nothing opens and a card already open stays. Otherwise the
    // old card is closed first, so the list has one card at a time.
    const auto kandidat = m_muster ? m_muster->kandidat(verweiseVon(m_zeilen[stelle.zeile])[stelle.verweis].nummer) : std::nullopt;
    if (!kandidat)
        return;
    if (m_karte)
        m_karte->close();
    m_karte = m_kontext.karteOeffnen(*kandidat, window());
}

} // namespace kx
