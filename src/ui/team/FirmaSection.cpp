/*
 * Shows one firm as a tinted panel that the constructor builds once and later calls only refill.
 * aktualisieren() writes name, role and head count into the existing widgets, while setEintraege()
 * hands the participant ids to the row list, which makes its rows with the factory passed in. The
 * section keeps the firm's id, not the firm itself: an edit goes through m_z into the stored
 * project, and a change that returns false is reported through NichtUebernommen. The handlers here
 * don't redraw the panel after a change, so new values appear when the owner calls aktualisieren()
 * again.
 */
#include "ui/team/FirmaSection.h"

#include "base/Isoliert.h"
#include "model/ProjektTeam.h"
#include "ui/kit/Eingabeschutz.h"
#include "ui/kit/GekuerztesFeld.h"
#include "ui/kit/Kapsel.h"
#include "ui/kit/RundeFlaeche.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/team/PersonEintrag.h"
#include "ui/team/TeamTeile.h"
#include "ui/kit/NichtUebernommen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

#include <algorithm>

namespace kx {

namespace {

// The order here is the order of the role menu. Nothing ties the list to the enum, so a new role
// has to be added by hand or it can't be chosen.
constexpr ProjektFirma::Rolle alleRollen[] = {ProjektFirma::Rolle::auftraggeber, ProjektFirma::Rolle::generalunternehmer,
                                              ProjektFirma::Rolle::partner,      ProjektFirma::Rolle::subunternehmer,
                                              ProjektFirma::Rolle::intern,       ProjektFirma::Rolle::sonstige};

// The button has no text, so the help text also serves as its accessible name. The icon is drawn
// once, with the palette and pixel ratio of this moment.
QToolButton* symbolKnopf(const QString& symbol, const QString& hilfe, const char* name, QWidget* parent)
{
    auto* k = new QToolButton(parent);
    k->setObjectName(QString::fromLatin1(name));
    k->setAutoRaise(true);
    k->setIcon(QIcon(symbolPixmap(symbol, Kit::symbolPixels(11), Kit::colour(Kit::Role::secondary, k->palette()),
                                  k->devicePixelRatioF())));
    k->setToolTip(hilfe);
    k->setAccessibleName(hilfe);
    return k;
}

} // namespace

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// a role is added. The last return is reached only by a value outside the enumerators.
Kit::Role FirmaSection::farbe(ProjektFirma::Rolle rolle)
{
    using R = ProjektFirma::Rolle;
    switch (rolle) {
    case R::auftraggeber: return Kit::Role::purple;
    case R::generalunternehmer: return Kit::Role::blue;
    case R::intern: return Kit::Role::green;
    case R::partner: return Kit::Role::teal;
    case R::subunternehmer: return Kit::Role::orange;
    case R::sonstige: return Kit::Role::secondary;
    }
    return Kit::Role::secondary;
}

// Takes over both callbacks by moving them into the row list. Name, role and count stay blank
// until the first aktualisieren(), so the owner has to call it before the panel says anything
// about the firm.
FirmaSection::FirmaSection(const TeamZugriff& zugriff, const QUuid& firmaId, ZeilenListe::Fabrik eintrag,
                           ZeilenListe::Auffrischen auffrischen, QWidget* parent)
    : QWidget(parent), m_z(zugriff), m_id(firmaId)
{
    auto* aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    auto* flaeche = new RundeFlaeche(Kit::alpha::fieldFill, Kit::radius::panel, this);
    aussen->addWidget(flaeche);
    auto* spalte = new QVBoxLayout(flaeche);
    spalte->setContentsMargins(Kit::margins(Kit::space::card, Kit::space::large));
    spalte->setSpacing(Kit::space::small);

    auto* kopf = new QHBoxLayout;
    kopf->setSpacing(Kit::space::medium);
    m_symbol = new QLabel(flaeche);
    kopf->addWidget(m_symbol);
    m_name = new GekuerztesFeld(flaeche);
    m_name->setObjectName(QStringLiteral("firmaName"));
    m_name->setPlaceholderText(tr("Firma"));
    m_name->setAccessibleName(tr("Firma"));
    m_name->setFrame(false);
    // The name reads as the section's title, on the panel itself.
    QPalette ohneGrund = m_name->palette();
    ohneGrund.setColor(QPalette::Base, Qt::transparent);
    m_name->setPalette(ohneGrund);
    // nameBreite() measures with this font and runs on a change of text, so the font has to be set
    // before the first name is shown.
    m_name->setFont(Kit::semibold(Kit::font(Kit::Text::headline, m_name->font())));
    // The name takes the room of its text before the row's stretch takes any.
    kopf->addWidget(m_name, 1000);
    // Typed or shown from the store: the field fits the name either way.
    connect(m_name, &QLineEdit::textChanged, this, &FirmaSection::nameBreite);
    // textEdited comes from typing only, not from setText(), so a name shown from the store isn't
    // written back. Each keystroke is stored at once.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& t) {
        const ProjektTeil::Firma teil{m_id};
        if (!m_z.aendernTeil(teil, [&](Firmendaten& f) { ProjektTeam::firmaUmbenennen(f, t); }))
            NichtUebernommen::meldenTeil(this, m_z.projects, m_z.projectId, teil);
    });

    m_rolle = new Kapsel(flaeche);
    m_rolle->setObjectName(QStringLiteral("rolle"));
    m_rolle->setInteraktiv(true);
    m_rollenMenu = new QMenu(m_rolle);
    m_rollenMenu->setObjectName(QStringLiteral("rollenMenu"));
    m_rolle->setMenu(m_rollenMenu);
    // Filled on opening, so the check mark shows the role stored at that moment.
    connect(m_rollenMenu, &QMenu::aboutToShow, this, &FirmaSection::rollenMenuFuellen);
    kopf->addWidget(m_rolle);

    m_anzahl = TeamTeile::text({}, Kit::Text::caption2, Kit::Role::secondary, flaeche);
    m_anzahl->setObjectName(QStringLiteral("anzahl"));
    m_anzahl->setContentsMargins(6, 1, 6, 1);
    // A QLabel paints no background of its own; without this the Window colour set below would not
    // be seen.
    m_anzahl->setAutoFillBackground(true);
    {
        QPalette p = m_anzahl->palette();
        p.setColor(QPalette::Window, Kit::withAlpha(Kit::colour(Kit::Role::gray, p), Kit::alpha::capsule));
        m_anzahl->setPalette(p);
    }
    kopf->addWidget(m_anzahl);
    // With stretch 1 against the name's 1000, this gap takes the room the name can't use beyond
    // its maximum width, and pushes the two buttons to the right edge.
    kopf->addStretch(1);

    m_zusammenfuehren = symbolKnopf(QStringLiteral("arrow.triangle.merge"),
                                    tr("Mit anderer Firma zusammenführen (Personen wandern mit)"), "zusammenfuehren", flaeche);
    // The button has no action of its own; a plain click opens the list of target firms.
    m_zusammenfuehren->setPopupMode(QToolButton::InstantPopup);
    m_zusammenfuehrenMenu = new QMenu(m_zusammenfuehren);
    m_zusammenfuehrenMenu->setObjectName(QStringLiteral("zusammenfuehrenMenu"));
    m_zusammenfuehren->setMenu(m_zusammenfuehrenMenu);
    connect(m_zusammenfuehrenMenu, &QMenu::aboutToShow, this, &FirmaSection::zusammenfuehrenMenuFuellen);
    kopf->addWidget(m_zusammenfuehren);

    m_loeschen = symbolKnopf(QStringLiteral("trash"), tr("Firma entfernen (Personen bleiben, ohne Zuordnung)"),
                             "firmaLoeschen", flaeche);
    connect(m_loeschen, &QToolButton::clicked, this,
            [this] {
                // The id goes into the change as a copy, so the change itself doesn't reach back
                // to this widget.
                if (!m_z.aendern([id = m_id](Project& p) { ProjektTeam::firmaEntfernen(p, id); }))
                    NichtUebernommen::melden(this, m_z.projects, m_z.projectId);
            });
    kopf->addWidget(m_loeschen);
    spalte->addLayout(kopf);

    m_personen = new ZeilenListe(std::move(eintrag), std::move(auffrischen), flaeche);
    m_personen->setObjectName(QStringLiteral("personen"));
    m_personen->setAbstand(Kit::space::tiny);
    spalte->addWidget(m_personen);
    m_leer = TeamTeile::text(tr("Noch niemand zugeordnet."), Kit::Text::caption, Kit::Role::tertiary, flaeche);
    m_leer->setObjectName(QStringLiteral("leer"));
    m_leer->setContentsMargins(Kit::symbolPixels(24), 0, 0, 0);
    spalte->addWidget(m_leer);
}

// Expects the firm whose id this section carries; that isn't checked. The count comes from the
// caller and not from the row list, so it has to match what setEintraege() gets: it alone decides
// whether the "nobody yet" line shows.
void FirmaSection::aktualisieren(const ProjektFirma& firma, int anzahl, bool zusammenfuehrbar)
{
    // m_symbolRolle starts empty, so the first call always draws. Later calls redraw the symbol
    // and the capsule only for a new role: partner to partner is skipped, partner to intern
    // changes both from teal to green.
    if (m_symbolRolle != firma.rolle) {
        m_symbolRolle = firma.rolle;
        const int px = Kit::symbolPixels(14);
        m_symbol->setPixmap(symbolPixmap(QStringLiteral("building.2.fill"), px, Kit::colour(farbe(firma.rolle), palette()),
                                         devicePixelRatioF()));
        const Kit::Role f = farbe(firma.rolle);
        m_rolle->setTeile({{.symbol = {}, .text = ProjektFirma::uiLabel(firma.rolle), .style = Kit::Text::caption,
                            .bold = true, .symbolPoints = 9, .role = f, .alpha = 1.0}});
        m_rolle->setFuellung(Kapsel::Fuellung{.role = f, .alpha = 0.15});
        m_rolle->setAccessibleName(ProjektFirma::uiLabel(firma.rolle));
    }
    // As each keystroke is stored, a refresh can arrive while the user is still typing here; the
    // text therefore goes through Eingabeschutz and not straight into the field.
    Eingabeschutz::zeige(m_name, firma.name);
    m_anzahl->setText(QString::number(anzahl));
    m_zusammenfuehren->setVisible(zusammenfuehrbar);
    m_leer->setVisible(anzahl == 0);
}

// Fits the field to its text, or to the placeholder while it is empty. With a text 80 pixels wide
// and an average character of 7, the maximum is 80 + 14 + 8 = 102 and the minimum 70.
void FirmaSection::nameBreite()
{
    const QFontMetrics fm(m_name->font());
    const QString text = m_name->text().isEmpty() ? m_name->placeholderText() : m_name->text();
    // As wide as its text where there is room; a narrow column makes it narrower.
    const int breite = fm.horizontalAdvance(text) + fm.averageCharWidth() * 2 + 8;
    m_name->setMaximumWidth(breite);
    // For a short name the std::min keeps the minimum from passing the maximum: a text of 20
    // pixels gives 42 for both instead of a minimum of 70.
    m_name->setMinimumWidth(std::min(breite, fm.averageCharWidth() * 10));
}

// The strings are the keys the factory later receives. Count and empty line are not touched here;
// they follow aktualisieren().
void FirmaSection::setEintraege(std::vector<QString> beteiligte)
{
    m_personen->setZeilen(std::move(beteiligte));
}

PersonEintrag* FirmaSection::eintrag(const QString& beteiligterId) const
{
    // The cast holds only because the rows come from the factory given to the constructor, which
    // must make PersonEintrag widgets. A null from zeile() stays null.
    return static_cast<PersonEintrag*>(m_personen->zeile(beteiligterId));
}

PersonEintrag* FirmaSection::eintragAufsuchen(const QString& beteiligterId)
{
    return static_cast<PersonEintrag*>(m_personen->zeigen(beteiligterId));
}

void FirmaSection::setVerlust(ZeilenListe::Verlust verlust)
{
    m_personen->setVerlust(std::move(verlust));
}

// Can't be inline in the header: GekuerztesFeld is only declared there, and the conversion to
// QLineEdit needs the full class.
QLineEdit* FirmaSection::nameFeld() const
{
    return m_name;
}

void FirmaSection::rollenMenuFuellen()
{
    m_rollenMenu->clear();
    const Project* p = m_z.current();
    // Without a project the iterator is a placeholder that is never compared or read, because the
    // next statement tests p first.
    const auto firma = p ? std::find_if(p->firmen.begin(), p->firmen.end(), [&](const ProjektFirma& f) { return f.id == m_id; })
                         : std::vector<ProjektFirma>::const_iterator{};
    const std::optional<ProjektFirma::Rolle> jetzt =
        p && firma != p->firmen.end() ? std::optional(firma->rolle) : std::nullopt;
    for (const auto rolle : alleRollen) {
        // An empty optional equals no role, so if the project or the firm is gone, each entry gets
        // the plain circle.
        QAction* a = m_rollenMenu->addAction(symbolIcon(rolle == jetzt ? QStringLiteral("checkmark") : QStringLiteral("circle")),
                                             ProjektFirma::uiLabel(rolle));
        // The role is copied, since the loop variable is long gone when an entry is chosen.
        connect(a, &QAction::triggered, this, [this, rolle] {
            if (!m_z.aendern([&](Project& x) { return ProjektTeam::firmaRolleSetzen(x, m_id, rolle); }))
                NichtUebernommen::melden(this, m_z.projects, m_z.projectId);
        });
    }
}

void FirmaSection::zusammenfuehrenMenuFuellen()
{
    m_zusammenfuehrenMenu->clear();
    for (const auto& ziel : ProjektTeam::firmenSortiert(m_z.current())) {
        if (ziel.id == m_id)
            continue;
        // Qt reads "&" in an action's text as a shortcut mark, and a firm name such as "A & B" can
        // hold one, so the text passes through Kit::woertlich().
        QAction* a = m_zusammenfuehrenMenu->addAction(symbolIcon(QStringLiteral("arrow.triangle.merge")),
                                                      Kit::woertlich(tr("In „%1“ aufgehen lassen").arg(isoliert(ziel.name))));
        // The direction matters: this firm goes into the chosen one. The target's id is copied
        // because the loop variable ends before the click.
        connect(a, &QAction::triggered, this, [this, zielId = ziel.id] {
            if (!m_z.aendern([&](Project& x) { x.firmenZusammenfuehren(m_id, zielId); }))
                NichtUebernommen::melden(this, m_z.projects, m_z.projectId);
        });
    }
}

} // namespace kx
