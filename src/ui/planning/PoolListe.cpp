/*
 * Draws the work pool as a list whose rows are painted from kit widgets that are never shown
 * themselves. aufbauen() is the one layout routine: measuring, painting, hit-testing and tool tips
 * all go through it, so what is clicked is what was drawn. Heights are cached per row width and
 * row, and the list reports its full height to the surrounding layout instead of scrolling with
 * bars. Mouse and keyboard input is resolved to a task id and a target, then handed to the
 * optional callbacks in m_aktionen or to a popup menu.
 */
#include "ui/planning/PoolListe.h"

#include "base/Clock.h"
#include "ui/kit/FristChip.h"
#include "ui/kit/Kit.h"
#include "ui/kit/KitStempel.h"
#include "ui/kit/PersonChip.h"
#include "ui/kit/PrioPunkt.h"
#include "ui/kit/StatusKapsel.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/planning/PoolModell.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QResizeEvent>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <memory>

namespace kx {

namespace {

constexpr int poolPolster = Kit::space::row;     // inside a row
constexpr int poolLuecke = Kit::space::medium;   // between the parts of the main line
constexpr int poolEinzug = 24;                   // the reasons line
constexpr int poolAugePixel = 14;

// The kit blocks of one row, made for drawing or hit-testing and placed in
// the row's rectangle.
struct PoolTeile {
    // The blocks are null when the row was only measured, or when the row has no such part;
    // paint() relies on this to skip them.
    std::unique_ptr<PrioPunkt> prio;
    std::unique_ptr<StatusKapsel> status;
    std::unique_ptr<Kapsel> abnehmen;
    std::unique_ptr<Kapsel> ablehnen;
    std::unique_ptr<PersonChip> person;
    std::unique_ptr<FristChip> frist;
    // A part the row lacks keeps its default, empty rectangle. It draws nothing and contains no
    // point, so neither painting nor hit-testing needs a separate check of the row's kind.
    QRect prioR, kennungR, statusR, augeR, titelR, abnehmenR, ablehnenR, personR, fristR, restR, chevronR, gruendeR;
    int hoehe = 0; // of the whole row
};

// Only the picture of a button: the capsule gets no click handler, since zielBei() decides from
// the rectangles what was hit.
std::unique_ptr<Kapsel> entscheidKnopf(const QString& titel, const QString& symbol, Kit::Role tint)
{
    auto k = std::make_unique<Kapsel>();
    k->setTeile({{.symbol = symbol, .role = tint}, {.text = titel, .style = Kit::Text::caption, .role = tint}});
    k->setInsets(Kit::space::medium, Kit::space::capsuleGap);
    k->setEckenRadius(Kit::radius::choice);
    k->setFuellung(Kapsel::Fuellung{tint, Kit::alpha::chip});
    k->setRand(Kapsel::Rand{tint, Kit::alpha::feedBorder});
    return k;
}

// Used both to measure the text in aufbauen() and to draw it in paint(); two different fonts would
// cut the text off or leave a gap.
QFont kennungSchrift(const QFont& basis)
{
    return Kit::monospaced(Kit::font(Kit::Text::caption2, basis));
}

// Lays the row out right to left for the fixed parts, then gives the title
// what is left. Where that is less than the title needs to be read, the
// person, date and remaining effort go onto a line of their own under it.
// With `masse` the row is only measured: its blocks are not kept, and their
// sizes come from what blocks of the same kind and text measured before.
PoolTeile aufbauen(const PoolZeile& z, const QRect& rect, const QFont& basis, PoolMasse* masse = nullptr)
{
    PoolTeile t;
    const ProjektAufgabe& a = z.eintrag.aufgabe;
    // Takes the size from the built block, or, when only measuring, from the cache, which can
    // build one through `machen`. A null block without `masse` would dereference null, so each
    // part placed below has to be built under the same condition as it is placed.
    const auto groesse = [&](QWidget* gebaut, const QString& schluessel, const auto& machen) {
        return gebaut ? gebaut->sizeHint() : masse->groesse(schluessel, machen);
    };
    const auto breite = [&](QChar schrift, const QString& text, const auto& font) {
        return masse ? masse->breite(schrift, text, font) : QFontMetrics(font()).horizontalAdvance(text);
    };
    const auto kleinSchrift = [&] { return Kit::font(Kit::Text::caption2, basis); };
    const auto prio = [&] { return std::make_unique<PrioPunkt>(z.eintrag.prioritaet); };
    // The callback is empty because this widget never receives input; the status menu is opened by
    // mouseReleaseEvent() or the space key.
    const auto status = [&] { return std::make_unique<StatusKapsel>(a.status, true, [](ProjektAufgabeStatus) {}); };
    const auto abnehmen = [] {
        return entscheidKnopf(QObject::tr("Abnehmen"), QStringLiteral("checkmark.seal.fill"), Kit::Role::green);
    };
    const auto ablehnen = [] { return entscheidKnopf(QObject::tr("Ablehnen"), QStringLiteral("xmark.seal"), Kit::Role::red); };
    // Dereferences the due date, so it may be called only where a.faellig is set.
    const auto frist = [&] { return std::make_unique<FristChip>(a.faellig->toDateTime()); };
    if (!masse) {
        t.prio = prio();
        t.status = status();
        if (z.pruefTask()) {
            t.abnehmen = abnehmen();
            t.ablehnen = ablehnen();
        }
        if (a.faellig)
            t.frist = frist();
    }
    // The status capsule sets the height of the line. The letter in front of each key keeps the
    // kinds of block apart in the cache, so status 2 and priority 2 do not share a size.
    const QSize statusGroesse = groesse(t.status.get(), QStringLiteral("s") + QString::number(int(a.status)), status);

    const QRect innen = rect.adjusted(poolPolster, poolPolster, -poolPolster, -poolPolster);
    const int zeilenHoehe = statusGroesse.height();
    const QRect linie(innen.left(), innen.top(), innen.width(), zeilenHoehe);
    // The 1 makes up for QRect's inclusive bottom edge: in a line from 0 to 19 the centre is 9, so
    // a block 14 high starts at 9 - 7 + 1 = 3 and leaves 3 pixels above and below.
    const auto mittig = [&](const QRect& auf, int x, QSize s) { return QRect(QPoint(x, auf.center().y() - s.height() / 2 + 1), s); };

    int x = linie.left();
    const auto links = [&](QSize s) {
        const QRect r = mittig(linie, x, s);
        x += s.width() + poolLuecke;
        return r;
    };
    t.prioR = links(groesse(t.prio.get(), QStringLiteral("o") + QString::number(z.eintrag.prioritaet), prio));
    const QString kennung = z.kennung;
    // The 2 extra pixels give the text some slack, since text() shortens whatever is wider than
    // its rectangle.
    if (!kennung.isEmpty())
        t.kennungR = links({breite(u'k', kennung, [&] { return kennungSchrift(basis); }) + 2, zeilenHoehe});
    t.statusR = links(statusGroesse);
    if (z.pruefTask())
        t.augeR = links({poolAugePixel, poolAugePixel});

    const QFont klein = kleinSchrift();
    // `r` is the first pixel past the free space, hence the + 1 on the inclusive right edge. `x`
    // and `r` move towards each other as parts are placed, and what remains between them is the
    // title's.
    int r = linie.right() + 1;
    const auto rechtsAuf = [&](const QRect& auf, QSize s) {
        r -= s.width();
        const QRect at = mittig(auf, r, s);
        r -= poolLuecke;
        return at;
    };
    t.chevronR = rechtsAuf(linie, {QFontMetrics(klein).height(), QFontMetrics(klein).height()});
    // The parts right of the title, placed leftwards from `r` on `auf`; the
    // person's name is shortened while the title would get less than `titelWunsch`.
    const auto rechteTeile = [&](const QRect& auf, int titelWunsch) {
        if (!z.rest.isEmpty())
            t.restR = rechtsAuf(auf, {breite(u'r', z.rest, kleinSchrift) + 2, zeilenHoehe});
        if (a.faellig) {
            const QDateTime datum = a.faellig->toDateTime();
            // The key holds the text and whether the date has passed, so a size measured before
            // the deadline is not reused after it.
            const QString schluessel = (FristChip::ueberfaellig(datum, Clock::now()) ? QStringLiteral("F") : QStringLiteral("f")) + FristChip::text(datum);
            t.fristR = rechtsAuf(auf, groesse(t.frist.get(), schluessel, frist));
        }
        if (!z.pruefTask()) {
            const auto personGroesse = [&](const QString& form) {
                const auto chip = [&] { return std::make_unique<PersonChip>(form, z.extern_); };
                return masse ? masse->groesse((z.extern_ ? QStringLiteral("P") : QStringLiteral("p")) + form, chip) : chip()->sizeHint();
            };
            QString form = z.person;
            QSize personR = personGroesse(form);
            // Stops at the first form that leaves the title enough room; if none does, the last
            // one stays. With r = 400, x = 200 and 120 wanted, a chip of 90 leaves 104 and is
            // passed over, while one of 60 leaves 134 and is taken.
            for (const QString& kurz : PersonChip::kurzformen(z.person)) {
                form = kurz;
                personR = personGroesse(form);
                if (r - personR.width() - 6 - x >= titelWunsch)
                    break;
            }
            if (!masse)
                t.person = std::make_unique<PersonChip>(form, z.extern_);
            t.personR = rechtsAuf(auf, personR);
        }
        // Placed from the right, so "Ablehnen" comes first here and stands to the right of
        // "Abnehmen".
        if (z.pruefTask()) {
            t.ablehnenR = rechtsAuf(auf, groesse(t.ablehnen.get(), QStringLiteral("b"), ablehnen));
            t.abnehmenR = rechtsAuf(auf, groesse(t.abnehmen.get(), QStringLiteral("a"), abnehmen));
        }
    };
    // The right edge once the chevron is placed. A second line starts from here again, so its
    // parts end in the same column and the chevron stays on the main line.
    const int titelRechts = r;
    // The title is what a row is read for: it keeps up to two fifths of
    // the row (or its own width) before the name keeps its letters, and
    // before the parts right of it give up the line.
    const int titelBreite = breite(u't', a.titel, [&] { return Kit::font(Kit::Text::callout, basis); });
    const int titelWunsch = std::min(titelBreite, std::max(linie.width() * 2 / 5, 100));
    rechteTeile(linie, titelWunsch);
    // `r` already has the gap taken off, so adding it back gives the left edge of the leftmost
    // part.
    int titelEnde = r + poolLuecke - 6; // at least 6 before the right-hand parts
    int unten = linie.bottom();
    // With x = 200 and the leftmost part at 290 the title would get 84; if it wants 120, the parts
    // are placed again below. That second pass meets the same conditions and so overwrites each
    // rectangle of the first.
    if (titelEnde - x < titelWunsch) {
        const QRect zweite(innen.left() + poolEinzug, linie.bottom() + 1 + Kit::space::capsuleGap,
                           std::max(0, innen.width() - poolEinzug), zeilenHoehe);
        r = titelRechts;
        const int vorne = x;
        // rechteTeile() reads `x` as the left limit for the person's name, so it is moved to the
        // second line for the call and then put back for the title. With 0 wanted for the title,
        // the name is shortened only if the line itself is too narrow.
        x = zweite.left();
        rechteTeile(zweite, 0);
        x = vorne;
        titelEnde = titelRechts + poolLuecke - 6;
        unten = zweite.bottom();
    }
    t.titelR = QRect(x, linie.top(), std::max(0, titelEnde - x), zeilenHoehe);
    if (!z.eintrag.gruendeText.isEmpty()) {
        const int h = QFontMetrics(klein).height();
        t.gruendeR = QRect(innen.left() + poolEinzug, unten + 1 + Kit::space::capsuleGap, std::max(0, innen.width() - poolEinzug), h);
        unten = t.gruendeR.bottom();
    }
    // Only the top, left and width of `rect` enter the layout, which is why a row can be measured
    // in a rectangle of height 0. With top 0, a last pixel row of 35 and a padding of 8 the height
    // is 44.
    t.hoehe = unten + 1 + poolPolster - rect.top();
    return t;
}

// A kit block drawn through a pixmap: rendering a widget straight into the
// painter of another widget's paint event draws nothing.
void zeichne(QPainter* p, QWidget& w, const QRect& r)
{
    if (r.isEmpty())
        return;
    // The widget was never in a layout, so it gets its size here. The pixmap is made in device
    // pixels to stay sharp on scaled screens, and DrawChildren without the window background keeps
    // it transparent around the block.
    w.resize(r.size());
    const qreal dpr = p->device()->devicePixelRatioF();
    QPixmap bild(r.size() * dpr);
    bild.setDevicePixelRatio(dpr);
    bild.fill(Qt::transparent);
    w.render(&bild, QPoint(), QRegion(), QWidget::DrawChildren);
    p->drawPixmap(r.topLeft(), bild);
}

void text(QPainter* p, const QRect& r, const QString& s, const QFont& font, const QColor& farbe)
{
    if (r.isEmpty())
        return;
    p->setFont(font);
    p->setPen(farbe);
    p->drawText(r, Qt::AlignLeft | Qt::AlignVCenter, QFontMetrics(font).elidedText(s, Qt::ElideRight, r.width()));
}

// Measures and paints one row. Both ways end in aufbauen() with the same font and width, so a row
// gets exactly the height its painting needs. Without a row behind the index the height is 0 and
// nothing is painted.
class PoolDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const PoolZeile* z = index.data(PoolModell::ZeileRolle).value<const PoolZeile*>();
        const auto* liste = qobject_cast<const PoolListe*>(parent());
        const int breite = KitStempel::zeilenBreite(*this, option);
        if (!z)
            return {breite, 0};
        // With the list as parent the height comes from its cache; under another parent the row is
        // laid out in full on each call.
        if (liste)
            return {breite, liste->zeilenHoehe(index.row(), breite)};
        return {breite, aufbauen(*z, QRect(0, 0, breite, 0), option.font).hoehe};
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const PoolZeile* z = index.data(PoolModell::ZeileRolle).value<const PoolZeile*>();
        if (!z)
            return;
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QPalette& pal = option.palette;
        QPainterPath flaeche;
        flaeche.addRoundedRect(QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5), Kit::radius::row, Kit::radius::row);
        p->fillPath(flaeche, Kit::withAlpha(pal.color(QPalette::Window), 0.5));
        if (option.state & QStyle::State_HasFocus) {
            p->setPen(QPen(Kit::colour(Kit::Role::accent, pal), 1));
            p->drawPath(flaeche);
        }

        // Built without `masse`, because painting needs the blocks themselves and not just their
        // sizes.
        PoolTeile t = aufbauen(*z, option.rect, option.font);
        zeichne(p, *t.prio, t.prioR);
        text(p, t.kennungR, z->kennung, kennungSchrift(option.font), Kit::colour(Kit::Role::tertiary, pal));
        zeichne(p, *t.status, t.statusR);
        if (!t.augeR.isEmpty())
            p->drawPixmap(t.augeR, symbolPixmap(QStringLiteral("eye"), poolAugePixel, Kit::colour(Kit::Role::teal, pal),
                                                p->device()->devicePixelRatioF()));
        text(p, t.titelR, z->eintrag.aufgabe.titel, Kit::font(Kit::Text::callout, option.font),
             Kit::colour(Kit::Role::primary, pal));
        // Both decision buttons are built together, so testing one is enough.
        if (t.abnehmen) {
            zeichne(p, *t.abnehmen, t.abnehmenR);
            zeichne(p, *t.ablehnen, t.ablehnenR);
        }
        if (t.person)
            zeichne(p, *t.person, t.personR);
        if (t.frist)
            zeichne(p, *t.frist, t.fristR);
        const QFont klein = Kit::font(Kit::Text::caption2, option.font);
        text(p, t.restR, z->rest, klein, Kit::colour(Kit::Role::secondary, pal));
        p->drawPixmap(t.chevronR, symbolPixmap(QStringLiteral("chevron.right"), t.chevronR.height(),
                                               Kit::colour(Kit::Role::tertiary, pal), p->device()->devicePixelRatioF()));
        text(p, t.gruendeR, z->eintrag.gruendeText.join(QStringLiteral(" · ")), klein, Kit::colour(Kit::Role::orange, pal));
        p->restore();
    }

};

} // namespace

PoolListe::PoolListe(PoolModell& modell, Aktionen aktionen, QWidget* parent)
    : QListView(parent)
    , m_modell(modell)
    , m_aktionen(std::move(aktionen))
{
    setObjectName(QStringLiteral("poolListe"));
    setAccessibleName(tr("Arbeitspool"));
    setModel(&m_modell);
    setItemDelegate(new PoolDelegate(this));
    // Rows are not selected, but the view still has a current row: the focus frame and the
    // keyboard work on that.
    setSelectionMode(QAbstractItemView::NoSelection);
    setSpacing(Kit::space::capsuleGap);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without tracking, move events would come only while a button is held, and the cursor would
    // not change over the buttons.
    setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    QSizePolicy politik(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Lets a layout ask heightForWidth(), since a narrower list may need two-line rows and so more
    // height.
    politik.setHeightForWidth(true);
    setSizePolicy(politik);
    // After a reset the same row number may stand for another task, so heights kept by row number
    // are void.
    connect(&m_modell, &QAbstractItemModel::modelReset, this, &PoolListe::hoeheAnpassen);
    hoeheAnpassen();
}

void PoolListe::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    // A row's lines follow the width: where one now needs another number of
    // lines, the rows are measured again (the list's own height follows
    // through heightForWidth in its column's layout).
    if (event->size().width() == event->oldSize().width())
        return;
    const int breite = zeilenBreite(width());
    for (int i = 0; i < m_modell.rowCount(); ++i) {
        // visualRect() still has the height of the last layout. One differing row is enough, as
        // the delayed layout asks for the size of all rows again.
        if (zeilenHoehe(i, breite) != visualRect(m_modell.index(i)).height()) {
            scheduleDelayedItemsLayout();
            return;
        }
    }
}

void PoolListe::changeEvent(QEvent* event)
{
    QListView::changeEvent(event);
    // The cached block sizes depend on font and style, and the decision buttons' keys "a" and "b"
    // do not carry their translated label. So the sizes go first, then the row heights derived
    // from them.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange || event->type() == QEvent::LanguageChange) {
        m_masse.vergessen();
        hoeheAnpassen();
    }
}

// Heights are kept by row width, then by row, with -1 for a row not yet measured. Each is computed
// on first request and reused until hoeheAnpassen(), dataChanged(), a changed row count or too
// many widths drop it. An unknown row gives 0.
int PoolListe::zeilenHoehe(int zeile, int zeilenBreite) const
{
    const std::vector<PoolZeile>& zeilen = m_modell.zeilen();
    if (zeile < 0 || std::size_t(zeile) >= zeilen.size())
        return 0;
    // A window dragged wider and narrower passes many widths; only the last few are kept.
    if (m_hoehen.size() > 8 && !m_hoehen.contains(zeilenBreite))
        m_hoehen.clear();
    std::vector<int>& hoehen = m_hoehen[zeilenBreite];
    if (hoehen.size() != zeilen.size())
        hoehen.assign(zeilen.size(), -1);
    int& hoehe = hoehen[std::size_t(zeile)];
    if (hoehe < 0) {
        hoehe = aufbauen(zeilen[std::size_t(zeile)], QRect(0, 0, zeilenBreite, 0), font(), &m_masse).hoehe;
        ++m_gemessen;
    }
    return hoehe;
}

// From the list's width to that of a row: the view puts its spacing on both sides of an item. A
// list 400 wide without a frame and with a spacing of 3 has rows of 394.
int PoolListe::zeilenBreite(int listenBreite) const
{
    return listenBreite - 2 * frameWidth() - 2 * spacing();
}

bool PoolListe::hasHeightForWidth() const
{
    return true;
}

// Sums all rows with the spacing above and below each: three rows of 30 with a spacing of 3 and no
// frame give 3 * 36 = 108. Cheap on repeated calls, since zeilenHoehe() measures a row once per
// width.
int PoolListe::heightForWidth(int breite) const
{
    const int zeile = zeilenBreite(breite);
    int h = 2 * frameWidth();
    for (int i = 0; i < m_modell.rowCount(); ++i)
        h += zeilenHoehe(i, zeile) + 2 * spacing();
    return h;
}

QSize PoolListe::sizeHint() const
{
    return {QListView::sizeHint().width(), heightForWidth(width())};
}

// The minimum is the full height too, so a layout that respects it does not cut off rows, which
// have no scroll bar to reach them.
QSize PoolListe::minimumSizeHint() const
{
    return {QListView::minimumSizeHint().width(), heightForWidth(width())};
}

// Drops the row heights but keeps the block sizes in m_masse, so measuring again after a reset is
// mostly lookups; updateGeometry() then makes the parent layout ask for the new height.
void PoolListe::hoeheAnpassen()
{
    m_hoehen.clear();
    updateGeometry();
}

// Only the changed rows lose their height, in each cached width. The check against the size is
// needed because a cached list may date from a time with fewer rows.
void PoolListe::dataChanged(const QModelIndex& erste, const QModelIndex& letzte, const QList<int>& rollen)
{
    // Forgotten before the view looks at the rows again.
    for (auto& [breite, hoehen] : m_hoehen)
        for (int i = erste.row(); i <= letzte.row() && std::size_t(i) < hoehen.size(); ++i)
            hoehen[std::size_t(i)] = -1;
    QListView::dataChanged(erste, letzte, rollen);
    updateGeometry();
}

// Lays the row out again at its current place and tests the parts; `punkt` is in viewport
// coordinates, like visualRect(). Whatever is not a part of its own, including the person and the
// date, counts as the row.
PoolListe::Ziel PoolListe::zielBei(const QModelIndex& index, const QPoint& punkt) const
{
    const PoolZeile* z = m_modell.zeile(index);
    if (!z)
        return Ziel::zeile;
    const PoolTeile t = aufbauen(*z, visualRect(index), font());
    if (t.statusR.contains(punkt))
        return Ziel::status;
    if (t.abnehmenR.contains(punkt))
        return Ziel::abnehmen;
    if (t.ablehnenR.contains(punkt))
        return Ziel::ablehnen;
    if (t.augeR.contains(punkt))
        return Ziel::auge;
    return Ziel::zeile;
}

// The inverse of zielBei(), used to place menus. Empty if the task is not in the list or its row
// lacks the part.
QRect PoolListe::bereich(const QUuid& aufgabeId, Ziel ziel) const
{
    const QModelIndex index = m_modell.indexVon(aufgabeId);
    const PoolZeile* z = m_modell.zeile(index);
    if (!z)
        return {};
    const PoolTeile t = aufbauen(*z, visualRect(index), font());
    switch (ziel) {
    case Ziel::zeile: return visualRect(index);
    case Ziel::status: return t.statusR;
    case Ziel::abnehmen: return t.abnehmenR;
    case Ziel::ablehnen: return t.ablehnenR;
    case Ziel::auge: return t.augeR;
    }
    return {};
}

// The caller shows the menu with popup(), and it deletes itself on closing; until then the list
// owns it. Null if the task is no longer in the list, so callers have to check.
QMenu* PoolListe::statusMenu(const QUuid& aufgabeId)
{
    const PoolZeile* z = m_modell.zeile(m_modell.indexVon(aufgabeId));
    if (!z)
        return nullptr;
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const ProjektAufgabeStatus ziel : erlaubteUebergaenge(z->eintrag.aufgabe.status)) {
        QAction* a = menu->addAction(symbolIcon(StatusKapsel::symbol(ziel)), uiLabel(ziel));
        // The row may be gone when the choice comes: the id decides, not the row.
        connect(a, &QAction::triggered, this, [this, aufgabeId, ziel] {
            if (m_aktionen.onStatus)
                m_aktionen.onStatus(aufgabeId, ziel);
        });
    }
    return menu;
}

// Ownership and null result are as in statusMenu(). The decision entries appear only for check
// tasks, and the flag captured by each is the one passed on to onEntscheiden.
QMenu* PoolListe::zeilenMenu(const QUuid& aufgabeId)
{
    const PoolZeile* z = m_modell.zeile(m_modell.indexVon(aufgabeId));
    if (!z)
        return nullptr;
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(menu->addAction(symbolIcon(QStringLiteral("arrow.up.right.square")), tr("Öffnen")), &QAction::triggered, this,
            [this, aufgabeId] {
                if (m_aktionen.onOpenTask)
                    m_aktionen.onOpenTask(aufgabeId);
            });
    if (z->pruefTask()) {
        menu->addSeparator();
        for (const bool angenommen : {true, false}) {
            QAction* a = menu->addAction(
                symbolIcon(angenommen ? QStringLiteral("checkmark.seal.fill") : QStringLiteral("xmark.seal")),
                angenommen ? tr("Abnehmen") : tr("Ablehnen"));
            connect(a, &QAction::triggered, this, [this, aufgabeId, angenommen] {
                if (m_aktionen.onEntscheiden)
                    m_aktionen.onEntscheiden(aufgabeId, angenommen);
            });
        }
    }
    return menu;
}

void PoolListe::contextMenuEvent(QContextMenuEvent* event)
{
    // From the keyboard there is no pointer position to go by, so the current row is meant and the
    // menu opens at its lower left corner.
    const QModelIndex index = event->reason() == QContextMenuEvent::Mouse ? indexAt(event->pos()) : currentIndex();
    if (!index.isValid())
        return;
    const QUuid id = index.data(PoolModell::IdRolle).toUuid();
    if (QMenu* menu = zeilenMenu(id))
        menu->popup(event->reason() == QContextMenuEvent::Mouse ? event->globalPos()
                                                                 : viewport()->mapToGlobal(visualRect(index).bottomLeft()));
}

// Remembers the row of the press, so that a press on one row released on another triggers nothing.
void PoolListe::mousePressEvent(QMouseEvent* event)
{
    m_gedrueckt = indexAt(event->position().toPoint());
    QListView::mousePressEvent(event);
}

void PoolListe::mouseReleaseEvent(QMouseEvent* event)
{
    QListView::mouseReleaseEvent(event);
    const QPoint punkt = event->position().toPoint();
    const QModelIndex index = indexAt(punkt);
    // Compares rows, not parts: the target is where the button is released within the row.
    if (event->button() != Qt::LeftButton || !index.isValid() || index != m_gedrueckt)
        return;
    // The id is read before a callback runs, as a callback may change the model and leave the
    // index stale.
    const QUuid id = index.data(PoolModell::IdRolle).toUuid();
    switch (zielBei(index, punkt)) {
    case Ziel::status:
        if (QMenu* menu = statusMenu(id))
            menu->popup(viewport()->mapToGlobal(bereich(id, Ziel::status).bottomLeft()));
        return;
    case Ziel::abnehmen:
    case Ziel::ablehnen:
        if (m_aktionen.onEntscheiden)
            m_aktionen.onEntscheiden(id, zielBei(index, punkt) == Ziel::abnehmen);
        return;
    case Ziel::zeile:
    case Ziel::auge:
        if (m_aktionen.onOpenTask)
            m_aktionen.onOpenTask(id);
        return;
    }
}

void PoolListe::mouseMoveEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    const Ziel ziel = index.isValid() ? zielBei(index, event->position().toPoint()) : Ziel::zeile;
    // The hand marks only the parts with an action of their own; the rest of the row keeps the
    // arrow although a click there opens the task.
    const bool knopf = ziel == Ziel::status || ziel == Ziel::abnehmen || ziel == Ziel::ablehnen;
    viewport()->setCursor(index.isValid() && knopf ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QListView::mouseMoveEvent(event);
}

void PoolListe::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex index = currentIndex();
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && index.isValid()) {
        if (m_aktionen.onOpenTask)
            m_aktionen.onOpenTask(index.data(PoolModell::IdRolle).toUuid());
        return;
    }
    if (event->key() == Qt::Key_Space && index.isValid()) {
        const QUuid id = index.data(PoolModell::IdRolle).toUuid();
        if (QMenu* menu = statusMenu(id))
            menu->popup(viewport()->mapToGlobal(bereich(id, Ziel::status).bottomLeft()));
        return;
    }
    // Shift has to be the only modifier with F10.
    const bool menuTaste = event->key() == Qt::Key_Menu
        || (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    if (menuTaste && index.isValid()) {
        const QPoint mitte = visualRect(index).center();
        // Goes through contextMenuEvent() so that keyboard and mouse share one path. The reason
        // Keyboard makes it use the current row; the point given here does not place the menu.
        QContextMenuEvent menuEreignis(QContextMenuEvent::Keyboard, mitte, viewport()->mapToGlobal(mitte));
        contextMenuEvent(&menuEreignis);
        return;
    }
    QListView::keyPressEvent(event);
}

// The blocks exist only as pictures and cannot show tool tips themselves, so the viewport answers
// for them. Returning true ends the event here; other places are left to QListView. In check tasks
// personR is empty, so no name is shown for them.
bool PoolListe::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* hilfe = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(hilfe->pos());
        if (index.isValid() && zielBei(index, hilfe->pos()) == Ziel::auge) {
            QToolTip::showText(hilfe->globalPos(), tr("Prüf-/Abnahme-Aufgabe (Vier-Augen)"), viewport());
            return true;
        }
        // A name shortened for a narrow row, whole.
        if (const PoolZeile* z = m_modell.zeile(index);
            z && !z->person.isEmpty() && aufbauen(*z, visualRect(index), font()).personR.contains(hilfe->pos())) {
            QToolTip::showText(hilfe->globalPos(), z->person, viewport());
            return true;
        }
    }
    return QListView::viewportEvent(event);
}

} // namespace kx
