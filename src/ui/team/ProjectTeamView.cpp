/*
 * Builds a project's team tab and keeps it in step with the stores. The handlers for adding write
 * to the project through m_z.aendern, and the tab shows the result when aktualisieren() next runs.
 * That method first rebuilds the maps m_beteiligte and m_firmen from the current project and then
 * hands lists of ids to the row lists. Their callbacks read the same maps to make, fill or give up
 * a row, so the maps have to be complete before any list is set. What the project doesn't hold,
 * such as open cards and the record awaiting the keyboard, is kept in members between refreshes.
 */
#include "ui/team/ProjectTeamView.h"

#include "model/ProjektTeam.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "sync/SyncEngine.h"
#include "ui/admin/ProjektZugriffSection.h"
#include "ui/kit/AktionsChip.h"
#include "ui/kit/Beobachter.h"
#include "ui/kit/FehlerZeile.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/Nachzug.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/ZeilenListe.h"
#include "ui/team/BeteiligteDublettenView.h"
#include "ui/team/FirmaSection.h"
#include "ui/team/PersonEintrag.h"
#include "ui/team/PersonKarte.h"
#include "ui/team/TeamTeile.h"
#include "ui/kit/NichtUebernommen.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace kx {

namespace {

// Returns the button with its concrete type, so one call serves QToolButton and QPushButton and
// the caller can go on with setPopupMode() or setFlat(). The icon is drawn for the palette and
// pixel ratio the button has at the time of the call.
template<class B> B* akzentKnopf(B* knopf, const QString& symbol, const QString& text)
{
    knopf->setText(text);
    Kit::setTextRole(knopf, Kit::Role::accent);
    knopf->setIcon(QIcon(symbolPixmap(symbol, Kit::symbolPixels(12), Kit::colour(Kit::Role::accent, knopf->palette()),
                                      knopf->devicePixelRatioF())));
    return knopf;
}

} // namespace

ProjectTeamView::ProjectTeamView(const TeamZugriff& zugriff, QWidget* parent)
    : QWidget(parent), m_z(zugriff)
{
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(Kit::space::medium);

    m_hinweis = new AktionsChip(QString(), QStringLiteral("person.2.badge.gearshape"), Kit::Role::orange, false, this);
    m_hinweis->setObjectName(QStringLiteral("dublettenHinweis"));
    connect(m_hinweis, &AktionsChip::clicked, this, &ProjectTeamView::dublettenZeigen);
    spalte->addWidget(m_hinweis, 0, Qt::AlignLeft);

    // The first callback makes the row for an id, the second refills an existing one; both find
    // their data by that id in m_firmen.
    m_firmenListe = new ZeilenListe([this](const QString& s) { return machFirma(s); },
                                    [this](QWidget* w, const QString& s) { firmaZeigen(w, s); }, this);
    m_firmenListe->setObjectName(QStringLiteral("firmen"));
    m_firmenListe->setAbstand(Kit::space::medium);
    spalte->addWidget(m_firmenListe);

    m_ohneFirma = new QWidget(this);
    m_ohneFirma->setObjectName(QStringLiteral("ohneFirma"));
    auto* ohne = new QVBoxLayout(m_ohneFirma);
    ohne->setContentsMargins(0, 0, 0, 0);
    ohne->setSpacing(Kit::space::tiny);
    auto* kopf = new QHBoxLayout;
    kopf->addWidget(TeamTeile::symbol(QStringLiteral("person.crop.square.badge.questionmark"), 12, Kit::Role::secondary,
                                      1.0, m_ohneFirma));
    auto* titel = TeamTeile::text(tr("Ohne Firma"), Kit::Text::headline, Kit::Role::secondary, m_ohneFirma);
    kopf->addWidget(titel);
    kopf->addStretch(1);
    ohne->addLayout(kopf);
    m_ohneFirmaListe = new ZeilenListe([this](const QString& s) { return machEintrag(s); },
                                       [this](QWidget* w, const QString& s) { eintragZeigen(w, s); }, m_ohneFirma);
    m_ohneFirmaListe->setObjectName(QStringLiteral("ohneFirmaListe"));
    m_ohneFirmaListe->setAbstand(Kit::space::tiny);
    ohne->addWidget(m_ohneFirmaListe);
    spalte->addWidget(m_ohneFirma);

    m_verloren = FehlerZeile::neu(QStringLiteral("teamVerloren"), this);
    spalte->addWidget(m_verloren);
    // Both lists report to one place. The row key is dropped because verlust() works out from the
    // focused widget whose typing it was.
    const auto verlustMelden = [this](const QString&, QWidget* zeile, const QString& getippt) { verlust(zeile, getippt); };
    m_firmenListe->setVerlust(verlustMelden);
    m_ohneFirmaListe->setVerlust(verlustMelden);
    spalte->addWidget(hinzufuegenZeile());
    // An empty slot between the add row and the stretch: zugriffZeigen() makes its section later,
    // and adding it to the outer layout then would put it below the stretch.
    m_zugriffPlatz = new QVBoxLayout;
    m_zugriffPlatz->setContentsMargins(0, 0, 0, 0);
    spalte->addLayout(m_zugriffPlatz);
    spalte->addStretch(1);

    // The project through the watcher; the pool and the account change the
    // candidates, the open cards and the access section, as often as they come.
    m_nachzug = new Nachzug(this, [this] { aktualisieren(); });
    Beobachter::projekt(m_z.projects, m_z.projectId, this, [this] { aktualisieren(); });
    connect(&m_z.personen, &PersonStore::poolChanged, m_nachzug, &Nachzug::anstossen);
    connect(&m_z.sync, &SyncEngine::kontoChanged, m_nachzug, &Nachzug::anstossen);
    // The first fill comes last, as it uses the hint, both lists, the staff button and the access
    // slot made above.
    aktualisieren();
}

QWidget* ProjectTeamView::hinzufuegenZeile()
{
    // The buttons wrap in a narrow column.
    auto* zeile = new QWidget(this);
    auto* z = new FlowLayout(zeile, Kit::space::large);
    z->setContentsMargins(0, Kit::space::small, 0, 0);

    m_mitarbeiter = akzentKnopf(new QToolButton(zeile), QStringLiteral("person.2.badge.plus"), tr("Mitarbeiter hinzufügen"));
    m_mitarbeiter->setObjectName(QStringLiteral("mitarbeiterHinzufuegen"));
    m_mitarbeiter->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_mitarbeiter->setPopupMode(QToolButton::InstantPopup);
    m_mitarbeiter->setAutoRaise(true);
    m_mitarbeiter->setToolTip(tr("Eigene Mitarbeiter aus dem app-weiten Pool ins Projektteam holen."));
    m_mitarbeiterMenu = new QMenu(m_mitarbeiter);
    m_mitarbeiter->setMenu(m_mitarbeiterMenu);
    // Filled at opening, so the entries match the pool at that moment; aktualisieren() only
    // decides whether the button is enabled.
    connect(m_mitarbeiterMenu, &QMenu::aboutToShow, this, &ProjectTeamView::mitarbeiterMenuFuellen);
    z->addWidget(m_mitarbeiter);

    auto* extern_ = akzentKnopf(new QPushButton(zeile), QStringLiteral("person.badge.plus"), tr("Externe Person hinzufügen"));
    extern_->setObjectName(QStringLiteral("externHinzufuegen"));
    extern_->setFlat(true);
    extern_->setToolTip(tr("Externe Projektbeteiligte werden nur hier im Projekt gepflegt."));
    connect(extern_, &QPushButton::clicked, this, &ProjectTeamView::externHinzufuegen);
    z->addWidget(extern_);

    auto* firmaNeu = akzentKnopf(new QPushButton(zeile), QStringLiteral("building.2.crop.circle.badge.plus"), tr("Firma hinzufügen"));
    firmaNeu->setObjectName(QStringLiteral("firmaHinzufuegen"));
    firmaNeu->setFlat(true);
    connect(firmaNeu, &QPushButton::clicked, this, &ProjectTeamView::firmaHinzufuegen);
    z->addWidget(firmaNeu);
    return zeile;
}

// Makes entries for the list without a firm and, through the callback given in machFirma(), for
// the firm sections too, so a toggle in either place reaches umschalten(). The entry is filled
// before it is returned.
PersonEintrag* ProjectTeamView::machEintrag(const QString& beteiligterId)
{
    auto* e = new PersonEintrag(m_z, QUuid::fromString(beteiligterId), this);
    connect(e, &PersonEintrag::umschalten, this, &ProjectTeamView::umschalten);
    eintragZeigen(e, beteiligterId);
    return e;
}

void ProjectTeamView::eintragZeigen(QWidget* eintrag, const QString& beteiligterId)
{
    // Stands in when there is no current project, as the entry is given a project by reference.
    static const Project leer;
    const Project* p = m_z.current();
    // An id missing from the map yields a default participant instead of a failure.
    const Beteiligter b = m_beteiligte.value(beteiligterId);
    static_cast<PersonEintrag*>(eintrag)->aktualisieren(p ? *p : leer, b, m_offen.contains(b.id));
}

// The section gets the same make and refresh callbacks as the list without a firm, so a person's
// entry is built alike in both. Its losses go to verlust() as well.
FirmaSection* ProjectTeamView::machFirma(const QString& firmaId)
{
    auto* s = new FirmaSection(
        m_z, QUuid::fromString(firmaId), [this](const QString& s) { return machEintrag(s); },
        [this](QWidget* w, const QString& s) { eintragZeigen(w, s); }, this);
    s->setVerlust([this](const QString&, QWidget* zeile, const QString& getippt) { verlust(zeile, getippt); });
    firmaZeigen(s, firmaId);
    return s;
}

void ProjectTeamView::firmaZeigen(QWidget* section, const QString& firmaId)
{
    // The id must be a key of m_firmen: operator[] would insert an empty record for an unknown
    // one, and that would count in the size() below.
    const FirmaDaten& d = m_firmen[firmaId];
    auto* s = static_cast<FirmaSection*>(section);
    s->aktualisieren(d.firma, d.anzahl, m_firmen.size() >= 2);
    s->setEintraege(d.personen);
}

// A row that goes with typing in it: its record is gone (a sync deleted it),
// or a person moved to another firm, where the typing was stored already.
void ProjectTeamView::verlust(QWidget* zeile, const QString& getippt)
{
    // Climbs from the focused widget through its parents up to and including the row, and stops at
    // the first person entry. With the keyboard in a person's field inside a firm section, the row
    // is the section but the loss belongs to the person.
    const PersonEintrag* person = nullptr;
    for (QWidget* w = QApplication::focusWidget(); w && !person; w = w == zeile ? nullptr : w->parentWidget())
        person = qobject_cast<PersonEintrag*>(w);
    if (person) {
        // The map already holds the new state here, since aktualisieren() fills it before setting
        // the lists. A person still in it has only moved, so nothing is reported.
        if (!m_beteiligte.contains(person->beteiligterId().toString(QUuid::WithoutBraces)))
            FehlerZeile::bisZurEingabe(
                m_verloren, this,
                tr("Die Person wurde gelöscht, während du sie bearbeitet hast: „%1“ ist nicht gespeichert.").arg(getippt));
        // The typing was the person's, so the firm is not reported even if it went too.
        return;
    }
    if (auto* firma = qobject_cast<FirmaSection*>(zeile); firma && !m_firmen.contains(firma->firmaId().toString(QUuid::WithoutBraces)))
        FehlerZeile::bisZurEingabe(
            m_verloren, this, tr("Die Firma wurde gelöscht, während du sie bearbeitet hast: „%1“ ist nicht gespeichert.").arg(getippt));
}

// Works without a current project as well: the maps and lists then end up empty.
void ProjectTeamView::aktualisieren()
{
    const Project* p = m_z.current();

    hinweisZeigen(p ? p->beteiligteDubletten().size() : 0);

    const auto firmen = ProjektTeam::firmenSortiert(p);
    const Project leer;
    const Project& projekt = p ? *p : leer;
    m_beteiligte.clear();
    // Records a participant and returns its id, or an empty string if it was recorded before.
    // Callers skip the empty string, so a participant gets one row in the whole tab.
    const auto merken = [&](const Beteiligter& b) {
        const QString id = b.id.toString(QUuid::WithoutBraces);
        if (m_beteiligte.contains(id))
            return QString(); // listed under an earlier firm already
        m_beteiligte.insert(id, b);
        return id;
    };

    // Sections are made and refreshed by the list, as far as it builds them.
    std::vector<QString> firmenIds;
    m_firmen.clear();
    for (const ProjektFirma& f : firmen) {
        const QString key = f.id.toString(QUuid::WithoutBraces);
        if (m_firmen.contains(key))
            continue; // a firm id twice: shown once
        FirmaDaten d{.firma = f, .personen = {}, .anzahl = 0};
        const std::vector<Beteiligter> personen = ProjektTeam::personenVon(projekt, f.id);
        // Counted before repeats are dropped: a firm with three participants, one of them already
        // listed under an earlier firm, has a count of 3 and two rows.
        d.anzahl = int(personen.size());
        for (const auto& b : personen)
            if (QString id = merken(b); !id.isEmpty())
                d.personen.push_back(id);
        m_firmen.insert(key, std::move(d));
        firmenIds.push_back(key);
    }
    // Collected before the firm list is set, though shown after it: a person who just lost their
    // firm must be in m_beteiligte when the old row goes, or verlust() would take them for
    // deleted.
    std::vector<QString> ohne;
    if (p)
        for (const auto& b : ProjektTeam::ohneFirma(projekt))
            if (QString id = merken(b); !id.isEmpty())
                ohne.push_back(id);
    m_firmenListe->setZeilen(std::move(firmenIds));

    // Shown after the rows are set: hiding first would take the keyboard from a row before it is asked about.
    const bool ohneZeigen = !ohne.empty();
    m_ohneFirmaListe->setZeilen(std::move(ohne));
    m_ohneFirma->setVisible(ohneZeigen);

    m_mitarbeiter->setEnabled(!ProjektTeam::poolKandidaten(p, m_z.personen.personen()).empty());
    zugriffZeigen(p);
    // Runs after both lists have their rows, as it looks the new record up in them.
    neuFokussieren();
}

// std::exchange empties each pending id as it is read, so the keyboard is moved once and later
// refreshes leave it where the user put it. A person's card exists only while open, which is why
// the add handlers put the new id into m_offen first.
void ProjectTeamView::neuFokussieren()
{
    // Typing right after "add" names the new record instead of pressing the button again.
    if (const QUuid id = std::exchange(m_neuePerson, {}); !id.isNull())
        if (PersonEintrag* e = eintragAufsuchen(id.toString(QUuid::WithoutBraces)); e && e->karte())
            e->karte()->erstesFeld()->setFocus(Qt::OtherFocusReason);
    if (const QUuid id = std::exchange(m_neueFirma, {}); !id.isNull())
        if (auto* s = static_cast<FirmaSection*>(m_firmenListe->zeigen(id.toString(QUuid::WithoutBraces)))) {
            s->nameFeld()->setFocus(Qt::OtherFocusReason);
            s->nameFeld()->selectAll(); // the default name is typed over
        }
}

// Asks the list without a firm first, then finds the firm whose ids include the person, fetches
// that section and asks it for the entry. Returns null if no list has the id.
PersonEintrag* ProjectTeamView::eintragAufsuchen(const QString& beteiligterId)
{
    if (QWidget* e = m_ohneFirmaListe->zeigen(beteiligterId))
        return static_cast<PersonEintrag*>(e);
    for (auto it = m_firmen.cbegin(); it != m_firmen.cend(); ++it)
        if (std::ranges::find(it->personen, beteiligterId) != it->personen.end())
            if (auto* s = static_cast<FirmaSection*>(m_firmenListe->zeigen(it.key())))
                return s->eintragAufsuchen(beteiligterId);
    return nullptr;
}

void ProjectTeamView::hinweisZeigen(std::size_t paare)
{
    m_hinweis->setVisible(paare > 0);
    // The old text stays on the hidden chip and is compared again when pairs reappear.
    if (paare == 0)
        return;
    const QString text = tr("%n mögliche Dubletten prüfen", nullptr, int(paare));
    auto teile = m_hinweis->teile();
    // The chip is touched only when its text changes: going from 2 pairs to 3 rewrites it, a
    // refresh that still finds 3 does not. The size check guards the access to the second part.
    if (teile.size() > 1 && teile[1].text != text) {
        teile[1].text = text;
        m_hinweis->setTeile(std::move(teile));
        m_hinweis->setToolTip(text);
        m_hinweis->setAccessibleName(text);
        m_hinweis->updateGeometry();
    }
}

void ProjectTeamView::zugriffZeigen(const Project* p)
{
    // Needs all three: an account, a current project and a server version on that project.
    const bool zeigen = m_z.sync.kontoAktuell().has_value() && p && p->serverVersion.has_value();
    if (zeigen && !m_zugriff) {
        m_zugriff = ProjektZugriffSection::erstellen(m_z.sync, m_z.projectId, this);
        m_zugriffPlatz->addWidget(m_zugriff);
        // Shown with the follow that made it, not a turn later.
        m_zugriff->show();
    } else if (!zeigen && m_zugriff) {
        // Hidden at once, deleted when control is back in the event loop. Clearing the pointer
        // lets a later refresh make a new section.
        m_zugriff->hide();
        m_zugriff->deleteLater();
        m_zugriff = nullptr;
    }
}

void ProjectTeamView::umschalten(const QUuid& beteiligterId)
{
    // remove() returns false if the id was not in the set, so a closed card is opened and an open
    // one closed.
    if (!m_offen.remove(beteiligterId))
        m_offen.insert(beteiligterId);
    // Called directly because the open state is not part of the project, so no store reports this
    // change.
    aktualisieren();
}

void ProjectTeamView::mitarbeiterMenuFuellen()
{
    // Also deletes the actions of the previous opening, which the menu owns.
    m_mitarbeiterMenu->clear();
    for (const Person& person : ProjektTeam::poolKandidaten(m_z.current(), m_z.personen.personen())) {
        QAction* a = m_mitarbeiterMenu->addAction(Kit::woertlich(person.name));
        a->setData(person.id);
        // The person is captured by value, as the action fires after this loop has ended.
        connect(a, &QAction::triggered, this, [this, person] { uebernehmen(person); });
    }
}

// The id is chosen here rather than by the model, so the card is marked open and the focus request
// is set before the change can cause a refresh.
void ProjectTeamView::uebernehmen(const Person& person)
{
    const QUuid id = QUuid::createUuid();
    m_offen.insert(id);
    m_neuePerson = id;
    if (!m_z.aendern([&](Project& p) { return ProjektTeam::poolPersonAufnehmen(p, person, id); }))
        NichtUebernommen::melden(this, m_z.projects, m_z.projectId);
}

void ProjectTeamView::externHinzufuegen()
{
    const QUuid id = QUuid::createUuid();
    m_offen.insert(id);
    m_neuePerson = id;
    if (!m_z.aendern([&](Project& p) { ProjektTeam::externAnlegen(p, id); }))
        NichtUebernommen::melden(this, m_z.projects, m_z.projectId);
}

void ProjectTeamView::firmaHinzufuegen()
{
    const QUuid id = QUuid::createUuid();
    // Only the focus request is set; m_offen holds participants, not firms. neuFokussieren() then
    // selects the default name given below.
    m_neueFirma = id;
    if (!m_z.aendern([&](Project& p) { ProjektTeam::firmaAnlegen(p, id, tr("Neue Firma")); }))
        NichtUebernommen::melden(this, m_z.projects, m_z.projectId);
}

void ProjectTeamView::dublettenZeigen()
{
    // The sheet deletes itself on closing, which resets the QPointer, so the next call makes a new
    // one. While it is still there, the same sheet is used again. open() returns without waiting
    // for it to close.
    if (!m_blatt) {
        m_blatt = new BeteiligteDublettenView(m_z, this);
        m_blatt->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_blatt->open();
}

} // namespace kx
