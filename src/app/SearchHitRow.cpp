/*
 * Paints one search hit as a clickable row without child widgets: icon, title with subtitle, up to
 * two excerpt lines and a chevron. The row's height depends on its width, so heightForWidth lays
 * the excerpt out to count its lines, and paintEvent later lays it out again through zeichneAuszug
 * to draw them. Both have to use the same margins, fonts and textBreite, or the excerpt would be
 * cut off or leave a gap. Each change of m_hit has to be followed by beschreiben, as in the
 * constructor and setHit.
 */
#include "app/SearchHitRow.h"

#include "ui/kit/Kit.h"
#include "ui/kit/KlickFlaeche.h"
#include "ui/kit/SymbolIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QTextLayout>

#include <cmath>

namespace kx {

namespace {

constexpr int rand = Kit::space::medium;       // inner margin of the row
constexpr int abstand = Kit::space::large;     // between icon, text and chevron
constexpr int textZeilenAbstand = Kit::space::tiny; // between the text lines
constexpr int untertitelAbstand = Kit::space::row;
constexpr int auszugZeilen = 2;

int chevronSeite()
{
    return Kit::symbolPixels(9);
}

} // namespace

SearchHitRow::SearchHitRow(SearchHit hit, QWidget* parent)
    : QAbstractButton(parent)
    , m_hit(std::move(hit))
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // The fixed vertical policy with height-for-width makes a layout ask heightForWidth for the
    // exact height at the width it assigns.
    QSizePolicy politik(QSizePolicy::Expanding, QSizePolicy::Fixed);
    politik.setHeightForWidth(true);
    setSizePolicy(politik);
    beschreiben();
}

void SearchHitRow::setHit(SearchHit hit)
{
    // An unchanged hit costs neither a new layout nor a repaint.
    if (hit == m_hit)
        return;
    m_hit = std::move(hit);
    beschreiben();
    // The excerpt may now take another number of lines.
    updateGeometry();
    update();
}

void SearchHitRow::keyPressEvent(QKeyEvent* event)
{
    if (!KlickFlaeche::eingabeKlickt(*this, event))
        QAbstractButton::keyPressEvent(event);
}

void SearchHitRow::beschreiben()
{
    setAccessibleName(m_hit.title);
    // The row paints its text itself, so assistive tools learn of the subtitle and excerpt only
    // through this description.
    setAccessibleDescription(m_hit.subtitle + QStringLiteral(" — ") + m_hit.snippet);
    setToolTip(m_hit.title.toHtmlEscaped());
}

QFont SearchHitRow::titelSchrift() const
{
    QFont f = Kit::font(Kit::Text::body, font());
    f.setWeight(QFont::Medium);
    return f;
}

QFont SearchHitRow::kleineSchrift() const
{
    return Kit::font(Kit::Text::caption, font());
}

int SearchHitRow::textBreite(int breite) const
{
    // What is left after both margins, the icon, the chevron and the gap on either side of the
    // text. paintEvent places icon, text and chevron by the same sums, so a change here has to be
    // made there too. The result can be negative for a very narrow row.
    return breite - 2 * rand - Kit::symbol::list - 2 * abstand - chevronSeite();
}

int SearchHitRow::auszugZeilenBei(int breite) const
{
    if (m_hit.snippet.isEmpty())
        return 0;
    // Breaks the lines as zeichneAuszug does but only counts them, giving 0, 1 or 2. createLine
    // returns an invalid line once the text is used up.
    QTextLayout layout(m_hit.snippet, kleineSchrift());
    layout.beginLayout();
    int zeilen = 0;
    while (zeilen < auszugZeilen) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // A line has no extent until its width is set, and the next createLine continues where it
        // ends. At least 1 keeps a too narrow row from passing a negative width.
        line.setLineWidth(std::max(1, textBreite(breite)));
        ++zeilen;
    }
    layout.endLayout();
    return zeilen;
}

int SearchHitRow::heightForWidth(int breite) const
{
    int hoehe = QFontMetrics(titelSchrift()).height();
    // No excerpt adds neither lines nor gap. With a title of 20 and a line spacing of 16, two
    // lines give 20 + gap + 32; the icon's height is the lower limit, and both margins come on
    // top.
    if (const int zeilen = auszugZeilenBei(breite))
        hoehe += textZeilenAbstand + zeilen * QFontMetrics(kleineSchrift()).lineSpacing();
    return std::max(hoehe, int(Kit::symbol::list)) + 2 * rand;
}

QSize SearchHitRow::sizeHint() const
{
    return {400, heightForWidth(width() > 0 ? width() : 400)};
}

QSize SearchHitRow::minimumSizeHint() const
{
    // The fixed parts plus 40 pixels, which is exactly what textBreite leaves for the text at this
    // width.
    return {rand * 2 + Kit::symbol::list + abstand * 2 + chevronSeite() + 40, heightForWidth(400)};
}

void SearchHitRow::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), Kit::radius::row, Kit::radius::row);
    const qreal fuellung = isDown() ? Kit::alpha::softFill : Kit::alpha::fieldFill;
    painter.fillPath(box, Kit::withAlpha(Kit::colour(Kit::Role::quaternary, palette()), fuellung));

    const bool projekt = m_hit.kind == SearchHit::Kind::projekt;
    const QColor iconFarbe = Kit::colour(projekt ? Kit::Role::purple : Kit::Role::accent, palette());
    const QRect iconRahmen(rand, rand, Kit::symbol::list, Kit::symbol::list);
    painter.drawPixmap(iconRahmen, symbolPixmap(projekt ? QStringLiteral("folder.fill") : QStringLiteral("waveform"),
                                                Kit::symbol::list, iconFarbe, devicePixelRatioF()));

    const int chevron = chevronSeite();
    const QRect chevronRahmen(width() - rand - chevron, (height() - chevron) / 2, chevron, chevron);
    painter.drawPixmap(chevronRahmen, symbolPixmap(QStringLiteral("chevron.right"), chevron,
                                                   Kit::colour(Kit::Role::tertiary, palette()), devicePixelRatioF()));

    // QRect::right() is the last pixel inside the rectangle, hence the 1 before the gap.
    const int links = iconRahmen.right() + 1 + abstand;
    const int breite = textBreite(width());
    const QFont titel = titelSchrift();
    const QFont klein = kleineSchrift();
    const QFontMetrics titelMass(titel);
    const QFontMetrics kleinMass(klein);

    // Title and date share the first line; the date keeps its room first.
    const int untertitelBreite = std::min(int(std::ceil(QFontMetricsF(klein).horizontalAdvance(m_hit.subtitle))) + 2, breite / 2);
    // The subtitle gets its own width plus 2, but at most half the line, and the title the rest.
    // With 300 pixels, a subtitle of 60 takes 62 and leaves the title 238 less the gap; one of 200
    // is held to 150.
    const int titelBreite = std::max(0, breite - untertitelBreite - untertitelAbstand);
    const QString titelText = titelMass.elidedText(m_hit.title, Qt::ElideRight, titelBreite);
    painter.setFont(titel);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRect(links, rand, titelBreite, titelMass.height()), Qt::AlignLeft | Qt::AlignVCenter, titelText);
    // The subtitle follows the end of the title as drawn, not the right edge. An elided title is
    // no wider than titelBreite, so the two together stay within the text width.
    const int untertitelLinks = links + titelMass.horizontalAdvance(titelText) + untertitelAbstand;
    painter.setFont(klein);
    painter.setPen(Kit::colour(Kit::Role::secondary, palette()));
    painter.drawText(QRect(untertitelLinks, rand, untertitelBreite, titelMass.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     kleinMass.elidedText(m_hit.subtitle, Qt::ElideRight, untertitelBreite));

    // zeichneAuszug takes only left, top and width from this rectangle; the line limit comes from
    // auszugZeilen.
    if (!m_hit.snippet.isEmpty())
        zeichneAuszug(painter, QRect(links, rand + titelMass.height() + textZeilenAbstand, breite,
                                     auszugZeilen * kleinMass.lineSpacing()));

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

// The excerpt wrapped into its lines; what does not fit ends in "…".
void SearchHitRow::zeichneAuszug(QPainter& painter, const QRect& rahmen) const
{
    const QFont klein = kleineSchrift();
    const QFontMetrics mass(klein);
    QTextLayout layout(m_hit.snippet, klein);
    layout.beginLayout();
    int y = rahmen.top();
    for (int zeile = 0; zeile < auszugZeilen; ++zeile) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(rahmen.width());
        QString text = m_hit.snippet.mid(line.textStart(), line.textLength());
        // Only the last allowed line with text still to come is elided, and from the whole
        // remainder, so that "…" stands at the right edge. With 120 characters and a second line
        // covering 50 to 97, 98 is less than 120, so everything from 50 on is elided to the width.
        if (zeile == auszugZeilen - 1 && line.textStart() + line.textLength() < m_hit.snippet.size())
            text = mass.elidedText(m_hit.snippet.mid(line.textStart()), Qt::ElideRight, rahmen.width());
        // A wrapped line includes the blank it broke at; trimming removes it before drawing.
        painter.drawText(QRect(rahmen.left(), y, rahmen.width(), mass.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter,
                         text.trimmed());
        y += mass.lineSpacing();
    }
    layout.endLayout();
}

} // namespace kx
