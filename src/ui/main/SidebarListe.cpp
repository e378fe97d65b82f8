/*
 * Draws the rows of a sidebar list and keeps the list's choice and open sections steady while its
 * model changes. The delegate reads what it needs from the model's roles and picks one of two
 * paint paths, section header or record row. The tree view remembers the chosen record by id, so
 * it can find the row again after a reset, removal, insertion or new layout. A counter and a flag
 * hold back its signals while the model is rebuilt or the code itself selects. Folding is only
 * announced by a signal; whether a section is open is asked from a function set from outside. The
 * model has to be set before a record can be chosen.
 */
#include "ui/main/SidebarListe.h"

#include "ui/kit/Kit.h"
#include "ui/kit/KitStil.h"
#include "ui/kit/KlickFlaeche.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/main/SidebarModel.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace kx {

namespace {

using R = SidebarModel;

constexpr int symbolGroesse = 14;
// Base size in pixels that the smaller symbols derive from: the chevron is 9, a folding section's
// symbol 12 and another section's symbol 10.
constexpr int kleinesSymbol = 11;

// The model stores a colour as the number of a Kit role, so it is resolved against the current
// palette at each painting. A row without that data gets the fallback.
QColor rolle(const QVariant& v, Kit::Role fallback, const QPalette& palette)
{
    return Kit::colour(v.isValid() ? Kit::Role(v.toInt()) : fallback, palette);
}

// Room left and right of a section's count on its capsule.
constexpr int kapselRand = 5;

// A capsule with text; answers its width. Drawn right-aligned to `rechts`.
int kapsel(QPainter* p, const QString& text, const QFont& font, QColor fuellung, QColor schrift, int rechts, int mitte,
           qreal radius = -1, int rand = Kit::space::medium)
{
    const QFontMetrics fm(font);
    // The width is returned so that callers can move their right edge on. With 14 pixels of text
    // and a margin of 5 it is 24; drawn to a right edge of 200, the capsule starts at 176.
    const int b = fm.horizontalAdvance(text) + 2 * rand;
    // The dots of a capital umlaut ("OÄ") reach above the font's ascent: the
    // capsule grows by that overshoot on both sides, and the text is never clipped.
    const int h = fm.height() + 2 + 2 * KitStil::ueberstand(font);
    const QRect r(rechts - b, mitte - h / 2, b, h);
    p->setPen(Qt::NoPen);
    p->setBrush(fuellung);
    // A negative radius stands for half the height, which gives fully round ends.
    p->drawRoundedRect(r, radius < 0 ? h / 2.0 : radius, radius < 0 ? h / 2.0 : radius);
    p->setPen(schrift);
    p->setFont(font);
    p->drawText(r, Qt::AlignCenter | Qt::TextDontClip, text);
    return b;
}

void symbol(QPainter* p, const QString& name, int x, int mitte, int groesse, const QColor& farbe)
{
    // `x` is the left edge and `mitte` the vertical centre. The pixmap is made for the device's
    // pixel ratio, so it stays sharp on a scaled screen.
    p->drawPixmap(x, mitte - groesse / 2, symbolPixmap(name, groesse, farbe, p->device()->devicePixelRatioF()));
}

} // namespace

// The height follows the fonts and has to agree with what the paint methods lay out.
QSize SidebarDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QFontMetrics body(option.font);
    const QFontMetrics caption(Kit::font(Kit::Text::caption, option.font));
    if (index.data(R::IstGruppeRolle).toBool())
        return {200, caption.height() + 2 * Kit::space::row + 2};
    // The same test as in paintZeile: a subtitle or a caption symbol is enough for a second line.
    // If the two tests differed, the caption would be drawn into the next row or leave a gap.
    const bool zweiZeilen = !index.data(R::UntertitelRolle).toString().isEmpty()
        || !index.data(R::UntertitelSymboleRolle).toStringList().isEmpty();
    // The 3 is the gap between title and caption that paintZeile uses too. With a body font 17
    // high and a caption font 14 high, the text takes 17 pixels on one line and 34 on two, plus
    // the margins.
    return {200, body.height() + (zweiZeilen ? caption.height() + 3 : 0) + 2 * Kit::space::row};
}

void SidebarDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The painter is shared by all the rows, and the helpers change its pen, brush and font and
    // return early in places. Saving and restoring here covers all of their exits.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (index.data(R::IstGruppeRolle).toBool())
        paintGruppe(painter, option, index);
    else
        paintZeile(painter, option, index);
    painter->restore();
}

void SidebarDelegate::paintGruppe(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QPalette& pal = option.palette;
    const QRect r = option.rect.adjusted(Kit::space::medium, 0, -Kit::space::medium, 0);
    // A plain header is just its name at the bottom of the row, close to the rows it heads; it
    // gets no chevron, symbol, count or focus ring.
    if (index.data(R::SchlichtRolle).toBool()) {
        p->setFont(Kit::bold(Kit::font(Kit::Text::caption, option.font)));
        p->setPen(Kit::colour(Kit::Role::secondary, pal));
        p->drawText(r.adjusted(Kit::space::small, 0, 0, 0), Qt::AlignBottom | Qt::AlignLeft, index.data().toString());
        return;
    }
    const int mitte = r.center().y();
    // Folding sections lead with a chevron and carry their count on a
    // capsule after the name; the others end in a plain count at the right.
    const bool klappbar = index.data(R::KlappbarRolle).toBool();
    int x = r.left();
    if (klappbar) {
        // The open state belongs to the view, not to the model. Painted without a tree view, the
        // section counts as open.
        const auto* view = qobject_cast<const QTreeView*>(option.widget);
        const bool offen = !view || view->isExpanded(index);
        symbol(p, offen ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"), x, mitte,
               kleinesSymbol - 2, Kit::colour(Kit::Role::secondary, pal));
        // The chevron is 9 pixels wide but takes a slot of 12 before the usual gap.
        x += 12 + Kit::space::row;
    }
    const QString sym = index.data(R::SymbolRolle).toString();
    if (!sym.isEmpty()) {
        const int groesse = klappbar ? kleinesSymbol + 1 : kleinesSymbol - 1;
        symbol(p, sym, x, mitte, groesse, rolle(index.data(R::SymbolFarbeRolle), Kit::Role::secondary, pal));
        x += groesse + Kit::space::row;
    }
    const QFont caption2 = Kit::font(Kit::Text::caption2, option.font);
    const QFont zaehlerFont = klappbar ? caption2 : Kit::font(Kit::Text::caption, option.font);
    const QString anzahl = QString::number(index.data(R::AnzahlRolle).toInt());
    // For a folding section this must equal the width kapsel() works out from the same font and
    // margin, since the name's room and the capsule's place are both computed from it before it is
    // drawn.
    const int zaehlerBreite = QFontMetrics(zaehlerFont).horizontalAdvance(anzahl) + (klappbar ? 2 * kapselRand : 0);
    const QFont name = Kit::bold(Kit::font(Kit::Text::caption, option.font));
    p->setFont(name);
    p->setPen(Kit::colour(Kit::Role::primary, pal));
    // The name gets what the count leaves free. In a very narrow list that would turn negative, so
    // it stops at 0.
    const QRect textRect(x, r.top(), qMax(0, r.right() - x - zaehlerBreite - Kit::space::row), r.height());
    p->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                QFontMetrics(name).elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, textRect.width()));
    if (!klappbar) {
        p->setFont(zaehlerFont);
        p->setPen(Kit::colour(Kit::Role::tertiary, pal));
        p->drawText(QRect(r.right() - zaehlerBreite, r.top(), zaehlerBreite, r.height()),
                    Qt::AlignVCenter | Qt::AlignRight, anzahl);
        return;
    }
    // Just folding sections come this far, and they are the ones that the keyboard can fold, so
    // only they show the focus.
    if (option.state & QStyle::State_HasFocus)
        KlickFlaeche::fokusRing(*p, QRectF(option.rect.adjusted(Kit::space::small, 1, -Kit::space::small, -1)), pal,
                                Kit::radius::choice);
    // The full width of the name is measured, not the elided one. A short name has the capsule
    // right behind it: ending at 110 with a count 24 wide, the capsule starts one gap after 110. A
    // long name would push it out of the row, so qMin holds it at the right edge, in the room kept
    // free above.
    const int nameEnde = x + QFontMetrics(name).horizontalAdvance(index.data(Qt::DisplayRole).toString());
    kapsel(p, anzahl, caption2, Kit::colour(Kit::Role::quaternary, pal), Kit::colour(Kit::Role::secondary, pal),
           qMin(r.right(), nameEnde + Kit::space::row + zaehlerBreite), mitte, -1, kapselRand);
}

// The order matters: the background comes first, then the right side, which moves `rechts` to the
// left, and then the title and caption, which share what remains.
void SidebarDelegate::paintZeile(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QPalette& pal = option.palette;
    const bool gewaehlt = option.state & QStyle::State_Selected;
    if (gewaehlt) {
        p->setPen(Qt::NoPen);
        p->setBrush(Kit::withAlpha(Kit::colour(Kit::Role::accent, pal), 0.22));
        p->drawRoundedRect(option.rect.adjusted(Kit::space::small, 1, -Kit::space::small, -1), Kit::radius::choice,
                           Kit::radius::choice);
    } else if (option.state & QStyle::State_MouseOver) {
        p->setPen(Qt::NoPen);
        p->setBrush(Kit::withAlpha(Kit::colour(Kit::Role::quaternary, pal), 0.5));
        p->drawRoundedRect(option.rect.adjusted(Kit::space::small, 1, -Kit::space::small, -1), Kit::radius::choice,
                           Kit::radius::choice);
    }
    QRect r = option.rect.adjusted(Kit::space::card, Kit::space::row - 2, -Kit::space::card, -(Kit::space::row - 2));
    const QFont titelFont = index.data(R::FettRolle).toBool() ? Kit::semibold(option.font) : option.font;
    const QFont captionFont = Kit::font(Kit::Text::caption, option.font);
    const QFontMetrics fmTitel(titelFont);
    const QFontMetrics fmCaption(captionFont);
    const QString untertitel = index.data(R::UntertitelRolle).toString();
    const QStringList captionSymbole = index.data(R::UntertitelSymboleRolle).toStringList();
    const bool zweiZeilen = !untertitel.isEmpty() || !captionSymbole.isEmpty();
    // With a caption the symbol and title centre on the first line, otherwise on the whole row.
    const int titelMitte = zweiZeilen ? r.top() + fmTitel.height() / 2 : r.center().y();

    // Right side: capsule, light, count.
    int rechts = r.right();
    const QString kapselText = index.data(R::KapselTextRolle).toString();
    if (!kapselText.isEmpty()) {
        const QColor farbe = rolle(index.data(R::KapselFarbeRolle), Kit::Role::gray, pal);
        // kapsel() draws up to the present `rechts` and answers its width, so the next item ends
        // one gap to the left of the capsule.
        rechts -= kapsel(p, kapselText, Kit::semibold(Kit::font(Kit::Text::caption2, option.font)),
                         Kit::withAlpha(farbe, Kit::alpha::capsule), farbe, rechts, r.center().y())
            + Kit::space::small;
    }
    const QString rechtsText = index.data(R::RechtsTextRolle).toString();
    if (!rechtsText.isEmpty()) {
        const QFont f = Kit::monospaced(captionFont);
        p->setFont(f);
        p->setPen(Kit::colour(Kit::Role::secondary, pal));
        const int b = QFontMetrics(f).horizontalAdvance(rechtsText);
        p->drawText(QRect(rechts - b, r.top(), b, r.height()), Qt::AlignVCenter | Qt::AlignRight, rechtsText);
        rechts -= b + Kit::space::small;
    }

    int x = r.left();
    const QString sym = index.data(R::SymbolRolle).toString();
    if (!sym.isEmpty()) {
        symbol(p, sym, x, titelMitte, symbolGroesse, rolle(index.data(R::SymbolFarbeRolle), Kit::Role::accent, pal));
        x += symbolGroesse + Kit::space::row;
    }

    // Title with the things after it (short code, light).
    const QString ampel = index.data(R::AmpelSymbolRolle).toString();
    const QStringList zusatz = index.data(R::ZusatzSymboleRolle).toStringList();
    // The room for the light and the short codes is added up before the title is drawn, so that a
    // long title is elided instead of pushing them out.
    int zusatzBreite = ampel.isEmpty() ? 0 : kleinesSymbol + Kit::space::row;
    const QFont kuerzelFont = Kit::bold(Kit::monospaced(Kit::font(Kit::Text::caption2, option.font)));
    // An entry has the form "name=text", and only the part after the first "=" is shown: "a=KX"
    // gives "KX". The width must match the one in the drawing loop below.
    for (const QString& z : zusatz)
        zusatzBreite += QFontMetrics(kuerzelFont).horizontalAdvance(z.section(u'=', 1)) + 2 * Kit::space::medium
            + Kit::space::row;
    // The title takes its own width or the remaining room, whichever is smaller, and that room
    // counts as at least 20. With `rechts` 200, `x` 40 and extras of 50, a title 150 wide is
    // elided to 110, while one 60 wide gets 62.
    const QString titel = index.data(Qt::DisplayRole).toString();
    // A little slack: elidedText measures a hair wider than horizontalAdvance.
    const int titelBreite = qMin(fmTitel.horizontalAdvance(titel) + 2, qMax(20, rechts - x - zusatzBreite));
    p->setFont(titelFont);
    p->setPen(rolle(index.data(R::TextFarbeRolle), Kit::Role::primary, pal));
    p->drawText(QRect(x, titelMitte - fmTitel.height() / 2, titelBreite, fmTitel.height()),
                Qt::AlignVCenter | Qt::AlignLeft, fmTitel.elidedText(titel, Qt::ElideRight, titelBreite));
    int zx = x + titelBreite + Kit::space::row;
    for (const QString& z : zusatz) {
        const QString text = z.section(u'=', 1);
        const int b = QFontMetrics(kuerzelFont).horizontalAdvance(text) + 2 * Kit::space::medium;
        // kapsel() places by its right edge, so the left position `zx` is passed on as `zx + b`.
        // That works because `b` uses the same margin as its default.
        kapsel(p, text, kuerzelFont, Kit::withAlpha(Kit::colour(Kit::Role::quaternary, pal), Kit::alpha::softFill),
               Kit::colour(Kit::Role::secondary, pal), zx + b, titelMitte, 4);
        zx += b + Kit::space::row;
    }
    if (!ampel.isEmpty())
        symbol(p, ampel, zx, titelMitte, kleinesSymbol, rolle(index.data(R::AmpelFarbeRolle), Kit::Role::gray, pal));

    if (!zweiZeilen)
        return;
    // Centre of the second line: with a title 17 high and a caption 14 high it lies 17 + 3 + 7 =
    // 27 pixels below the top.
    const int captionMitte = r.top() + fmTitel.height() + 3 + fmCaption.height() / 2;
    const QColor sekundaer = Kit::colour(Kit::Role::secondary, pal);
    p->setFont(captionFont);
    p->setPen(sekundaer);
    int cx = x;
    if (!untertitel.isEmpty()) {
        const int b = qMin(fmCaption.horizontalAdvance(untertitel) + 2, qMax(0, rechts - cx));
        p->drawText(QRect(cx, captionMitte - fmCaption.height() / 2, b, fmCaption.height()), Qt::AlignVCenter,
                    fmCaption.elidedText(untertitel, Qt::ElideRight, b));
        cx += b + Kit::space::stepGap;
    }
    for (const QString& item : captionSymbole) {
        const QString name = item.section(u'=', 0, 0);
        const QString text = item.section(u'=', 1);
        // The separating dot stands before these two symbols only if something is already on the
        // line, so the caption does not begin with a dot.
        if (cx != x && (name == QStringLiteral("checklist") || name == QStringLiteral("circle.dashed"))) {
            {
                p->drawText(QRect(cx, captionMitte - fmCaption.height() / 2, 10, fmCaption.height()), Qt::AlignVCenter,
                            QStringLiteral("·"));
                cx += fmCaption.horizontalAdvance(QStringLiteral("·")) + Kit::space::stepGap;
            }
        }
        // The first symbol that would pass the right edge ends the line, and the entries after it
        // are left out too.
        if (cx + kleinesSymbol > rechts)
            break;
        symbol(p, name, cx, captionMitte, kleinesSymbol, sekundaer);
        cx += kleinesSymbol + 2;
        if (!text.isEmpty()) {
            p->drawText(QRect(cx, captionMitte - fmCaption.height() / 2, fmCaption.horizontalAdvance(text) + 2,
                              fmCaption.height()),
                        Qt::AlignVCenter, text);
            cx += fmCaption.horizontalAdvance(text);
        }
        cx += Kit::space::stepGap;
    }
}

SidebarListe::SidebarListe(QWidget* parent)
    : QTreeView(parent)
{
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setIndentation(0);
    // Headers, rows with one line and rows with two differ in height, so the view must ask for
    // each one.
    setUniformRowHeights(false);
    // The view's own folding is off here and for double clicks. Sections change only through
    // offenAnwenden(), which keeps them in step with the state held outside.
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    // Without tracking, the view would get mouse moves only while a button is held, and the hover
    // background depends on them.
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new SidebarDelegate(this));
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setContextMenuPolicy(Qt::DefaultContextMenu);
}

void SidebarListe::setSidebarModell(SidebarModel* modell)
{
    m_modell = modell;
    setModel(modell);
    // setModel() gives the view a new selection model, so this has to be connected after it. The
    // arrow keys can make a header current; that is not a choice, and the remembered record stays.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (still() || !current.isValid() || m_modell->istGruppe(current))
            return;
        m_gewaehlt = m_modell->idVon(current);
        Q_EMIT gewaehlt(m_gewaehlt);
    });
    // Reached with nothing selected when the user clears the choice. The id must be forgotten as
    // well, or the next model change would select the record again.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (still() || selectionModel()->hasSelection())
            return;
        m_gewaehlt.clear();
        Q_EMIT abgewaehlt();
    });
    // Connected after the view and its selection model, so these run once
    // both have finished with the change.
    connect(modell, &QAbstractItemModel::modelAboutToBeReset, this, [this] { ++m_umbau; });
    connect(modell, &QAbstractItemModel::modelReset, this, [this] {
        // The counter goes down first, as wiederWaehlen() does nothing while it is above 0. A
        // reset also drops the view's open sections and its selection, so both are set up again.
        --m_umbau;
        offenAnwenden();
        wiederWaehlen();
    });
    connect(modell, &QAbstractItemModel::rowsRemoved, this, [this] {
        --m_umbau;
        wiederWaehlen();
    });
    // An invalid parent means that sections were added, and these need their open state. Rows
    // within a section do not, but one of them may be the remembered record coming back.
    connect(modell, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent) {
        if (!parent.isValid())
            offenAnwenden();
        wiederWaehlen();
    });
    // A new layout (a search, another order) may bring sections that need
    // their open state; the choice is kept by id meanwhile.
    connect(modell, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] { ++m_umbau; });
    connect(modell, &QAbstractItemModel::layoutChanged, this, [this] {
        --m_umbau;
        offenAnwenden();
        wiederWaehlen();
    });
    // Only a moved section can need its open state again; a row moving
    // between sections leaves them as they are (a regrouping moves thousands).
    connect(modell, &QAbstractItemModel::rowsMoved, this, [this](const QModelIndex& von, int, int, const QModelIndex& nach) {
        if (!von.isValid() && !nach.isValid())
            offenAnwenden();
    });
    // Sections already in the model sent no signal to this list, so their state is applied once
    // here.
    offenAnwenden();
}

void SidebarListe::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    // The view hands the choice of a row that goes to its neighbour; that is
    // no choice of the user's, so nothing is reported until it is done.
    ++m_umbau;
    // The base class may move the current row during this call, which is why the counter is raised
    // before it. The rowsRemoved handler lowers it again, so the two must stay paired.
    QTreeView::rowsAboutToBeRemoved(parent, start, end);
}

void SidebarListe::wiederWaehlen()
{
    if (m_umbau > 0 || !m_modell)
        return;
    // The index is looked up anew from the id, since rows may have shifted. If the right row is
    // already current and selected, or there is none on either side, nothing is touched.
    const QModelIndex soll = m_modell->indexFuer(m_gewaehlt);
    if (soll == currentIndex() && (!soll.isValid() || selectionModel()->isSelected(soll)))
        return;
    waehle(m_gewaehlt);
}

void SidebarListe::setOffen(std::function<bool(const QString&)> offen)
{
    // An empty function is allowed and leaves every section open.
    m_offen = std::move(offen);
    offenAnwenden();
}

void SidebarListe::offenAnwenden()
{
    if (!m_modell)
        return;
    // Sections are the rows at the top level, so just these are visited.
    for (int i = 0; i < m_modell->rowCount(); ++i) {
        const QModelIndex g = m_modell->index(i, 0);
        setExpanded(g, !m_offen || m_offen(m_modell->idVon(g)));
    }
}

QString SidebarListe::ausgewaehlteId() const
{
    // This reads the view's current row, not the remembered id. It is empty on a header and also
    // while the remembered record is not listed.
    const QModelIndex i = currentIndex();
    return i.isValid() && m_modell && !m_modell->istGruppe(i) ? m_modell->idVon(i) : QString();
}

void SidebarListe::waehle(const QString& id)
{
    if (!m_modell)
        return;
    // The id is kept even if no row has it, so the record is selected as soon as it appears.
    m_gewaehlt = id;
    // The flag keeps both selection handlers quiet. Without it, selecting would be reported as the
    // user's choice, and clearing for an unlisted id would wipe the id just stored.
    m_stumm = true;
    const QModelIndex i = m_modell->indexFuer(id);
    if (i.isValid())
        selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
    else
        selectionModel()->clear();
    m_stumm = false;
}

void SidebarListe::keyPressEvent(QKeyEvent* event)
{
    // A folding section the arrows reached folds from the keyboard as from a click.
    const QModelIndex i = currentIndex();
    if (i.isValid() && m_modell && m_modell->istGruppe(i) && i.data(SidebarModel::KlappbarRolle).toBool()) {
        const bool offen = isExpanded(i);
        const int taste = event->key();
        // Left folds only an open section and Right opens only a closed one; in the other cases
        // the key goes on to the tree view.
        if (KlickFlaeche::istAusloeser(event) || (taste == Qt::Key_Left && offen) || (taste == Qt::Key_Right && !offen)) {
            Q_EMIT gruppeGeklickt(m_modell->idVon(i));
            event->accept();
            return;
        }
    }
    // The key is used up even when a header or nothing is current; a deletion is only asked for,
    // and the row goes when the model drops it.
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        const QString id = ausgewaehlteId();
        if (!id.isEmpty())
            Q_EMIT loeschenGewuenscht(id);
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void SidebarListe::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex i = indexAt(event->position().toPoint());
    // A left click on a header is not passed on, so it neither selects the header nor takes the
    // selection from the chosen record.
    if (i.isValid() && m_modell && m_modell->istGruppe(i) && event->button() == Qt::LeftButton) {
        Q_EMIT gruppeGeklickt(m_modell->idVon(i));
        event->accept();
        return;
    }
    QTreeView::mousePressEvent(event);
}

void SidebarListe::contextMenuEvent(QContextMenuEvent* event)
{
    // The row under the pointer counts. Headers and the empty space below the rows have no menu.
    const QModelIndex i = indexAt(event->pos());
    if (!i.isValid() || !m_modell || m_modell->istGruppe(i))
        return;
    Q_EMIT menuGewuenscht(m_modell->idVon(i), event->globalPos());
}

} // namespace kx
