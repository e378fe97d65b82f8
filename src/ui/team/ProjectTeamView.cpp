#include "ui/team/ProjectTeamView.h"

#include "model/ProjektTeam.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "sync/SyncEngine.h"
#include "ui/admin/ProjektZugriffSection.h"
#include "ui/kit/AktionsChip.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/SymbolIcon.h"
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

    m_firmenListe = new QVBoxLayout;
    m_firmenListe->setSpacing(Kit::space::medium);
    spalte->addLayout(m_firmenListe);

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
    m_ohneFirmaListe = new QVBoxLayout;
    m_ohneFirmaListe->setSpacing(Kit::space::tiny);
    ohne->addLayout(m_ohneFirmaListe);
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

PersonEintrag* ProjectTeamView::eintragFuer(const QUuid& id)
{
    auto& e = m_eintraege[id];
    if (!e) {
        e = new PersonEintrag(m_z, id, this);
        connect(e, &PersonEintrag::umschalten, this, &ProjectTeamView::umschalten);
    }
    return e;
}

void ProjectTeamView::aktualisieren()
{
    m_gesehen = m_z.projects.geteilt(m_z.projectId);
    const Project* p = m_z.current();

    hinweisZeigen(p ? p->beteiligteDubletten().size() : 0);

    const auto firmen = ProjektTeam::firmenSortiert(p);
    const Project leer;
    const Project& projekt = p ? *p : leer;
    QSet<QUuid> gesehenePersonen;
    const auto zeigen = [&](const Beteiligter& b) {
        PersonEintrag* e = eintragFuer(b.id);
        e->aktualisieren(projekt, b, m_offen.contains(b.id));
        gesehenePersonen.insert(b.id);
        return e;
    };

    std::map<QUuid, FirmaSection*> bleiben;
    for (int pos = 0; pos < int(firmen.size()); ++pos) {
        const ProjektFirma& f = firmen[size_t(pos)];
        if (bleiben.count(f.id))
            continue; // a firm id twice: shown once
        auto it = m_sections.find(f.id);
        FirmaSection* s = it != m_sections.end() ? it->second : new FirmaSection(m_z, f.id, this);
        if (it != m_sections.end())
            m_sections.erase(it);
        bleiben[f.id] = s;
        const auto personen = ProjektTeam::personenVon(projekt, f.id);
        std::vector<PersonEintrag*> eintraege;
        for (const auto& b : personen)
            if (!gesehenePersonen.contains(b.id))
                eintraege.push_back(zeigen(b));
        s->aktualisieren(f, int(personen.size()), firmen.size() >= 2);
        s->setEintraege(eintraege);
        TeamTeile::einreihen(m_firmenListe, int(bleiben.size()) - 1, s);
    }
    for (auto& [id, weg] : m_sections) {
        // Its entries have found their new place already; a removed one goes below.
        m_firmenListe->removeWidget(weg);
        weg->hide();
        weg->deleteLater();
    }
    m_sections = std::move(bleiben);

    const auto ohne = p ? ProjektTeam::ohneFirma(projekt) : std::vector<Beteiligter>{};
    int pos = 0;
    for (const auto& b : ohne) {
        if (gesehenePersonen.contains(b.id))
            continue;
        TeamTeile::einreihen(m_ohneFirmaListe, pos++, zeigen(b));
    }
    m_ohneFirma->setVisible(pos > 0);

    for (auto it = m_eintraege.begin(); it != m_eintraege.end();) {
        if (gesehenePersonen.contains(it->first)) {
            ++it;
            continue;
        }
        it->second->hide();
        it->second->deleteLater();
        it = m_eintraege.erase(it);
    }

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
    for (int i = 0; i < m_firmenListe->count(); ++i)
        if (auto* s = qobject_cast<FirmaSection*>(m_firmenListe->itemAt(i)->widget()))
            out << s;
    return out;
}

FirmaSection* ProjectTeamView::firma(const QUuid& id) const
{
    const auto it = m_sections.find(id);
    return it == m_sections.end() ? nullptr : it->second;
}

PersonEintrag* ProjectTeamView::eintrag(const QUuid& beteiligterId) const
{
    const auto it = m_eintraege.find(beteiligterId);
    return it == m_eintraege.end() ? nullptr : it->second;
}

QList<PersonEintrag*> ProjectTeamView::ohneFirma() const
{
    QList<PersonEintrag*> out;
    for (int i = 0; i < m_ohneFirmaListe->count(); ++i)
        if (auto* e = qobject_cast<PersonEintrag*>(m_ohneFirmaListe->itemAt(i)->widget()))
            out << e;
    return out;
}

} // namespace kx
