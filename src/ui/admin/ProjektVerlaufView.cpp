#include "ui/admin/ProjektVerlaufView.h"

#include "base/DateText.h"
#include "stores/ProjectStore.h"
#include "sync/SyncEngine.h"
#include "ui/admin/ServerBlatt.h"
#include "ui/kit/EmptyState.h"
#include "ui/kit/Kapsel.h"
#include "ui/kit/Kit.h"
#include "ui/kit/ModalQuestion.h"
#include "ui/kit/SymbolIcon.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kx {

namespace {

constexpr int inhaltHoehe = 140;

} // namespace

ProjektVerlaufView::ProjektVerlaufView(SyncEngine& sync, ProjectStore& projects, QString projektId, QString projektName,
                                       QWidget* parent)
    : QDialog(parent)
    , m_sync(sync)
    , m_projects(projects)
    , m_projektId(std::move(projektId))
    , m_projektName(std::move(projektName))
    , m_stapel(new QStackedWidget(this))
    , m_fortschritt(new QProgressBar(this))
    , m_leer(new EmptyState(this))
    , m_liste(new QWidget)
    , m_zeilen(new QVBoxLayout(m_liste))
    , m_arbeitetAnzeige(ServerBlatt::laeuftAnzeige(this))
    , m_arbeitetText(ServerBlatt::textZeile(tr("Wiederherstellen …"), Kit::Text::body, Kit::Role::secondary, this))
    , m_schliessen(new QPushButton(tr("Schließen"), this))
{
    setWindowTitle(tr("Versionsverlauf"));
    setMinimumSize(500, 380);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(Kit::margins(Kit::space::window));
    stack->setSpacing(Kit::space::card);

    stack->addLayout(ServerBlatt::kopf(QStringLiteral("clock.arrow.circlepath"), tr("Versionsverlauf"), this));
    stack->addWidget(ServerBlatt::textZeile(
        tr("„%1“ — der Server bewahrt jede gespeicherte Fassung auf. Du kannst eine ältere Fassung als neuen "
           "aktuellen Stand wiederherstellen.")
            .arg(m_projektName),
        Kit::Text::callout, Kit::Role::secondary, this));

    auto* laden = new QWidget(this);
    auto* ladenLayout = new QVBoxLayout(laden);
    m_fortschritt->setRange(0, 0);
    m_fortschritt->setTextVisible(false);
    m_fortschritt->setAccessibleName(tr("Lade …"));
    ladenLayout->addStretch();
    ladenLayout->addWidget(m_fortschritt);
    ladenLayout->addStretch();
    m_stapel->addWidget(laden);
    m_stapel->addWidget(m_leer);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_zeilen->setContentsMargins(0, 0, 0, 0);
    m_zeilen->setSpacing(Kit::space::row);
    scroll->setWidget(m_liste);
    m_stapel->addWidget(scroll);
    m_stapel->setMinimumHeight(inhaltHoehe);
    stack->addWidget(m_stapel, 1);

    auto* unten = new QHBoxLayout;
    unten->addWidget(m_arbeitetAnzeige);
    unten->addWidget(m_arbeitetText);
    unten->addStretch();
    m_schliessen->setDefault(true);
    m_schliessen->setAutoDefault(true);
    unten->addWidget(m_schliessen);
    stack->addLayout(unten);
    connect(m_schliessen, &QPushButton::clicked, this, &QDialog::reject);
    folgen();
}

ProjektVerlaufView* ProjektVerlaufView::oeffnen(SyncEngine& sync, ProjectStore& projects, const QString& projektId,
                                                const QString& projektName, QWidget* parent)
{
    auto* blatt = new ProjektVerlaufView(sync, projects, projektId, projektName, parent);
    ServerBlatt::alsBlatt(*blatt, {500, 380}, {580, 480});
    blatt->open();
    return blatt;
}

QWidget* ProjektVerlaufView::inhalt() const
{
    return m_stapel->currentWidget();
}

QList<QPushButton*> ProjektVerlaufView::wiederherstellenKnoepfe() const
{
    QList<QPushButton*> out;
    for (const auto& [knopf, version] : m_knoepfe)
        out.append(knopf);
    return out;
}

void ProjektVerlaufView::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ladeVerlauf();
}

void ProjektVerlaufView::ladeVerlauf()
{
    m_laden = true;
    m_fehler.reset();
    folgen();
    ladeLauf(this, m_sync, m_projektId, ++m_ladeNummer);
}

QCoro::Task<> ProjektVerlaufView::ladeLauf(QPointer<ProjektVerlaufView> self, SyncEngine& sync, QString projektId,
                                           int nummer)
{
    const std::optional<ServerClient> client = ServerBlatt::client(sync);
    if (!client) {
        self->m_fehler = tr("Nicht am Server angemeldet.");
        self->m_laden = false;
        self->folgen();
        co_return;
    }
    std::optional<std::vector<ServerClient::VersionInfo>> liste;
    std::exception_ptr fehler;
    try {
        liste = co_await client->projektHistorie(projektId);
    } catch (...) {
        fehler = std::current_exception();
    }
    if (!self || nummer != self->m_ladeNummer)
        co_return;
    if (liste) {
        self->m_versionen = std::move(*liste);
        self->zeilenBauen();
    } else {
        self->m_fehler = ServerBlatt::fehlerText(fehler);
    }
    self->m_laden = false;
    self->folgen();
}

void ProjektVerlaufView::waehlen(const ServerClient::VersionInfo& version)
{
    const QString v = QString::number(version.version);
    const ModalQuestion::Answer antwort = ModalQuestion::ask(
        this, {.title = tr("Version v%1 wiederherstellen?").arg(v),
               .text = tr("Der aktuelle Stand bleibt als Fassung im Verlauf erhalten — Wiederherstellen ist selbst "
                          "rückgängig machbar."),
               .confirmText = tr("v%1 als neuen Stand herstellen").arg(v)});
    if (antwort == ModalQuestion::Answer::confirm)
        restore(version);
}

void ProjektVerlaufView::restore(const ServerClient::VersionInfo& version)
{
    m_arbeitet = true;
    folgen();
    restoreLauf(this, m_sync, m_projects, m_projektId, version.version);
}

QCoro::Task<> ProjektVerlaufView::restoreLauf(QPointer<ProjektVerlaufView> self, SyncEngine& sync,
                                              ProjectStore& projects, QString projektId, qint64 version)
{
    std::exception_ptr fehler;
    try {
        co_await sync.wiederherstellen(projektId, version, projects);
    } catch (...) {
        fehler = std::current_exception();
    }
    // The engine has replaced the local project; the sheet may be gone.
    if (!self)
        co_return;
    if (fehler) {
        self->m_fehler = ServerBlatt::fehlerText(fehler);
    } else {
        self->m_laden = true;
        self->m_fehler.reset();
        self->folgen();
        const int nummer = ++self->m_ladeNummer;
        co_await ladeLauf(self, sync, projektId, nummer);
        if (!self)
            co_return;
    }
    self->m_arbeitet = false;
    self->folgen();
}

void ProjektVerlaufView::folgen()
{
    if (m_laden) {
        m_stapel->setCurrentIndex(0);
    } else if (m_fehler) {
        m_leer->setContent(QStringLiteral("wifi.exclamationmark"), tr("Verlauf nicht ladbar"), *m_fehler);
        m_stapel->setCurrentIndex(1);
    } else if (m_versionen.empty()) {
        m_leer->setContent(QStringLiteral("clock"), tr("Noch kein Verlauf"),
                           tr("Sobald dieses Projekt gespeichert/synchronisiert wird, entstehen Fassungen."));
        m_stapel->setCurrentIndex(1);
    } else {
        m_stapel->setCurrentIndex(2);
    }
    m_arbeitetAnzeige->setVisible(m_arbeitet);
    m_arbeitetText->setVisible(m_arbeitet);
    for (const auto& [knopf, version] : m_knoepfe)
        knopf->setEnabled(!m_arbeitet);
}

void ProjektVerlaufView::zeilenBauen()
{
    m_knoepfe.clear();
    while (QLayoutItem* item = m_zeilen->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    for (std::size_t i = 0; i < m_versionen.size(); ++i) {
        if (i > 0) {
            auto* linie = new QFrame(m_liste);
            linie->setFrameShape(QFrame::HLine);
            linie->setFrameShadow(QFrame::Sunken);
            m_zeilen->addWidget(linie);
        }
        m_zeilen->addWidget(zeile(m_versionen[i], i == 0));
    }
    m_zeilen->addStretch();
}

QWidget* ProjektVerlaufView::zeile(const ServerClient::VersionInfo& version, bool aktuell)
{
    auto* w = new QWidget(m_liste);
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, Kit::space::small, 0, Kit::space::small);
    row->setSpacing(Kit::space::large);

    auto* nummer = ServerBlatt::textZeile(u'v' + QString::number(version.version), Kit::Text::callout,
                                          Kit::Role::primary, w);
    nummer->setWordWrap(false);
    nummer->setFont(Kit::bold(Kit::monospaced(Kit::font(Kit::Text::callout, font()))));
    nummer->setMinimumWidth(44);
    row->addWidget(nummer);

    auto* wann = new QVBoxLayout;
    wann->setSpacing(Kit::space::hairline);
    auto* zeit = ServerBlatt::textZeile(DateText().abbreviatedDateTime(version.updatedAt), Kit::Text::callout,
                                        Kit::Role::primary, w);
    zeit->setObjectName(QStringLiteral("zeit"));
    wann->addWidget(zeit);
    if (!version.updatedBy.isEmpty()) {
        auto* von = ServerBlatt::textZeile(tr("von ") + version.updatedBy, Kit::Text::caption, Kit::Role::secondary, w);
        von->setObjectName(QStringLiteral("von"));
        wann->addWidget(von);
    }
    row->addLayout(wann);
    row->addStretch();

    if (aktuell) {
        auto* marke = new Kapsel(w);
        marke->setObjectName(QStringLiteral("aktuell"));
        marke->setTeile({{.text = tr("aktuell"), .style = Kit::Text::caption, .bold = true, .role = Kit::Role::accent}});
        marke->setInsets(7, 2);
        marke->setFuellung(Kapsel::Fuellung{Kit::Role::accent, 0.15});
        row->addWidget(marke);
    } else {
        auto* knopf = new QPushButton(symbolIcon(QStringLiteral("arrow.uturn.backward")), tr("Wiederherstellen"), w);
        knopf->setAutoDefault(false);
        knopf->setEnabled(!m_arbeitet);
        connect(knopf, &QPushButton::clicked, this, [this, version] { waehlen(version); });
        m_knoepfe.emplace_back(knopf, version);
        row->addWidget(knopf);
    }
    return w;
}

} // namespace kx
