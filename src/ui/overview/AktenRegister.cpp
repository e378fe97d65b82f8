#include "ui/overview/AktenRegister.h"

#include "ui/kit/SpeicherQuittung.h"

#include "documents/Nachtrag.h"
#include "model/Aktenbaum.h"
#include "stores/SessionStore.h"
#include "stores/ProjectStore.h"
#include "ui/kit/SpeicherQuittung.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/overview/AktenLage.h"
#include "ui/overview/DokumentEingang.h"
#include "ui/overview/DokumentZeile.h"
#include "ui/overview/OrdnerZweig.h"
#include "ui/overview/Tafel.h"
#include "ui/overview/UebersichtKit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <QPointer>

#include <algorithm>

namespace kx {

AktenRegister::AktenRegister(UebersichtUmgebung umgebung, DokumentEingang& eingang, QWidget* parent)
    : QWidget(parent)
    , m_u(std::move(umgebung))
    , m_eingang(eingang)
    , m_stapel(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("aktenRegister"));
    m_stapel->setContentsMargins({});
    connect(&m_u.projects, &ProjectStore::projectsChanged, this, &AktenRegister::neuBauen);
    connect(&m_u.sessions, &SessionStore::sessionsChanged, this, &AktenRegister::neuBauen);
    neuBauen();
}

const Project* AktenRegister::projekt() const
{
    return m_u.projects.project(m_u.projectId);
}

template<class F> bool AktenRegister::aendern(F&& aenderung)
{
    return m_u.projects.aendern(m_u.projectId, std::forward<F>(aenderung));
}

QString AktenRegister::zielText(DokumentArt art)
{
    switch (art) {
    case DokumentArt::protokoll: return tr("Protokolle");
    case DokumentArt::aktionsplan: return tr("Aktionspläne");
    case DokumentArt::statusbericht: return tr("Statusberichte");
    case DokumentArt::anhang: return tr("Angehängte Quellen");
    }
    return {};
}

void AktenRegister::setHinweis(std::optional<QString> text)
{
    m_hinweis = std::move(text);
    Q_EMIT hinweisChanged();
}

void AktenRegister::setFehler(std::optional<QString> text)
{
    m_eingang.setDocError(std::move(text));
}

void AktenRegister::setAuscheckLaeuft(std::optional<QUuid> id)
{
    m_auscheckLaeuft = id;
    neuBauen();
}

void AktenRegister::umschalten(const QUuid& ordner)
{
    if (!m_offen.remove(ordner))
        m_offen.insert(ordner);
    // Only the branch changes: the rest of the tree stays as it is.
    const Project* p = projekt();
    OrdnerZweig* z = p ? zweig(ordner) : nullptr;
    if (!z)
        return neuBauen();
    z->abgleichen(AktenLage(*p), true);
}

OrdnerZweig* AktenRegister::zweig(const QUuid& ordner) const
{
    for (OrdnerZweig* oben : m_zweige)
        if (OrdnerZweig* z = oben->finden(ordner))
            return z;
    return nullptr;
}

void AktenRegister::pfadOeffnen(const QUuid& ordner)
{
    if (const Project* p = projekt())
        for (const Aktenordner& o : Aktenbaum(p->aktenplan).pfad(ordner))
            m_offen.insert(o.id);
    neuBauen();
}

void AktenRegister::umbenennenBeginnen(const QUuid& ordner)
{
    const Project* p = projekt();
    if (!p)
        return;
    const auto it = std::find_if(p->aktenplan.begin(), p->aktenplan.end(), [&](const Aktenordner& o) { return o.id == ordner; });
    m_neuerName = it != p->aktenplan.end() ? it->name : QString();
    m_umbenennen = ordner;
    neuBauen();
}

void AktenRegister::umbenennenAbbrechen()
{
    m_umbenennen.reset();
    neuBauen();
}

void AktenRegister::nameUebernehmen(const QUuid& ordner)
{
    const Project* p = projekt();
    if (!p || std::none_of(p->aktenplan.begin(), p->aktenplan.end(), [&](const Aktenordner& o) { return o.id == ordner; }))
        return;
    // Spaces and tabs only: a line break stays part of the name.
    qsizetype anfang = 0;
    qsizetype ende = m_neuerName.size();
    const auto leer = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (anfang < ende && leer(m_neuerName[anfang]))
        ++anfang;
    while (ende > anfang && leer(m_neuerName[ende - 1]))
        --ende;
    const QString name = m_neuerName.mid(anfang, ende - anfang);
    m_umbenennen.reset();
    if (name.isEmpty() || !aendern([&](Project& q) {
            for (Aktenordner& o : q.aktenplan)
                if (o.id == ordner) {
                    o.name = name;
                    return true;
                }
            return false;
        }))
        neuBauen();
}

void AktenRegister::unterordnerAnlegen(const QUuid& eltern)
{
    const Project* p = projekt();
    if (!p || !p->darfStrukturAendern())
        return;
    QUuid neu;
    m_offen.insert(eltern);
    m_neuerName = tr("Neuer Ordner");
    // Rename mode is set before the write-back's rebuild shows the folder.
    aendern([&](Project& q) {
        neu = q.ordnerAnlegen(tr("Neuer Ordner"), eltern, std::nullopt);
        m_umbenennen = neu;
        return true;
    });
}

void AktenRegister::zielSetzen(const QUuid& ordner, std::optional<DokumentArt> art)
{
    const Project* p = projekt();
    if (!p || !p->darfStrukturAendern())
        return;
    aendern([&](Project& q) {
        if (art)
            for (Aktenordner& o : q.aktenplan)
                if (o.zielFuer == art)
                    o.zielFuer.reset();
        for (Aktenordner& o : q.aktenplan)
            if (o.id == ordner) {
                o.zielFuer = art;
                break;
            }
        return true;
    });
}

void AktenRegister::ordnerLoeschen(const QUuid& ordner)
{
    const Project* p = projekt();
    if (!p || !p->darfStrukturAendern())
        return;
    aendern([&](Project& q) {
        q.ordnerLoeschen(ordner);
        return true;
    });
}

void AktenRegister::strukturVorschlagen()
{
    const Project* p = projekt();
    if (!p || !p->darfStrukturAendern())
        return;
    aendern([](Project& q) {
        q.startplanAnlegen();
        return true;
    });
}

void AktenRegister::neuerOberOrdner()
{
    const Project* p = projekt();
    if (!p || !p->darfStrukturAendern())
        return;
    m_neuerName = tr("Neuer Ordner");
    aendern([&](Project& q) {
        m_umbenennen = q.ordnerAnlegen(tr("Neuer Ordner"), std::nullopt, std::nullopt);
        return true;
    });
}

int AktenRegister::vorsortierbar() const
{
    const Project* p = projekt();
    if (!p)
        return 0;
    return int(std::count_if(p->dokumente.begin(), p->dokumente.end(),
                             [&](const ProjektDokument& d) { return !d.ordnerId && p->ablageZiel(d.art); }));
}

void AktenRegister::vorsortieren()
{
    const Project* p = projekt();
    if (!p || !p->darfStrukturAendern() || vorsortierbar() == 0)
        return;
    // Opened before the write-back, so the tree is built once with them.
    const Aktenbaum baum(p->aktenplan);
    for (const Aktenordner& o : p->aktenplan)
        if (o.zielFuer)
            for (const Aktenordner& auf : baum.pfad(o.id))
                m_offen.insert(auf.id);
    m_hinweis = tr("Einsortiert — aufgeklappt, damit Sie sehen, wohin.");
    aendern([](Project& q) {
        for (ProjektDokument& d : q.dokumente)
            if (!d.ordnerId)
                d.ordnerId = q.ablageZiel(d.art);
        return true;
    });
    Q_EMIT hinweisChanged();
}

void AktenRegister::dateienAblegen(const QList<QUrl>& dateien, const QUuid& ordner)
{
    m_eingang.importieren(dateien, ordner);
    m_offen.insert(ordner);
    neuBauen();
}

void AktenRegister::neuBauen()
{
    m_ich = DokumentZeile::werBinIch(*this);
    m_genutzt.clear();
    const Project* p = projekt();
    const Ansicht ansicht = !p ? Ansicht::keine : p->aktenplan.empty() ? Ansicht::vorschlag : Ansicht::baum;
    if (!m_inhalt || ansicht != m_ansicht)
        geruestBauen(ansicht);
    if (p) {
        nachtragErsetzen(*p);
        const AktenLage lage(*p);
        if (ansicht == Ansicht::vorschlag)
            vorschlagErsetzen(*p);
        else
            baumAbgleichen(lage);
        // Unsorted documents show with or without a plan.
        loseAbgleichen(lage);
        if (m_ober)
            m_ober->setEnabled(p->darfStrukturAendern());
    }
    for (auto it = m_zeilen.begin(); it != m_zeilen.end();) {
        if (m_genutzt.contains(it.key()) && *it) {
            ++it;
            continue;
        }
        if (*it)
            UebersichtKit::weg(*it);
        it = m_zeilen.erase(it);
    }
    // Shown now, not on the next turn of the event loop: a click sees its result at once.
    if (isVisible())
        m_inhalt->show();
    UebersichtKit::auslegen(m_inhalt);
}

DokumentZeile* AktenRegister::zeileFuer(const ProjektDokument& d)
{
    m_genutzt.insert(d.id);
    QPointer<DokumentZeile>& zeile = m_zeilen[d.id];
    if (zeile && zeile->zeilenStand() == DokumentZeile::stand(*this, d))
        return zeile;
    if (zeile)
        UebersichtKit::weg(zeile);
    zeile = new DokumentZeile(*this, *projekt(), d);
    return zeile;
}

void AktenRegister::geruestBauen(Ansicht ansicht)
{
    if (m_inhalt)
        UebersichtKit::weg(m_inhalt);
    m_ansicht = ansicht;
    m_nachtrag = nullptr;
    m_vorschlag = nullptr;
    m_oben = nullptr;
    m_zweige.clear();
    m_lose = nullptr;
    m_loseKopf = nullptr;
    m_loseZeilen = nullptr;
    m_ober = nullptr;
    m_inhalt = new QWidget(this);
    auto* stapel = new QVBoxLayout(m_inhalt);
    stapel->setContentsMargins({});
    stapel->setSpacing(Kit::space::medium);
    m_stapel->addWidget(m_inhalt);
    if (ansicht == Ansicht::keine)
        return;
    if (ansicht == Ansicht::baum) {
        auto* baum = new Tafel({.radius = Kit::radius::panel});
        baum->setObjectName(QStringLiteral("ordnerBaum"));
        m_oben = new QVBoxLayout(baum);
        m_oben->setContentsMargins(Kit::margins(10));
        m_oben->setSpacing(2);
        stapel->addWidget(baum);
    }
    stapel->addWidget(loseBauen());
    if (ansicht != Ansicht::baum)
        return;
    m_ober = new QPushButton(symbolIcon(QStringLiteral("folder.badge.plus")), tr("Ordner auf oberster Ebene"));
    m_ober->setObjectName(QStringLiteral("oberOrdner"));
    m_ober->setFlat(true);
    connect(m_ober, &QPushButton::clicked, this, &AktenRegister::neuerOberOrdner);
    stapel->addWidget(m_ober, 0, Qt::AlignLeft);
}

QWidget* AktenRegister::loseBauen()
{
    m_lose = new Tafel({.radius = Kit::radius::panel});
    m_lose->setObjectName(QStringLiteral("unsortiert"));
    auto* lose = new QVBoxLayout(m_lose);
    lose->setContentsMargins(Kit::margins(10));
    lose->setSpacing(4);
    auto* zeilen = new QWidget;
    m_loseZeilen = new QVBoxLayout(zeilen);
    m_loseZeilen->setContentsMargins({});
    m_loseZeilen->setSpacing(4);
    lose->addWidget(zeilen);
    return m_lose;
}

void AktenRegister::nachtragErsetzen(const Project& p)
{
    if (m_nachtrag)
        UebersichtKit::weg(m_nachtrag);
    m_nachtrag = nachtragBox(p);
    if (m_nachtrag)
        static_cast<QVBoxLayout*>(m_inhalt->layout())->insertWidget(0, m_nachtrag);
}

void AktenRegister::vorschlagErsetzen(const Project& p)
{
    // Its buttons follow the project's rights: built anew on every pass, above the unsorted box.
    if (m_vorschlag)
        UebersichtKit::weg(m_vorschlag);
    m_vorschlag = vorschlag(p);
    static_cast<QVBoxLayout*>(m_inhalt->layout())->insertWidget(m_nachtrag ? 1 : 0, m_vorschlag);
    UebersichtKit::jetztZeigen(m_vorschlag);
}

void AktenRegister::baumAbgleichen(const AktenLage& lage)
{
    OrdnerZweig::ebeneAbgleichen(m_zweige, *this, std::nullopt, 0, lage, m_oben);
}

void AktenRegister::loseAbgleichen(const AktenLage& lage)
{
    const auto& lose = lage.dokumente(std::nullopt);
    UebersichtKit::zeigen(m_lose, !lose.empty());
    if (m_loseKopf)
        UebersichtKit::weg(m_loseKopf);
    m_loseKopf = nullptr;
    std::vector<QWidget*> zeilen;
    if (!lose.empty()) {
        m_loseKopf = loseKopf(lage.projekt, int(lose.size()));
        static_cast<QVBoxLayout*>(m_lose->layout())->insertWidget(0, m_loseKopf);
        for (const ProjektDokument* d : lose)
            zeilen.push_back(zeileFuer(*d));
    }
    UebersichtKit::einreihen(m_loseZeilen, zeilen);
}

void AktenRegister::nachtragen(const QString& sessionId)
{
    setFehler(std::nullopt);
    setHinweis(std::nullopt);
    const Project* p = projekt();
    if (!p)
        return;
    const std::vector<Session> sitzungen = m_u.sessions.sessions().toVector();
    const auto liste = Nachtrag::kandidaten(*p, sitzungen);
    const auto k = std::find_if(liste.begin(), liste.end(), [&](const Nachtrag::Kandidat& x) { return x.sessionId == sessionId; });
    if (k == liste.end())
        return;
    std::optional<QString> fehler;
    aendern([&](Project& q) {
        fehler = Nachtrag::ablegen(q, *k);
        return !fehler;
    });
    if (fehler)
        return setFehler(fehler);
    // Confirmed once the project file holds it, never before.
    SpeicherQuittung::abwarten(m_u.projects, this, [this](const std::optional<QString>& speicherFehler) {
        if (speicherFehler)
            return setFehler(tr("Nicht gespeichert — %1").arg(*speicherFehler));
        setHinweis(tr("Bei den Dokumenten abgelegt — über den Sync für alle sichtbar."));
    });
}

QWidget* AktenRegister::nachtragBox(const Project& p)
{
    const std::vector<Session> sitzungen = m_u.sessions.sessions().toVector();
    const auto liste = Nachtrag::kandidaten(p, sitzungen);
    if (liste.empty())
        return nullptr;
    auto* box = new Tafel({.farbe = Kit::Role::orange, .fuellung = Kit::alpha::hint, .radius = Kit::radius::panel});
    box->setObjectName(QStringLiteral("nachtrag"));
    auto* stapel = new QVBoxLayout(box);
    stapel->setContentsMargins(Kit::margins(10));
    stapel->setSpacing(6);
    QWidget* kopf = UebersichtKit::symbolText(QStringLiteral("tray.and.arrow.down"), tr("Auf diesem Rechner gefunden, noch nicht abgelegt"),
                                              Kit::Text::body, Kit::Role::orange, true);
    stapel->addWidget(kopf);
    stapel->addWidget(UebersichtKit::text(tr("Diese Dokumente wurden erzeugt, bevor es dieses Register gab. Sie liegen nur lokal — abgelegt "
                                             "wandern sie über den Sync ins Team."),
                                          Kit::Text::caption, Kit::Role::secondary, true));
    for (const Nachtrag::Kandidat& k : liste) {
        auto* reihe = new QHBoxLayout;
        reihe->setSpacing(8);
        reihe->addWidget(UebersichtKit::symbol(QStringLiteral("doc.richtext"), Kit::Text::body, Kit::Role::orange));
        auto* spalte = new QVBoxLayout;
        spalte->setSpacing(1);
        QLabel* name = UebersichtKit::text(k.anzeige, Kit::Text::body, Kit::Role::primary);
        name->setObjectName(QStringLiteral("nachtragName"));
        spalte->addWidget(name);
        spalte->addWidget(UebersichtKit::text(tr("%1 KB · aus „%2“").arg(QString::number(k.groesse / 1024), k.sitzung),
                                              Kit::Text::caption2, Kit::Role::secondary));
        reihe->addLayout(spalte, 1);
        auto* ablegen = new QPushButton(tr("Ablegen"));
        ablegen->setObjectName(QStringLiteral("nachtragAblegen"));
        const QString sessionId = k.sessionId;
        connect(ablegen, &QPushButton::clicked, this, [this, sessionId] { nachtragen(sessionId); });
        reihe->addWidget(ablegen);
        stapel->addLayout(reihe);
    }
    return box;
}

QWidget* AktenRegister::vorschlag(const Project& p)
{
    auto* box = new Tafel({.radius = Kit::radius::panel});
    box->setObjectName(QStringLiteral("planVorschlag"));
    auto* stapel = new QVBoxLayout(box);
    stapel->setContentsMargins(Kit::margins(12));
    stapel->addWidget(UebersichtKit::text(tr("Für dieses Projekt gibt es noch keine Ordnerstruktur."), Kit::Text::body, Kit::Role::primary, true));
    stapel->addWidget(UebersichtKit::text(tr("Ein Vorschlag mit Projektsteuerung (Protokolle, Statusberichte, Aktionspläne) und "
                                             "Unterlagen — danach frei änderbar."),
                                          Kit::Text::caption, Kit::Role::secondary, true));
    auto* reihe = new QHBoxLayout;
    reihe->setSpacing(Kit::space::medium);
    // Both lay out structure: only where darfStrukturAendern() holds.
    const bool darf = p.darfStrukturAendern();
    auto* vorschlagen = new QPushButton(tr("Struktur vorschlagen"));
    vorschlagen->setObjectName(QStringLiteral("strukturVorschlagen"));
    Kit::setProminent(vorschlagen);
    vorschlagen->setEnabled(darf);
    connect(vorschlagen, &QPushButton::clicked, this, &AktenRegister::strukturVorschlagen);
    auto* leer = new QPushButton(tr("Leeren Ordner anlegen"));
    leer->setObjectName(QStringLiteral("leerenOrdnerAnlegen"));
    leer->setEnabled(darf);
    connect(leer, &QPushButton::clicked, this, &AktenRegister::neuerOberOrdner);
    reihe->addWidget(vorschlagen);
    reihe->addWidget(leer);
    reihe->addStretch();
    stapel->addLayout(reihe);
    return box;
}

QWidget* AktenRegister::loseKopf(const Project& p, int anzahl)
{
    auto* box = new QWidget;
    auto* stapel = new QVBoxLayout(box);
    stapel->setContentsMargins({});
    stapel->setSpacing(4);
    auto* kopf = new QHBoxLayout;
    kopf->setSpacing(6);
    kopf->addWidget(UebersichtKit::symbol(QStringLiteral("tray"), Kit::Text::body, Kit::Role::secondary));
    QLabel* titel = UebersichtKit::text(tr("Nicht einsortiert"), Kit::Text::body, Kit::Role::primary);
    titel->setFont(Kit::semibold(titel->font()));
    kopf->addWidget(titel);
    QLabel* zahl = UebersichtKit::text(QString::number(anzahl), Kit::Text::caption2, Kit::Role::secondary);
    zahl->setObjectName(QStringLiteral("unsortiertAnzahl"));
    kopf->addWidget(zahl);
    kopf->addStretch();
    stapel->addLayout(kopf);
    stapel->addWidget(UebersichtKit::text(tr("Über das Kontextmenü eines Dokuments in einen Ordner legen."), Kit::Text::caption2,
                                          Kit::Role::tertiary, true));
    if (const int n = vorsortierbar(); n >= 1) {
        auto* knopf = new QPushButton(symbolIcon(QStringLiteral("arrow.down.doc")), tr("Nach Art vorsortieren"));
        knopf->setObjectName(QStringLiteral("vorsortieren"));
        // Files in bulk: a structure decision, only where darfStrukturAendern() holds.
        knopf->setEnabled(p.darfStrukturAendern());
        connect(knopf, &QPushButton::clicked, this, &AktenRegister::vorsortieren);
        stapel->addWidget(knopf, 0, Qt::AlignLeft);
        QLabel* zeile = UebersichtKit::text(tr("%1 von %2 haben ein Ablageziel — der Rest bleibt hier.").arg(n).arg(anzahl),
                                            Kit::Text::caption2, Kit::Role::tertiary, true);
        zeile->setObjectName(QStringLiteral("vorsortierbar"));
        stapel->addWidget(zeile);
    }
    return box;
}

} // namespace kx
