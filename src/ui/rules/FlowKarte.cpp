/*
 * Draws one rule as a card and passes clicks on to its owner as signals, without writing anything
 * itself. All content arrives through zeigen(), which copies the rule, sets the switch, name and
 * rule line, then hands the badges to a keyed row list and the hits to a fixed set of rows.
 * m_treffer and m_zeilen run in parallel: entry i of one is the hit behind text widget i of the
 * other, and kuerzen() writes the visible text from that pair. Working from these kept copies, a
 * resize can cut the texts afresh without a new evaluation.
 */
#include "ui/rules/FlowKarte.h"

#include "ui/kit/GekuerzteZeile.h"
#include "ui/kit/Kapsel.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/ZeilenListe.h"

#include <QCheckBox>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kx {

namespace {

QLabel* flowKartenText(Kit::Text stil, Kit::Role role, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setFont(Kit::font(stil, parent->font()));
    Kit::setTextRole(l, role);
    return l;
}

// The rule's name on one line, ending in "…" where the card is narrow.
GekuerzteZeile* flowKartenName(QWidget* parent)
{
    auto* l = new GekuerzteZeile(parent);
    l->setFont(Kit::font(Kit::Text::headline, parent->font()));
    Kit::setTextRole(l, Kit::Role::primary);
    return l;
}

QToolButton* flowKartenKnopf(const QString& symbol, const QString& name, QWidget* parent)
{
    auto* k = new QToolButton(parent);
    k->setAutoRaise(true);
    k->setIcon(QIcon(symbolPixmap(symbol, Kit::symbolPixels(11), Kit::colour(Kit::Role::secondary, parent->palette()),
                                  parent->devicePixelRatioF())));
    k->setAccessibleName(name);
    k->setFocusPolicy(Qt::StrongFocus);
    return k;
}

} // namespace

FlowKarte::FlowKarte(const QUuid& flowId, QWidget* parent)
    : RundeFlaeche(0.4, Kit::radius::card, parent)
    , m_flowId(flowId)
    , m_schalter(new QCheckBox(this))
    , m_name(flowKartenName(this))
    , m_badges(new ZeilenListe([this](const QString& art) { return badge(art); },
                               [this](QWidget* k, const QString& art) { badgeFuellen(static_cast<Kapsel*>(k), art); }, this))
    , m_bearbeiten(flowKartenKnopf(QStringLiteral("slider.horizontal.3"), tr("Flow bearbeiten"), this))
    , m_loeschen(flowKartenKnopf(QStringLiteral("trash"), tr("Flow löschen"), this))
    , m_regel(flowKartenText(Kit::Text::caption, Kit::Role::secondary, this))
    , m_hinweis(flowKartenText(Kit::Text::caption, Kit::Role::tertiary, this))
    , m_liste(new QVBoxLayout)
    , m_mehr(flowKartenText(Kit::Text::caption2, Kit::Role::tertiary, this))
{
    m_schalter->setAccessibleName(tr("Flow aktiv"));
    m_schalter->setObjectName(QStringLiteral("flowSchalter"));
    m_name->setObjectName(QStringLiteral("flowName"));
    m_regel->setObjectName(QStringLiteral("flowRegel"));
    m_hinweis->setObjectName(QStringLiteral("flowHinweis"));
    m_mehr->setObjectName(QStringLiteral("flowMehr"));
    m_bearbeiten->setObjectName(QStringLiteral("flowBearbeiten"));
    m_loeschen->setObjectName(QStringLiteral("flowLoeschen"));
    m_bearbeiten->setToolTip(tr("Flow bearbeiten"));
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(Kit::margins(Kit::space::card));
    spalte->setSpacing(Kit::space::row);
    auto* kopf = new QHBoxLayout;
    kopf->setSpacing(Kit::space::medium);
    kopf->addWidget(m_schalter);
    kopf->addWidget(m_name, 1);
    m_badges->setObjectName(QStringLiteral("flowBadges"));
    m_badges->setWaagerecht();
    m_badges->setAlleBauen();
    m_badges->setAbstand(Kit::space::row);
    kopf->addWidget(m_badges);
    kopf->addWidget(m_bearbeiten);
    kopf->addWidget(m_loeschen);
    spalte->addLayout(kopf);
    spalte->addWidget(m_regel);
    spalte->addWidget(m_hinweis);
    m_liste->setContentsMargins(0, 0, 0, 0);
    m_liste->setSpacing(Kit::space::capsuleGap);
    spalte->addLayout(m_liste);
    spalte->addWidget(m_mehr);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The widget takes ownership of the effect. deckkraft() and zeigen() cast graphicsEffect() to
    // this type unchecked, so it must not be removed or replaced by another kind.
    setGraphicsEffect(new QGraphicsOpacityEffect(this));

    // The switch shows the stored value; a click only asks, the area writes.
    connect(m_schalter, &QCheckBox::clicked, this, [this](bool an) {
        // Qt has already flipped the box when clicked arrives. Putting the stored value back first
        // means a refused write leaves the switch right; a successful one moves it through the
        // next zeigen(). setChecked() does not emit clicked, so neither this line nor zeigen()
        // sets off another request.
        m_schalter->setChecked(m_flow.aktiv);
        Q_EMIT aktivGewuenscht(m_flowId, an);
    });
    connect(m_bearbeiten, &QToolButton::clicked, this, [this] { Q_EMIT bearbeitenGewuenscht(m_flowId); });
    connect(m_loeschen, &QToolButton::clicked, this, [this] { Q_EMIT loeschenGewuenscht(m_flow); });
}

qreal FlowKarte::deckkraft() const
{
    return static_cast<QGraphicsOpacityEffect*>(graphicsEffect())->opacity();
}

std::vector<FlowKarte::Badge> FlowKarte::badgesVon(const Flow& flow)
{
    std::vector<Badge> out;
    // The action outweighs the mode: a rule whose action is statuswirksam gets the dialog badge
    // even if its mode is not viaPLDialog. For other actions the mode decides. kiAnalyse adds a
    // second badge below, so a rule has one or two.
    if (Flow::statuswirksam(flow.aktion) || flow.modus == Flow::Modus::viaPLDialog)
        out.push_back({QStringLiteral("plDialog"), tr("via PL-Dialog"), QStringLiteral("person.crop.circle.badge.checkmark"), Kit::Role::purple,
                       tr("Statuswirksam — wirkt nur nach Bestätigung im PL-Dialog.")});
    else
        out.push_back({QStringLiteral("direkt"), tr("direkt"), QStringLiteral("bolt"), Kit::Role::secondary,
                       tr("Unkritisch — läuft ohne Rückfrage (Benachrichtigung, Entwurf, Hinweis).")});
    if (flow.aktion == Flow::Aktion::kiAnalyse)
        out.push_back({QStringLiteral("manuell"), tr("nur manuell"), QStringLiteral("sparkles"), Kit::Role::orange,
                       tr("KI-Lauf: sammelt Treffer, startet aber nur auf ausdrückliche Auslösung.")});
    return out;
}

void FlowKarte::zeigen(const Flow& flow, const std::vector<const Flows::Treffer*>& treffer)
{
    m_flow = flow;
    m_schalter->setChecked(flow.aktiv);
    m_name->setVoll(Flows::nameAnzeige(flow.name));
    // A name is data: its tool tip never reads as markup.
    m_name->setToolTip(zumMessenBegrenzt(Flows::nameAnzeige(flow.name)).toHtmlEscaped());
    m_regel->setText(Flow::uiLabel(flow.trigger) + QStringLiteral(" → ") + Flow::uiLabel(flow.aktion));
    static_cast<QGraphicsOpacityEffect*>(graphicsEffect())->setOpacity(flow.aktiv ? 1.0 : inaktivDeckkraft);
    zeigeBadges(flow);
    // Hits of an earlier evaluation may still be at hand when a rule has been switched off; an
    // inactive card drops them here and shows the notice instead.
    zeigeTreffer(flow.aktiv ? treffer : std::vector<const Flows::Treffer*>{});
    if (!flow.aktiv)
        m_hinweis->setText(tr("Aus — wird nicht ausgewertet."));
    else if (treffer.empty())
        m_hinweis->setText(tr("Keine Treffer."));
    m_hinweis->setVisible(!flow.aktiv || treffer.empty());
}

void FlowKarte::zeigeBadges(const Flow& flow)
{
    // Must be filled before setZeilen(): the list's callbacks badge() and badgeFuellen() get just
    // the kind and look up the rest in m_badgeInhalt.
    m_badgeInhalt = badgesVon(flow);
    std::vector<QString> arten;
    for (const Badge& b : m_badgeInhalt)
        arten.push_back(b.art);
    m_badges->setZeilen(std::move(arten));
}

QWidget* FlowKarte::badge(const QString& art)
{
    auto* k = new Kapsel;
    k->setObjectName(QStringLiteral("flowBadge"));
    k->setInsets(6, 2);
    badgeFuellen(k, art);
    return k;
}

void FlowKarte::badgeFuellen(Kapsel* k, const QString& art)
{
    const auto b = std::ranges::find(m_badgeInhalt, art, &Badge::art);
    if (b == m_badgeInhalt.end())
        return;
    k->setTeile({{.symbol = b->symbol, .symbolPoints = 9, .role = b->farbe},
                 {.text = b->text, .style = Kit::Text::caption2, .role = b->farbe}});
    k->setFuellung(Kapsel::Fuellung{b->farbe, 0.15});
    k->setToolTip(b->tooltip);
    k->setAccessibleName(b->text);
}

// The hit rows are a fixed few: made once, then filled and shown as needed.
void FlowKarte::trefferZeilenBauen()
{
    for (int i = 0; i < maxZeilen; ++i) {
        TrefferZeile z;
        z.zeile = new QWidget(this);
        auto* reihe = new QHBoxLayout(z.zeile);
        reihe->setContentsMargins(0, 0, 0, 0);
        reihe->setSpacing(Kit::space::small);
        auto* pfeil = new QLabel(z.zeile);
        pfeil->setPixmap(symbolPixmap(QStringLiteral("arrow.turn.down.right"), Kit::symbolPixels(Kit::symbol::small),
                                      Kit::colour(Kit::Role::tertiary, palette()), devicePixelRatioF()));
        reihe->addWidget(pfeil);
        z.knopf = new QPushButton(z.zeile);
        z.knopf->setFlat(true);
        z.knopf->setCursor(Qt::PointingHandCursor);
        z.knopf->setAutoDefault(false);
        z.knopf->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; text-align: left; color: %1; }")
                                   .arg(Kit::colour(Kit::Role::accent, palette()).name()));
        // The lambda holds the row number, not the hit, because rows are reused: the hit is looked
        // up at the time of the click. The bounds test covers a row that has no hit at present.
        connect(z.knopf, &QPushButton::clicked, this, [this, i] {
            if (std::size_t(i) < m_treffer.size() && m_treffer[std::size_t(i)].aufgabeId)
                Q_EMIT aufgabeOeffnen(*m_treffer[std::size_t(i)].aufgabeId);
        });
        z.label = flowKartenText(Kit::Text::callout, Kit::Role::primary, z.zeile);
        // Button and label share the row; zeigeTreffer() shows one of them, and a hidden widget
        // takes no room in the layout. Ignored width keeps a long hit from widening the card.
        for (QWidget* text : {static_cast<QWidget*>(z.knopf), static_cast<QWidget*>(z.label)}) {
            text->setObjectName(QStringLiteral("trefferText"));
            text->setFont(Kit::font(Kit::Text::callout, font()));
            text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
            reihe->addWidget(text, 1);
        }
        m_liste->addWidget(z.zeile);
        m_trefferZeilen.push_back(z);
    }
}

void FlowKarte::zeigeTreffer(const std::vector<const Flows::Treffer*>& treffer)
{
    if (m_trefferZeilen.empty())
        trefferZeilenBauen();
    m_treffer.clear();
    m_zeilen.clear();
    // With 8 hits gezeigt is 5. With 2 it is 2, and rows 2 to 4 are hidden and get no entry in
    // m_treffer or m_zeilen, which keeps those two the same length.
    const std::size_t gezeigt = std::min<std::size_t>(treffer.size(), maxZeilen);
    for (std::size_t i = 0; i < m_trefferZeilen.size(); ++i) {
        const TrefferZeile& z = m_trefferZeilen[i];
        z.zeile->setVisible(i < gezeigt);
        if (i >= gezeigt)
            continue;
        const Flows::Treffer& t = *treffer[i];
        m_treffer.push_back({t.text, t.aufgabeId});
        // A hit on a task opens it; the others are plain text.
        QWidget* text = t.aufgabeId ? static_cast<QWidget*>(z.knopf) : static_cast<QWidget*>(z.label);
        z.knopf->setVisible(t.aufgabeId.has_value());
        z.label->setVisible(!t.aufgabeId);
        // The accessible name carries the full text; the visible one is set by kuerzen() at the
        // end and may be cut.
        text->setAccessibleName(t.text);
        m_zeilen.push_back(text);
    }
    // The count is made signed before subtracting: 8 hits give 3, while 2 hits give -3 and the
    // line is hidden. Unsigned, 2 - 5 would wrap to a huge number and be shown.
    const auto weitere = qint64(treffer.size()) - maxZeilen;
    m_mehr->setText(tr("… und %1 weitere").arg(weitere));
    m_mehr->setVisible(weitere > 0);
    kuerzen();
}

void FlowKarte::resizeEvent(QResizeEvent* event)
{
    RundeFlaeche::resizeEvent(event);
    kuerzen();
}

// Hit texts stay on one line, cut at the card's edge.
void FlowKarte::kuerzen()
{
    // The room for the text is reckoned from the card's own width less side margins, arrow and
    // gaps, so it does not depend on the rows having been laid out yet. The floor of 40 keeps a
    // usable width when the card is still tiny or the difference turns negative.
    const int breite = std::max(40, width() - 2 * Kit::space::card - Kit::symbolPixels(Kit::symbol::small) - 2 * Kit::space::small);
    for (std::size_t i = 0; i < m_zeilen.size(); ++i) {
        // Cuts from the full text in m_treffer, not from what the widget shows, so a card that
        // grows gets its words back.
        const QString text = QFontMetrics(m_zeilen[i]->font()).elidedText(m_treffer[i].text, Qt::ElideRight, breite);
        // A push button reads an ampersand as the mark of a shortcut letter; a label without a
        // buddy does not. Hence the button text goes through woertlich() and the label text is set
        // as it is.
        if (auto* knopf = qobject_cast<QPushButton*>(m_zeilen[i]))
            knopf->setText(Kit::woertlich(text));
        else if (auto* label = qobject_cast<QLabel*>(m_zeilen[i]))
            label->setText(text);
    }
}

} // namespace kx
