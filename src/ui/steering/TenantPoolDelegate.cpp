#include "ui/steering/TenantPoolDelegate.h"

#include "base/ZahlText.h"
#include "planning/Aufwand.h"

#include "ui/kit/FristChip.h"
#include "ui/kit/Kit.h"
#include "ui/kit/PersonChip.h"
#include "ui/kit/PrioPunkt.h"
#include "ui/kit/StatusKapsel.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/KitStempel.h"
#include "ui/steering/ProjektBadge.h"
#include "ui/steering/TenantPoolModell.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

namespace kx {

namespace {

constexpr int abstand = Kit::space::medium;
// From this row width on, the effort and due-date columns keep their room in every row.
constexpr int festeSpaltenAb = 900;

// A stand-in block's width in the row's font, as KitStempel will stamp it.
int breite(QWidget&& w, const QStyleOptionViewItem& option)
{
    w.setFont(option.font);
    return w.sizeHint().width();
}

QString personName(const SteuerungsStand::PoolAufgabe& z)
{
    return z.zustaendig ? z.zustaendig->name : z.eintrag.aufgabe.verantwortlich;
}

PersonChip personChip(const SteuerungsStand::PoolAufgabe& z, const QString& form)
{
    return PersonChip(form, z.zustaendig && !z.zustaendig->personId, z.warnung);
}

QFont titelFont(const QStyleOptionViewItem& option)
{
    return Kit::font(Kit::Text::callout, option.font);
}

QFont badgeFont(const QStyleOptionViewItem& option)
{
    return Kit::bold(Kit::font(Kit::Text::caption2, option.font));
}

// Whether the right-hand columns keep their room in a row without a due
// date or effort, and whether they, the person and the project go onto a
// line of their own under the title.
struct Spalten {
    bool festeBreite = false;
    bool zweiZeilig = false;
};

// The effort and due-date columns, placed leftwards from `rechts`; returns
// where the next part ends. With a fixed width they keep the room of a long
// effort and of a date in every row, so the names of the rows line up.
int rechteSpalten(TenantPoolDelegate::Anordnung& o, const QStyleOptionViewItem& option, const SteuerungsStand::PoolAufgabe& z,
                  bool festeBreite, int rechts)
{
    const ProjektAufgabe& a = z.eintrag.aufgabe;
    const QFontMetrics mass(Kit::monospaced(Kit::font(Kit::Text::caption2, option.font)));
    o.aufwand = TenantPoolDelegate::aufwandText(a, *z.projekt);
    int w = o.aufwand ? mass.horizontalAdvance(*o.aufwand) : 0;
    if (o.aufwand)
        o.aufwandX = rechts - w;
    int spalte = festeBreite ? std::max(w, mass.horizontalAdvance(ZahlText::personentage(88.5))) : w;
    if (spalte > 0)
        rechts -= spalte + abstand;
    w = a.faellig ? breite(FristChip(a.faellig->toDateTime()), option) : 0;
    if (a.faellig)
        o.fristX = rechts - w;
    spalte = festeBreite ? std::max(w, breite(FristChip(QDateTime(QDate(2000, 12, 28), QTime(12, 0))), option)) : w;
    if (spalte > 0)
        rechts -= spalte + abstand;
    return rechts;
}

// The parts of a two-line row: the title has its line up to `titelEnde`;
// under it, from the status capsule on, the project, and right up to
// `rechteEnde` the person. The name gives way while the project would keep
// less than its first letters; the project takes what the name leaves.
TenantPoolDelegate::Anordnung unterDemTitel(TenantPoolDelegate::Anordnung o, const QStyleOptionViewItem& option,
                                            const SteuerungsStand::PoolAufgabe& z, int titelEnde, int rechteEnde)
{
    const QFontMetrics titelMass(titelFont(option));
    o.titel = titelMass.elidedText(z.eintrag.aufgabe.titel, Qt::ElideRight, std::max(0, titelEnde - o.titelX));
    o.titelBreite = titelMass.horizontalAdvance(o.titel);
    const QString& projekt = z.projekt->name;
    const QFontMetrics badgeMass(badgeFont(option));
    const int badgeGanz = breite(ProjektBadge(projekt), option);
    const int badgeRand = badgeGanz - badgeMass.horizontalAdvance(projekt);
    const int projektMindestens = std::min(badgeGanz, badgeRand + badgeMass.horizontalAdvance(projekt.left(4) + QChar(0x2026)));
    for (const QString& form : PersonChip::kurzformen(personName(z))) {
        o.person = form;
        o.personBreite = breite(personChip(z, form), option);
        if (o.statusX + projektMindestens + Kit::space::row + o.personBreite <= rechteEnde)
            break;
    }
    o.personX = rechteEnde - o.personBreite;
    const int raum = o.personX - Kit::space::row - o.statusX;
    o.badge = badgeMass.elidedText(projekt, Qt::ElideRight, raum - badgeRand);
    // A badge of "…" alone names no project.
    if (o.badge.size() > 1 && breite(ProjektBadge(o.badge), option) <= raum) {
        o.badgeX = o.statusX;
        o.badgeLinie = o.rechteLinie;
    }
    return o;
}

// One layout of a row.
TenantPoolDelegate::Anordnung legen(const QStyleOptionViewItem& option, const SteuerungsStand::PoolAufgabe& z, Spalten spalten)
{
    using Anordnung = TenantPoolDelegate::Anordnung;
    const ProjektAufgabe& a = z.eintrag.aufgabe;
    Anordnung o;
    o.innen = QRectF(option.rect).adjusted(0, 3, 0, -3).toRect().adjusted(abstand, 0, -abstand, 0);
    const int linienHoehe = TenantPoolDelegate::zeilenHoehe - 6;
    o.linie = QRect(o.innen.left(), o.innen.top(), o.innen.width(), linienHoehe);
    o.rechteLinie = spalten.zweiZeilig ? o.linie.translated(0, linienHoehe) : o.linie;
    o.badgeLinie = o.linie;
    o.hoehe = TenantPoolDelegate::zeilenHoehe + (spalten.zweiZeilig ? linienHoehe : 0);

    // From the right the chevron, then on the title's line or under it effort and due date.
    int rechts = o.innen.right();
    const int chevron = Kit::symbolPixels(9);
    o.chevronX = rechts - chevron;
    rechts -= chevron + abstand;
    const int rechteEnde = spalten.zweiZeilig ? rechteSpalten(o, option, z, false, rechts) : rechts;
    if (!spalten.zweiZeilig)
        rechts = rechteSpalten(o, option, z, spalten.festeBreite, rechts);
    // From the left: priority and status.
    int x = o.innen.left() + breite(PrioPunkt(z.eintrag.prioritaet), option) + abstand;
    o.statusX = x;
    x += breite(StatusKapsel(a.status, true), option) + abstand;
    o.titelX = x;
    if (spalten.zweiZeilig)
        return unterDemTitel(o, option, z, rechts, rechteEnde);

    // Title, project and person share the rest. The title is what a row is
    // read for; beside it the project keeps its whole name or two fifths of
    // the room the name leaves. To keep the title whole the name gives way
    // first, then the project, down to a quarter of that room; where even
    // that cuts the title, the title keeps at least two fifths of the row.
    const QFontMetrics titelMass(titelFont(option));
    const QFontMetrics badgeMass(badgeFont(option));
    const int geteilt = std::max(0, rechts - x);
    const int titelGanz = titelMass.horizontalAdvance(a.titel);
    const int badgeGanz = breite(ProjektBadge(z.projekt->name), option);
    const int badgeRand = badgeGanz - badgeMass.horizontalAdvance(z.projekt->name);
    const auto badgeAnteil = [&](int frei) { return titelGanz + badgeGanz > frei ? std::min(badgeGanz, frei * 2 / 5) : badgeGanz; };
    const QStringList formen = PersonChip::kurzformen(personName(z));
    int frei = 0;
    const auto mitName = [&](const QString& form) {
        o.person = form;
        o.personBreite = breite(personChip(z, form), option);
        frei = std::max(0, geteilt - o.personBreite - Kit::space::row - abstand);
    };
    // The longest form of the name with which `genug` holds; the shortest where none does.
    const auto ersteForm = [&](const auto& genug) {
        return std::ranges::any_of(formen, [&](const QString& form) {
            mitName(form);
            return genug();
        });
    };
    const auto titelGanzNeben = [&](int projekt) { return frei - projekt >= titelGanz; };
    if (!ersteForm([&] { return titelGanzNeben(badgeAnteil(frei)); })
        && !ersteForm([&] { return titelGanzNeben(std::min(badgeGanz, frei / 4)); }))
        ersteForm([&] { return frei - badgeAnteil(frei) >= std::min(titelGanz, geteilt * 2 / 5); });
    o.personX = rechts - o.personBreite;

    int badge = badgeAnteil(frei);
    if (titelGanz + badge > frei && frei - titelGanz >= frei / 4)
        badge = frei - titelGanz;
    if (badge < badgeGanz) {
        o.badge = badgeMass.elidedText(z.projekt->name, Qt::ElideRight, badge - badgeRand);
        badge = o.badge.isEmpty() ? 0 : breite(ProjektBadge(o.badge), option);
    } else {
        o.badge = z.projekt->name;
    }
    o.titel = titelMass.elidedText(a.titel, Qt::ElideRight, std::max(0, frei - badge));
    o.titelBreite = titelMass.horizontalAdvance(o.titel);
    const int badgeX = o.titelX + o.titelBreite + abstand;
    if (badge > 0 && badgeX + badge <= o.personX - Kit::space::row)
        o.badgeX = badgeX;
    return o;
}

} // namespace

std::optional<QString> TenantPoolDelegate::aufwandText(const ProjektAufgabe& aufgabe, const Project& projekt)
{
    QString text = Aufwand::restText(aufgabe, projekt);
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

QString TenantPoolDelegate::vorlesen(const SteuerungsStand::PoolAufgabe& z)
{
    const ProjektAufgabe& a = z.eintrag.aufgabe;
    QStringList teile{uiLabel(a.status), a.titel, z.projekt->name, personName(z), z.warnung.value_or(QString())};
    if (a.faellig)
        teile << FristChip::text(a.faellig->toDateTime());
    teile << aufwandText(a, *z.projekt).value_or(QString());
    teile.removeAll(QString());
    return teile.join(QStringLiteral(", "));
}

QSize TenantPoolDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem breit = option;
    breit.rect.setWidth(KitStempel::zeilenBreite(*this, option));
    const auto* z = index.data(TenantPoolModell::ZeileRolle).value<const SteuerungsStand::PoolAufgabe*>();
    return {breit.rect.width(), z ? anordnen(breit, *z).hoehe : zeilenHoehe};
}

TenantPoolDelegate::Anordnung TenantPoolDelegate::anordnen(const QStyleOptionViewItem& option, const SteuerungsStand::PoolAufgabe& z)
{
    // In a wide row effort and due date keep a fixed width, so the rows'
    // names line up; not at the cost of any text. Narrower rows need every
    // point, and some keeping the width while others give it back would
    // leave the names more ragged than none keeping it.
    if (option.rect.width() >= festeSpaltenAb) {
        const Anordnung fest = legen(option, z, {.festeBreite = true});
        if (fest.titel == z.eintrag.aufgabe.titel && fest.person == personName(z) && fest.badge == z.projekt->name)
            return fest;
    }
    // Where the title keeps neither its whole text nor two fifths of the
    // row, project, person, due date and effort go onto a line of their own
    // under it rather than leaving the title a few letters.
    const Anordnung o = legen(option, z, {});
    if (o.titel == z.eintrag.aufgabe.titel || o.titelBreite >= std::max(o.innen.width() * 2 / 5, 100))
        return o;
    return legen(option, z, {.zweiZeilig = true});
}

void TenantPoolDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* z = index.data(TenantPoolModell::ZeileRolle).value<const SteuerungsStand::PoolAufgabe*>();
    if (!z)
        return;
    const ProjektAufgabe& a = z->eintrag.aufgabe;
    const QPalette& pal = option.palette;
    const Anordnung o = anordnen(option, *z);
    const QRect& r = o.innen;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    QPainterPath pfad;
    pfad.addRoundedRect(QRectF(option.rect).adjusted(0, 3, 0, -3), Kit::radius::row, Kit::radius::row);
    const bool hover = option.state & QStyle::State_MouseOver;
    p->fillPath(pfad, Kit::withAlpha(Kit::colour(Kit::Role::quaternary, pal), hover ? 0.7 : 0.4));
    if (option.state & QStyle::State_HasFocus) {
        p->setPen(QPen(Kit::colour(Kit::Role::accent, pal), 1));
        p->drawPath(pfad);
    }

    const int chevron = Kit::symbolPixels(9);
    p->drawPixmap(QPoint(o.chevronX, r.center().y() - chevron / 2),
                  symbolPixmap(QStringLiteral("chevron.right"), chevron, Kit::colour(Kit::Role::tertiary, pal), p->device()->devicePixelRatioF()));
    if (o.aufwand) {
        const QFont f = Kit::monospaced(Kit::font(Kit::Text::caption2, option.font));
        p->setFont(f);
        p->setPen(Kit::colour(Kit::Role::secondary, pal));
        p->drawText(QRect(o.aufwandX, o.rechteLinie.top(), QFontMetrics(f).horizontalAdvance(*o.aufwand), o.rechteLinie.height()),
                    Qt::AlignVCenter | Qt::AlignRight, *o.aufwand);
    }
    if (o.fristX >= 0) {
        FristChip frist(a.faellig->toDateTime());
        KitStempel::stempeln(p, frist, option, o.fristX, o.rechteLinie);
    }
    PersonChip person = personChip(*z, o.person);
    KitStempel::stempeln(p, person, option, o.personX, o.rechteLinie);

    PrioPunkt punkt(z->eintrag.prioritaet);
    KitStempel::stempeln(p, punkt, option, r.left(), o.linie);
    StatusKapsel status(a.status, true);
    KitStempel::stempeln(p, status, option, o.statusX, o.linie);
    p->setFont(titelFont(option));
    p->setPen(Kit::colour(Kit::Role::primary, pal));
    p->drawText(QRect(o.titelX, o.linie.top(), o.titelBreite, o.linie.height()), Qt::AlignVCenter | Qt::AlignLeft, o.titel);
    if (o.badgeX >= 0) {
        ProjektBadge badge(o.badge);
        KitStempel::stempeln(p, badge, option, o.badgeX, o.badgeLinie);
    }
    p->restore();
}

bool TenantPoolDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                   const QModelIndex& index)
{
    // A name shortened for a narrow row, whole.
    const auto* z = index.data(TenantPoolModell::ZeileRolle).value<const SteuerungsStand::PoolAufgabe*>();
    if (z && event->type() == QEvent::ToolTip) {
        const Anordnung o = anordnen(option, *z);
        const QRect personR(o.personX, o.rechteLinie.top(), o.personBreite, o.rechteLinie.height());
        if (o.person != personName(*z) && personR.contains(event->pos())) {
            QToolTip::showText(event->globalPos(), personName(*z), view->viewport());
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

} // namespace kx
