/*
 * Paints one window of a timeline chart. `malen` draws the grid, then the rows the window touches,
 * then the header labels and lane marks, so later steps lie over earlier ones. Positions come from
 * the timeline in chart coordinates and become painter coordinates by subtracting the window's
 * left and top. The drawing methods are const but fill three mutable caches: day texts, laid-out
 * texts and line pieces. The last two hand out a reference or pointer into the cache, which holds
 * only until the next insertion.
 */
#include "ui/timeline/GanttZeichnung.h"

#include "base/DateText.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace kx {

namespace {

constexpr double balkenHoehe = 15;
constexpr double zeilenAbstand = 8;   // between bar and text
constexpr double teilAbstand = 4;     // between the parts of the date line
// A milestone's diamond is centred in a slot this wide and its text starts after the slot,
// whatever size the pixmap has.
constexpr double rauteBreite = 18;
constexpr double rauteHoehe = 15;
// Shapes reaching this far beyond the window are cut there, so no coordinate
// handed to the painter grows with the length of the axis.
constexpr double rand = 32;

// Row top in painter coordinates; negative once the row has scrolled past the window's top edge.
double zeilenOben(const QRectF& a, std::size_t i)
{
    return Zeitleiste::zeilenOben(i) - a.top();
}

// The tolerance absorbs rounding in scaled coordinates and divisions: 199.9999999 counts as whole,
// 133.33 does not.
bool ganzzahl(double wert)
{
    return std::abs(wert - std::round(wert)) < 1e-6;
}

// Device pixels of a line piece; the dashes of the grid repeat whole in it.
constexpr int stempelHoehe = 1200;

} // namespace

// The two heights are measured from fonts initialised before them, which holds only while the
// members stay declared in this order. Symbols are rendered for one pixel ratio and one palette,
// so a change of either needs a new object.
GanttZeichnung::GanttZeichnung(const QPalette& palette, const QFont& basis, qreal pixelVerhaeltnis)
    : m_palette(palette)
    , m_caption(Kit::font(Kit::Text::caption, basis))
    , m_caption2(Kit::font(Kit::Text::caption2, basis))
    , m_caption2Fett(Kit::bold(Kit::font(Kit::Text::caption2, basis)))
    , m_titelHoehe(QFontMetricsF(m_caption).height())
    , m_kleinHoehe(QFontMetricsF(m_caption2).height())
    , m_dpr(pixelVerhaeltnis)
{
    const auto farbe = [&](Kit::Role r) { return Kit::colour(r, m_palette); };
    const int klein = Kit::symbolPixels(9);
    const int raute = Kit::symbolPixels(14);
    m_meetingRaute = symbolPixmap(QStringLiteral("diamond.fill"), klein, farbe(Kit::Role::accent), m_dpr);
    m_gateOffen = symbolPixmap(QStringLiteral("seal"), klein, farbe(Kit::Role::purple), m_dpr);
    m_gateFrei = symbolPixmap(QStringLiteral("checkmark.seal.fill"), klein, farbe(Kit::Role::green), m_dpr);
    // White because it is drawn on the green bar of a done task.
    m_haken = symbolPixmap(QStringLiteral("checkmark"), klein, Qt::white, m_dpr);
    m_rauteFertig = symbolPixmap(QStringLiteral("checkmark.diamond.fill"), raute, farbe(Kit::Role::green), m_dpr);
    m_rauteRot = symbolPixmap(QStringLiteral("diamond.fill"), raute, farbe(Kit::Role::red), m_dpr);
    m_rauteOrange = symbolPixmap(QStringLiteral("diamond.fill"), raute, farbe(Kit::Role::orange), m_dpr);
}

// Looks the day up by its Julian number and formats it only on a miss. The text is returned by
// value, so clearing the cache later leaves no caller with a dead reference.
QString GanttZeichnung::datumText(const QDate& tag) const
{
    const auto it = m_datumTexte.constFind(tag.toJulianDay());
    if (it != m_datumTexte.constEnd())
        return *it;
    if (m_datumTexte.size() > 4096)
        m_datumTexte.clear();
    const QString text = DateText().skeleton(tag.startOfDay(), u"ddMM");
    m_datumTexte.insert(tag.toJulianDay(), text);
    return text;
}

void GanttZeichnung::malen(QPainter& p, const Zeitleiste& z, const QRectF& a, bool kopfFest) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double hoehe = a.height();
    gitter(p, z, a, hoehe);

    // The rows, from the first to the last one the window touches.
    const double sichtOben = a.top() + (kopfFest ? Zeitleiste::zeilenOben(0) : 0);
    // With `kopfFest` the two offsets cancel: a window scrolled by 2.5 row heights gives 2.5 here,
    // so painting starts at row 2, which is still half visible.
    const double ersteY = (sichtOben - Zeitleiste::zeilenOben(0)) / Zeitleiste::rowHeight;
    const double letzteY = (a.bottom() - Zeitleiste::zeilenOben(0)) / Zeitleiste::rowHeight;
    const auto anzahl = double(z.items().size());
    // Clamped while still a double, since a negative value must not reach the cast to an unsigned
    // type. An empty timeline gives 0 for both ends and the loop does not run.
    const auto erste = std::size_t(std::clamp(std::floor(ersteY), 0.0, anzahl));
    const auto letzte = std::size_t(std::clamp(std::ceil(letzteY), 0.0, anzahl));
    p.save();
    // A row half scrolled under the header is cut at the header's lower edge.
    if (kopfFest)
        p.setClipRect(QRectF(0, Zeitleiste::zeilenOben(0), a.width(), hoehe));
    for (std::size_t i = erste; i < letzte; ++i) {
        const ZeitleistenZeile& r = z.items()[i];
        zeile(p, z, r, z.zeilenEinzug(r) - a.left(), zeilenOben(a, i), a.width());
    }
    p.restore();

    // A top of 0 takes the vertical scroll out, so header and lane are painted in the same place
    // however far the rows have moved; the horizontal position is kept.
    const QRectF kopfBereich = kopfFest ? QRectF(a.left(), 0, a.width(), a.height()) : a;
    if (kopfFest) {
        // The header and the lane cover the rows scrolled beneath them.
        p.fillRect(QRectF(0, 0, a.width(), Zeitleiste::zeilenOben(0)), m_palette.color(QPalette::Window));
        // The fill above also wiped the grid lines in this strip, so they are drawn again, down to
        // the first row only.
        gitter(p, z, QRectF(a.left(), 0, a.width(), Zeitleiste::zeilenOben(0)), Zeitleiste::zeilenOben(0));
    }
    kopf(p, z, kopfBereich);
    lane(p, z, kopfBereich);
    p.restore();
}

// `a` is in chart coordinates, but `hoehe` is already the lower end of the lines in painter
// coordinates. Today's line comes last and so stays on top where several marks share a day.
void GanttZeichnung::gitter(QPainter& p, const Zeitleiste& z, const QRectF& a, double hoehe) const
{
    // Upright lines need no smoothing, and dashes drawn smoothed cost more
    // than the whole rest of the chart.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    const auto linie = [&](double x, double von, const QPen& stift) {
        const double px = x - a.left();
        // Meetings and gates are all walked through, and this test drops the lines outside the
        // window; the Mondays are narrowed beforehand by `tageIn`.
        if (px < -rand || px > a.width() + rand)
            return;
        senkrecht(p, px, von - a.top(), hoehe, stift);
    };
    const auto stift = [&](Kit::Role rolle, qreal deckkraft, qreal breite) {
        QPen pen(Kit::withAlpha(Kit::colour(rolle, m_palette), deckkraft), breite);
        // The default square cap would lengthen each dash by half a pen width at both ends: dashes
        // of 3 and gaps of 3 would look like 4 and 2.
        pen.setCapStyle(Qt::FlatCap);
        return pen;
    };

    const auto [von, bis] = z.tageIn(a.left(), a.right());
    const QPen wochen = stift(Kit::Role::secondary, 0.20, 1);
    for (const QDate& montag : z.montage(von, bis))
        linie(z.x(montag), 14, wochen);
    QPen gestrichelt = stift(Kit::Role::blue, 0.35, 1);
    gestrichelt.setDashPattern({3, 3});
    for (const ZeitleistenMeeting& m : z.meetings())
        linie(z.x(m.tag), 18, gestrichelt);
    const QPen frei = stift(Kit::Role::green, 0.50, 1.5);
    const QPen offen = stift(Kit::Role::purple, 0.55, 1.5);
    for (const ZeitleistenGate& g : z.gates())
        linie(z.x(g.tag), 18, g.freigegeben ? frei : offen);
    linie(z.x(z.heute()), 14, stift(Kit::Role::red, 0.85, 1.5));
    p.restore();
}

void GanttZeichnung::senkrecht(QPainter& p, double x, double von, double bis, const QPen& stift) const
{
    // A long line is rasterised into a span per pixel row, which the raster
    // engine splits over its thread pool batch by batch: the waiting cost more
    // than the rest of the chart. A piece drawn once is copied down instead,
    // wherever the line starts on a whole device pixel.
    const QTransform t = p.deviceTransform();
    const QPointF start = t.map(QPointF(x, von));
    // Copying needs a plain shift with at most one equal, positive scale. Rotation, mirroring,
    // unequal scales or a start between device pixels lead to `drawLine` instead.
    const bool gerade = t.type() <= QTransform::TxScale && t.m11() > 0 && t.m11() == t.m22();
    const QImage* stempel = gerade && ganzzahl(start.x()) && ganzzahl(start.y()) ? linienStempel(stift, t.m11()) : nullptr;
    if (!stempel) {
        p.setPen(stift);
        p.drawLine(QPointF(x, von), QPointF(x, bis));
        return;
    }
    const double ende = t.map(QPointF(x, bis)).y();
    // Example for the skip below: at y = -3000 with pieces of 1200, floor(2.5) passes over two of
    // them and copying starts at -600.
    double y = start.y();
    // Whole pieces above the window keep the dashes in step and are skipped.
    if (y < -stempelHoehe)
        y += std::floor(-y / stempelHoehe) * stempelHoehe;
    // Recovers the margin from the image width 2 * seite + 1; the line itself sits in the middle.
    const int seite = (stempel->width() - 1) / 2;
    p.save();
    // The inverse cancels the world transform together with what the painter adds for the device,
    // leaving the identity.
    p.setWorldTransform(t.inverted() * p.worldTransform()); // device pixels from here
    // The last copy is cut to what remains: a line of 1500 device pixels takes one piece of 1200
    // and one of 300.
    for (; y < ende; y += stempelHoehe)
        p.drawImage(QPointF(start.x() - seite, y), *stempel,
                    QRectF(0, 0, stempel->width(), std::min<double>(stempelHoehe, ende - y)));
    p.restore();
}

// Finds or draws the piece for this pen and scale. The pointer leads into `m_stempel` and holds
// until the next piece is added, so use it at once. Null means the dashes do not repeat whole in a
// piece.
const QImage* GanttZeichnung::linienStempel(const QPen& stift, qreal massstab) const
{
    for (const Stempel& s : m_stempel)
        if (s.massstab == massstab && s.stift == stift)
            return &s.bild;
    const qreal breite = std::max<qreal>(1, stift.widthF()) * massstab;
    if (stift.style() != Qt::SolidLine) {
        // Dash lengths count in pen widths. Pattern {3, 3} at width 1 has a period of 6 pixels at
        // scale 1, and 1200 / 6 = 200 fits. At scale 1.5 the period is 9, 1200 / 9 is not whole,
        // and copies would break the rhythm at each joint.
        qreal periode = 0;
        for (const qreal teil : stift.dashPattern())
            periode += teil;
        periode *= breite;
        if (stift.dashOffset() != 0 || periode <= 0 || !ganzzahl(stempelHoehe / periode))
            return nullptr;
    }
    // The margin leaves room for the pen on both sides: a width of 1.5 gives 4, so an image 9
    // pixels wide.
    const int seite = int(std::ceil(breite)) + 2;
    Stempel s{stift, massstab, QImage(2 * seite + 1, stempelHoehe, QImage::Format_ARGB32_Premultiplied)};
    s.bild.fill(Qt::transparent);
    QPainter q(&s.bild);
    q.setRenderHint(QPainter::Antialiasing, false);
    q.setTransform(QTransform(massstab, 0, 0, massstab, seite, 0));
    q.setPen(stift);
    // Drawn to twice the image's height, so the lower end falls outside and stacked copies join
    // without a gap.
    q.drawLine(QPointF(0, 0), QPointF(0, 2.0 * stempelHoehe / massstab));
    // The painter must let go of the image before it is moved into the cache.
    q.end();
    m_stempel.push_back(std::move(s));
    return &m_stempel.back().bild;
}

void GanttZeichnung::kopf(QPainter& p, const Zeitleiste& z, const QRectF& a) const
{
    const double oben = -a.top();
    const double heuteX = z.x(z.heute());
    // Labels start at their day and run right, so look a label's width further left.
    const auto [von, bis] = z.tageIn(a.left() - 80, a.right());
    p.setFont(m_caption2);
    p.setPen(Kit::colour(Kit::Role::secondary, m_palette));
    const double textOben = oben + (Zeitleiste::kopfHoehe - m_kleinHoehe) / 2;
    for (const QDate& montag : z.montage(von, bis))
        if (z.montagBeschriftet(montag))
            p.drawStaticText(QPointF(z.x(montag) + 3 - a.left(), textOben), text(datumText(montag), m_caption2));
    const double px = heuteX + 4 - a.left();
    // The same 80 units of allowance as for the week labels, so "Heute" slides out on the left
    // instead of vanishing while partly visible.
    if (px > -80 && px < a.width() + rand) {
        p.setFont(m_caption2Fett);
        p.setPen(Kit::colour(Kit::Role::red, m_palette));
        p.drawStaticText(QPointF(px, textOben), text(QCoreApplication::translate("GanttZeichnung", "Heute"), m_caption2Fett));
    }
}

void GanttZeichnung::lane(QPainter& p, const Zeitleiste& z, const QRectF& a) const
{
    const double oben = Zeitleiste::kopfHoehe - a.top();
    const double hoehe = Zeitleiste::laneHoehe;
    const double raute = m_meetingRaute.height() / m_dpr;
    for (const ZeitleistenMeeting& m : z.meetings()) {
        // Moved 4 left to sit over its line, but never left of the chart's start, where a meeting
        // on the first day would be cut.
        const double px = std::max(0.0, z.x(m.tag) - 4) - a.left();
        if (px > -rand && px < a.width() + rand)
            p.drawPixmap(QPointF(px, oben + (hoehe - raute) / 2), m_meetingRaute);
    }
    p.setFont(m_caption2Fett);
    const QFontMetricsF fm(m_caption2Fett);
    for (const ZeitleistenGate& g : z.gates()) {
        const double px = z.x(g.tag) + 3 - a.left();
        // Gate names run to the right of their line, so a gate up to 160 units left of the window
        // is still drawn.
        if (px < -160 || px > a.width() + rand)
            continue;
        const QPixmap& icon = g.freigegeben ? m_gateFrei : m_gateOffen;
        const double iconB = icon.width() / m_dpr;
        p.drawPixmap(QPointF(px, oben + (hoehe - icon.height() / m_dpr) / 2), icon);
        p.setPen(Kit::colour(g.freigegeben ? Kit::Role::green : Kit::Role::purple, m_palette));
        p.drawText(QRectF(px + iconB + 2, oben, fm.horizontalAdvance(g.kurzname) + 2, hoehe),
                   Qt::AlignLeft | Qt::AlignVCenter, g.kurzname);
    }
}

// The reference points into the hash and may die with the next call that inserts or clears. `kopf`
// draws it within the same statement; `zeile` keeps copies.
const QStaticText& GanttZeichnung::text(const QString& inhalt, const QFont& font) const
{
    // The fonts are members: their address tells them apart.
    const QString schluessel = QString::number(quintptr(&font)) + u'\x1f' + inhalt;
    const auto it = m_texte.constFind(schluessel);
    if (it != m_texte.constEnd())
        return *it;
    if (m_texte.size() > 8192)
        m_texte.clear();
    QStaticText t(inhalt);
    // Without this, a title that looks like markup would be laid out as rich text.
    t.setTextFormat(Qt::PlainText);
    t.setPerformanceHint(QStaticText::AggressiveCaching);
    t.prepare(QTransform(), font);
    return *m_texte.insert(schluessel, t);
}

// Draws one row: the diamond or bar first, then title and date line to its right. `links` and
// `oben` are painter coordinates and may be negative; `textLinks` carries the text's start from
// the shape to the drawing below.
void GanttZeichnung::zeile(QPainter& p, const Zeitleiste& z, const ZeitleistenZeile& r, double links, double oben,
                           double fensterBreite) const
{
    const double fensterRechts = fensterBreite + rand;
    const bool ueberfaellig = z.ueberfaellig(r);
    double textLinks = 0;
    if (r.isMilestone) {
        const QPixmap& raute = r.done ? m_rauteFertig : (ueberfaellig ? m_rauteRot : m_rauteOrange);
        const QSizeF gr = raute.deviceIndependentSize();
        if (links < fensterRechts)
            p.drawPixmap(QPointF(links + (rauteBreite - gr.width()) / 2, oben + (Zeitleiste::rowHeight - gr.height()) / 2), raute);
        textLinks = links + rauteBreite + zeilenAbstand;
    } else {
        const double balken = z.balkenBreite(r);
        // In a window 800 wide, a bar from -500 to 2500 is drawn from -32 to 832. Its rounded
        // corners stay out of sight, so it looks uncut. A bar wholly outside ends with `rechts` no
        // greater than `l`.
        const double l = std::max(links, -rand);
        const double rechts = std::min(links + balken, fensterRechts);
        const Kit::Role rolle = r.done ? Kit::Role::green : (ueberfaellig ? Kit::Role::red : Kit::Role::accent);
        if (rechts > l) {
            QPainterPath pfad;
            pfad.addRoundedRect(QRectF(l, oben + (Zeitleiste::rowHeight - balkenHoehe) / 2, rechts - l, balkenHoehe), 5, 5);
            p.fillPath(pfad, Kit::withAlpha(Kit::colour(rolle, m_palette), 0.8));
        }
        // The tick sits inside the bar's true right end, not the cut one, and is left out when
        // that end lies beyond the window.
        if (r.done && links + balken < fensterRechts) {
            const QSizeF gr = m_haken.deviceIndependentSize();
            p.drawPixmap(QPointF(links + balken - 3 - gr.width(), oben + (Zeitleiste::rowHeight - gr.height()) / 2), m_haken);
        }
        textLinks = links + balken + zeilenAbstand;
    }

    // Title above, the date line below, the block centred in the row.
    const QFont& titelSchrift = m_caption;
    // Copies: the texts live in a hash that a later insert may move.
    const QStaticText titel = text(QString(r.title).replace(u'\n', u' '), titelSchrift);
    // `font` points at a font member of the painter, so it outlives the row being drawn.
    struct Teil {
        QStaticText text;
        const QFont* font;
        Kit::Role rolle;
    };
    std::vector<Teil> teile;
    const auto dazu = [&](const QString& inhalt, const QFont& font, Kit::Role rolle) {
        teile.push_back({text(inhalt, font), &font, rolle});
    };
    dazu(datumText(r.end), m_caption2, Kit::Role::secondary);
    if (r.owner && !r.owner->isEmpty())
        dazu(QStringLiteral("· ") + *r.owner, m_caption2, Kit::Role::secondary);
    if (ueberfaellig)
        dazu(QCoreApplication::translate("GanttZeichnung", "· überfällig"), m_caption2Fett, Kit::Role::red);
    double zeile2Breite = 0;
    for (const Teil& t : teile)
        zeile2Breite += t.text.size().width() + teilAbstand;
    // The sum holds a gap after each part, the last included, so one is taken off. The date is
    // always there, so the list is never empty.
    const double blockBreite = std::max(titel.size().width(), zeile2Breite - teilAbstand);
    const double titelHoehe = m_titelHoehe;
    const double blockHoehe = titelHoehe + m_kleinHoehe;
    const double titelOben = oben + (Zeitleiste::rowHeight - blockHoehe) / 2;
    const double zeile2Oben = titelOben + titelHoehe;

    // A bar reaching past the window would carry its text out of sight: the
    // text then stays at the window's right edge, on a plate over the bar.
    if (textLinks + blockBreite > fensterBreite && links < fensterBreite) {
        // Window 800, block 200, bar from 100 to 1000: the text would start at 1008 and moves to
        // 592. If the bar starts at 700, the second value wins with 708, so the text never begins
        // left of its own bar.
        const double amRand = std::max(fensterBreite - blockBreite - zeilenAbstand, std::max(links, 0.0) + zeilenAbstand);
        if (amRand < textLinks) {
            textLinks = amRand;
            QPainterPath platte;
            platte.addRoundedRect(QRectF(textLinks - 4, titelOben - 1, blockBreite + 8, blockHoehe + 2), 4, 4);
            p.fillPath(platte, Kit::withAlpha(m_palette.color(QPalette::Window), 0.92));
        }
    }
    if (textLinks > fensterRechts)
        return;
    p.setFont(titelSchrift);
    p.setPen(Kit::colour(Kit::Role::primary, m_palette));
    p.drawStaticText(QPointF(textLinks, titelOben), titel);
    // A done title is struck through by hand: a struck-out font in a static
    // text drew its line away from the text.
    if (r.done) {
        const QFontMetricsF fm(titelSchrift);
        // Text is placed by its top, so the ascent leads to the baseline and the strike-out
        // position is measured up from there.
        const double y = titelOben + fm.ascent() - fm.strikeOutPos();
        p.save();
        p.setPen(QPen(Kit::colour(Kit::Role::primary, m_palette), fm.lineWidth()));
        p.drawLine(QPointF(textLinks, y), QPointF(textLinks + titel.size().width(), y));
        p.restore();
    }

    double x = textLinks;
    for (const Teil& t : teile) {
        p.setFont(*t.font);
        p.setPen(Kit::colour(t.rolle, m_palette));
        p.drawStaticText(QPointF(x, zeile2Oben), t.text);
        x += t.text.size().width() + teilAbstand;
    }
}

} // namespace kx
