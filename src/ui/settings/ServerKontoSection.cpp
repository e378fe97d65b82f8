#include "ui/settings/ServerKontoSection.h"

#include "base/DateText.h"
#include "base/Isoliert.h"
#include "model/TextMatch.h"
#include "stores/PersonStore.h"
#include "sync/ServerClient.h"
#include "sync/ServerFehler.h"
#include "sync/SyncEngine.h"
#include "time/Zuordnung.h"
#include "ui/kit/Kapsel.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace kx {

namespace {

QProgressBar* laeuftAnzeige(QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedSize(48, Kit::space::medium);
    bar->setAccessibleName(QCoreApplication::translate("ServerKontoSection", "Läuft …"));
    bar->hide();
    return bar;
}

QLabel* zeile(Kit::Text stil, Kit::Role rolle, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(Kit::font(stil, parent->font()));
    if (rolle != Kit::Role::primary)
        Kit::setTextRole(label, rolle);
    return label;
}

Kapsel* abzeichen(const QString& text, Kit::Role rolle, QWidget* parent)
{
    auto* k = new Kapsel(parent);
    k->setTeile({{.text = text, .style = Kit::Text::caption2, .role = rolle}});
    k->setInsets(Kit::space::row, 1);
    k->setFuellung(Kapsel::Fuellung{.role = rolle, .alpha = Kit::alpha::capsule});
    k->setAccessibleName(text);
    return k;
}

QLineEdit* eingabe(const QString& name, QWidget* parent)
{
    auto* f = new QLineEdit(parent);
    f->setAccessibleName(name);
    f->setInputMethodHints(Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
    return f;
}

QString meldungVon(std::exception_ptr fehler)
{
    try {
        std::rethrow_exception(fehler);
    } catch (const SyncFehler& e) {
        return e.meldung();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}

} // namespace

ServerKontoSection::ServerKontoSection(SettingsStores stores, QWidget* parent)
    : SettingsSection(tr("Server & Konto"), QStringLiteral("server.rack"), parent)
    , m_stores(stores)
{
    inhalt()->addWidget(baueLoginForm());
    inhalt()->addWidget(baueKontoAnzeige());
    setFusszeile(tr("Synchronisiert Projekte und den Mitarbeiter-Pool tenant-weit. Meetings, Transkripte und Audio "
                    "bleiben lokal auf diesem Gerät. Bei Konflikten gewinnt der Server-Stand (mit Hinweis)."));

    SyncEngine& engine = m_stores.syncEngine;
    connect(&engine, &SyncEngine::kontoChanged, this, &ServerKontoSection::folgeKonto);
    connect(&engine, &SyncEngine::laeuftChanged, this, &ServerKontoSection::folgeSync);
    connect(&engine, &SyncEngine::statusChanged, this, &ServerKontoSection::folgeSync);
    connect(&engine, &SyncEngine::lastSyncChanged, this, &ServerKontoSection::folgeSync);
    connect(&m_stores.personStore, &PersonStore::poolChanged, this, &ServerKontoSection::folgePool);
    folgeKonto();
}

QWidget* ServerKontoSection::baueLoginForm()
{
    m_loginForm = new QWidget(this);
    m_loginForm->setObjectName(QStringLiteral("loginForm"));
    auto* form = new QFormLayout(m_loginForm);
    form->setContentsMargins(0, 0, 0, 0);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setHorizontalSpacing(Kit::space::card);
    form->setVerticalSpacing(Kit::space::medium);

    m_url = eingabe(tr("Server-URL"), m_loginForm);
    m_url->setObjectName(QStringLiteral("urlFeld"));
    m_url->setPlaceholderText(tr("Server-URL (z. B. %1)").arg(QStringLiteral("http://192.168.1.20:8734")));
    m_url->setInputMethodHints(m_url->inputMethodHints() | Qt::ImhUrlCharactersOnly);
    m_tenant = eingabe(tr("Tenant"), m_loginForm);
    m_tenant->setObjectName(QStringLiteral("tenantFeld"));
    m_benutzer = eingabe(tr("Benutzername"), m_loginForm);
    m_benutzer->setObjectName(QStringLiteral("benutzerFeld"));
    m_passwort = eingabe(tr("Passwort"), m_loginForm);
    m_passwort->setObjectName(QStringLiteral("passwortFeld"));
    m_passwort->setEchoMode(QLineEdit::Password);
    m_passwort->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    form->addRow(tr("Server-URL"), m_url);
    form->addRow(tr("Tenant"), m_tenant);
    form->addRow(tr("Benutzername"), m_benutzer);
    form->addRow(tr("Passwort"), m_passwort);

    m_anmelden = new QPushButton(symbolIcon(QStringLiteral("person.badge.key")), tr("Anmelden"), m_loginForm);
    m_anmelden->setObjectName(QStringLiteral("anmeldenKnopf"));
    m_anmelden->setAutoDefault(false);
    m_anmeldenLaeuft = laeuftAnzeige(m_loginForm);
    auto* knopfZeile = new QHBoxLayout;
    knopfZeile->setSpacing(Kit::space::medium);
    knopfZeile->addWidget(m_anmelden);
    knopfZeile->addWidget(m_anmeldenLaeuft);
    knopfZeile->addStretch();
    form->addRow(knopfZeile);

    m_fehler = zeile(Kit::Text::caption, Kit::Role::red, m_loginForm);
    m_fehler->setObjectName(QStringLiteral("fehlerZeile"));
    m_fehler->setWordWrap(true);
    m_fehler->hide();
    form->addRow(m_fehler);

    for (QLineEdit* f : {m_url, m_tenant, m_benutzer, m_passwort})
        connect(f, &QLineEdit::textChanged, this, &ServerKontoSection::folgeEingaben);
    connect(m_anmelden, &QPushButton::clicked, this, &ServerKontoSection::anmelden);
    folgeEingaben();
    return m_loginForm;
}

QWidget* ServerKontoSection::baueKontoAnzeige()
{
    m_konto = new QWidget(this);
    m_konto->setObjectName(QStringLiteral("kontoAnzeige"));
    auto* stack = new QVBoxLayout(m_konto);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(Kit::space::medium);

    auto* kopf = new QHBoxLayout;
    auto* block = new QVBoxLayout;
    block->setSpacing(Kit::space::tiny);
    m_angemeldetAls = zeile(Kit::Text::body, Kit::Role::primary, m_konto);
    m_angemeldetAls->setObjectName(QStringLiteral("angemeldetAls"));
    m_kontoURL = zeile(Kit::Text::caption, Kit::Role::secondary, m_konto);
    m_kontoURL->setObjectName(QStringLiteral("kontoURL"));
    m_admin = abzeichen(tr("Tenant-Admin"), Kit::Role::purple, m_konto);
    m_admin->setObjectName(QStringLiteral("adminAbzeichen"));
    m_anlage = abzeichen(tr("Projekt-Anlage"), Kit::Role::accent, m_konto);
    m_anlage->setObjectName(QStringLiteral("anlageAbzeichen"));
    auto* abzeichenZeile = new QHBoxLayout;
    abzeichenZeile->setSpacing(Kit::space::row);
    abzeichenZeile->addWidget(m_admin);
    abzeichenZeile->addWidget(m_anlage);
    abzeichenZeile->addStretch();
    block->addWidget(m_angemeldetAls);
    block->addWidget(m_kontoURL);
    block->addLayout(abzeichenZeile);
    m_abmelden = new QPushButton(tr("Abmelden"), m_konto);
    m_abmelden->setObjectName(QStringLiteral("abmeldenKnopf"));
    m_abmelden->setAutoDefault(false);
    Kit::setTextRole(m_abmelden, Kit::Role::red);
    kopf->addLayout(block, 1);
    kopf->addWidget(m_abmelden, 0, Qt::AlignTop);
    stack->addLayout(kopf);

    m_verwalten = new QPushButton(symbolIcon(QStringLiteral("person.2.badge.gearshape")), tr("Benutzer verwalten …"), m_konto);
    m_verwalten->setObjectName(QStringLiteral("verwaltenKnopf"));
    m_verwalten->setAutoDefault(false);
    stack->addWidget(m_verwalten, 0, Qt::AlignLeft);

    m_warnung = new QWidget(m_konto);
    m_warnung->setObjectName(QStringLiteral("ohnePersonWarnung"));
    auto* warnZeile = new QHBoxLayout(m_warnung);
    warnZeile->setContentsMargins(0, 0, 0, 0);
    warnZeile->setSpacing(Kit::space::row);
    QLabel* warnText = zeile(Kit::Text::caption, Kit::Role::orange, m_warnung);
    warnText->setWordWrap(true);
    warnText->setText(tr("Diesem Konto ist kein Mitarbeiter zugeordnet — erfasste Zeiten bekommen keinen Namen. "
                         "Zuordnen unter „Benutzer verwalten“."));
    auto* warnSymbol = new QLabel(m_warnung);
    warnSymbol->setPixmap(symbolPixmap(QStringLiteral("exclamationmark.triangle"), QFontMetrics(warnText->font()).height(),
                                       Kit::colour(Kit::Role::orange, palette()), devicePixelRatioF()));
    warnZeile->addWidget(warnSymbol, 0, Qt::AlignTop);
    warnZeile->addWidget(warnText, 1);
    stack->addWidget(m_warnung);

    auto* syncZeile = new QHBoxLayout;
    syncZeile->setSpacing(Kit::space::medium);
    m_sync = new QPushButton(symbolIcon(QStringLiteral("arrow.triangle.2.circlepath")), tr("Jetzt synchronisieren"), m_konto);
    m_sync->setObjectName(QStringLiteral("syncKnopf"));
    m_sync->setAutoDefault(false);
    m_sync->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    m_syncLaeuft = laeuftAnzeige(m_konto);
    m_status = zeile(Kit::Text::caption, Kit::Role::secondary, m_konto);
    m_status->setObjectName(QStringLiteral("statusZeile"));
    m_status->setWordWrap(true);
    syncZeile->addWidget(m_sync);
    syncZeile->addWidget(m_syncLaeuft);
    syncZeile->addWidget(m_status, 1);
    syncZeile->addStretch();
    stack->addLayout(syncZeile);

    m_letzterSync = zeile(Kit::Text::caption, Kit::Role::tertiary, m_konto);
    m_letzterSync->setObjectName(QStringLiteral("letzterSync"));
    stack->addWidget(m_letzterSync);

    connect(m_abmelden, &QPushButton::clicked, this, [this] { m_stores.syncEngine.setKonto(std::nullopt); });
    connect(m_verwalten, &QPushButton::clicked, this, [this] {
        if (m_benutzerVerwaltung)
            m_benutzerVerwaltung(window());
    });
    connect(m_sync, &QPushButton::clicked, this, [this] { [[maybe_unused]] auto laufend = syncLauf(m_stores); });
    return m_konto;
}

void ServerKontoSection::setBenutzerVerwaltung(std::function<void(QWidget*)> oeffnen)
{
    m_benutzerVerwaltung = std::move(oeffnen);
    folgeKonto();
}

void ServerKontoSection::anmelden()
{
    if (m_loggtEin)
        return;
    setLoggtEin(true);
    m_fehler->clear();
    m_fehler->hide();
    // Address, tenant and user lose their blanks and tabs; the password is sent as typed.
    [[maybe_unused]] auto laufend = anmeldenLauf(this, m_stores, TextMatch::horizontalGetrimmt(m_url->text()),
                                                 TextMatch::horizontalGetrimmt(m_tenant->text()),
                                                 TextMatch::horizontalGetrimmt(m_benutzer->text()), m_passwort->text());
}

QCoro::Task<> ServerKontoSection::anmeldenLauf(QPointer<ServerKontoSection> self, SettingsStores stores, QString url,
                                               QString tenant, QString user, QString passwort)
{
    std::optional<ServerKonto> konto;
    QString fehler;
    // Made apart from the co_await: g++ 12 destroys the temporaries of a
    // co_await expression twice when the awaited task throws.
    auto anmeldung = ServerClient::login(url, tenant, user, passwort);
    try {
        konto = co_await std::move(anmeldung);
    } catch (...) {
        fehler = meldungVon(std::current_exception());
    }
    if (!konto) {
        if (self) {
            self->m_fehler->setText(fehler);
            self->m_fehler->show();
            self->setLoggtEin(false);
        }
        co_return;
    }
    stores.syncEngine.setKonto(konto);
    if (self)
        self->m_passwort->clear();
    co_await stores.syncEngine.syncNow(stores.projectStore, stores.personStore, stores.store, stores.benutzerStore);
    if (self)
        self->setLoggtEin(false);
}

QCoro::Task<> ServerKontoSection::syncLauf(SettingsStores stores)
{
    co_await stores.syncEngine.syncNow(stores.projectStore, stores.personStore, stores.store, stores.benutzerStore);
}

void ServerKontoSection::setLoggtEin(bool an)
{
    m_loggtEin = an;
    m_anmeldenLaeuft->setVisible(an);
    folgeEingaben();
}

void ServerKontoSection::folgeEingaben()
{
    const bool vollstaendig = !m_url->text().isEmpty() && !m_tenant->text().isEmpty() && !m_benutzer->text().isEmpty()
        && !m_passwort->text().isEmpty();
    m_anmelden->setEnabled(vollstaendig && !m_loggtEin);
}

void ServerKontoSection::folgeKonto()
{
    const auto& konto = m_stores.syncEngine.kontoAktuell();
    m_loginForm->setVisible(!konto);
    m_konto->setVisible(konto.has_value());
    if (konto) {
        m_angemeldetAls->setText(tr("Angemeldet als %1 @ %2").arg(isoliert(konto->username), isoliert(konto->tenant)));
        m_kontoURL->setText(konto->url);
        m_admin->setVisible(konto->istTenantAdmin);
        m_anlage->setVisible(konto->darfProjekteAnlegen);
        m_verwalten->setVisible(konto->istTenantAdmin && m_benutzerVerwaltung);
    }
    folgePool();
    folgeSync();
}

void ServerKontoSection::folgePool()
{
    const auto& konto = m_stores.syncEngine.kontoAktuell();
    const bool ohnePerson = konto
        && !Zuordnung::person(konto->benutzerId.isEmpty() ? std::nullopt : std::optional(konto->benutzerId),
                              m_stores.personStore.personen());
    m_warnung->setVisible(ohnePerson);
}

void ServerKontoSection::folgeSync()
{
    const SyncEngine& engine = m_stores.syncEngine;
    m_sync->setEnabled(!engine.laeuft());
    m_syncLaeuft->setVisible(engine.laeuft());
    m_status->setText(engine.status());
    m_status->setVisible(!engine.status().isEmpty());
    if (const auto& wann = engine.lastSync())
        m_letzterSync->setText(tr("Letzter Sync: %1").arg(DateText().abbreviatedDateTime(*wann)));
    m_letzterSync->setVisible(engine.lastSync().has_value());
}

} // namespace kx
