/*
 * Paints a six-column table of key figures directly, without child widgets or a model. setZeilen
 * stores the rows, builds their text for screen readers and fixes the height to the row count.
 * zellen turns a row into display strings for that text, for measuring in spalten and for
 * paintEvent, so the three agree. Column widths are worked out anew on each paint from the current
 * width, font and rows.
 */
#include "ui/budget/BewertungsTabelle.h"

#include "base/ZahlText.h"
#include "ui/budget/AmpelFarbe.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"

#include <QPaintEvent>
#include <QPainter>

namespace kx {

namespace {
// Padding above and below the text of a row, and the gap between two columns. A font height of 16
// gives rows of 16 + 2 * 5 = 26 pixels.
constexpr int tabelleRand = 5;
constexpr int tabelleLuecke = 10;
} // namespace

BewertungsTabelle::BewertungsTabelle(QStringList titel, QWidget* parent) : QWidget(parent), m_titel(std::move(titel))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void BewertungsTabelle::setZeilen(std::vector<Zeile> zeilen)
{
    // Equal rows end here, so a refresh without new figures costs no layout pass, no repaint and
    // no new description.
    if (zeilen == m_zeilen)
        return;
    m_zeilen = std::move(zeilen);
    // Painted rows are no text to a screen reader: it gets them as the
    // description, each cell after its column's title.
    QStringList vorlesen;
    vorlesen.reserve(qsizetype(m_zeilen.size()));
    for (const Zeile& z : m_zeilen) {
        const Zellen c = zellen(z);
        const QString werte[] = {c.erster, c.zweiter, c.n, c.treffer, c.abweichung, c.extra};
        QStringList teile;
        for (qsizetype i = 0; i < std::ssize(werte); ++i) {
            // An empty cell is left out with its title. value(i) yields an empty string past the
            // end of the titles, so a table with fewer than six titles reads the bare figure
            // there.
            if (werte[i].isEmpty())
                continue;
            const QString titel = m_titel.value(i);
            teile.append(titel.isEmpty() ? werte[i] : titel + QStringLiteral(": ") + werte[i]);
        }
        vorlesen.append(teile.join(QStringLiteral(", ")));
    }
    setAccessibleDescription(vorlesen.join(u'\n'));
    updateGeometry();
    // Must come after m_zeilen is replaced, since sizeHint counts the stored rows: three rows of
    // 26 pixels plus the heading make 104.
    setFixedHeight(sizeHint().height());
    update();
}

BewertungsTabelle::Zellen BewertungsTabelle::zellen(const Zeile& zeile)
{
    const Bewertung::Kennzahlen& k = zeile.kennzahlen;
    // A ratio without a value is shown as a dash, which keeps it apart from a real 0. The hit rate
    // is a fraction and is scaled here, 0.75 to 75; the deviation goes to its formatter unscaled.
    return {.symbol = Bewertung::icon(k.ampel()),
            .erster = zeile.erster.isEmpty() ? QStringLiteral("—") : zeile.erster,
            .zweiter = zeile.zweiter,
            .n = QString::number(k.n),
            .treffer = k.trefferquote() ? ZahlText::prozent(*k.trefferquote() * 100) : QStringLiteral("—"),
            .abweichung = k.abweichung() ? AmpelFarbe::abweichung(*k.abweichung()) : QStringLiteral("—"),
            .extra = zeile.extra};
}

QFont BewertungsTabelle::kopfSchrift() const
{
    return Kit::semibold(Kit::font(Kit::Text::caption, font()));
}

int BewertungsTabelle::zeilenHoehe() const
{
    return fontMetrics().height() + 2 * tabelleRand;
}

QSize BewertungsTabelle::sizeHint() const
{
    // The extra row is the heading, so an empty table still has the height of one row.
    return {560, int(m_zeilen.size() + 1) * zeilenHoehe()};
}

QSize BewertungsTabelle::minimumSizeHint() const
{
    return {360, sizeHint().height()};
}

std::vector<std::pair<int, int>> BewertungsTabelle::spalten() const
{
    const QFontMetrics fm = fontMetrics();
    const int n = fm.horizontalAdvance(QStringLiteral("00000"));
    const int prozent = fm.horizontalAdvance(QStringLiteral("+1000 %"));
    const int extra = fm.horizontalAdvance(QStringLiteral("000.0 PT"));
    // What is left for the two text columns after the four figure columns and the five gaps
    // between six columns. The figure columns are measured on sample texts, not on the rows, so
    // their width does not change with the data.
    const int frei = width() - (n + 2 * prozent + extra + 5 * tabelleLuecke);
    // The second column is as wide as its longest text where the first keeps
    // its own, so a wide table cuts no skill while its first column stands
    // half empty; where both do not fit, it keeps at least two fifths.
    // A column is never narrower than its heading (with a pixel or two to
    // spare: the advance is rounded, and the heading would end in "…").
    const QFontMetrics kopf(kopfSchrift());
    const int ersteKopf = kopf.horizontalAdvance(m_titel.value(0)) + 2;
    const int zweiteKopf = kopf.horizontalAdvance(m_titel.value(1)) + 2;
    int ersteGanz = std::max(ersteKopf, fm.horizontalAdvance(m_titel.value(0)));
    int zweiteGanz = std::max(zweiteKopf, fm.horizontalAdvance(m_titel.value(1)));
    for (const Zeile& z : m_zeilen) {
        const Zellen c = zellen(z);
        // The symbol and its gap of 6 pixels count towards the first column; paintEvent shifts the
        // text by the same amount, so both places have to change together.
        ersteGanz = std::max(ersteGanz, Kit::symbolPixels(11) + 6 + fm.horizontalAdvance(c.erster));
        zweiteGanz = std::max(zweiteGanz, fm.horizontalAdvance(c.zweiter));
    }
    // With 300 free and a first column needing 150, a second needing 200 gets max(150, 120) = 150.
    // If the first needs 220, the second gets max(80, 120) = 120 and the first is cut to 180. A
    // second needing just 90 takes 90 and leaves 210.
    const int zweite = std::max(zweiteKopf, std::min(zweiteGanz, std::max(frei - ersteGanz, frei * 2 / 5)));
    const int erste = std::max(ersteKopf, frei - zweite);
    std::vector<std::pair<int, int>> s;
    int x = 0;
    for (const int b : {erste, zweite, n, prozent, prozent, extra}) {
        s.emplace_back(x, b);
        x += b + tabelleLuecke;
    }
    return s;
}

void BewertungsTabelle::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    const QPalette& pal = palette();
    const auto s = spalten();
    const int h = zeilenHoehe();
    const auto zelle = [&](int spalte, int y) { return QRect(s[std::size_t(spalte)].first, y, s[std::size_t(spalte)].second, h); };
    const int rechts = Qt::AlignRight | Qt::AlignVCenter;
    const int links = Qt::AlignLeft | Qt::AlignVCenter;

    p.setFont(kopfSchrift());
    p.setPen(Kit::colour(Kit::Role::secondary, pal));
    const QFontMetrics kopf = p.fontMetrics();
    // Titles beyond the sixth have no column and are skipped; with fewer, the remaining headings
    // stay blank.
    for (int i = 0; i < std::min<int>(6, int(m_titel.size())); ++i)
        p.drawText(zelle(i, 0), i < 2 ? links : rechts, kopf.elidedText(m_titel[i], Qt::ElideRight, zelle(i, 0).width()));
    p.fillRect(QRect(0, h - 1, width(), 1), Kit::colour(Kit::Role::quaternary, pal));

    // The usual UI fonts set digits in one width already.
    const QFont ziffern = font();
    const QFontMetrics fm = fontMetrics();
    const int symbol = Kit::symbolPixels(11);
    // Row i starts at (i + 1) * h because the heading takes the first strip. With h = 26 and a
    // dirty area from 80, (80 - 26) / 26 = 2, and row 2 does begin at 78. An area starting in the
    // heading gives 0 or less and is held at 0.
    const int erste = std::max(0, int((event->rect().top() - h) / h));
    for (std::size_t i = std::size_t(erste); i < m_zeilen.size(); ++i) {
        const int y = int(i + 1) * h;
        if (y > event->rect().bottom())
            break;
        const Zeile& z = m_zeilen[i];
        const Zellen c = zellen(z);
        const Kit::Role farbe = AmpelFarbe::rolle(z.kennzahlen.ampel());
        // Fades symbol and texts of a weak row together. It is set back to 1.0 before the
        // separator, so the lines look alike under all rows.
        p.setOpacity(deckkraft(z));
        p.drawPixmap(0, y + (h - symbol) / 2, symbolPixmap(c.symbol, symbol, Kit::colour(farbe, pal), devicePixelRatioF()));
        QRect r1 = zelle(0, y).adjusted(symbol + 6, 0, 0, 0);
        p.setFont(font());
        p.setPen(Kit::colour(Kit::Role::primary, pal));
        p.drawText(r1, links, fm.elidedText(c.erster, Qt::ElideRight, r1.width()));
        p.setPen(Kit::colour(Kit::Role::secondary, pal));
        p.drawText(zelle(1, y), links, fm.elidedText(c.zweiter, Qt::ElideRight, s[1].second));
        p.setFont(ziffern);
        p.setPen(Kit::colour(Kit::Role::primary, pal));
        p.drawText(zelle(2, y), rechts, c.n);
        p.drawText(zelle(3, y), rechts, c.treffer);
        p.setPen(Kit::colour(farbe, pal));
        p.drawText(zelle(4, y), rechts, c.abweichung);
        p.setPen(Kit::colour(Kit::Role::tertiary, pal));
        p.drawText(zelle(5, y), rechts, c.extra);
        p.setOpacity(1.0);
        p.fillRect(QRect(0, y + h - 1, width(), 1), Kit::colour(Kit::Role::quaternary, pal));
    }
}

} // namespace kx
