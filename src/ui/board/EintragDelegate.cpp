/*
 * Draws Board rows by hand and answers where their parts lie. A paint fetches the entry by id from
 * the current project, lets anordnen place the parts using the model's texts, and draws them at
 * those places; the tooltips run the same placement, so both agree. Capsules and chips are
 * pictures grabbed from short-lived widgets and shared through the pixmap cache, while laid-out
 * texts and the row background are kept in the delegate itself. Headers of done groups take a
 * separate path, as they have no entry.
 */
#include "ui/board/EintragDelegate.h"

#include "base/Clock.h"
#include "planning/Board.h"
#include "ui/board/EintragModell.h"
#include "ui/kit/FristChip.h"
#include "ui/kit/PersonChip.h"
#include "ui/kit/StatusKapsel.h"
#include "ui/kit/SymbolIcon.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPixmapCache>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

namespace kx {

namespace {

constexpr int eintragRand = 8;
constexpr int eintragAbstand = 8;
constexpr int markGroesse = 13;

struct Mark {
    QString symbol;
    Kit::Role rolle;
};

// A plain task gets no mark, so in its row the next part moves up to the capsule. The return
// behind the switch serves values outside the enumerators.
std::optional<Mark> artMark(ProjektAufgabe::Art art)
{
    switch (art) {
    case ProjektAufgabe::Art::task: return std::nullopt;
    case ProjektAufgabe::Art::milestone: return Mark{QStringLiteral("flag.checkered"), Kit::Role::orange};
    case ProjektAufgabe::Art::topic: return Mark{QStringLiteral("circle.dashed"), Kit::Role::secondary};
    case ProjektAufgabe::Art::termin: return Mark{QStringLiteral("calendar"), Kit::Role::blue};
    }
    return std::nullopt;
}

// Two pixels go off the top and the bottom: a row of 34 is painted 30 high, which leaves a gap of
// 4 between neighbours. Painting and hit tests both start from this area.
QRect zeilenFlaeche(const QStyleOptionViewItem& option)
{
    return option.rect.adjusted(0, 2, 0, -2);
}

// Capsules are drawn once into a picture and then copied: rendering a
// widget into the painter of another misplaces it and costs a paint event.
void zeichne(QPainter* painter, const QPixmap& bild, int x, const QRect& flaeche)
{
    // The size has to be the device-independent one: a capsule 20 high has 40 pixels at a ratio of
    // 2, and centring by those would draw it 10 too high.
    const QSizeF s = bild.deviceIndependentSize();
    painter->drawPixmap(QPointF(x, flaeche.center().y() - s.height() / 2 + 1), bild);
}

// The widget is never shown, so no layout has sized it; without the resize the picture would not
// have the size its content asks for.
QPixmap bildVon(QWidget& w)
{
    w.resize(w.sizeHint());
    return w.grab();
}

void symbolMalen(QPainter* painter, const QString& symbol, Kit::Role rolle, int x, const QRect& flaeche,
                 const QPalette& palette)
{
    const QPixmap pm = symbolPixmap(symbol, markGroesse, Kit::colour(rolle, palette), painter->device()->devicePixelRatioF());
    painter->drawPixmap(QPoint(x, flaeche.center().y() - markGroesse / 2), pm);
}

// Every list of the Board draws the same chips: their pictures are shared in
// the application's pixmap cache, by look, palette and pixel ratio, so a
// list shown for the first time grabs no widget another list has grabbed.
QPixmap gemerkt(const QString& aussehen, const std::function<QPixmap()>& machen)
{
    // The palette's cache key is part of the name, so after a change of palette the old pictures
    // are no longer found and new ones are made. The prefixes of the callers (s:, e:, i:, f:) keep
    // a person's name from meeting the key of another kind of chip.
    const QString key = QStringLiteral("kx-eintrag:%1:%2:").arg(QGuiApplication::palette().cacheKey()).arg(qApp->devicePixelRatio())
        + aussehen;
    QPixmap bild;
    // The cache may drop a picture at any time or refuse to take it. The local copy is returned
    // either way, so a miss costs only another grab.
    if (!QPixmapCache::find(key, &bild)) {
        bild = machen();
        QPixmapCache::insert(key, bild);
    }
    return bild;
}

// Rows carry an id, not a pointer, and the entry is looked up in the project as it is now. The
// result is null without a project and for a header, whose row has no id, so callers have to check
// it.
const ProjektAufgabe* eintragVon(const QModelIndex& index, const Project* p)
{
    if (!p)
        return nullptr;
    const QUuid id = index.data(EintragModell::EintragRolle).value<QUuid>();
    return id.isNull() ? nullptr : p->aufgabeMitId(id);
}

} // namespace

EintragDelegate::EintragDelegate(Projekt projekt, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_projekt(std::move(projekt))
{
}

EintragDelegate::~EintragDelegate() = default;

// The status number alone is the key, as nothing else about the capsule varies here. Its callback
// is empty because the widget lives only for the grab; EintragListe handles the clicks.
QPixmap EintragDelegate::kapsel(ProjektAufgabeStatus status)
{
    return gemerkt(QStringLiteral("s:") + QString::number(int(status)), [status] {
        StatusKapsel k(status, true, [](ProjektAufgabeStatus) {});
        return bildVon(k);
    });
}

// The prefix separates external people from the others, so one name can have two pictures.
QPixmap EintragDelegate::personChip(const QString& name, bool extern_)
{
    return gemerkt((extern_ ? QStringLiteral("e:") : QStringLiteral("i:")) + name, [&] {
        PersonChip chip(name, extern_);
        return bildVon(chip);
    });
}

// The key holds the calendar day without the time, then an exclamation mark when overdue or a
// space when not, so a day has at most two pictures per palette and pixel ratio.
QPixmap EintragDelegate::fristChip(const QDateTime& datum)
{
    // Red or not depends on today, so the key carries it.
    const QString aussehen = QStringLiteral("f:") + datum.date().toString(Qt::ISODate)
        + (FristChip::ueberfaellig(datum, Clock::now()) ? u'!' : u' ');
    return gemerkt(aussehen, [&] {
        FristChip chip(datum);
        return bildVon(chip);
    });
}

// Zero for an empty identifier tells the callers to leave out the gap as well, so the capsule
// moves to the row's margin.
int EintragDelegate::kennungBreite(const QString& kennung, const QStyleOptionViewItem& option) const
{
    if (kennung.isEmpty())
        return 0;
    return gesetzt(kennung, kennungFont(option)).breite;
}

QFont EintragDelegate::kennungFont(const QStyleOptionViewItem& option)
{
    return Kit::monospaced(Kit::font(Kit::Text::caption, option.font));
}

// Keeps a single picture and redraws it when size, colour or pixel ratio differs from the last
// call. The bitmap is made in device pixels: 600 by 30 at a ratio of 2 becomes 1200 by 60, while
// the path is still drawn in logical units.
const QPixmap& EintragDelegate::zeilenGrund(const QSize& groesse, const QColor& farbe, qreal dpr) const
{
    if (m_grund.isNull() || m_grund.deviceIndependentSize().toSize() != groesse || m_grundFarbe != farbe
        || m_grund.devicePixelRatio() != dpr) {
        QPixmap bild(groesse * dpr);
        bild.setDevicePixelRatio(dpr);
        bild.fill(Qt::transparent);
        QPainter painter(&bild);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath grund;
        grund.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(groesse)), Kit::radius::row, Kit::radius::row);
        painter.fillPath(grund, farbe);
        m_grund = bild;
        m_grundFarbe = farbe;
    }
    return m_grund;
}

// Looks the text up in one table per font, so the struck-through titles of done entries have a
// table of their own. The reference points into that table, which a later call may clear or
// rehash: draw it or copy its width before calling again.
const EintragDelegate::Gesetzt& EintragDelegate::gesetzt(const QString& text, const QFont& font, int platz) const
{
    auto schrift = std::ranges::find(m_gesetzt, font, &std::pair<QFont, QHash<QString, Gesetzt>>::first);
    if (schrift == m_gesetzt.end())
        schrift = m_gesetzt.insert(m_gesetzt.end(), {font, {}});
    QHash<QString, Gesetzt>& texte = schrift->second;
    // Each new row width can bring new keys for the same titles. This bounds the memory: once a
    // font's table holds more than 4096 texts, the next call empties it.
    if (texte.size() > 4096)
        texte.clear();
    // The room decides the eliding and so belongs in the key: one title gives 120:title and
    // 90:title for two widths, and -1:title for its full length.
    const QString key = QString::number(platz) + u':' + text;
    auto it = texte.find(key);
    if (it == texte.end()) {
        const QFontMetrics fm(font);
        Gesetzt t;
        const QString gekuerzt = platz < 0 ? text : fm.elidedText(text, Qt::ElideRight, platz);
        t.breite = fm.horizontalAdvance(gekuerzt);
        t.hoehe = QFontMetricsF(font).height();
        t.text.setText(gekuerzt);
        t.text.setTextFormat(Qt::PlainText);
        // The layout is done here for this font. Drawing uses the painter's font, so callers set
        // the same one before malen; another would force a new layout.
        t.text.prepare(QTransform(), font);
        it = texte.insert(key, t);
    }
    return *it;
}

// Where drawText centred the line in the row, so rows look as they did.
void EintragDelegate::malen(QPainter* painter, const Gesetzt& text, int x, const QRect& flaeche) const
{
    painter->drawStaticText(QPointF(x, flaeche.top() + (flaeche.height() - text.hoehe) / 2), text.text);
}

// Repeats the first steps of anordnen (margin, identifier, gap), so a change to them must be made
// in both places or clicks miss the drawn capsule. For a row of 34 starting at 0 the centre is 16,
// and a capsule 20 high begins at 16 - 10 + 1 = 7. A row without an entry gives an empty
// rectangle, which contains no point.
QRect EintragDelegate::kapselRect(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const Project* p = m_projekt();
    const ProjektAufgabe* e = eintragVon(index, p);
    if (!e)
        return {};
    const QRect f = zeilenFlaeche(option);
    int x = f.left() + eintragRand;
    if (const int b = kennungBreite(index.data(EintragModell::KennungRolle).toString(), option))
        x += b + eintragAbstand;
    const QSize s = kapsel(e->status).deviceIndependentSize().toSize();
    return {x, f.center().y() - s.height() / 2 + 1, s.width(), s.height()};
}

// EintragListe makes itself as high as its rows times zeilenHoehe, so another height here would
// cut rows off or leave a gap below them.
QSize EintragDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return {option.rect.width(), zeilenHoehe};
}

void EintragDelegate::kopfMalen(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRect f = zeilenFlaeche(option);
    const QColor farbe = Kit::colour(Kit::Role::secondary, option.palette);
    // This role carries the fold state of the done group, not the state of an entry.
    const bool offen = index.data(EintragModell::ErledigtRolle).toBool();
    int x = f.left() + 2;
    painter->drawPixmap(QPoint(x, f.center().y() - 5), symbolPixmap(offen ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"), 10, farbe,
                                                                  painter->device()->devicePixelRatioF()));
    x += 16;
    const QFont font = Kit::font(Kit::Text::caption, option.font);
    painter->setFont(font);
    painter->setPen(farbe);
    const QString text = index.data(Qt::DisplayRole).toString();
    const int w = QFontMetrics(font).horizontalAdvance(text);
    painter->drawText(QRect(x, f.top(), w, f.height()), Qt::AlignVCenter | Qt::AlignLeft, text);
    x += w + eintragAbstand;
    // A thin line fills the rest of the row; the lower bound of 0 keeps its width from going
    // negative when the text takes up the whole row.
    painter->fillRect(QRect(x, f.center().y(), std::max(f.right() - x, 0), 1), Kit::colour(Kit::Role::quaternary, option.palette));
}

// Works in two passes. First the room is shared out: the parts ask for it in order of importance,
// and one that would push the title below its share is left out. Then the accepted parts are
// placed from the chevron leftwards, and the title gets what remains. The widths come from the
// same pictures and laid-out texts that paint draws, so nothing overlaps.
EintragDelegate::Anordnung EintragDelegate::anordnen(const QStyleOptionViewItem& option, const QModelIndex& index,
                                                  const ProjektAufgabe& e) const
{
    Anordnung a;
    const auto texte = index.data(EintragModell::TexteRolle).value<EintragModell::Texte>();
    const QRect f = zeilenFlaeche(option);
    a.chevronX = f.right() - eintragRand - markGroesse;

    int x = f.left() + eintragRand;
    if (const int b = kennungBreite(index.data(EintragModell::KennungRolle).toString(), option))
        x += b + eintragAbstand;
    a.kapselX = x;
    x += int(kapsel(e.status).deviceIndependentSize().width()) + eintragAbstand;
    auto marke = [&](const QString& symbol, Kit::Role rolle, int links, const QString& tipp) {
        a.marken.push_back({symbol, rolle, QRect(links, f.center().y() - markGroesse / 2, markGroesse, markGroesse), tipp});
    };
    if (const auto mark = artMark(e.art)) {
        marke(mark->symbol, mark->rolle, x, texte.art);
        x += markGroesse + eintragAbstand;
    }
    if (e.prueftFuerId) {
        marke(QStringLiteral("eye"), Kit::Role::teal, x, texte.pruefung);
        x += markGroesse + eintragAbstand;
    }
    const bool notiz = !e.notizen.isEmpty();
    const int notizPlatz = notiz ? markGroesse + eintragAbstand : 0;
    const QString titel = index.data(Qt::DisplayRole).toString();

    // The title is what a row is read for: it keeps up to two fifths of the
    // row (or its own width). Beside it, in this order, what still fits: the
    // person (its name shortened first), the due date, the remaining effort.
    const int titelWunsch = std::min(gesetzt(titel, titelFont(option, e)).breite, std::max(f.width() * 2 / 5, 100));
    // The room between the marks and the chevron, less a gap of 6 and the place of the note mark.
    // In a row 600 wide that starts at 0, with x at 120 and no notes, chevronX is 599 - 8 - 13 =
    // 578 and frei is 452.
    int frei = a.chevronX - 6 - x - notizPlatz;
    // In that row a long title wants 240. A person of 90 leaves 354, a date of 80 leaves 266, and
    // an effort of 40 would leave 218, so it is refused. A refusal takes no room, so a narrower
    // part that asks later may still fit.
    auto nimmt = [&](int breite) {
        if (frei - eintragAbstand - breite < titelWunsch)
            return false;
        frei -= eintragAbstand + breite;
        return true;
    };
    int personBreite = 0;
    if (const QVariant wer = index.data(EintragModell::PersonRolle); wer.isValid()) {
        const QString person = wer.toString();
        const bool extern_ = index.data(EintragModell::PersonExternRolle).toBool();
        // The first form that fits is taken. When none does, personText stays empty and the row
        // shows no person.
        for (const QString& form : PersonChip::kurzformen(person)) {
            const int w = int(personChip(form, extern_).deviceIndependentSize().width());
            if (nimmt(w)) {
                a.personText = form;
                a.personGanz = person;
                personBreite = w;
                break;
            }
        }
    }
    const int fristBreite = e.faellig ? int(fristChip(e.faellig->toDateTime()).deviceIndependentSize().width()) : 0;
    const bool mitFrist = e.faellig && nimmt(fristBreite);
    if (const QString rest = index.data(EintragModell::RestRolle).toString(); !rest.isEmpty())
        if (nimmt(gesetzt(rest, Kit::font(Kit::Text::caption, option.font)).breite))
            a.rest = rest;

    // Here the same sums run from the right: in the example the date lands at 578 - 88 = 490 and
    // the person at 490 - 98 = 392. The title keeps 392 - 6 - 120 = 266, which is what frei had
    // left.
    int rechts = a.chevronX;
    if (a.rest) {
        rechts -= eintragAbstand + gesetzt(*a.rest, Kit::font(Kit::Text::caption, option.font)).breite;
        a.restX = rechts;
    }
    if (mitFrist) {
        rechts -= eintragAbstand + fristBreite;
        a.fristX = rechts;
    }
    if (a.personText) {
        rechts -= eintragAbstand + personBreite;
        a.personX = rechts;
        a.personBreite = personBreite;
    }
    a.titelX = x;
    a.titelPlatz = std::max(rechts - 6 - x - notizPlatz, 0);
    // The note mark stands behind the title's drawn end, so it can be placed only once the elided
    // width is known. notizPlatz has kept 21 pixels for it.
    if (notiz) {
        const int tw = gesetzt(titel, titelFont(option, e), a.titelPlatz).breite;
        marke(QStringLiteral("note.text"), Kit::Role::tertiary, x + tw + eintragAbstand, texte.notizen);
    }
    return a;
}

// Measuring and drawing must both use this font, or the title would be elided for one look and
// drawn in another.
QFont EintragDelegate::titelFont(const QStyleOptionViewItem& option, const ProjektAufgabe& e)
{
    QFont font = Kit::font(Kit::Text::callout, option.font);
    font.setStrikeOut(Board::erledigt(e));
    return font;
}

void EintragDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Headers are handled first because they have no entry and would end at the check below. Each
    // way out restores the painter, as the view goes on to use it for other rows.
    if (index.data(EintragModell::KopfRolle).toBool()) {
        kopfMalen(painter, option, index);
        painter->restore();
        return;
    }
    const Project* p = m_projekt();
    const ProjektAufgabe* e = eintragVon(index, p);
    if (!e) {
        painter->restore();
        return;
    }
    const bool erledigt = Board::erledigt(*e);
    // Fades all that follows in a done row, its background and capsule included.
    if (erledigt)
        painter->setOpacity(0.6);
    const QPalette& pal = option.palette;
    const QRect f = zeilenFlaeche(option);
    painter->drawPixmap(f.topLeft(), zeilenGrund(f.size(), Kit::withAlpha(Kit::colour(Kit::Role::quaternary, pal), Kit::alpha::cardFill),
                                                 painter->device()->devicePixelRatioF()));
    if (option.state & QStyle::State_HasFocus && option.state & QStyle::State_Selected) {
        QPainterPath grund;
        grund.addRoundedRect(QRectF(f), Kit::radius::row, Kit::radius::row);
        painter->strokePath(grund, QPen(Kit::colour(Kit::Role::accent, pal), 1));
    }

    const Anordnung a = anordnen(option, index, *e);
    symbolMalen(painter, QStringLiteral("chevron.right"), Kit::Role::tertiary, a.chevronX, f, pal);
    if (a.rest) {
        const QFont klein = Kit::font(Kit::Text::caption, option.font);
        painter->setFont(klein);
        painter->setPen(Kit::colour(Kit::Role::secondary, pal));
        malen(painter, gesetzt(*a.rest, klein), a.restX, f);
    }
    if (a.fristX)
        zeichne(painter, fristChip(e->faellig->toDateTime()), *a.fristX, f);
    if (a.personX)
        zeichne(painter, personChip(*a.personText, index.data(EintragModell::PersonExternRolle).toBool()), *a.personX, f);

    const QString kennung = index.data(EintragModell::KennungRolle).toString();
    if (!kennung.isEmpty()) {
        const QFont font = kennungFont(option);
        painter->setFont(font);
        painter->setPen(Kit::colour(Kit::Role::tertiary, pal));
        malen(painter, gesetzt(kennung, font), f.left() + eintragRand, f);
    }
    zeichne(painter, kapsel(e->status), a.kapselX, f);
    for (const Marke& m : a.marken)
        symbolMalen(painter, m.symbol, m.rolle, m.rect.left(), f, pal);
    const QFont titel = titelFont(option, *e);
    painter->setFont(titel);
    // An empty title shows the model's placeholder, which is toned down like the title of a done
    // entry.
    painter->setPen(Kit::colour(erledigt || e->titel.isEmpty() ? Kit::Role::secondary : Kit::Role::primary, pal));
    malen(painter, gesetzt(index.data(Qt::DisplayRole).toString(), titel, a.titelPlatz), a.titelX, f);
    painter->restore();
}

// Lays the row out again for the point asked about. For the person only x is compared, so the chip
// counts over the full height of the row.
QString EintragDelegate::markenTipp(const QStyleOptionViewItem& option, const QModelIndex& index, const QPoint& punkt) const
{
    const Project* p = m_projekt();
    const ProjektAufgabe* e = eintragVon(index, p);
    if (!e || index.data(EintragModell::KopfRolle).toBool())
        return {};
    const Anordnung a = anordnen(option, index, *e);
    // Marks accept 2 pixels around them; they stand 8 apart, so neighbouring areas stay separate.
    for (const Marke& m : a.marken)
        if (m.rect.adjusted(-2, -2, 2, 2).contains(punkt))
            return m.tipp;
    // A shortened name shows in full under the mouse.
    if (a.personX && a.personText != a.personGanz && punkt.x() >= *a.personX && punkt.x() < *a.personX + a.personBreite)
        return a.personGanz;
    return {};
}

bool EintragDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                const QModelIndex& index)
{
    // A header has no capsule and no marks, so it falls through to the base class, as does the
    // rest of an entry's row; there the model's tooltip text applies.
    if (kapselRect(option, index).contains(event->pos())) {
        QToolTip::showText(event->globalPos(), tr("Status wechseln (nur erlaubte Übergänge)"), view);
        return true;
    }
    if (const QString tipp = markenTipp(option, index, event->pos()); !tipp.isEmpty()) {
        QToolTip::showText(event->globalPos(), tipp, view);
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

} // namespace kx
