/*
 * Fills a card with label and value rows about the running program and, below a line, a server
 * block that depends on the account and the last check. serverPruefen starts the coroutine
 * pruefen, which requests the health answer, has auswerten turn it into a text and a finding, and
 * stores both in m_serverText and m_befund. folgeServer derives the block's look from these,
 * m_laeuft and the account, so a change to that state needs a call to it afterwards. baueServer
 * must have run first, as folgeServer uses its widgets without a null test.
 */
#include "app/VersionsInfoView.h"

#include "update/Produktversion.h"
#include "base/JsonValue.h"
#include "sync/ServerClient.h"
#include "sync/SyncEngine.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace kx {

namespace {

// Colour and pixel ratio are taken from w at the call and drawn into the picture, so a changed
// palette needs a new icon.
QIcon knopfSymbol(const QString& symbol, const QWidget* w)
{
    return QIcon(symbolPixmap(symbol, Kit::symbolPixels(11), Kit::colour(Kit::Role::primary, w->palette()),
                              w->devicePixelRatioF()));
}

} // namespace

VersionsInfoView::VersionsInfoView(SyncEngine& sync, QWidget* parent)
    : SectionCard(tr("Version"), QStringLiteral("info.circle"), tr("Diese Angaben gehören in jeden Fehlerbericht."), parent)
    , m_sync(sync)
    , m_zeilen(new QVBoxLayout)
    , m_serverLayout(new QVBoxLayout)
    , m_kopieren(new QPushButton(this))
{
    m_zeilen->setSpacing(Kit::space::large);
    // Without a product version the row reads "Entwicklungsstand", looked up in the translation
    // context "Produktversion" rather than this class's.
    m_zeilen->addWidget(zeile(tr("Produktversion"), Produktversion::kurz().value_or(
                                                     QCoreApplication::translate("Produktversion", "Entwicklungsstand"))));
    if (const auto bau = Produktversion::bau())
        m_zeilen->addWidget(zeile(tr("Baunummer"), *bau));
    m_zeilen->addWidget(zeile(tr("Protokoll (diese App)"), QString::number(SyncVertrag::clientProtokoll)));
    m_zeilen->addWidget(zeile(tr("System"), Produktversion::system()));
    auto* linie = new QFrame(this);
    linie->setFrameShape(QFrame::HLine);
    linie->setFrameShadow(QFrame::Sunken);
    m_zeilen->addWidget(linie);
    m_serverLayout->setContentsMargins(0, 0, 0, 0);
    m_serverLayout->setSpacing(Kit::space::medium);
    m_zeilen->addLayout(m_serverLayout);
    baueServer();

    auto* kopierZeile = new QHBoxLayout;
    kopierZeile->addWidget(m_kopieren);
    kopierZeile->addStretch();
    m_zeilen->addLayout(kopierZeile);
    inhalt()->addLayout(m_zeilen);

    m_kopieren->setObjectName(QStringLiteral("angabenKopieren"));
    m_kopieren->setText(tr("Angaben kopieren"));
    m_kopieren->setIcon(knopfSymbol(QStringLiteral("doc.on.doc"), this));
    connect(m_kopieren, &QPushButton::clicked, this, &VersionsInfoView::kopieren);
    connect(&m_sync, &SyncEngine::kontoChanged, this, &VersionsInfoView::folgeServer);
    // Sets the first state by hand: the widgets from baueServer are not hidden yet, whatever the
    // account.
    folgeServer();
}

QWidget* VersionsInfoView::zeile(const QString& beschriftung, const QString& wert)
{
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(beschriftung, box);
    label->setFont(Kit::font(Kit::Text::callout, font()));
    Kit::setTextRole(label, Kit::Role::secondary);
    auto* value = new QLabel(wert, box);
    value->setObjectName(QStringLiteral("wert"));
    // Plain text, because the server row shows a version string from the server's answer, whose
    // markup Qt would otherwise render.
    value->setTextFormat(Qt::PlainText);
    value->setFont(Kit::monospaced(Kit::font(Kit::Text::callout, font())));
    value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    value->setWordWrap(true);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(label);
    row->addSpacing(Kit::space::card);
    row->addWidget(value, 1);
    // zeilenBeschriftungen reads the label back from this name; a row without it would be missing
    // from the list.
    box->setObjectName(beschriftung);
    box->setAccessibleName(beschriftung + QStringLiteral(": ") + wert);
    return box;
}

// Walks both layouts in display order. Nested layouts have no widget() and the separator has no
// object name, so both are passed over.
QStringList VersionsInfoView::zeilenBeschriftungen() const
{
    QStringList texte;
    for (int i = 0; i < m_zeilen->count(); ++i) {
        if (QWidget* w = m_zeilen->itemAt(i)->widget(); w && !w->objectName().isEmpty())
            texte.append(w->objectName());
    }
    for (int i = 0; i < m_serverLayout->count(); ++i) {
        // isHidden instead of isVisible: it tells whether the row itself was hidden, so the list
        // is right even before the card is on screen.
        if (QWidget* w = m_serverLayout->itemAt(i)->widget(); w && !w->isHidden() && !w->objectName().isEmpty())
            texte.append(w->objectName());
    }
    return texte;
}

// Empty while the row is hidden, even if the label still holds an earlier text.
QString VersionsInfoView::serverHinweis() const
{
    return m_hinweisBereich->isHidden() ? QString() : m_hinweis->text();
}

// The server block's widgets are made once; a state change only shows,
// hides and fills them, so the check button keeps its focus.
void VersionsInfoView::baueServer()
{
    m_keinServer = new QLabel(tr("Kein Server verbunden — die Angaben unten gelten nur für dieses Gerät."), this);
    m_keinServer->setWordWrap(true);
    m_keinServer->setFont(Kit::font(Kit::Text::callout, font()));
    Kit::setTextRole(m_keinServer, Kit::Role::secondary);
    m_serverLayout->addWidget(m_keinServer);

    m_pruefBereich = new QWidget(this);
    auto* pruefReihe = new QHBoxLayout(m_pruefBereich);
    pruefReihe->setContentsMargins(0, 0, 0, 0);
    pruefReihe->setSpacing(Kit::space::large);
    m_pruefen = new QPushButton(knopfSymbol(QStringLiteral("arrow.triangle.2.circlepath"), this), tr("Server prüfen"),
                                m_pruefBereich);
    m_pruefen->setObjectName(QStringLiteral("serverPruefen"));
    connect(m_pruefen, &QPushButton::clicked, this, &VersionsInfoView::serverPruefen);
    m_spinner = new QProgressBar(m_pruefBereich);
    // An equal minimum and maximum make Qt show a busy bar without a percentage.
    m_spinner->setRange(0, 0);
    m_spinner->setMaximumWidth(60);
    m_spinner->setTextVisible(false);
    pruefReihe->addWidget(m_pruefen);
    pruefReihe->addWidget(m_spinner);
    pruefReihe->addStretch();
    m_serverLayout->addWidget(m_pruefBereich);

    m_serverZeile = zeile(tr("Server"), QString());
    // Relies on the object name zeile gives its value label; if the two names differ, this is null
    // and folgeServer crashes.
    m_serverWert = m_serverZeile->findChild<QLabel*>(QStringLiteral("wert"));
    m_serverLayout->addWidget(m_serverZeile);

    m_hinweisBereich = new QWidget(this);
    auto* hinweisReihe = new QHBoxLayout(m_hinweisBereich);
    hinweisReihe->setContentsMargins(0, 0, 0, 0);
    m_hinweisSymbol = new QLabel(m_hinweisBereich);
    m_hinweis = new QLabel(m_hinweisBereich);
    m_hinweis->setWordWrap(true);
    m_hinweis->setTextFormat(Qt::PlainText);
    m_hinweis->setFont(Kit::font(Kit::Text::callout, font()));
    hinweisReihe->addWidget(m_hinweisSymbol, 0, Qt::AlignTop);
    hinweisReihe->addWidget(m_hinweis, 1);
    m_serverLayout->addWidget(m_hinweisBereich);
}

void VersionsInfoView::folgeServer()
{
    const bool konto = m_sync.kontoAktuell().has_value();
    m_keinServer->setVisible(!konto);
    // The button makes room for the result: once m_serverText is set, the server row shows in its
    // place.
    m_pruefBereich->setVisible(konto && !m_serverText);
    // Disabled during a check, so a second click cannot start another one beside it.
    m_pruefen->setEnabled(!m_laeuft);
    m_spinner->setVisible(m_laeuft);
    m_serverZeile->setVisible(konto && m_serverText);
    m_serverWert->setText(m_serverText.value_or(QString()));
    m_serverZeile->setAccessibleName(tr("Server") + QStringLiteral(": ") + m_serverText.value_or(QString()));
    m_hinweisBereich->setVisible(konto && m_serverText && m_befund);
    if (!m_befund) {
        m_hinweis->clear();
        return;
    }
    // Advice from the finding means a problem, shown in orange with a triangle; no advice means
    // the protocols fit, shown in the secondary colour with a check mark.
    const std::optional<QString> rat = m_befund->hinweis();
    const Kit::Role role = rat ? Kit::Role::orange : Kit::Role::secondary;
    m_hinweisSymbol->setPixmap(symbolPixmap(rat ? QStringLiteral("exclamationmark.triangle") : QStringLiteral("checkmark.circle"),
                                            Kit::symbolPixels(11), Kit::colour(role, palette()), devicePixelRatioF()));
    m_hinweis->setText(rat.value_or(tr("Protokollstände passen zusammen")));
    Kit::setTextRole(m_hinweis, role);
}

VersionsInfoView::Ergebnis VersionsInfoView::auswerten(const std::optional<QByteArray>& antwort)
{
    const QString unerreichbar = tr("nicht erreichbar");
    if (!antwort)
        return {unerreichbar, std::nullopt};
    const std::optional<JsonDocument> doc = JsonDocument::parse(QByteArrayView(*antwort));
    if (!doc)
        return {unerreichbar, std::nullopt};
    const JsonValue root = doc->root();
    const JsonValue objekt = root.isObject() ? root : JsonValue();
    const QString version = objekt["version"].isString() ? *objekt["version"].toString() : tr("unbekannt");
    // A missing number counts as 1: {"version":"1.4","protokoll":2} gives "1.4 · Protokoll 2 ·
    // min. Client 1".
    const qint64 protokoll = objekt["protokoll"].toWholeNumber().value_or(1);
    const qint64 minClient = objekt["min_client"].toWholeNumber().value_or(1);
    const QString text = version + QStringLiteral(" · Protokoll ") + QString::number(protokoll)
        + QStringLiteral(" · min. Client ") + QString::number(minClient);
    return {text, SyncVertrag::ausAntwort(objekt, SyncVertrag::clientProtokoll)};
}

// i18n: wörtlich — the line goes into a bug report as it stands; "Server" reads alike.
QString VersionsInfoView::bericht() const
{
    QString zeile = Produktversion::kennzeile();
    // A failed check counts as well, since "nicht erreichbar" is stored in the same field; before
    // any check the part is left out.
    if (m_serverText)
        zeile += QStringLiteral(" · Server ") + *m_serverText;
    return zeile;
}

void VersionsInfoView::kopieren()
{
    QApplication::clipboard()->setText(bericht());
    m_kopiert = true;
    m_kopieren->setText(tr("Kopiert"));
    m_kopieren->setIcon(knopfSymbol(QStringLiteral("checkmark"), this));
}

void VersionsInfoView::serverPruefen()
{
    const std::optional<ServerKonto> konto = m_sync.kontoAktuell();
    // The client made here is only a test: pruefen makes its own from the same address and uses it
    // without checking.
    if (!konto || !ServerClient::erstellen(konto->url)) {
        m_serverText = tr("nicht erreichbar");
        folgeServer();
        // Emitted before serverPruefen returns, so a listener has to be connected before the call.
        Q_EMIT pruefungFertig();
        return;
    }
    // Set before the coroutine is called, because a QCoro task starts at once and may finish
    // before the call returns; set later, the spinner would stay.
    m_laeuft = true;
    folgeServer();
    // The check runs on by itself; it ends the spinner when the answer comes.
    [[maybe_unused]] auto laufend = pruefen(konto->url);
}

// url is taken by value, so the coroutine keeps its own copy after serverPruefen's account object
// is gone.
QCoro::Task<> VersionsInfoView::pruefen(QString url)
{
    QPointer<VersionsInfoView> selbst(this);
    const std::optional<ServerClient> client = ServerClient::erstellen(url);
    std::optional<QByteArray> antwort;
    try {
        antwort = (co_await client->request(QStringLiteral("health"), QStringLiteral("GET"))).body;
    } catch (...) {
        antwort.reset();
    }
    // The card may have been deleted during the wait, so no member may be touched before this
    // test.
    if (!selbst)
        co_return;
    const Ergebnis ergebnis = auswerten(antwort);
    m_serverText = ergebnis.text;
    m_befund = ergebnis.befund;
    m_laeuft = false;
    // Comes after all three fields are set, as it reads them; the signal follows last, so
    // listeners find the finished state.
    folgeServer();
    Q_EMIT pruefungFertig();
}

} // namespace kx
