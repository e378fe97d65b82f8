#include "ui/team/ProjectTeamView.h"

#include "model/ProjektTeam.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "sync/SyncEngine.h"
#include "ui/admin/ProjektZugriffSection.h"
#include "ui/kit/AktionsChip.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/ZeilenListe.h"
#include "ui/team/BeteiligteDublettenView.h"
#include "ui/team/FirmaSection.h"
#include "ui/team/PersonEintrag.h"
#include "ui/team/TeamTeile.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace kx {

namespace {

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

    // A kept section is refreshed by aktualisieren(), which knows its count.
    m_firmenListe = new ZeilenListe([this](const QString& s) { return machFirma(s); }, [](QWidget*, const QString&) {}, this);
    m_firmenListe->setAbstand(Kit::space::medium);
    spalte->addWidget(m_firmenListe);

    m_ohneFirma = new QWidget(this);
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
    m_ohneFirmaListe->setAbstand(Kit::space::tiny);
    ohne->addWidget(m_ohneFirmaListe);
    spalte->addWidget(m_ohneFirma);

    spalte->addWidget(hinzufuegenZeile());
    m_zugriffPlatz = new QVBoxLayout;
    m_zugriffPlatz->setContentsMargins(0, 0, 0, 0);
    spalte->addLayout(m_zugriffPlatz);
    spalte->addStretch(1);

    connect(&m_z.projects, &ProjectStore::projectsChanged, this, &ProjectTeamView::projekteGeaendert);
    connect(&m_z.personen, &PersonStore::poolChanged, this, &ProjectTeamView::aktualisieren);
    connect(&m_z.sync, &SyncEngine::kontoChanged, this, &ProjectTeamView::aktualisieren);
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
    connect(m_mitarbeiterMenu, &QMenu::aboutToShow, this, &ProjectTeamView::mitarbeiterMenuFuellen);
    z->addWidget(m_mitarbeiter);

    m_extern = akzentKnopf(new QPushButton(zeile), QStringLiteral("person.badge.plus"), tr("Externe Person hinzufügen"));
    m_extern->setObjectName(QStringLiteral("externHinzufuegen"));
    m_extern->setFlat(true);
    m_extern->setToolTip(tr("Externe Projektbeteiligte werden nur hier im Projekt gepflegt."));
    connect(m_extern, &QPushButton::clicked, this, &ProjectTeamView::externHinzufuegen);
    z->addWidget(m_extern);

    m_firmaNeu = akzentKnopf(new QPushButton(zeile), QStringLiteral("building.2.crop.circle.badge.plus"), tr("Firma hinzufügen"));
    m_firmaNeu->setObjectName(QStringLiteral("firmaHinzufuegen"));
    m_firmaNeu->setFlat(true);
    connect(m_firmaNeu, &QPushButton::clicked, this, &ProjectTeamView::firmaHinzufuegen);
    z->addWidget(m_firmaNeu);
    return zeile;
}

void ProjectTeamView::projekteGeaendert()
{
    // Another project's change leaves this one as the same shared record.
    RecordList<Project>::Ptr jetzt = m_z.projects.geteilt(m_z.projectId);
    if (jetzt == m_gesehen && jetzt)
        return;
    aktualisieren();
}

PersonEintrag* ProjectTeamView::machEintrag(const QString& beteiligterId)
{
    // A participant that changed its firm brings its entry along, its card and field in use included.
    auto* e = static_cast<PersonEintrag*>(m_wandernd.take(beteiligterId));
    if (!e) {
        e = new PersonEintrag(m_z, QUuid::fromString(beteiligterId), this);
        connect(e, &PersonEintrag::umschalten, this, &ProjectTeamView::umschalten);
    }
    eintragZeigen(e, beteiligterId);
    return e;
}

// Takes the entries whose participant is listed elsewhere now out of their
// old list, so that the new one places them instead of making them anew.
void ProjectTeamView::wandernLassen(const QHash<QString, QString>& listeJePerson)
{
    const auto pruefen = [&](ZeilenListe* liste, const QString& name) {
        for (QWidget* w : liste->zeilen()) {
            const QString id = static_cast<PersonEintrag*>(w)->beteiligterId().toString(QUuid::WithoutBraces);
            const auto ziel = listeJePerson.constFind(id);
            if (ziel != listeJePerson.cend() && *ziel != name)
                m_wandernd.insert(id, liste->abgeben(id));
        }
    };
    pruefen(m_ohneFirmaListe, QString());
    for (QWidget* s : m_firmenListe->zeilen()) {
        auto* section = static_cast<FirmaSection*>(s);
        pruefen(section->personen(), section->firmaId().toString(QUuid::WithoutBraces));
    }
}

void ProjectTeamView::eintragZeigen(QWidget* eintrag, const QString& beteiligterId)
{
    static const Project leer;
    const Project* p = m_z.current();
    const Beteiligter b = m_beteiligte.value(beteiligterId);
    static_cast<PersonEintrag*>(eintrag)->aktualisieren(p ? *p : leer, b, m_offen.contains(b.id));
}

FirmaSection* ProjectTeamView::machFirma(const QString& firmaId)
{
    return new FirmaSection(
        m_z, QUuid::fromString(firmaId), [this](const QString& s) { return machEintrag(s); },
        [this](QWidget* w, const QString& s) { eintragZeigen(w, s); }, this);
}

void ProjectTeamView::aktualisieren()
{
    m_gesehen = m_z.projects.geteilt(m_z.projectId);
    const Project* p = m_z.current();

    hinweisZeigen(p ? p->beteiligteDubletten().size() : 0);

    const auto firmen = ProjektTeam::firmenSortiert(p);
    const Project leer;
    const Project& projekt = p ? *p : leer;
    m_beteiligte.clear();
    const auto merken = [&](const Beteiligter& b) {
        const QString id = b.id.toString(QUuid::WithoutBraces);
        if (m_beteiligte.contains(id))
            return QString(); // listed under an earlier firm already
        m_beteiligte.insert(id, b);
        return id;
    };

    std::vector<QString> firmenIds;
    std::vector<std::vector<QString>> personenJeFirma;
    QSet<QUuid> gezeigteFirmen;
    for (const ProjektFirma& f : firmen) {
        if (gezeigteFirmen.contains(f.id))
            continue; // a firm id twice: shown once
        gezeigteFirmen.insert(f.id);
        std::vector<QString> ids;
        for (const auto& b : ProjektTeam::personenVon(projekt, f.id))
            if (QString id = merken(b); !id.isEmpty())
                ids.push_back(id);
        firmenIds.push_back(f.id.toString(QUuid::WithoutBraces));
        personenJeFirma.push_back(std::move(ids));
    }
    std::vector<QString> ohne;
    if (p)
        for (const auto& b : ProjektTeam::ohneFirma(projekt))
            if (QString id = merken(b); !id.isEmpty())
                ohne.push_back(id);
    QHash<QString, QString> listeJePerson;
    for (std::size_t i = 0; i < firmenIds.size(); ++i)
        for (const QString& id : personenJeFirma[i])
            listeJePerson.insert(id, firmenIds[i]);
    for (const QString& id : ohne)
        listeJePerson.insert(id, QString());
    wandernLassen(listeJePerson);

    m_firmenListe->setZeilen(firmenIds);
    for (std::size_t i = 0; i < firmenIds.size(); ++i) {
        auto* s = static_cast<FirmaSection*>(m_firmenListe->zeile(firmenIds[i]));
        const auto f = std::ranges::find(firmen, s->firmaId(), &ProjektFirma::id);
        s->aktualisieren(*f, int(ProjektTeam::personenVon(projekt, f->id).size()), firmen.size() >= 2);
        s->setEintraege(std::move(personenJeFirma[i]));
    }

    m_ohneFirma->setVisible(!ohne.empty());
    m_ohneFirmaListe->setZeilen(std::move(ohne));
    for (QWidget* w : std::as_const(m_wandernd))
        w->deleteLater(); // each moved entry has found its place; nothing is left behind
    m_wandernd.clear();

    m_mitarbeiter->setEnabled(!ProjektTeam::poolKandidaten(p, m_z.personen.personen()).empty());
    zugriffZeigen(p);
}

void ProjectTeamView::hinweisZeigen(std::size_t paare)
{
    m_hinweis->setVisible(paare > 0);
    if (paare == 0)
        return;
    const QString text = tr("%n mögliche Dublette(n) prüfen", nullptr, int(paare));
    auto teile = m_hinweis->teile();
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
    const bool zeigen = m_z.sync.kontoAktuell().has_value() && p && p->serverVersion.has_value();
    if (zeigen && !m_zugriff) {
        m_zugriff = ProjektZugriffSection::erstellen(m_z.sync, m_z.projectId, this);
        m_zugriffPlatz->addWidget(m_zugriff);
    } else if (!zeigen && m_zugriff) {
        m_zugriff->hide();
        m_zugriff->deleteLater();
        m_zugriff = nullptr;
    }
}

void ProjectTeamView::umschalten(const QUuid& beteiligterId)
{
    if (!m_offen.remove(beteiligterId))
        m_offen.insert(beteiligterId);
    aktualisieren();
}

void ProjectTeamView::mitarbeiterMenuFuellen()
{
    m_mitarbeiterMenu->clear();
    for (const Person& person : ProjektTeam::poolKandidaten(m_z.current(), m_z.personen.personen())) {
        QAction* a = m_mitarbeiterMenu->addAction(Kit::woertlich(person.name));
        a->setData(person.id);
        connect(a, &QAction::triggered, this, [this, person] { uebernehmen(person); });
    }
}

void ProjectTeamView::uebernehmen(const Person& person)
{
    Beteiligter b;
    b.id = QUuid::createUuid();
    b.name = person.name;
    b.email = person.email;
    b.telefon = person.telefon;
    b.personId = person.id;
    m_offen.insert(b.id);
    m_z.aendern([&](Project& p) {
        p.beteiligte.push_back(b);
        p.firmenAbgleichen();
    });
    aktualisieren();
}

void ProjectTeamView::externHinzufuegen()
{
    Beteiligter b;
    b.id = QUuid::createUuid();
    m_offen.insert(b.id);
    m_z.aendern([&](Project& p) { p.beteiligte.push_back(b); });
    aktualisieren();
}

void ProjectTeamView::firmaHinzufuegen()
{
    m_z.aendern([](Project& p) {
        p.firmen.push_back({.id = QUuid::createUuid(), .name = tr("Neue Firma"), .rolle = ProjektFirma::Rolle::sonstige, .notizen = {}});
    });
}

void ProjectTeamView::dublettenZeigen()
{
    if (!m_blatt) {
        m_blatt = new BeteiligteDublettenView(m_z, this);
        m_blatt->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_blatt->open();
}

BeteiligteDublettenView* ProjectTeamView::dublettenBlatt() const
{
    return m_blatt;
}

QList<FirmaSection*> ProjectTeamView::firmen() const
{
    QList<FirmaSection*> out;
    for (QWidget* s : m_firmenListe->zeilen())
        out << static_cast<FirmaSection*>(s);
    return out;
}

FirmaSection* ProjectTeamView::firma(const QUuid& id) const
{
    return static_cast<FirmaSection*>(m_firmenListe->zeile(id.toString(QUuid::WithoutBraces)));
}

PersonEintrag* ProjectTeamView::eintrag(const QUuid& beteiligterId) const
{
    const QString id = beteiligterId.toString(QUuid::WithoutBraces);
    if (auto* e = static_cast<PersonEintrag*>(m_ohneFirmaListe->zeile(id)))
        return e;
    for (QWidget* s : m_firmenListe->zeilen())
        if (PersonEintrag* e = static_cast<FirmaSection*>(s)->eintrag(id))
            return e;
    return nullptr;
}

QList<PersonEintrag*> ProjectTeamView::ohneFirma() const
{
    QList<PersonEintrag*> out;
    for (QWidget* e : m_ohneFirmaListe->zeilen())
        out << static_cast<PersonEintrag*>(e);
    return out;
}

} // namespace kx
