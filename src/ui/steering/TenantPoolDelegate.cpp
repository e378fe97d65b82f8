#include "ui/steering/TenantPoolDelegate.h"

#include "planning/Aufwand.h"

#include "ui/kit/FristChip.h"
#include "ui/kit/Kit.h"
#include "ui/kit/PersonChip.h"
#include "ui/kit/PrioPunkt.h"
#include "ui/kit/StatusKapsel.h"
#include "ui/kit/SymbolIcon.h"
#include "base/ZahlText.h"
#include "ui/kit/KitStempel.h"
#include "ui/steering/ProjektBadge.h"
#include "ui/steering/TenantPoolModell.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>

namespace kx {

std::optional<QString> TenantPoolDelegate::aufwandText(const ProjektAufgabe& aufgabe, const Project& projekt)
{
    const std::optional<double> rest = Aufwand::restaufwandPT(aufgabe, projekt);
    if (!rest || *rest <= 0)
        return std::nullopt;
    return QCoreApplication::translate("kx::TenantPoolDelegate", "%1 PT").arg(ZahlText::kurz(*rest));
}

QSize TenantPoolDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return {option.rect.width(), zeilenHoehe};
}

void TenantPoolDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* z = index.data(TenantPoolModell::ZeileRolle).value<const SteuerungsStand::PoolAufgabe*>();
    if (!z)
        return;
    const ProjektAufgabe& a = z->eintrag.aufgabe;
    const QPalette& pal = option.palette;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QRectF flaeche = QRectF(option.rect).adjusted(0, 3, 0, -3);
    QPainterPath pfad;
    pfad.addRoundedRect(flaeche, Kit::radius::row, Kit::radius::row);
    const bool hover = option.state & QStyle::State_MouseOver;
    p->fillPath(pfad, Kit::withAlpha(Kit::colour(Kit::Role::quaternary, pal), hover ? 0.7 : 0.4));
    if (option.state & QStyle::State_HasFocus) {
        p->setPen(QPen(Kit::colour(Kit::Role::accent, pal), 1));
        p->drawPath(pfad);
    }
    const QRect r = flaeche.toRect().adjusted(Kit::space::medium, 0, -Kit::space::medium, 0);
    constexpr int abstand = Kit::space::medium;

    // From the right: chevron, effort, due date, person.
    int rechts = r.right();
    const int chevron = Kit::symbolPixels(9);
    p->drawPixmap(QPoint(rechts - chevron, r.center().y() - chevron / 2),
                  symbolPixmap(QStringLiteral("chevron.right"), chevron, Kit::colour(Kit::Role::tertiary, pal), p->device()->devicePixelRatioF()));
    rechts -= chevron + abstand;
    if (const std::optional<QString> aufwand = aufwandText(a, *z->projekt)) {
        const QFont f = Kit::monospaced(Kit::font(Kit::Text::caption2, option.font));
        const QString& text = *aufwand;
        const int w = QFontMetrics(f).horizontalAdvance(text);
        p->setFont(f);
        p->setPen(Kit::colour(Kit::Role::secondary, pal));
        p->drawText(QRect(rechts - w, r.top(), w, r.height()), Qt::AlignVCenter | Qt::AlignRight, text);
        rechts -= w + abstand;
    }
    if (a.faellig) {
        FristChip frist(a.faellig->toDateTime());
        const int w = frist.sizeHint().width();
        KitStempel::stempeln(p, frist, option, rechts - w, r);
        rechts -= w + abstand;
    }
    const QString name = z->zustaendig ? z->zustaendig->name : a.verantwortlich;
    const bool extern_ = z->zustaendig && !z->zustaendig->personId;
    PersonChip person(name, extern_, z->warnung);
    const int personBreite = person.sizeHint().width();
    KitStempel::stempeln(p, person, option, rechts - personBreite, r);
    rechts -= personBreite + Kit::space::row;

    // From the left: priority, status, title, project.
    int x = r.left();
    PrioPunkt punkt(z->eintrag.prioritaet);
    x += KitStempel::stempeln(p, punkt, option, x, r) + abstand;
    StatusKapsel status(a.status, true);
    x += KitStempel::stempeln(p, status, option, x, r) + abstand;
    // Title and project share the rest; when both do not fit, the project
    // gets at most two fifths and both end with "…".
    const QFont titelFont = Kit::font(Kit::Text::callout, option.font);
    const QFontMetrics titelMass(titelFont);
    const int frei = std::max(0, rechts - x - abstand);
    ProjektBadge badge(z->projekt->name);
    badge.setFont(option.font);
    int badgeBreite = badge.sizeHint().width();
    if (titelMass.horizontalAdvance(a.titel) + badgeBreite > frei && badgeBreite > frei * 2 / 5) {
        const QFont badgeFont = Kit::bold(Kit::font(Kit::Text::caption2, badge.font()));
        const int rand = badgeBreite - QFontMetrics(badgeFont).horizontalAdvance(z->projekt->name);
        const QString kurz = QFontMetrics(badgeFont).elidedText(z->projekt->name, Qt::ElideRight, frei * 2 / 5 - rand);
        badge.setTeile({{.text = kurz, .style = Kit::Text::caption2, .bold = true, .role = Kit::Role::purple}});
        badgeBreite = kurz.isEmpty() ? 0 : badge.sizeHint().width();
    }
    const int titelPlatz = std::max(0, frei - badgeBreite);
    const QString titel = titelMass.elidedText(a.titel, Qt::ElideRight, titelPlatz);
    p->setFont(titelFont);
    p->setPen(Kit::colour(Kit::Role::primary, pal));
    const int titelBreite = titelMass.horizontalAdvance(titel);
    p->drawText(QRect(x, r.top(), titelBreite, r.height()), Qt::AlignVCenter | Qt::AlignLeft, titel);
    x += titelBreite + abstand;
    if (badgeBreite > 0 && x + badgeBreite <= rechts)
        KitStempel::stempeln(p, badge, option, x, r);
    p->restore();
}

} // namespace kx
