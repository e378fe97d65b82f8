/*
 * Draws a week grid cell by cell from the roles of RasterModell. paint picks a method by column:
 * name, capacity or week. The name and week methods first collect small pieces, each a picture or
 * a text, which reihe then sets side by side; the capacity is a single centred text. Nothing is
 * kept between calls, so what a cell shows depends only on the model, the style option and the
 * device's pixel ratio.
 */
#include "ui/steering/RasterDelegate.h"

#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/steering/RasterModell.h"

#include <QPainter>
#include <QPainterPath>

namespace kx {

namespace {

constexpr int rasterEinzug = 16; // person rows under their team

// Holds either a picture or a text. A null bild marks a text, and only then are font and farbe
// used.
struct Stueck {
    QPixmap bild;
    QString text;
    QFont font;
    QColor farbe;
};

int breite(const Stueck& s, qreal dpr)
{
    // Pixmap widths count device pixels, so they are divided by the ratio: 32 pixels at ratio 2
    // take up 16 units in the cell.
    return s.bild.isNull() ? QFontMetrics(s.font).horizontalAdvance(s.text) : int(s.bild.width() / dpr);
}

// Draws the pieces side by side from x, vertically centred in r; answers the end.
int reihe(QPainter* p, const std::vector<Stueck>& teile, int x, const QRect& r, int abstand, qreal dpr)
{
    for (const Stueck& s : teile) {
        const int w = breite(s, dpr);
        if (!s.bild.isNull()) {
            const int h = int(s.bild.height() / dpr);
            p->drawPixmap(QPoint(x, r.center().y() - h / 2 + 1), s.bild);
        } else {
            p->setFont(s.font);
            p->setPen(s.farbe);
            // Elide only against the room left in the cell, never against the text's own width.
            const QRect tr(x, r.top(), std::max(0, r.right() - x + 1), r.height());
            p->drawText(tr, Qt::AlignVCenter | Qt::AlignLeft,
                        QFontMetrics(s.font).elidedText(s.text, Qt::ElideRight, tr.width()));
        }
        // The gap follows the last piece too, so the returned x lies one gap beyond its right
        // edge.
        x += w + abstand;
    }
    return x;
}

QPixmap symbol(const QString& name, qreal punkte, const QColor& farbe, qreal dpr)
{
    return symbolPixmap(name, Kit::symbolPixels(punkte), farbe, dpr);
}

} // namespace

void RasterDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The cast needs the grid's model itself. With a proxy in between it fails, and the cell falls
    // back to the standard painting.
    const auto* modell = qobject_cast<const RasterModell*>(index.model());
    if (!modell)
        return QStyledItemDelegate::paint(painter, option, index);
    // The methods below change pen and font, and the view uses the same painter for the cells that
    // follow.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (index.column() == 0)
        nameMalen(painter, option, index);
    else if (index.column() == modell->kapazitaetSpalte())
        kapazitaetMalen(painter, option, index);
    else if (const QVariant z = index.data(RasterModell::ZelleRolle); z.isValid())
        zelleMalen(painter, option, z.value<AuslastungsZelle>());
    painter->restore();
}

QSize RasterDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (index.column() == 0) {
        // Measured in bold as team names are drawn, so the lighter names of other rows fit as
        // well. The 64 leaves room for what stands beside the name, such as symbol, indent and
        // member count: a name 120 wide asks for 184.
        const QFont f = Kit::bold(Kit::font(Kit::Text::callout, option.font));
        return {QFontMetrics(f).horizontalAdvance(index.data().toString()) + 64, 26};
    }
    return {58, 26};
}

void RasterDelegate::nameMalen(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QPalette& pal = option.palette;
    const qreal dpr = p->device()->devicePixelRatioF();
    const auto art = RasterZeile::Art(index.data(RasterModell::ArtRolle).toInt());
    const QString name = index.data().toString();
    const QRect r = option.rect.adjusted(2, 0, -2, 0);
    const QFont callout = Kit::font(Kit::Text::callout, option.font);
    std::vector<Stueck> teile;
    int x = r.left();
    if (art == RasterZeile::Art::team) {
        // A team that cannot be folded gets the group symbol in place of a chevron, so a chevron
        // marks the rows that react to a click.
        const bool faltbar = index.data(RasterModell::FaltbarRolle).toBool();
        const bool offen = index.data(RasterModell::OffenRolle).toBool();
        const QString sym = !faltbar ? QStringLiteral("person.3.fill")
                            : offen  ? QStringLiteral("chevron.down")
                                     : QStringLiteral("chevron.right");
        teile.push_back({symbol(sym, 11, Kit::colour(Kit::Role::secondary, pal), dpr), {}, {}, {}});
        teile.push_back({{}, name, Kit::bold(callout), Kit::colour(Kit::Role::primary, pal)});
        teile.push_back({{}, QStringLiteral("(%1)").arg(index.data(RasterModell::MitgliederRolle).toInt()),
                         Kit::font(Kit::Text::caption2, option.font), Kit::colour(Kit::Role::tertiary, pal)});
    } else if (art == RasterZeile::Art::agent) {
        teile.push_back({symbol(QStringLiteral("cpu"), 13, Kit::colour(Kit::Role::primary, pal), dpr), {}, {}, {}});
        teile.push_back({{}, name, callout, Kit::colour(Kit::Role::primary, pal)});
    } else {
        x += rasterEinzug;
        teile.push_back({{}, name, callout, Kit::colour(Kit::Role::primary, pal)});
    }
    // The standard painting is not called for this cell, so the focus frame has to be drawn here.
    // A one pixel pen draws the right and bottom edges just outside the given rectangle, and the
    // -1 keeps them within the cell.
    if (option.state & QStyle::State_HasFocus) {
        p->setPen(QPen(Kit::colour(Kit::Role::accent, pal), 1, Qt::DotLine));
        p->drawRect(option.rect.adjusted(0, 0, -1, -1));
    }
    reihe(p, teile, x, r, 5, dpr);
}

void RasterDelegate::zelleMalen(QPainter* p, const QStyleOptionViewItem& option, const AuslastungsZelle& z) const
{
    const QPalette& pal = option.palette;
    const qreal dpr = p->device()->devicePixelRatioF();
    const QRectF flaeche = QRectF(option.rect).adjusted(3, 2.5, -3, -2.5);
    if (z.hintergrund) {
        QPainterPath pfad;
        pfad.addRoundedRect(flaeche, 5, 5);
        p->fillPath(pfad, Kit::withAlpha(Kit::colour(*z.hintergrund, pal), z.hintergrundAlpha));
    }
    // Text and symbols share this colour and its alpha; only the umbrella and the airplane are
    // always teal.
    const QColor vorne = Kit::withAlpha(Kit::colour(z.vordergrund, pal), z.vordergrundAlpha);
    const QColor teal = Kit::colour(Kit::Role::teal, pal);
    QFont zahl = Kit::monospaced(Kit::font(Kit::Text::caption, option.font));
    if (z.fett)
        zahl = Kit::bold(zahl);
    std::vector<Stueck> teile;
    if (z.symbol == QStringLiteral("beach.umbrella"))
        teile.push_back({symbol(z.symbol, 9, teal, dpr), {}, {}, {}});
    else if (!z.symbol.isEmpty())
        teile.push_back({symbol(z.symbol, 9, vorne, dpr), {}, {}, {}});
    // The condition groups as (prozent or geplant > 0). Such cells use the monospaced figures,
    // bold if fett is set; other texts stay in the plain caption font, whatever fett says.
    if (!z.text.isEmpty())
        teile.push_back({{}, z.text, z.prozent || z.geplant > 0 ? zahl : Kit::font(Kit::Text::caption, option.font), vorne});
    if (z.flugzeug)
        teile.push_back({symbol(QStringLiteral("airplane"), 7, teal, dpr), {}, {}, {}});
    // The total width is needed first to centre the group. Pieces of 10, 24 and 8 add up to 42,
    // two gaps of 3 make 48, and drawing starts 24 left of the centre.
    int gesamt = 0;
    for (const Stueck& s : teile)
        gesamt += breite(s, dpr);
    // The size is unsigned, so for an empty cell 0 - 1 would wrap around; the lower bound of 1
    // gives zero gaps instead. The 3 must match the gap handed to reihe.
    gesamt += 3 * int(std::max<std::size_t>(teile.size(), 1) - 1);
    const QRect r = flaeche.toRect();
    reihe(p, teile, r.center().x() - gesamt / 2, r, 3, dpr);
}

void RasterDelegate::kapazitaetMalen(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool team = RasterZeile::Art(index.data(RasterModell::ArtRolle).toInt()) == RasterZeile::Art::team;
    // Team rows take the smaller size but in bold, which sets their sum apart from the rows below.
    QFont f = Kit::monospaced(Kit::font(team ? Kit::Text::caption2 : Kit::Text::caption, option.font));
    if (team)
        f = Kit::bold(f);
    p->setFont(f);
    p->setPen(Kit::colour(Kit::Role::secondary, option.palette));
    p->drawText(option.rect, Qt::AlignCenter, index.data().toString());
}

} // namespace kx
