#include "ui/overview/ProjektUebersicht.h"

#include "base/Adresse.h"
#include "base/Clock.h"
#include "planning/SkillEngpass.h"
#include "planning/Uebersichtszahlen.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "ui/board/ZuordnenView.h"
#include "ui/kit/AktionsChip.h"
#include "ui/kit/FristChip.h"
#include "ui/kit/Kapsel.h"
#include "ui/kit/KlappListe.h"
#include "ui/kit/PersonChip.h"
#include "ui/kit/PrioPunkt.h"
#include "ui/kit/SectionCard.h"
#include "ui/kit/StatusKapsel.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/ZahlText.h"
#include "ui/overview/KachelRaster.h"
#include "ui/overview/Tafel.h"
#include "ui/overview/UebersichtKit.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace kx {

using namespace UebersichtKit;

namespace {

constexpr int abschnittAbstand = 14;
constexpr int gateSpalte = 190;
constexpr int pulsSpalte = 128;

QWidget* spalte(int abstand, QVBoxLayout** layout)
{
    auto* w = new QWidget;
    *layout = new QVBoxLayout(w);
    (*layout)->setContentsMargins({});
    (*layout)->setSpacing(abstand);
    return w;
}

QProgressBar* balken(double anteil, int breite)
{
    auto* b = new QProgressBar;
    b->setRange(0, 1000);
    b->setValue(int(std::lround(std::clamp(anteil, 0.0, 1.0) * 1000)));
    b->setTextVisible(false);
    b->setFixedHeight(6);
    if (breite > 0)
        b->setFixedWidth(breite);
    QPalette pal = b->palette();
    pal.setColor(QPalette::Highlight, Kit::colour(Kit::Role::green, pal));
    b->setPalette(pal);
    return b;
}

} // namespace

ProjektUebersicht::ProjektUebersicht(UebersichtUmgebung umgebung, QWidget* parent)
    : QWidget(parent)
    , m_u(std::move(umgebung))
{
    setObjectName(QStringLiteral("projektUebersicht"));
    m_stapel = new QVBoxLayout(this);
    m_stapel->setContentsMargins({});
    m_stapel->setSpacing(abschnittAbstand);
    m_gesehen = m_u.projects.geteilt(m_u.projectId);
    connect(&m_u.projects, &ProjectStore::projectsChanged, this, &ProjektUebersicht::projekteGeaendert);
    connect(&m_u.sessions, &SessionStore::sessionsChanged, this, &ProjektUebersicht::neuBauen);
    connect(&m_u.personen, &PersonStore::poolChanged, this, &ProjektUebersicht::neuBauen);
    neuBauen();
}

ProjektUebersicht::~ProjektUebersicht() = default;

void ProjektUebersicht::projekteGeaendert()
{
    // Only a replaced record of this project (or its leaving) is redrawn.
    RecordList<Project>::Ptr jetzt = m_u.projects.geteilt(m_u.projectId);
    if (jetzt == m_gesehen)
        return;
    m_gesehen = std::move(jetzt);
    neuBauen();
}

void ProjektUebersicht::neuBauen()
{
    while (QLayoutItem* item = m_stapel->takeAt(0)) {
        if (QWidget* w = item->widget())
            weg(w);
        delete item;
    }
    const Project* p = m_u.projects.project(m_u.projectId);
    if (!p)
        return;
    const Date heute = Date::now();
    if (p->planungAktiv) {
        const QStringList saetze = Arbeitspool::eskalationen(*p, m_u.personen.personen(), m_u.personen.skills(), heute);
        if (!saetze.isEmpty())
            m_stapel->addWidget(eskalationsBanner(saetze));
        const auto gates = Arbeitspool::kritikalitaet(*p, m_u.personen.personen(), heute);
        if (!gates.empty())
            m_stapel->addWidget(gateKacheln(gates, *p));
        const auto pool = Arbeitspool::pool(*p, m_u.personen.personen(), m_u.personen.skills(), heute);
        if (!pool.empty())
            m_stapel->addWidget(heuteWichtig(pool, *p));
    } else {
        m_stapel->addWidget(planungAus());
    }
    if (QWidget* w = laufendeProzesse(*p))
        m_stapel->addWidget(w);
    m_stapel->addWidget(projektpuls(*p));
    if (QWidget* w = absprungleiste(*p))
        m_stapel->addWidget(w);
}

QStringList ProjektUebersicht::abschnitte() const
{
    QStringList out;
    for (int i = 0; i < m_stapel->count(); ++i)
        if (QWidget* w = m_stapel->itemAt(i)->widget())
            out.append(w->objectName());
    return out;
}

QWidget* ProjektUebersicht::planungAus()
{
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("planungAus"));
    auto* reihe = new QHBoxLayout(w);
    reihe->setContentsMargins({});
    reihe->setSpacing(Kit::space::medium);
    reihe->addWidget(text(tr("Planungs-Modul ist aus — ohne es gibt es keine Gate-Ampeln und keinen Arbeitspool."),
                          Kit::Text::caption, Kit::Role::secondary, true));
    auto* chip = new AktionsChip(tr("Zum Arbeitspool"), QStringLiteral("tray.full"), Kit::Role::accent, true);
    chip->setObjectName(QStringLiteral("zumPool"));
    connect(chip, &AktionsChip::clicked, this, [this] { m_u.onWechselTab(ProjectTab::pool); });
    reihe->addWidget(chip);
    reihe->addStretch(1);
    return w;
}

QWidget* ProjektUebersicht::eskalationsBanner(const QStringList& saetze)
{
    auto* banner = new Tafel({.farbe = Kit::Role::red, .fuellung = 0.07, .rand = 0.3, .radius = Kit::radius::panel});
    banner->setObjectName(QStringLiteral("eskalation"));
    auto* stapel = new QVBoxLayout(banner);
    stapel->setContentsMargins(Kit::margins(Kit::space::large));
    stapel->setSpacing(Kit::space::stepGap);
    auto* kopfReihe = new QHBoxLayout;
    kopfReihe->addWidget(symbolText(QStringLiteral("exclamationmark.triangle.fill"), tr("Eskalation"), Kit::Text::headline,
                                    Kit::Role::red));
    kopfReihe->addStretch(1);
    auto* knopf = new QPushButton(symbolIcon(QStringLiteral("arrow.right")), tr("Zum Arbeitspool"));
    knopf->setObjectName(QStringLiteral("eskalationZumPool"));
    knopf->setFont(Kit::font(Kit::Text::caption));
    Kit::setTextRole(knopf, Kit::Role::red);
    connect(knopf, &QPushButton::clicked, this, [this] { m_u.onWechselTab(ProjectTab::pool); });
    kopfReihe->addWidget(knopf);
    stapel->addLayout(kopfReihe);
    stapel->addWidget(new KlappListe(saetze, QStringLiteral("eskalationSatz"), banner));
    return banner;
}

QWidget* ProjektUebersicht::gateKacheln(const std::vector<Arbeitspool::GateKritikalitaet>& gates, const Project& projekt)
{
    QVBoxLayout* stapel = nullptr;
    QWidget* w = spalte(Kit::space::row, &stapel);
    w->setObjectName(QStringLiteral("gates"));
    stapel->addWidget(kopf(tr("GATES")));
    auto* raster = new QWidget;
    auto* layout = new KachelRaster(gateSpalte, Kit::space::medium, raster);
    for (const auto& k : gates)
        layout->addWidget(gateKachel(k, projekt));
    stapel->addWidget(raster);
    return w;
}

QWidget* ProjektUebersicht::gateKachel(const Arbeitspool::GateKritikalitaet& k, const Project& projekt)
{
    const AmpelLook look = ampelLook(k.ampel);
    auto* kachel = new Tafel({.farbe = look.farbe, .fuellung = 0.07, .rand = 0.3, .radius = Kit::radius::panel});
    kachel->setObjectName(QStringLiteral("gateKachel"));
    kachel->setProperty("gateId", k.gate.id);
    auto* stapel = new QVBoxLayout(kachel);
    stapel->setContentsMargins(Kit::margins(Kit::space::large));
    stapel->setSpacing(Kit::space::small);

    QLabel* name = text(k.gate.name, Kit::Text::caption, Kit::Role::primary, true);
    name->setFont(Kit::bold(name->font()));
    name->setMaximumHeight(2 * QFontMetrics(name->font()).lineSpacing() + 2);
    stapel->addWidget(name);

    auto* ratioReihe = new QHBoxLayout;
    ratioReihe->setSpacing(Kit::space::row);
    QLabel* ratio = text(k.ratio ? ZahlText::fest(*k.ratio, 2) : QStringLiteral("—"), Kit::Text::title2, look.farbe);
    ratio->setObjectName(QStringLiteral("ratio"));
    ratio->setFont(Kit::monospaced(Kit::bold(ratio->font())));
    ratioReihe->addWidget(ratio, 0, Qt::AlignBaseline);
    ratioReihe->addWidget(text(tr("Ratio"), Kit::Text::caption2, Kit::Role::secondary), 0, Qt::AlignBaseline);
    ratioReihe->addStretch(1);
    stapel->addLayout(ratioReihe);

    auto* licht = new QHBoxLayout;
    licht->setSpacing(Kit::space::small);
    licht->addWidget(symbol(QStringLiteral("circle.fill"), Kit::Text::caption2, look.farbe));
    licht->addWidget(symbolText(look.symbol, Arbeitspool::uiLabel(k.ampel), Kit::Text::caption2, look.farbe), 1);
    stapel->addLayout(licht);

    const QString puffer = k.pufferAT ? tr("%1 AT Puffer").arg(*k.pufferAT) : tr("kein Zieldatum");
    QLabel* zahlen = text(tr("%1 · %2 PT offen").arg(puffer, ZahlText::kurz(k.restPT)), Kit::Text::caption2, Kit::Role::secondary, true);
    zahlen->setObjectName(QStringLiteral("gateZahlen"));
    stapel->addWidget(zahlen);

    if (k.gepflegt < k.gesamt) {
        QWidget* ohne = symbolText(QStringLiteral("questionmark.circle"), tr("%1× ohne Aufwand").arg(k.gesamt - k.gepflegt),
                                   Kit::Text::caption2, Kit::Role::orange);
        ohne->setObjectName(QStringLiteral("ohneAufwand"));
        stapel->addWidget(ohne);
    }
    if (!k.gate.freigegeben) {
        const bool nurPruefen = !projekt.darfStrukturAendern();
        auto* knopf = new QToolButton;
        knopf->setObjectName(QStringLiteral("gateKnopf"));
        knopf->setAutoRaise(true);
        knopf->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        knopf->setIcon(symbolIcon(QStringLiteral("checkmark.seal")));
        knopf->setText(nurPruefen ? tr("Prüfen …") : tr("Abschließen …"));
        knopf->setFont(Kit::font(Kit::Text::caption2));
        const QUuid id = k.gate.id;
        connect(knopf, &QToolButton::clicked, this, [this, id] { m_u.onGateAbschluss(id); });
        stapel->addSpacing(Kit::space::tiny);
        stapel->addWidget(knopf, 0, Qt::AlignLeft);
    }
    stapel->addStretch(1);
    return kachel;
}

QWidget* ProjektUebersicht::heuteWichtig(const std::vector<Arbeitspool::PoolEintrag>& pool, const Project& projekt)
{
    QVBoxLayout* stapel = nullptr;
    QWidget* w = spalte(Kit::space::row, &stapel);
    w->setObjectName(QStringLiteral("heuteWichtig"));
    auto* kopfReihe = new QHBoxLayout;
    kopfReihe->addWidget(kopf(tr("HEUTE WICHTIG")));
    kopfReihe->addStretch(1);
    auto* alle = new AktionsChip(tr("Alle %1 im Pool").arg(qsizetype(pool.size())), QStringLiteral("tray.full"), Kit::Role::accent);
    alle->setObjectName(QStringLiteral("alleImPool"));
    connect(alle, &AktionsChip::clicked, this, [this] { m_u.onWechselTab(ProjectTab::pool); });
    kopfReihe->addWidget(alle);
    stapel->addLayout(kopfReihe);
    for (std::size_t i = 0; i < std::min<std::size_t>(3, pool.size()); ++i)
        stapel->addWidget(topZeile(pool[i], projekt));
    return w;
}

QWidget* ProjektUebersicht::topZeile(const Arbeitspool::PoolEintrag& eintrag, const Project& projekt)
{
    const ProjektAufgabe& a = eintrag.aufgabe;
    auto* zeile = new Tafel({});
    zeile->setObjectName(QStringLiteral("topZeile"));
    zeile->setProperty("aufgabeId", a.id);
    zeile->setKlickbar(true);
    const QUuid id = a.id;
    connect(zeile, &Tafel::geklickt, this, [this, id] { m_u.onOpenTask(id); });
    auto* reihe = new QHBoxLayout(zeile);
    reihe->setContentsMargins(Kit::margins(Kit::space::medium, Kit::space::row));
    reihe->setSpacing(Kit::space::medium);
    reihe->addWidget(new PrioPunkt(eintrag.prioritaet));
    reihe->addWidget(new StatusKapsel(a.status, true));
    QLabel* titel = text(a.titel, Kit::Text::callout, Kit::Role::primary);
    titel->setObjectName(QStringLiteral("titel"));
    titel->setMinimumWidth(1);
    titel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    reihe->addWidget(titel, 1);
    reihe->addSpacing(Kit::space::row);

    // The assigned participant wins over the responsible one.
    const std::optional<QUuid> wer = a.zugewiesenId ? a.zugewiesenId : a.verantwortlichId;
    const Beteiligter* b = nullptr;
    if (wer) {
        const auto it = std::find_if(projekt.beteiligte.begin(), projekt.beteiligte.end(),
                                     [&](const Beteiligter& x) { return x.id == *wer; });
        b = it != projekt.beteiligte.end() ? &*it : nullptr;
    }
    auto* person = new PersonChip(b ? b->name : a.verantwortlich, b && !b->personId);
    person->setObjectName(QStringLiteral("person"));
    reihe->addWidget(person);
    if (a.faellig) {
        auto* frist = new FristChip(a.faellig->toDateTime());
        frist->setObjectName(QStringLiteral("frist"));
        reihe->addWidget(frist);
    }
    reihe->addWidget(symbol(QStringLiteral("chevron.right"), Kit::Text::caption2, Kit::Role::tertiary));
    return zeile;
}

QWidget* ProjektUebersicht::laufendeProzesse(const Project& projekt)
{
    const auto prozesse = Uebersichtszahlen::laufendeProzesse(projekt);
    if (prozesse.empty())
        return nullptr;
    auto* karte = new SectionCard(tr("Laufende Abläufe"), QStringLiteral("arrow.triangle.branch"), tr("Checklisten, die noch offen sind."));
    karte->setObjectName(QStringLiteral("prozesse"));
    for (const ProzessInstanz& p : prozesse)
        karte->inhalt()->addWidget(prozessZeile(p));
    return karte;
}

QWidget* ProjektUebersicht::prozessZeile(const ProzessInstanz& prozess)
{
    static const std::map<ProzessKategorie, QString> symbole{
        {ProzessKategorie::onboarding, QStringLiteral("figure.walk.arrival")},
        {ProzessKategorie::vorbereitung, QStringLiteral("checklist")},
        {ProzessKategorie::review, QStringLiteral("checkmark.seal")},
        {ProzessKategorie::abschluss, QStringLiteral("flag.checkered")},
        {ProzessKategorie::sonstiges, QStringLiteral("square.grid.2x2")},
    };
    const Uebersichtszahlen::ProzessStand stand = Uebersichtszahlen::prozessStand(prozess);
    auto* zeile = new Tafel({.fuellung = 0});
    zeile->setObjectName(QStringLiteral("prozessZeile"));
    zeile->setKlickbar(true);
    connect(zeile, &Tafel::geklickt, this, [this] { m_u.onWechselTab(ProjectTab::regeln); });
    auto* stapel = new QVBoxLayout(zeile);
    stapel->setContentsMargins({});
    stapel->setSpacing(Kit::space::small);

    auto* oben = new QHBoxLayout;
    oben->setSpacing(Kit::space::medium);
    oben->addWidget(symbol(symbole.at(prozess.kategorie), Kit::Text::caption, Kit::Role::secondary));
    QLabel* name = text(prozess.name, Kit::Text::callout, Kit::Role::primary);
    name->setFont(Kit::bold(name->font()));
    oben->addWidget(name, 1);
    oben->addSpacing(Kit::space::row);
    oben->addWidget(balken(stand.anteil, 80));
    QLabel* zaehler = text(QString::number(stand.erledigt) + u'/' + QString::number(stand.pflicht), Kit::Text::caption2,
                           Kit::Role::secondary);
    zaehler->setObjectName(QStringLiteral("zaehler"));
    zaehler->setFont(Kit::monospaced(zaehler->font()));
    oben->addWidget(zaehler);
    stapel->addLayout(oben);

    if (stand.naechster) {
        auto* unten = new QHBoxLayout;
        unten->setSpacing(Kit::space::stepGap);
        unten->addWidget(symbol(QStringLiteral("arrow.turn.down.right"), Kit::Text::caption2, Kit::Role::tertiary));
        QLabel* punkt = text(stand.naechster->titel, Kit::Text::caption, Kit::Role::secondary);
        punkt->setObjectName(QStringLiteral("naechsterPunkt"));
        unten->addWidget(punkt);
        if (stand.naechster->faellig)
            unten->addWidget(new FristChip(stand.naechster->faellig->toDateTime()));
        unten->addStretch(1);
        stapel->addLayout(unten);
    } else {
        QLabel* fertig = text(tr("Alle Pflichtschritte erledigt — Ablauf kann abgeschlossen werden."), Kit::Text::caption,
                              Kit::Role::green, true);
        fertig->setObjectName(QStringLiteral("pflichtErledigt"));
        stapel->addWidget(fertig);
    }
    return zeile;
}

QWidget* ProjektUebersicht::projektpuls(const Project& projekt)
{
    using Kit::Role;
    const auto z = Uebersichtszahlen::puls(projekt, Uebersichtszahlen::meetingAnzahl(projekt.id, m_u.sessions.sessions()),
                                           Clock::now());
    QVBoxLayout* stapel = nullptr;
    QWidget* w = spalte(Kit::space::row, &stapel);
    w->setObjectName(QStringLiteral("puls"));
    stapel->addWidget(kopf(tr("PROJEKTPULS")));
    auto* raster = new QWidget;
    auto* layout = new KachelRaster(pulsSpalte, Kit::space::medium, raster);
    const auto wenn = [](int n, Role an) { return n >= 1 ? an : Role::secondary; };
    layout->addWidget(pulsKachel(z.aufgabenOffen, tr("Aufgaben offen"), QStringLiteral("circle.dashed"), wenn(z.aufgabenOffen, Role::blue)));
    layout->addWidget(pulsKachel(z.abgenommen, tr("abgenommen"), QStringLiteral("checkmark.seal.fill"), Role::green));
    layout->addWidget(pulsKachel(z.ueberfaellig, tr("überfällig"), QStringLiteral("calendar.badge.exclamationmark"),
                                 wenn(z.ueberfaellig, Role::red)));
    layout->addWidget(pulsKachel(z.topicsOffen, tr("Topics offen"), QStringLiteral("exclamationmark.bubble"),
                                 wenn(z.topicsOffen, Role::orange)));
    if (z.ohneVerantwortlichen >= 1) {
        auto* kachel = static_cast<Tafel*>(pulsKachel(z.ohneVerantwortlichen, tr("ohne Verantwortlichen"),
                                                      QStringLiteral("person.crop.circle.badge.questionmark"), Role::orange));
        kachel->setKlickbar(true);
        kachel->setToolTip(tr("Aufgaben, für die niemand zuständig ist — hier zuweisen"));
        connect(kachel, &Tafel::geklickt, this, &ProjektUebersicht::zeigeZuordnen);
        layout->addWidget(kachel);
    }
    layout->addWidget(pulsKachel(z.rueckmeldungen, tr("Rückmeldungen"), QStringLiteral("bubble.left"), Role::secondary));
    layout->addWidget(pulsKachel(z.meetings, tr("Meetings"), QStringLiteral("waveform"), Role::secondary));
    if (z.risiken >= 1)
        layout->addWidget(pulsKachel(z.risiken, tr("Risiken"), QStringLiteral("exclamationmark.triangle"), Role::orange));
    stapel->addWidget(raster);
    return w;
}

QWidget* ProjektUebersicht::pulsKachel(int zahl, const QString& titel, const QString& sym, Kit::Role tint)
{
    auto* kachel = new Tafel({});
    kachel->setObjectName(QStringLiteral("pulsKachel"));
    kachel->setProperty("tint", int(tint));
    auto* reihe = new QHBoxLayout(kachel);
    reihe->setContentsMargins(Kit::margins(Kit::space::medium));
    reihe->setSpacing(Kit::space::medium);
    reihe->addWidget(symbol(sym, Kit::Text::headline, tint));
    auto* texte = new QVBoxLayout;
    texte->setSpacing(0);
    QLabel* wert = text(QString::number(zahl), Kit::Text::headline, Kit::Role::primary);
    wert->setObjectName(QStringLiteral("zahl"));
    wert->setFont(Kit::monospaced(wert->font()));
    texte->addWidget(wert);
    QLabel* unter = text(titel, Kit::Text::caption2, Kit::Role::secondary);
    unter->setObjectName(QStringLiteral("titel"));
    texte->addWidget(unter);
    reihe->addLayout(texte);
    reihe->addStretch(1);
    return kachel;
}

QWidget* ProjektUebersicht::absprungleiste(const Project& projekt)
{
    const auto eintraege = Uebersichtszahlen::absprunge(projekt);
    if (eintraege.empty())
        return nullptr;
    QVBoxLayout* stapel = nullptr;
    QWidget* w = spalte(Kit::space::row, &stapel);
    w->setObjectName(QStringLiteral("absprunge"));
    stapel->addWidget(kopf(tr("ABSPRÜNGE")));
    auto* reihe = new QWidget;
    auto* layout = new QHBoxLayout(reihe);
    layout->setContentsMargins({});
    layout->setSpacing(Kit::space::row);
    for (const WissensEintrag& e : eintraege)
        layout->addWidget(absprungChip(e));
    layout->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("absprungScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setWidget(reihe);
    scroll->setFixedHeight(reihe->sizeHint().height());
    scroll->viewport()->setAutoFillBackground(false);
    reihe->setAutoFillBackground(false);
    stapel->addWidget(scroll);
    return w;
}

QWidget* ProjektUebersicht::absprungChip(const WissensEintrag& e)
{
    auto* chip = new Kapsel;
    chip->setObjectName(QStringLiteral("absprungChip"));
    std::vector<Kapsel::Teil> teile{
        {.symbol = e.art == WissensEintrag::Art::system ? QStringLiteral("display") : QStringLiteral("folder"),
         .symbolPoints = 11, .role = Kit::Role::primary},
        {.text = e.name, .style = Kit::Text::caption, .role = Kit::Role::primary},
    };
    if (!e.umgebung.isEmpty())
        teile.push_back({.text = e.umgebung, .style = Kit::Text::caption2, .bold = true, .role = Kit::Role::secondary});
    chip->setTeile(std::move(teile));
    chip->setAbstand(Kit::space::small);
    chip->setInsets(Kit::space::large, Kit::space::stepGap);
    chip->setFuellung(Kapsel::Fuellung{Kit::Role::quaternary, Kit::alpha::softFill});
    chip->setInteraktiv(true);
    // The kit's address rule: web and mail open, files are shown, anything else leads to the Wissen tab.
    const std::optional<QUrl> url = e.url.isEmpty() ? std::nullopt : Adresse::angebot(e.url);
    if (url && Adresse::oeffnen(*url) != Adresse::Oeffnen::gesperrt) {
        chip->setProperty("adresse", *url);
        connect(chip, &Kapsel::clicked, this, [this, u = *url] {
            if (m_u.onOpenAdresse)
                m_u.onOpenAdresse(u);
        });
    } else {
        connect(chip, &Kapsel::clicked, this, [this] { m_u.onWechselTab(ProjectTab::wissen); });
    }
    return chip;
}

void ProjektUebersicht::zeigeZuordnen()
{
    if (m_zuordnen) {
        m_zuordnen->raise();
        return;
    }
    auto* blatt = new QDialog(this);
    blatt->setObjectName(QStringLiteral("zuordnenBlatt"));
    blatt->setAttribute(Qt::WA_DeleteOnClose);
    blatt->setWindowTitle(tr("Verantwortliche zuweisen"));
    auto* layout = new QVBoxLayout(blatt);
    layout->setContentsMargins({});
    layout->addWidget(new ZuordnenView(m_u.projects, m_u.projectId, [blatt] { blatt->close(); }));
    blatt->resize(640, 560);
    m_zuordnen = blatt;
    blatt->open();
}

} // namespace kx
