/*
 * Shows the sync engine's conflict list as cards and passes the user's choice back to the engine.
 * Each konflikteChanged leads to folgen(), which copies the list, hands the entry ids as keys to a
 * ZeilenListe and switches between the cards and the empty note. The ZeilenListe is given karte()
 * to build the card of a key and karteZeigen() to fill it. Enforcing the local state runs as a
 * coroutine, during which m_laeuft holds the entry's id and knoepfePruefen() locks the buttons.
 */
#include "ui/admin/SyncKonfliktView.h"

#include "base/DateText.h"
#include "base/Isoliert.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "sync/SyncEngine.h"
#include "ui/admin/ServerBlatt.h"
#include "ui/kit/EmptyState.h"
#include "ui/kit/GekuerzteZeile.h"
#include "ui/kit/Kit.h"
#include "ui/kit/RundeFlaeche.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/ZeilenListe.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kx {

SyncKonfliktView::SyncKonfliktView(SyncEngine& sync, ProjectStore& projects, PersonStore& personen, QWidget* parent)
    : SheetFrame(QStringLiteral("arrow.triangle.branch"), tr("Synchronisierungs-Konflikte"), parent, Koerper::fest)
    , m_sync(sync)
    , m_projects(projects)
    , m_personen(personen)
    , m_stapel(new QStackedWidget(this))
    , m_leer(new EmptyState(this))
    , m_karten(new ZeilenListe([this](const QString& s) { return karte(s); },
                               [this](QWidget* k, const QString& s) { karteZeigen(k, s); }))
{
    setModal(false);
    setMinimumSize(540, 340);
    setUntertitel(
        tr("Hier wurde parallel gearbeitet — an einem Projekt oder am Mitarbeiter-Pool. Aktuell gilt der Server-Stand; "
           "dein lokaler Stand wurde als Sicherung behalten. Wähle, welcher Stand gelten soll."));

    m_leer->setObjectName(QStringLiteral("keineKonflikte"));
    m_leer->setContent(QStringLiteral("checkmark.seal"), tr("Keine offenen Konflikte"), QString());
    m_leer->setMinimumHeight(140);
    // The order of the two pages matters: folgen() selects the empty note as index 0 and the
    // scrolled cards as index 1.
    m_stapel->addWidget(m_leer);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // A bar that is always there keeps the width of the cards the same whether or not they
    // overflow.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* liste = new QWidget;
    auto* spalte = new QVBoxLayout(liste);
    spalte->setContentsMargins(0, 0, 0, 0);
    m_karten->setObjectName(QStringLiteral("konfliktKarten"));
    m_karten->setAbstand(Kit::space::large);
    spalte->addWidget(m_karten);
    spalte->addStretch();
    scroll->setWidget(liste);
    m_karten->beobachte(scroll);
    m_stapel->addWidget(scroll);
    inhalt()->addWidget(m_stapel, 1);
    QPushButton* schliessen = addKnopf(tr("Schließen"));
    schliessen->setDefault(true);
    connect(schliessen, &QPushButton::clicked, this, &QDialog::reject);
    connect(&m_sync, &SyncEngine::konflikteChanged, this, &SyncKonfliktView::folgen);
    // The signal reports later changes only, so the conflicts that are already open are fetched
    // once here.
    folgen();
}

// Returns while the sheet is still open. The sheet deletes itself on closing, so the pointer is
// good only until then.
SyncKonfliktView* SyncKonfliktView::oeffnen(SyncEngine& sync, ProjectStore& projects, PersonStore& personen,
                                            QWidget* parent)
{
    auto* blatt = new SyncKonfliktView(sync, projects, personen, parent);
    ServerBlatt::alsBlatt(*blatt, {540, 340}, {640, 480});
    blatt->open();
    return blatt;
}

void SyncKonfliktView::folgen()
{
    // Cards are kept by entry: one whose entry stays keeps its buttons (one
    // may be what changed the list) and shows the entry's current state.
    m_konflikte = m_sync.konflikte();
    ZeilenListe::Schluessel schluessel = ZeilenListe::schluesselVon(m_konflikte, &SyncKonflikt::id);
    // karteZeigen() finds an entry through m_stellen and m_konflikte together, so both must
    // describe the new list before setZeilen() gets its keys.
    m_stellen = std::move(schluessel.stellen);
    m_karten->setZeilen(std::move(schluessel.liste));
    m_stapel->setCurrentIndex(m_konflikte.empty() ? 0 : 1);
    // A card built just now starts with enabled buttons; if a write is running, they have to be
    // locked like the others.
    knoepfePruefen();
}

// Builds the fixed parts of a card and leaves the values to karteZeigen(). The object names are a
// contract: karteZeigen() and knoepfePruefen() look the children up by them and use the result
// without a null check, so a name must change in all places at once.
QWidget* SyncKonfliktView::karte(const QString& schluessel)
{
    auto* k = new RundeFlaeche(0.4, 10, m_karten);
    k->setObjectName(QStringLiteral("konfliktKarte"));
    const QUuid id = ZeilenListe::idVon(schluessel);
    k->setProperty("konfliktId", id);
    auto* spalte = new QVBoxLayout(k);
    spalte->setContentsMargins(Kit::margins(Kit::space::card));
    spalte->setSpacing(Kit::space::medium);

    auto* kopf = new QHBoxLayout;
    kopf->setSpacing(Kit::space::medium);
    const QFont headline = Kit::font(Kit::Text::headline, font());
    auto* symbol = new QLabel(k);
    symbol->setObjectName(QStringLiteral("symbol"));
    auto* name = new GekuerzteZeile(k);
    name->setFont(headline);
    Kit::setTextRole(name, Kit::Role::primary);
    name->setObjectName(QStringLiteral("name"));
    auto* zeit = ServerBlatt::textZeile(QString(), Kit::Text::caption, Kit::Role::secondary, k);
    zeit->setObjectName(QStringLiteral("zeit"));
    // textZeile() turns wrapping on; the time has to stay on one line beside the name.
    zeit->setWordWrap(false);
    kopf->addWidget(symbol);
    kopf->addWidget(name, 1);
    kopf->addWidget(zeit);
    spalte->addLayout(kopf);

    auto* version = ServerBlatt::textZeile(QString(), Kit::Text::caption, Kit::Role::secondary, k);
    version->setObjectName(QStringLiteral("version"));
    // The text contains a backup file name, which can be one long word without a place to wrap.
    ServerBlatt::nieBreiter(version);
    version->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    spalte->addWidget(version);

    auto* aktionen = new QHBoxLayout;
    aktionen->setSpacing(Kit::space::medium);
    auto* meinen = new QPushButton(symbolIcon(QStringLiteral("arrow.uturn.backward")), tr("Meinen Stand durchsetzen"), k);
    meinen->setObjectName(QStringLiteral("meinen"));
    // An auto-default button becomes the dialog's default when focused, and Return would then
    // decide a conflict instead of closing the sheet.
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

    // The click handler captures the id, not a position or reference, because the engine's list
    // may have changed since the card was built. If the entry is gone, the click does nothing. The
    // entry is passed on as a copy, so it stays valid when the list changes during the write.
    connect(meinen, &QPushButton::clicked, this, [this, id] {
        const std::vector<SyncKonflikt>& liste = m_sync.konflikte();
        const auto e = std::find_if(liste.begin(), liste.end(), [&](const SyncKonflikt& k) { return k.id == id; });
        if (e != liste.end())
            meinenDurchsetzen(SyncKonflikt(*e));
    });
    connect(server, &QPushButton::clicked, this, [this, id] { m_sync.konfliktVerwerfen(id); });
    karteZeigen(k, schluessel);
    return k;
}

void SyncKonfliktView::karteZeigen(QWidget* k, const QString& schluessel)
{
    // The key must be in m_stellen: value() returns 0 for an unknown key, which would pick the
    // first entry, or none at all in an empty list.
    const SyncKonflikt& konflikt = m_konflikte[std::size_t(m_stellen.value(schluessel))];
    auto* symbol = k->findChild<QLabel*>(QStringLiteral("symbol"));
    const QString symbolName = konflikt.istMitarbeiter() ? QStringLiteral("person.2") : QStringLiteral("folder");
    // The name of the drawn symbol is kept as a property, so the pixmap is rendered only when the
    // kind of entry differs from the last call.
    if (symbol->property("symbol").toString() != symbolName) {
        symbol->setProperty("symbol", symbolName);
        const QFont headline = Kit::font(Kit::Text::headline, font());
        symbol->setPixmap(symbolPixmap(symbolName, QFontMetrics(headline).height(),
                                       Kit::colour(Kit::Role::accent, palette()), devicePixelRatioF()));
    }
    k->findChild<GekuerzteZeile*>(QStringLiteral("name"))->setVoll(konflikt.name);
    k->findChild<QLabel*>(QStringLiteral("zeit"))->setText(DateText().shortTime(konflikt.zeit));
    k->findChild<QLabel*>(QStringLiteral("version"))
        ->setText(tr("Server-Version v%1 ist aktiv. Gesichert: %2")
                      .arg(QString::number(konflikt.serverVersion), isoliert(QFileInfo(konflikt.gesichertePfad).fileName())));
}

// One write at a time: while m_laeuft is set, the buttons of all cards are disabled, but only the
// card with the matching id shows the busy bar.
void SyncKonfliktView::knoepfePruefen()
{
    for (QWidget* k : m_karten->zeilen()) {
        k->findChild<QPushButton*>(QStringLiteral("meinen"))->setEnabled(!m_laeuft);
        k->findChild<QPushButton*>(QStringLiteral("server"))->setEnabled(!m_laeuft);
        k->findChild<QProgressBar*>()->setVisible(m_laeuft && *m_laeuft == k->property("konfliktId").toUuid());
    }
}

void SyncKonfliktView::meinenDurchsetzen(const SyncKonflikt& konflikt)
{
    // The lock is set before the coroutine starts, because a QCoro task runs at once up to its
    // first suspension. It also goes on running when the returned task is dropped, as here.
    m_laeuft = konflikt.id;
    knoepfePruefen();
    durchsetzenLauf(this, m_sync, m_projects, m_personen, konflikt);
}

// Static, so that no step uses a sheet that may be gone. The conflict is taken by value and lives
// in the coroutine's frame; the engine and both stores are held by reference and must outlive the
// write.
QCoro::Task<> SyncKonfliktView::durchsetzenLauf(QPointer<SyncKonfliktView> self, SyncEngine& sync,
                                                ProjectStore& projects, PersonStore& personen, SyncKonflikt konflikt)
{
    // Not tied to the sheet: the engine finishes the write after it closed.
    co_await sync.konfliktLokalBehalten(std::move(konflikt), projects, &personen);
    // The sheet deletes itself when closed, which sets the QPointer to null; the write is done by
    // then and there are no buttons left to unlock.
    if (!self)
        co_return;
    self->m_laeuft.reset();
    self->knoepfePruefen();
}

} // namespace kx
