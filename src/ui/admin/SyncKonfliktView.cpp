#include "ui/admin/SyncKonfliktView.h"

#include "base/DateText.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "sync/SyncEngine.h"
#include "ui/admin/ServerBlatt.h"
#include "ui/kit/EmptyState.h"
#include "ui/kit/GekuerzteZeile.h"
#include "ui/kit/Kit.h"
#include "ui/kit/RundeFlaeche.h"
#include "ui/kit/SymbolIcon.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kx {

namespace {

const char* const konfliktIdEigenschaft = "konfliktId";

QUuid idVon(const QWidget* w)
{
    return w->property(konfliktIdEigenschaft).toUuid();
}

} // namespace

SyncKonfliktView::SyncKonfliktView(SyncEngine& sync, ProjectStore& projects, PersonStore& personen, QWidget* parent)
    : SheetFrame(QStringLiteral("arrow.triangle.branch"), tr("Synchronisierungs-Konflikte"), parent, Koerper::fest)
    , m_sync(sync)
    , m_projects(projects)
    , m_personen(personen)
    , m_stapel(new QStackedWidget(this))
    , m_leer(new EmptyState(this))
    , m_liste(new QWidget)
    , m_karten(new QVBoxLayout(m_liste))
{
    setModal(false);
    setMinimumSize(540, 340);
    setUntertitel(
        tr("Hier wurde parallel gearbeitet — an einem Projekt oder am Mitarbeiter-Pool. Aktuell gilt der Server-Stand; "
           "dein lokaler Stand wurde als Sicherung behalten. Wähle, welcher Stand gelten soll."));

    m_leer->setContent(QStringLiteral("checkmark.seal"), tr("Keine offenen Konflikte"), QString());
    m_leer->setMinimumHeight(140);
    m_stapel->addWidget(m_leer);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_karten->setContentsMargins(0, 0, 0, 0);
    m_karten->setSpacing(Kit::space::large);
    scroll->setWidget(m_liste);
    m_stapel->addWidget(scroll);
    inhalt()->addWidget(m_stapel, 1);
    QPushButton* schliessen = addKnopf(tr("Schließen"));
    schliessen->setDefault(true);
    connect(schliessen, &QPushButton::clicked, this, &QDialog::reject);
    connect(&m_sync, &SyncEngine::konflikteChanged, this, &SyncKonfliktView::folgen);
    folgen();
}

SyncKonfliktView* SyncKonfliktView::oeffnen(SyncEngine& sync, ProjectStore& projects, PersonStore& personen,
                                            QWidget* parent)
{
    auto* blatt = new SyncKonfliktView(sync, projects, personen, parent);
    ServerBlatt::alsBlatt(*blatt, {540, 340}, {640, 480});
    blatt->open();
    return blatt;
}

QList<QWidget*> SyncKonfliktView::karten() const
{
    QList<QWidget*> out;
    for (int i = 0; i < m_karten->count(); ++i)
        if (QWidget* w = m_karten->itemAt(i)->widget())
            out.append(w);
    return out;
}

QWidget* SyncKonfliktView::karteMit(const QUuid& id) const
{
    for (QWidget* k : karten())
        if (idVon(k) == id)
            return k;
    return nullptr;
}

QPushButton* SyncKonfliktView::meinenKnopf(const QUuid& id) const
{
    QWidget* k = karteMit(id);
    return k ? k->findChild<QPushButton*>(QStringLiteral("meinen")) : nullptr;
}

QPushButton* SyncKonfliktView::serverKnopf(const QUuid& id) const
{
    QWidget* k = karteMit(id);
    return k ? k->findChild<QPushButton*>(QStringLiteral("server")) : nullptr;
}

QWidget* SyncKonfliktView::fortschritt(const QUuid& id) const
{
    QWidget* k = karteMit(id);
    return k ? k->findChild<QProgressBar*>() : nullptr;
}

void SyncKonfliktView::folgen()
{
    // Cards stay as they are while their entry stays; gone entries lose
    // theirs, new ones are added at the end.
    const std::vector<SyncKonflikt>& liste = m_sync.konflikte();
    for (QWidget* k : karten()) {
        const QUuid id = idVon(k);
        if (std::none_of(liste.begin(), liste.end(), [&](const SyncKonflikt& e) { return e.id == id; })) {
            // Later, not now: the card's own button may be what removed the entry.
            m_karten->removeWidget(k);
            k->hide();
            k->deleteLater();
        }
    }
    for (const SyncKonflikt& e : liste)
        if (!karteMit(e.id))
            m_karten->insertWidget(int(karten().size()), karte(e));
    if (m_karten->count() == int(karten().size()))
        m_karten->addStretch();
    m_stapel->setCurrentIndex(liste.empty() ? 0 : 1);
    knoepfePruefen();
}

QWidget* SyncKonfliktView::karte(const SyncKonflikt& konflikt)
{
    auto* k = new RundeFlaeche(0.4, 10, m_liste);
    k->setProperty(konfliktIdEigenschaft, konflikt.id);
    auto* spalte = new QVBoxLayout(k);
    spalte->setContentsMargins(Kit::margins(Kit::space::card));
    spalte->setSpacing(Kit::space::medium);

    auto* kopf = new QHBoxLayout;
    kopf->setSpacing(Kit::space::medium);
    const QFont headline = Kit::font(Kit::Text::headline, font());
    auto* symbol = new QLabel(k);
    symbol->setObjectName(QStringLiteral("symbol"));
    const QString symbolName = konflikt.istMitarbeiter() ? QStringLiteral("person.2") : QStringLiteral("folder");
    symbol->setProperty("symbol", symbolName);
    symbol->setPixmap(symbolPixmap(symbolName, QFontMetrics(headline).height(), Kit::colour(Kit::Role::accent, palette()),
                                   devicePixelRatioF()));
    auto* name = new GekuerzteZeile(k);
    name->setFont(headline);
    Kit::setTextRole(name, Kit::Role::primary);
    name->setVoll(konflikt.name);
    name->setObjectName(QStringLiteral("name"));
    auto* zeit = ServerBlatt::textZeile(DateText().shortTime(konflikt.zeit), Kit::Text::caption, Kit::Role::secondary, k);
    zeit->setObjectName(QStringLiteral("zeit"));
    zeit->setWordWrap(false);
    kopf->addWidget(symbol);
    kopf->addWidget(name, 1);
    kopf->addWidget(zeit);
    spalte->addLayout(kopf);

    auto* version = ServerBlatt::textZeile(tr("Server-Version v%1 ist aktiv. Gesichert: %2")
                                               .arg(QString::number(konflikt.serverVersion),
                                                    QFileInfo(konflikt.gesichertePfad).fileName()),
                                           Kit::Text::caption, Kit::Role::secondary, k);
    version->setObjectName(QStringLiteral("version"));
    ServerBlatt::nieBreiter(version);
    version->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    spalte->addWidget(version);

    auto* aktionen = new QHBoxLayout;
    aktionen->setSpacing(Kit::space::medium);
    auto* meinen = new QPushButton(symbolIcon(QStringLiteral("arrow.uturn.backward")), tr("Meinen Stand durchsetzen"), k);
    meinen->setObjectName(QStringLiteral("meinen"));
    meinen->setAutoDefault(false);
    Kit::setProminent(meinen);
    auto* server = new QPushButton(symbolIcon(QStringLiteral("checkmark")), tr("Server-Stand behalten"), k);
    server->setObjectName(QStringLiteral("server"));
    server->setAutoDefault(false);
    auto* laeuft = ServerBlatt::laeuftAnzeige(k);
    laeuft->hide();
    aktionen->addWidget(meinen);
    aktionen->addWidget(server);
    aktionen->addWidget(laeuft);
    aktionen->addStretch();
    spalte->addLayout(aktionen);

    const QUuid id = konflikt.id;
    connect(meinen, &QPushButton::clicked, this, [this, id] {
        const std::vector<SyncKonflikt>& liste = m_sync.konflikte();
        const auto e = std::find_if(liste.begin(), liste.end(), [&](const SyncKonflikt& k) { return k.id == id; });
        if (e != liste.end())
            meinenDurchsetzen(SyncKonflikt(*e));
    });
    connect(server, &QPushButton::clicked, this, [this, id] { m_sync.konfliktVerwerfen(id); });
    return k;
}

void SyncKonfliktView::knoepfePruefen()
{
    for (QWidget* k : karten()) {
        k->findChild<QPushButton*>(QStringLiteral("meinen"))->setEnabled(!m_laeuft);
        k->findChild<QPushButton*>(QStringLiteral("server"))->setEnabled(!m_laeuft);
        k->findChild<QProgressBar*>()->setVisible(m_laeuft && *m_laeuft == idVon(k));
    }
}

void SyncKonfliktView::meinenDurchsetzen(const SyncKonflikt& konflikt)
{
    m_laeuft = konflikt.id;
    knoepfePruefen();
    durchsetzenLauf(this, m_sync, m_projects, m_personen, konflikt);
}

QCoro::Task<> SyncKonfliktView::durchsetzenLauf(QPointer<SyncKonfliktView> self, SyncEngine& sync,
                                                ProjectStore& projects, PersonStore& personen, SyncKonflikt konflikt)
{
    // Not tied to the sheet: the engine finishes the write after it closed.
    co_await sync.konfliktLokalBehalten(std::move(konflikt), projects, &personen);
    if (!self)
        co_return;
    self->m_laeuft.reset();
    self->knoepfePruefen();
}

} // namespace kx
