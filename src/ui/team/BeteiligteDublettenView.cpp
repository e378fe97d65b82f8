/*
 * Lists pairs of participants in the current project that look like duplicates and lets the user
 * merge a pair, swap its direction or mark it as no duplicate. Each projectsChanged signal fetches
 * the pairs anew and hands their keys to the row list, which calls back to build or refresh a
 * frame per key. A frame replaces its card only when something the card shows has changed. Merging
 * and dismissing go through the project access and report a refusal; swapping the direction is
 * state of this view alone and leaves the project untouched.
 */
#include "ui/team/BeteiligteDublettenView.h"

#include "base/Isoliert.h"
#include "model/ProjektTeam.h"
#include "stores/ProjectStore.h"
#include "ui/kit/Kapsel.h"
#include "ui/kit/Kit.h"
#include "ui/kit/RundeFlaeche.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/ZeilenListe.h"
#include "ui/team/TeamTeile.h"
#include "ui/kit/NichtUebernommen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>

namespace kx {

namespace {

QPushButton* kleinerKnopf(const QString& symbol, const QString& text, Kit::Role tint, const char* name, QWidget* parent)
{
    auto* k = new QPushButton(text, parent);
    k->setObjectName(QString::fromLatin1(name));
    k->setIcon(QIcon(symbolPixmap(symbol, Kit::symbolPixels(10), Kit::colour(tint, k->palette()), k->devicePixelRatioF())));
    k->setFont(Kit::font(Kit::Text::caption, k->font()));
    Kit::setTextRole(k, tint);
    // Push buttons in a dialog are auto-default, so without this Return could trigger a merge or a
    // dismissal.
    k->setAutoDefault(false);
    return k;
}

// A participant's side of a pair: the target gets a green border.
class DublettenSeite : public QWidget {
public:
    DublettenSeite(bool ziel, QWidget* parent) : QWidget(parent), m_ziel(ziel) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The 1.5 wide pen is centred on the outline and reaches 0.75 beyond it; the inset of 1
        // keeps the border from being clipped at the widget's edge.
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
        painter.setBrush(Kit::withAlpha(Kit::colour(Kit::Role::quaternary, palette()), Kit::alpha::fieldFill));
        painter.setPen(m_ziel ? QPen(Kit::colour(Kit::Role::green, palette()), 1.5) : Qt::NoPen);
        painter.drawRoundedRect(r, Kit::radius::row, Kit::radius::row);
    }

private:
    bool m_ziel;
};

} // namespace

BeteiligteDublettenView::BeteiligteDublettenView(const TeamZugriff& zugriff, QWidget* parent)
    : SheetFrame(QStringLiteral("person.2.badge.gearshape"), tr("Team-Dubletten"), parent)
    , m_z(zugriff)
{
    // The order matters: setModal(false) resets the window modality, so the window-modal setting
    // has to follow it. The sheet then blocks the window it belongs to, not the whole application.
    setModal(false);
    setWindowModality(Qt::WindowModal);
    Kit::setBlattGroesse(*this, {560, 420}, {640, 560});
    setUntertitel(
        tr("Beim Zusammenführen wandern ALLE Verweise (Zuweisungen, Verantwortungen, Risiko-Owner, RACI, Kontext) zum Ziel — "
           "nichts geht verloren. „Kein Duplikat“ merkt sich das Paar dauerhaft."));
    m_anzahl = TeamTeile::kapsel({}, Kit::Role::orange, Kit::Role::orange, Kit::alpha::capsule, this);
    m_anzahl->setObjectName(QStringLiteral("anzahl"));
    addKopfWidget(m_anzahl);
    addFertig()->setObjectName(QStringLiteral("fertig"));
    // A hidden parent for replaced cards, which leave their frame at once but live on until the
    // event loop deletes them.
    m_ablage = new QWidget(this);
    m_ablage->hide();

    inhalt()->setSpacing(Kit::space::medium);
    m_leer = TeamTeile::text(tr("Keine (weiteren) Dubletten erkannt — das Team ist sauber."), Kit::Text::body,
                             Kit::Role::secondary, this);
    m_leer->setObjectName(QStringLiteral("leer"));
    m_leer->setWordWrap(true);
    inhalt()->addWidget(m_leer);
    // The first callback makes the frame for a key, the second refreshes a frame already there.
    // The frame stays and only the card inside it is exchanged, so both go through paarZeigen().
    m_liste = new ZeilenListe(
        [this](const QString& key) {
            auto* rahmen = new QWidget;
            rahmen->setProperty("paarKey", key);
            auto* stapel = new QVBoxLayout(rahmen);
            stapel->setContentsMargins(0, 0, 0, 0);
            paarZeigen(rahmen, key);
            return rahmen;
        },
        [this](QWidget* rahmen, const QString& key) { paarZeigen(rahmen, key); }, this);
    m_liste->setAbstand(Kit::space::medium);
    inhalt()->addWidget(m_liste);

    connect(&m_z.projects, &ProjectStore::projectsChanged, this, &BeteiligteDublettenView::aktualisieren);
    // The first fill comes last because it uses the counter, the empty text and the list created
    // above.
    aktualisieren();
}

// Without a current project the pairs are empty, which hides the counter and shows the empty text.
// Directions the user has swapped are not reset here, so they outlast a refresh.
void BeteiligteDublettenView::aktualisieren()
{
    const Project* p = m_z.current();
    m_paare = p ? p->beteiligteDubletten() : std::vector<Project::BeteiligtenDublette>{};
    m_anzahl->setVisible(!m_paare.empty());
    m_anzahl->setTeile({{.symbol = {}, .text = tr("%n Paare", nullptr, int(m_paare.size())), .style = Kit::Text::caption2,
                         .bold = true, .symbolPoints = 9, .role = Kit::Role::orange, .alpha = 1.0}});
    m_leer->setVisible(m_paare.empty());
    std::vector<QString> keys;
    m_stellen.clear();
    for (const auto& paar : m_paare) {
        const QString key = paar.id();
        if (m_stellen.contains(key))
            continue;
        m_stellen.insert(key, qsizetype(keys.size()));
        keys.push_back(key);
    }
    // Comes last: the row callbacks read m_paare and m_stellen, so both must already describe the
    // new state.
    m_liste->setZeilen(std::move(keys));
}

// Brings one frame up to date. It joins everything the card shows into one text, compares that
// with the text stored on the frame and builds a new card only if they differ, so a change
// elsewhere in the project leaves the card and its keyboard focus alone. A key without a pair, or
// a missing project, leaves the frame as it is.
void BeteiligteDublettenView::paarZeigen(QWidget* rahmen, const QString& key)
{
    const Project* p = m_z.current();
    const qsizetype stelle = m_stellen.value(key, -1);
    if (!p || stelle < 0)
        return;
    const Project::BeteiligtenDublette& paar = m_paare[std::size_t(stelle)];
    // What the card shows: the direction, both sides with their references, and the right to merge.
    const auto [quelle, ziel] = ProjektTeam::richtung(paar, m_umgekehrt.contains(key));
    // Anything newly shown on the card must be added here too, or a change to it would leave the
    // old card standing. The source goes in before the target, so swapping the direction alone
    // already gives a different text.
    QStringList stand{QString::number(paar.score), paar.grund, QString::number(p->darfStrukturAendern())};
    for (const Beteiligter* b : {&quelle, &ziel})
        stand << b->id.toString() << b->name << b->funktion << b->organisation
              << (b->personId ? b->personId->toString() : QString()) << ProjektTeam::kennung(*p, *b)
              << ProjektTeam::verweise(p, *b);
    // The separator keeps neighbouring fields apart: without it, function "ab" with organisation
    // "c" would read the same as "a" with "bc".
    const QString neu = stand.join(QChar(0x1f));
    // A new frame has no such property and yields an empty text, while the joined one contains at
    // least its separators; the first card is therefore built in any case.
    if (rahmen->property("stand").toString() == neu)
        return;
    rahmen->setProperty("stand", neu);
    // Later, not now: the card's own button may be what asked for the change.
    if (auto* alt = rahmen->findChild<QWidget*>(QStringLiteral("paarKarte"), Qt::FindDirectChildrenOnly)) {
        // Reparenting takes the old card out of the frame's layout immediately. Otherwise it would
        // sit beside the new one until its deletion, and a search for "paarKarte" could still find
        // it.
        alt->setParent(m_ablage);
        alt->deleteLater();
    }
    QWidget* karte = paarKarte(*p, paar);
    karte->setObjectName(QStringLiteral("paarKarte"));
    rahmen->layout()->addWidget(karte);
}

// Builds the card without a parent; the caller's layout gives it one. The buttons capture ids and
// the key by value, since m_paare is replaced on every refresh and a reference into it would
// dangle.
QWidget* BeteiligteDublettenView::paarKarte(const Project& p, const Project::BeteiligtenDublette& paar)
{
    const QString key = paar.id();
    const auto [quelle, ziel] = ProjektTeam::richtung(paar, m_umgekehrt.contains(key));
    auto* karteFlaeche = new RundeFlaeche(Kit::alpha::fieldFill, Kit::radius::panel);
    auto* spalte = new QVBoxLayout(karteFlaeche);
    spalte->setContentsMargins(Kit::margins(Kit::space::card));
    spalte->setSpacing(Kit::space::row);

    auto* kopf = new QHBoxLayout;
    kopf->addWidget(TeamTeile::kapsel(tr("Ähnlichkeit %1 %").arg(paar.score), Kit::Role::orange, Kit::Role::orange,
                                      Kit::alpha::capsule, karteFlaeche));
    kopf->addWidget(TeamTeile::text(paar.grund, Kit::Text::caption, Kit::Role::secondary, karteFlaeche));
    kopf->addStretch(1);
    spalte->addLayout(kopf);

    auto* seiten = new QHBoxLayout;
    seiten->addWidget(karte(p, quelle, false, karteFlaeche), 1);
    seiten->addWidget(TeamTeile::symbol(QStringLiteral("arrow.right"), 12, Kit::Role::secondary, 1.0, karteFlaeche));
    seiten->addWidget(karte(p, ziel, true, karteFlaeche), 1);
    spalte->addLayout(seiten);

    // Both names go into a single arg() call: with chained calls, a "%2" inside the first name
    // would be replaced by the second name.
    auto* satz = TeamTeile::text(tr("„%1“ geht auf in „%2“ — Name und Kennung des Ziels bleiben, alle Verweise wandern mit.")
                                     .arg(isoliert(ProjektTeam::kurzName(quelle.name)), isoliert(ProjektTeam::kurzName(ziel.name))),
                                 Kit::Text::caption, Kit::Role::secondary, karteFlaeche);
    satz->setObjectName(QStringLiteral("satz"));
    satz->setWordWrap(true);
    spalte->addWidget(satz);

    auto* knoepfe = new QHBoxLayout;
    auto* uebernehmen = kleinerKnopf(QStringLiteral("arrow.triangle.merge"), tr("Übernehmen"), Kit::Role::green,
                                     "uebernehmen", karteFlaeche);
    // Merging participants is a structure decision: only where darfStrukturAendern() holds.
    const bool darf = p.darfStrukturAendern();
    uebernehmen->setEnabled(darf);
    // Qt shows tooltips on disabled widgets as well, so the user can still learn why merging is
    // not available.
    uebernehmen->setToolTip(darf ? tr("Führt die Zusammenlegung in der angezeigten Richtung aus")
                                 : tr("Beteiligte zusammenlegen nur für Projekt-Admins"));
    // These ids fix the direction the card displays. Swapping it builds a new card with the ids
    // exchanged, so a click merges the way the sentence above the buttons says.
    connect(uebernehmen, &QPushButton::clicked, this,
            [this, q = quelle.id, z = ziel.id] { zusammenfuehren(q, z); });
    knoepfe->addWidget(uebernehmen);
    auto* umkehrenKnopf = kleinerKnopf(QStringLiteral("arrow.left.arrow.right"), tr("Richtung umkehren"), Kit::Role::primary,
                                       "umkehren", karteFlaeche);
    umkehrenKnopf->setToolTip(tr("Tauscht nur die Ansicht — es wird noch nichts ausgeführt"));
    connect(umkehrenKnopf, &QPushButton::clicked, this, [this, key] { umkehren(key); });
    knoepfe->addWidget(umkehrenKnopf);
    auto* kein = kleinerKnopf(QStringLiteral("xmark"), tr("Kein Duplikat"), Kit::Role::red, "keinDuplikat", karteFlaeche);
    connect(kein, &QPushButton::clicked, this, [this, key] { keinDuplikat(key); });
    knoepfe->addWidget(kein);
    knoepfe->addStretch(1);
    spalte->addLayout(knoepfe);
    return karteFlaeche;
}

// One side of the pair. Identifier, function and organisation get no label when empty, so they
// leave no gap; the reference summary is added in any case. The object names "ziel" and "quelle"
// tell the two sides apart.
QWidget* BeteiligteDublettenView::karte(const Project& p, const Beteiligter& b, bool istZiel, QWidget* parent)
{
    auto* seite = new DublettenSeite(istZiel, parent);
    seite->setObjectName(istZiel ? QStringLiteral("ziel") : QStringLiteral("quelle"));
    auto* spalte = new QVBoxLayout(seite);
    spalte->setContentsMargins(Kit::margins(Kit::space::medium));
    spalte->setSpacing(Kit::space::tiny);
    auto* zeile = new QHBoxLayout;
    zeile->setSpacing(Kit::space::small);
    const QString kennung = ProjektTeam::kennung(p, b);
    if (!kennung.isEmpty()) {
        auto* k = TeamTeile::text(kennung, Kit::Text::caption, Kit::Role::tertiary, seite);
        k->setObjectName(QStringLiteral("kennung"));
        k->setFont(Kit::monospaced(k->font()));
        zeile->addWidget(k);
    }
    auto* name = TeamTeile::text(b.name, Kit::Text::body, Kit::Role::primary, seite);
    name->setObjectName(QStringLiteral("name"));
    name->setFont(Kit::bold(name->font()));
    // The stretch gives the name the spare width and pushes the link symbol and the target capsule
    // to the right edge.
    zeile->addWidget(name, 1);
    if (b.personId) {
        auto* link = TeamTeile::symbol(QStringLiteral("link.circle.fill"), 11, Kit::Role::accent, 1.0, seite);
        link->setToolTip(tr("Mit dem Mitarbeiter-Pool verknüpft"));
        zeile->addWidget(link);
    }
    if (istZiel)
        zeile->addWidget(TeamTeile::kapsel(tr("ZIEL"), Kit::Role::green, Kit::Role::green, Kit::alpha::capsule, seite));
    spalte->addLayout(zeile);
    if (!b.funktion.isEmpty()) {
        auto* f = TeamTeile::text(b.funktion, Kit::Text::caption, Kit::Role::secondary, seite);
        f->setWordWrap(true);
        // Room for two lines and a little slack: a line spacing of 16 gives 34 pixels. Longer text
        // is cut off there, so a wordy function can't stretch the card.
        f->setMaximumHeight(f->fontMetrics().lineSpacing() * 2 + 2);
        spalte->addWidget(f);
    }
    if (!b.organisation.isEmpty())
        spalte->addWidget(TeamTeile::text(b.organisation, Kit::Text::caption, Kit::Role::tertiary, seite));
    auto* verweise = TeamTeile::text(ProjektTeam::verweise(&p, b), Kit::Text::caption, Kit::Role::tertiary, seite);
    verweise->setObjectName(QStringLiteral("verweise"));
    spalte->addWidget(verweise);
    return seite;
}

void BeteiligteDublettenView::umkehren(const QString& key)
{
    // Toggles the key: remove() reports whether it was there, so the first click inserts it and
    // the second takes it out again. The refresh then rebuilds just this pair's card, as the text
    // of the others stays the same.
    if (!m_umgekehrt.remove(key))
        m_umgekehrt.insert(key);
    aktualisieren();
}

// The ids refer to the copies held by the button's connection. They stay valid even if the change
// replaces the card during the call, because the old card is only deleted later.
void BeteiligteDublettenView::zusammenfuehren(const QUuid& quelle, const QUuid& ziel)
{
    if (!m_z.aendern([&](Project& p) { p.beteiligteZusammenfuehren(quelle, ziel); }))
        NichtUebernommen::melden(this, m_z.projects, m_z.projectId);
}

// Takes the pair's key rather than two ids, so the direction currently shown plays no part.
void BeteiligteDublettenView::keinDuplikat(const QString& key)
{
    if (!m_z.aendern([&](Project& p) { return ProjektTeam::keinDuplikatMerken(p, key); }))
        NichtUebernommen::melden(this, m_z.projects, m_z.projectId);
}

// The frames the list holds, in the order it returns them, as plain widgets.
QList<QWidget*> BeteiligteDublettenView::paare() const
{
    QList<QWidget*> out;
    for (QWidget* w : m_liste->zeilen())
        out << w;
    return out;
}

// Gives the frame, not the card. The card inside may be exchanged at any refresh, so look it up
// anew instead of keeping a pointer to it.
QWidget* BeteiligteDublettenView::paar(const QString& key) const
{
    return m_liste->zeile(key);
}

} // namespace kx
