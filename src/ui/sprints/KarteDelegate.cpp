/*
 * Paints one card of the board and tells where its parts lie. paint() and teilRect() both start
 * from kartenFlaeche(), and paint() takes the capsule's place from teilRect(), so the drawn
 * capsule and the area that answers a click coincide. Title, name and date are laid out from the
 * top and the capsule from the bottom, which relies on the fixed row height leaving room between
 * them.
 */
#include "ui/sprints/KarteDelegate.h"

#include "base/Clock.h"
#include "base/DateText.h"
#include "ui/kit/Kit.h"

#include <QPainter>
#include <QTextLayout>

namespace kx {

namespace {

constexpr int kartenRand = 8;

QRect kartenFlaeche(const QStyleOptionViewItem& option)
{
    // A row of 92 pixels leaves a card of 86, and the free strips keep neighbouring cards apart.
    return option.rect.adjusted(0, 3, 0, -3);
}

// The title in at most two lines, the second elided.
void titelMalen(QPainter* painter, const QString& titel, const QRect& r, const QFont& font)
{
    const QFontMetrics fm(font);
    QTextLayout layout(titel, font);
    QTextOption opt;
    opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(opt);
    layout.beginLayout();
    QTextLine erste = layout.createLine();
    // The width has to be set before the second line is created, as that one begins where the
    // first breaks off.
    erste.setLineWidth(r.width());
    QTextLine zweite = layout.createLine();
    layout.endLayout();
    const QString eins = titel.mid(erste.textStart(), erste.textLength());
    painter->drawText(QRect(r.left(), r.top(), r.width(), fm.height()), Qt::AlignLeft | Qt::AlignVCenter, eins);
    if (zweite.isValid()) {
        // The rest runs to the end of the title and not just to the end of the second line, so
        // that elidedText() sees what does not fit and adds the ellipsis.
        const QString rest = titel.mid(zweite.textStart());
        painter->drawText(QRect(r.left(), r.top() + fm.height(), r.width(), fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          fm.elidedText(rest, Qt::ElideRight, r.width()));
    }
}

} // namespace

KarteDelegate::KarteDelegate(QObject* parent)
    : AufgabenDelegate(true, parent)
{
}

QString KarteDelegate::fristText(const ProjektAufgabe& a)
{
    return a.faellig ? DateText().skeleton(*a.faellig, u"dMMM") : QString();
}

// Points in time are compared, not days: a due time earlier today is already red.
bool KarteDelegate::fristRot(const ProjektAufgabe& a)
{
    return a.faellig && a.faellig->toDateTime() < Clock::now();
}

QString KarteDelegate::vorlesen(const ProjektAufgabe& a) const
{
    QStringList teile{a.titel.isEmpty() ? tr("(ohne Titel)") : a.titel, a.verantwortlich, fristText(a), uiLabel(a.status)};
    // Without a name and a due date only title and status are left, with no empty places between
    // the commas. A null QString equals an empty one, so this removes both kinds.
    teile.removeAll(QString());
    return teile.join(QStringLiteral(", "));
}

QRect KarteDelegate::teilRect(const QStyleOptionViewItem& option, const ProjektAufgabe& a, Teil teil) const
{
    const QRect f = kartenFlaeche(option);
    switch (teil) {
    case Teil::kapsel: {
        // The pixmap may hold more device pixels than the layout counts: 160 by 40 at a ratio of 2
        // takes up 80 by 20.
        const QSize k = kapsel(a.status).deviceIndependentSize().toSize();
        // For a row at 0 the card ends at 88, so a capsule 20 tall starts at 88 - 8 - 20 = 60.
        return {f.left() + kartenRand, f.bottom() - kartenRand - k.height(), k.width(), k.height()};
    }
    case Teil::karte: return f;
    // Other parts get a null rectangle, which contains no point.
    default: return {};
    }
}

void KarteDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const ProjektAufgabe* a = aufgabeVon(index);
    if (!a)
        return;
    // The view paints its rows with one painter, so pen, font and render hint are put back at the
    // end and do not leak into the next row.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = option.palette;
    const QRect f = kartenFlaeche(option);
    grundMalen(painter, f, pal);
    const QRect innen = f.adjusted(kartenRand, kartenRand - 2, -kartenRand, -kartenRand);

    painter->setFont(option.font);
    painter->setPen(Kit::colour(Kit::Role::primary, pal));
    titelMalen(painter, a->titel.isEmpty() ? tr("(ohne Titel)") : a->titel, innen, option.font);

    const QFont klein = Kit::font(Kit::Text::caption, option.font);
    const QFontMetrics fm(klein);
    // Two title lines are reserved even when the title needs one, so names and dates stand at the
    // same height on each card.
    const QRect zeile(innen.left(), innen.top() + 2 * QFontMetrics(option.font).height() + 2, innen.width(), fm.height());
    painter->setFont(klein);
    int rechts = zeile.right();
    if (a->faellig) {
        const QString frist = fristText(*a);
        painter->setPen(Kit::colour(fristRot(*a) ? Kit::Role::red : Kit::Role::secondary, pal));
        painter->drawText(zeile, Qt::AlignRight | Qt::AlignVCenter, frist);
        // The name ends before the date begins: from a right edge of 180, a date 40 wide and the
        // gap of 8 leave 132.
        rechts -= fm.horizontalAdvance(frist) + kartenRand;
    }
    if (!a->verantwortlich.isEmpty()) {
        painter->setPen(Kit::colour(Kit::Role::secondary, pal));
        // A date wider than the line would make the width negative; it is held at 0.
        const QRect name(zeile.left(), zeile.top(), std::max(rechts - zeile.left(), 0), zeile.height());
        painter->drawText(name, Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(a->verantwortlich, Qt::ElideRight, name.width()));
    }
    const QRect k = teilRect(option, *a, Teil::kapsel);
    painter->drawPixmap(k.topLeft(), kapsel(a->status));
    painter->restore();
}

} // namespace kx
