/*
 * Shows judged figures as a list whose model holds the rows and whose delegate paints them.
 * setZeilen() passes the rows to the model, which updates them in place or resets, and then fixes
 * the widget's height to fit them all. The delegate reads the rows straight from the list instead
 * of through model roles; the roles serve tool tips and screen readers. Clicks and trigger keys
 * both end in klick(), which hands the row's id to the callback from setOnKlick().
 */
#include "ui/budget/UrteilListe.h"

#include "ui/kit/KlickFlaeche.h"
#include "ui/kit/SymbolIcon.h"

#include <QAbstractListModel>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace kx {

namespace {
constexpr int urteilRand = 8;
constexpr int urteilLuecke = 8;
constexpr int urteilAbstand = 4;
} // namespace

class UrteilListe::Modell : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // A list has no children, so a valid parent has no rows.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(m_zeilen.size()); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= int(m_zeilen.size()))
            return {};
        const Zeile& z = m_zeilen[std::size_t(index.row())];
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return z.kennung.isEmpty() ? z.titel : z.kennung + u' ' + z.titel;
        // Trimming removes the spaces that an empty first or last part leaves at the ends.
        if (role == Qt::AccessibleDescriptionRole || role == Qt::ToolTipRole)
            return QStringList{z.figur, z.wert, z.notiz}.join(u' ').trimmed();
        return {};
    }

    void setZeilen(std::vector<Zeile> zeilen)
    {
        // The ids are compared position by position: A, B followed by A, B with a new value is an
        // update, while B, A or A, B, C is a reset. A reset also makes the view drop its current
        // row, so updating in place keeps the keyboard position.
        const bool gleicheIds = zeilen.size() == m_zeilen.size()
                                && std::equal(zeilen.begin(), zeilen.end(), m_zeilen.begin(),
                                              [](const Zeile& a, const Zeile& b) { return a.id == b.id; });
        if (!gleicheIds) {
            beginResetModel();
            m_zeilen = std::move(zeilen);
            endResetModel();
            return;
        }
        for (std::size_t i = 0; i < zeilen.size(); ++i) {
            if (zeilen[i] == m_zeilen[i])
                continue;
            // Moved from only after the comparison, and the signal follows the change, since a
            // view may read the row as soon as it hears of it.
            m_zeilen[i] = std::move(zeilen[i]);
            Q_EMIT dataChanged(index(int(i)), index(int(i)));
        }
    }
    const std::vector<Zeile>& zeilen() const { return m_zeilen; }

private:
    std::vector<Zeile> m_zeilen;
};

namespace {

class UrteilDelegate : public QStyledItemDelegate {
public:
    // The list becomes the QObject parent and so deletes the delegate, as setItemDelegate() takes
    // no ownership. The cast serves that parent pointer alone; painting goes through the const
    // reference.
    UrteilDelegate(const UrteilListe& liste) : QStyledItemDelegate(const_cast<UrteilListe*>(&liste)), m_liste(liste) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        // The same height as in UrteilListe::sizeHint(), which multiplies it by the number of
        // rows; change both together or the fixed height no longer fits the rows.
        return {200, m_liste.fontMetrics().height() + 2 * urteilRand + urteilAbstand};
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const UrteilListe::Zeile& z = m_liste.zeilen()[std::size_t(index.row())];
        const QPalette& pal = m_liste.palette();
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(Qt::NoPen);
        p->setBrush(Kit::withAlpha(Kit::colour(Kit::Role::quaternary, pal), Kit::alpha::rowFill));
        // The gap between rows is part of the item: the last 4 px of its rectangle stay unpainted.
        const QRect flaeche = option.rect.adjusted(0, 0, 0, -urteilAbstand);
        p->drawRoundedRect(QRectF(flaeche), Kit::radius::row, Kit::radius::row);
        if (option.state & QStyle::State_HasFocus)
            KlickFlaeche::fokusRing(*p, QRectF(flaeche), pal, Kit::radius::row);
        const QRect r = flaeche.adjusted(urteilRand, 0, -urteilRand, 0);
        const QFont basis = m_liste.font();
        const QFont klein = Kit::font(Kit::Text::caption, basis);
        const QFontMetrics fm(basis);
        const QFontMetrics km(klein);
        const int symbol = Kit::symbolPixels(12);
        int x = r.left();
        p->drawPixmap(x, r.top() + (r.height() - symbol) / 2,
                      symbolPixmap(z.symbol, symbol, Kit::colour(z.rolle, pal), m_liste.devicePixelRatioF()));
        x += symbol + urteilLuecke;

        // From the right: the note, the value column, the figure.
        int rechts = r.right() + 1;
        p->setFont(klein);
        if (!z.notiz.isEmpty()) {
            // A column of its own, so the values above one another stay aligned.
            const int b = std::max(km.horizontalAdvance(z.notiz), km.horizontalAdvance(QStringLiteral("n=0000")));
            p->setPen(Kit::colour(Kit::Role::tertiary, pal));
            p->drawText(QRect(rechts - b, r.top(), b, r.height()), Qt::AlignVCenter | Qt::AlignRight, z.notiz);
            rechts -= b + urteilLuecke;
        }
        // The width comes from a sample text and not from the value itself, so the figures to the
        // left end at the same place whether the value is short or long.
        const int spalte = fm.horizontalAdvance(QStringLiteral("+1000 %"));
        p->setFont(Kit::semibold(basis));
        p->setPen(Kit::colour(z.rolle, pal));
        p->drawText(QRect(rechts - spalte, r.top(), spalte, r.height()), Qt::AlignVCenter | Qt::AlignRight, z.wert);
        rechts -= spalte + urteilLuecke;
        p->setFont(klein);
        const int fb = km.horizontalAdvance(z.figur);
        p->setPen(Kit::colour(Kit::Role::secondary, pal));
        p->drawText(QRect(rechts - fb, r.top(), fb, r.height()), Qt::AlignVCenter | Qt::AlignRight, z.figur);
        rechts -= fb + urteilLuecke;

        // The identifier is drawn with the small font and the secondary colour still set for the
        // figure above.
        if (!z.kennung.isEmpty()) {
            const int kb = km.horizontalAdvance(z.kennung);
            p->drawText(QRect(x, r.top(), kb, r.height()), Qt::AlignVCenter | Qt::AlignLeft, z.kennung);
            x += kb + urteilLuecke;
        }
        // The tag's room is set aside before the title is measured, so a long title is elided
        // rather than pushing the tag out. With x at 60, the right edge at 300 and a 50 px tag,
        // the title gets at most 300 - 60 - 50 - 8 = 182, and the tag then runs from 250 to
        // exactly 300.
        const int tagBreite = z.tag.isEmpty() ? 0 : km.horizontalAdvance(z.tag) + 2 * urteilRand;
        // Whole-pixel advances round down; the slack keeps a title that fits from being elided.
        const int titelBreite = std::max(0, std::min(fm.horizontalAdvance(z.titel) + 3, rechts - x - tagBreite - urteilLuecke));
        p->setFont(basis);
        p->setPen(Kit::colour(Kit::Role::primary, pal));
        p->drawText(QRect(x, r.top(), titelBreite, r.height()), Qt::AlignVCenter | Qt::AlignLeft,
                    fm.elidedText(z.titel, Qt::ElideRight, titelBreite));
        x += titelBreite + urteilLuecke;
        // Where the columns leave no room the title shrinks to 0 and the tag is left out instead
        // of being painted over the figure.
        if (tagBreite > 0 && x + tagBreite <= rechts) {
            const QRect tag(x, r.top() + (r.height() - km.height() - 2) / 2, tagBreite, km.height() + 2);
            p->setPen(Qt::NoPen);
            p->setBrush(Kit::withAlpha(Kit::colour(Kit::Role::accent, pal), Kit::alpha::chip));
            p->drawRoundedRect(QRectF(tag), tag.height() / 2.0, tag.height() / 2.0);
            p->setFont(klein);
            p->setPen(Kit::colour(Kit::Role::accent, pal));
            p->drawText(tag, Qt::AlignCenter, z.tag);
        }
        p->restore();
    }

private:
    const UrteilListe& m_liste;
};

} // namespace

UrteilListe::UrteilListe(QWidget* parent) : QListView(parent), m_modell(new Modell(this))
{
    setModel(m_modell);
    setItemDelegate(new UrteilDelegate(*this));
    // Lets the view measure one row for all of them, which holds because the delegate's size does
    // not depend on the row.
    setUniformItemSizes(true);
    setSpacing(0);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The list is as high as its rows and the page around it scrolls, so it needs no bars of its
    // own.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    viewport()->setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QListView::clicked, this, &UrteilListe::klick);
}

void UrteilListe::klick(const QModelIndex& index) const
{
    // The index is invalid when a key arrives before there is a current row; nothing happens then.
    if (m_onKlick && index.isValid() && index.row() < int(zeilen().size()))
        m_onKlick(zeilen()[std::size_t(index.row())].id);
}

void UrteilListe::keyPressEvent(QKeyEvent* event)
{
    // Without a callback the keys keep their usual meaning in the list view.
    if (m_onKlick && KlickFlaeche::istAusloeser(event)) {
        klick(currentIndex());
        return;
    }
    QListView::keyPressEvent(event);
}

void UrteilListe::setZeilen(std::vector<Zeile> zeilen)
{
    m_modell->setZeilen(std::move(zeilen));
    // The height depends on the number of rows, so it has to follow the model's change, not
    // precede it.
    hoeheAnpassen();
}

const std::vector<UrteilListe::Zeile>& UrteilListe::zeilen() const
{
    return m_modell->zeilen();
}

void UrteilListe::setOnKlick(std::function<void(const QUuid&)> onKlick)
{
    // An empty function switches the reaction off again, together with the hand cursor and the Tab
    // stop.
    m_onKlick = std::move(onKlick);
    viewport()->setCursor(m_onKlick ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Rows that open on a click are reached with Tab and the arrow keys.
    setFocusPolicy(m_onKlick ? Qt::TabFocus : Qt::NoFocus);
}

QRect UrteilListe::bereich(int zeile) const
{
    // A row number outside the list gives an invalid index and so an empty rectangle.
    return visualRect(m_modell->index(zeile));
}

QSize UrteilListe::sizeHint() const
{
    const int zeile = fontMetrics().height() + 2 * urteilRand + urteilAbstand;
    return {300, int(zeilen().size()) * zeile};
}

QSize UrteilListe::minimumSizeHint() const
{
    // The full height here as well, so that a layout does not squeeze rows out of sight.
    return {120, sizeHint().height()};
}

void UrteilListe::hoeheAnpassen()
{
    setFixedHeight(sizeHint().height());
}

} // namespace kx
