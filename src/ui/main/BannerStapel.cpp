/*
 * Derives the warning banners from the state of the stores and the sync engine and keeps the cards
 * on screen in step. The connected signals all lead to aktualisieren, which lets karten() compute
 * the full list anew and compares it with m_gezeigt, the list on screen. If they differ, the keys
 * go to the ZeilenListe, whose two callbacks build a card for a key or renew the text of a card,
 * and both read their content from m_gezeigt. A click on the conflict card leaves as
 * konflikteOeffnen.
 */
#include "ui/main/BannerStapel.h"

#include "base/Isoliert.h"
#include "base/UserDefaults.h"
#include "stores/BenutzerStore.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "sync/KonfliktSicherung.h"
#include "sync/SyncEngine.h"
#include "ui/kit/KlickFlaeche.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/ZeilenListe.h"

#include <QDir>
#include <QFileInfo>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace kx {

using namespace Qt::StringLiterals;

namespace {

// One card; clickable only with a chevron.
class BannerKarte : public QWidget {
public:
    BannerKarte(Kit::Role farbe, const QString& symbol, const QString& text, bool chevron, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_farbe(farbe)
    {
        // The chevron decides cursor and keyboard focus here, but the click itself hangs on
        // onClick, which karte() sets for cards with a chevron; the two have to go together.
        setObjectName(QStringLiteral("banner"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(Kit::margins(Kit::space::card));
        row->setSpacing(Kit::space::large);
        auto* icon = new QLabel(this);
        icon->setPixmap(symbolPixmap(symbol, Kit::symbolPixels(14), Qt::white, devicePixelRatioF()));
        row->addWidget(icon, 0, Qt::AlignVCenter);
        auto* label = new QLabel(text, this);
        m_text = label;
        label->setObjectName(QStringLiteral("bannerText"));
        // Error messages and file names end up in this text; as plain text, any markup in them is
        // shown literally and not interpreted.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setFont(Kit::font(Kit::Text::callout, font()));
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(pal);
        row->addWidget(label, 1);
        if (chevron) {
            auto* pfeil = new QLabel(this);
            QColor weiss(Qt::white);
            weiss.setAlphaF(0.8);
            pfeil->setPixmap(symbolPixmap(QStringLiteral("chevron.right"), Kit::symbolPixels(12), weiss, devicePixelRatioF()));
            row->addWidget(pfeil, 0, Qt::AlignVCenter);
            setCursor(Qt::PointingHandCursor);
            // The card can be reached with the Tab key, while a mouse click does not move the
            // focus to it.
            setFocusPolicy(Qt::TabFocus);
        }
        auto* schatten = new QGraphicsDropShadowEffect(this);
        schatten->setBlurRadius(16);
        // Without an offset the shadow spreads evenly to all sides; an alpha of 84 out of 255
        // makes it about a third opaque.
        schatten->setOffset(0, 0);
        schatten->setColor(QColor(0, 0, 0, 84));
        setGraphicsEffect(schatten);
    }

    std::function<void()> onClick;

    // Replaces the text alone. Colour, symbol and chevron are fixed when the card is built, so a
    // banner key must stand for one combination of them, as it does in karten().
    void setText(const QString& text) { m_text->setText(text); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Kit::colour(m_farbe, palette()));
        p.drawRoundedRect(QRectF(rect()), Kit::radius::panel, Kit::radius::panel);
        KlickFlaeche::fokusRingAufFarbe(p, this, Qt::white, Kit::radius::panel);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // Counts when the button is released over the card; dragging off it before letting go
        // cancels the click.
        if (onClick && rect().contains(e->position().toPoint()))
            onClick();
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        if (onClick && KlickFlaeche::istAusloeser(e))
            onClick();
        else
            QWidget::keyPressEvent(e);
    }

private:
    Kit::Role m_farbe;
    QLabel* m_text = nullptr;
};

} // namespace

BannerStapel::BannerStapel(SpeicherStand stores, SyncEngine& sync, UserDefaults& defaults, QWidget* parent)
    : QWidget(parent)
    , m_stores(stores)
    , m_sync(sync)
    , m_defaults(defaults)
{
    auto* stapel = new QVBoxLayout(this);
    stapel->setContentsMargins(Kit::space::card, Kit::space::row, Kit::space::card, Kit::space::row);
    // The first callback builds the card of a key, the second updates an existing one. The cast
    // holds because karte() creates nothing but BannerKarte.
    m_liste = new ZeilenListe([this](const QString& s) { return karte(s); },
                              [this](QWidget* w, const QString& s) { static_cast<BannerKarte*>(w)->setText(gezeigt(s).text); });
    m_liste->setAlleBauen();
    m_liste->setAbstand(Kit::space::row);
    stapel->addWidget(m_liste);
    connect(&m_sync, &SyncEngine::konflikteChanged, this, &BannerStapel::aktualisieren);
    connect(&m_sync, &SyncEngine::kontoChanged, this, &BannerStapel::aktualisieren);
    connect(&m_sync, &SyncEngine::nichtGesichertChanged, this, &BannerStapel::aktualisieren);
    // Projects and sessions are watched for their number too, which verbindungText names.
    connect(&m_stores.projekte, &ProjectStore::projectsChanged, this, &BannerStapel::aktualisieren);
    connect(&m_stores.sitzungen, &SessionStore::sessionsChanged, this, &BannerStapel::aktualisieren);
    // The stores differ in type, so the common base is spelled out for the list. The user store is
    // in this loop but not in the next, as karten() asks it for no refused change.
    for (SpeicherStelle* s : std::initializer_list<SpeicherStelle*>{&m_stores.projekte, &m_stores.sitzungen, &m_stores.personen,
                                                                   &m_stores.benutzer}) {
        connect(s, &SpeicherStelle::speicherFehlerChanged, this, &BannerStapel::aktualisieren);
        connect(s, &SpeicherStelle::geladen, this, &BannerStapel::aktualisieren);
    }
    for (Store* s : std::initializer_list<Store*>{&m_stores.projekte, &m_stores.sitzungen, &m_stores.personen})
        connect(s, &Store::abgelehntChanged, this, &BannerStapel::aktualisieren);
    // Needed for a start without banners: the list computed then equals the empty m_gezeigt, so
    // aktualisieren returns before it reaches setVisible.
    hide();
    aktualisieren();
}

QString BannerStapel::konfliktText() const
{
    return tr("%n Sync-Konflikte — dein Stand wurde gesichert. Tippen zum Auflösen.", nullptr,
              int(m_sync.konflikte().size()));
}

QString BannerStapel::verbindungText() const
{
    // Each count on its own, so English can say one or many for both.
    return tr("Kein Server verbunden — %1 und %2 liegen nur auf diesem Rechner. Zugangsdaten in den Einstellungen eintragen.")
        .arg(tr("%n Transkripte", nullptr, int(m_stores.sitzungen.sessions().size())),
             tr("%n Projekte", nullptr, int(m_stores.projekte.projects().size())));
}

QString BannerStapel::entwuerfeBeiseiteText(const QString& pfad)
{
    return tr("Die Notiz-Entwürfe waren beschädigt: benutzer.json liegt jetzt als %1 beiseite, und die Entwürfe "
              "beginnen leer. Wer die alten braucht, findet ihren Text dort.")
        .arg(isoliert(QDir::toNativeSeparators(pfad)));
}

QString BannerStapel::nichtGesichertText(const QString& zeile) const
{
    // Both values go into one arg() call, which fills the places in a single pass. With chained
    // calls a "%2" inside the sync engine's line would be taken for a placeholder.
    return tr("Sync: %1. Die Sicherung gehört in den Ordner %2 — dort Schreibrechte oder Platz schaffen; der nächste "
              "Sync versucht es erneut.")
        .arg(zeile, isoliert(QDir::toNativeSeparators(KonfliktSicherung(m_sync.datenOrdner()).konfliktDir())));
}

QStringList BannerStapel::texte() const
{
    QStringList out;
    // Reads the labels actually on screen, found by the object name BannerKarte gives them. The
    // result is used unchecked, so every row of the list has to contain such a label.
    for (const QWidget* karte : m_liste->zeilen())
        out << karte->findChild<QLabel*>(QStringLiteral("bannerText"))->text();
    return out;
}

// Works out the banners wanted now without touching the ones shown. The order of the push_back
// calls is the order on screen: failed loads first, then failed saves and refused changes, then
// sync matters.
std::vector<BannerStapel::Karte> BannerStapel::karten() const
{
    std::vector<Karte> out;
    const QString warnung = QStringLiteral("exclamationmark.triangle.fill");
    // Every store whose file did not load, with the backup it can go back to.
    const auto laden = [&](const QString& schluessel, const Store& store, const QString& text) {
        const auto& fehler = store.ladeFehler();
        if (!fehler)
            return;
        // The error is filled in before the backup sentence is appended, so each "%1" receives its
        // own value.
        QString zeile = text.arg(*fehler);
        // The backup is looked up in the folder of the store's own file, which gives the user a
        // full path to go to.
        if (const auto& sicherung = store.sicherung())
            zeile += u' ' + tr("Der Stand vor dem letzten Speichern liegt in %1.")
                                .arg(isoliert(QFileInfo(store.filePath()).dir().filePath(*sicherung)));
        out.push_back({schluessel, Kit::Role::red, warnung, zeile, false});
    };
    laden(QStringLiteral("projekteLaden"), m_stores.projekte,
          tr("Daten nicht geladen — Speichern ist gesperrt, damit nichts überschrieben wird. %1"));
    laden(QStringLiteral("transkripteLaden"), m_stores.sitzungen,
          tr("Transkripte nicht geladen — Speichern ist gesperrt, damit nichts überschrieben wird. %1"));
    laden(QStringLiteral("mitarbeiterLaden"), m_stores.personen,
          tr("Mitarbeiter nicht geladen — Speichern ist gesperrt, damit nichts überschrieben wird. %1"));
    // The drafts never lock for a damaged file: it moves aside and the run
    // starts empty, told here for this run; only a file that stays locks.
    if (const auto& fehler = m_stores.benutzer.ladeFehler())
        out.push_back({QStringLiteral("entwuerfeLaden"), Kit::Role::red, warnung, *fehler, false});
    if (const auto beiseite = m_stores.benutzer.beiseitegelegt())
        out.push_back({QStringLiteral("entwuerfeBeiseite"), Kit::Role::orange, warnung, entwuerfeBeiseiteText(*beiseite), false});
    // Shown until a save of that store succeeds again; the text tells one store's from another's.
    const QStringList speicherFehler = m_stores.speicherFehler();
    // The index keeps keys apart when two stores fail with the same words: "speichern:0:" and
    // "speichern:1:" precede the equal text. As the text is part of the key, a different message
    // gets a new card.
    for (qsizetype i = 0; i < speicherFehler.size(); ++i)
        out.push_back({u"speichern:%1:"_s.arg(i) + speicherFehler[i], Kit::Role::red, warnung, speicherFehler[i], false});
    // A change refused because it could not have been saved, until the store takes the next one.
    for (const Store* s : std::initializer_list<const Store*>{&m_stores.projekte, &m_stores.sitzungen, &m_stores.personen})
        if (const auto& abgelehnt = s->abgelehnt())
            out.push_back({u"abgelehnt:"_s + *abgelehnt, Kit::Role::red, warnung, *abgelehnt, false});
    // Local state a conflict could not back up stays here unsent: named where the user is, not only in the settings.
    for (const QString& zeile : m_sync.nichtGesichert())
        out.push_back({u"nichtGesichert:"_s + zeile, Kit::Role::red, warnung, nichtGesichertText(zeile), false});
    // The key is fixed and the number appears in the text alone, so going from 2 to 3 conflicts
    // rewrites the label and keeps the card that may hold the focus. This is the one banner with a
    // chevron.
    if (!m_sync.konflikte().empty())
        out.push_back({QStringLiteral("konflikte"), Kit::Role::orange, QStringLiteral("arrow.triangle.branch"), konfliktText(), true});
    // Both conditions are needed: without the stored flag, which counts as false when missing,
    // someone who has never set up an account would be warned about losing one.
    if (!m_sync.kontoAktuell() && m_defaults.boolValue(QStringLiteral("hatteServerKonto"), false))
        out.push_back({QStringLiteral("verbindung"), Kit::Role::orange, QStringLiteral("icloud.slash"), verbindungText(), false});
    return out;
}

const BannerStapel::Karte& BannerStapel::gezeigt(const QString& schluessel) const
{
    // The key must be in m_gezeigt, for the result of the search is used unchecked. That holds for
    // the list's callbacks because aktualisieren takes the keys from there. The reference ends
    // with the next exchange of m_gezeigt.
    return *std::ranges::find(m_gezeigt, schluessel, &Karte::schluessel);
}

QWidget* BannerStapel::karte(const QString& schluessel)
{
    const Karte& k = gezeigt(schluessel);
    auto* karte = new BannerKarte(k.farbe, k.symbol, k.text, k.chevron);
    // Captures the stack and not the banner k, which is replaced whenever the conditions change.
    if (k.chevron)
        karte->onClick = [this] { Q_EMIT konflikteOeffnen(); };
    return karte;
}

void BannerStapel::aktualisieren()
{
    // Every store change lands here; a banner whose condition holds on keeps
    // its card, and only its text follows (a card may be what was clicked).
    std::vector<Karte> neu = karten();
    // The comparison covers every field and the order, so a changed text alone is enough to go on;
    // an unrelated store change stops here.
    if (neu == m_gezeigt)
        return;
    // Must happen before setZeilen: the callbacks of the list look the new keys up in m_gezeigt
    // and would not find them in the old one.
    m_gezeigt = std::move(neu);
    std::vector<QString> schluessel;
    for (const Karte& k : m_gezeigt)
        schluessel.push_back(k.schluessel);
    m_liste->setZeilen(std::move(schluessel));
    // A hidden widget takes no room in a layout, so without banners the margins of the stack
    // disappear as well.
    setVisible(!m_gezeigt.empty());
}

} // namespace kx
