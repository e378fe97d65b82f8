/*
 * Builds and updates one candidate row: a switch, a symbol, a title and small labels in a tinted
 * box. A row comes from one of two factories, which create the labels their kind needs and then
 * call the matching zeige method; calling that method again later refreshes the same row. User
 * input leaves through two signals, one for the switch and one for the gate, while values set by
 * the program change the display without a signal. Each zeige method needs a row of its own kind,
 * because the other kind's labels stay null.
 */
#include "ui/meeting/UebernahmeZeile.h"

#include "base/Isoliert.h"
#include "base/ZahlText.h"
#include "model/Todo.h"
#include "ui/kit/Kapsel.h"
#include "ui/kit/SymbolIcon.h"

#include <QCheckBox>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kx {

namespace {

struct TypBild {
    QString symbol;
    Kit::Role role;
    QString text;
};

TypBild typBild(Rueckmeldung::Typ typ)
{
    switch (typ) {
    case Rueckmeldung::Typ::erledigt:
        // tr is called through the class because a free function has no translation context of its
        // own.
        return {u"checkmark.circle"_s, Kit::Role::green, UebernahmeZeile::tr("erledigt")};
    case Rueckmeldung::Typ::verzoegerung:
        return {u"clock.badge.exclamationmark"_s, Kit::Role::orange, UebernahmeZeile::tr("Verzögerung")};
    // Catches every type not named above, so a type added later would also read "Thema" in red.
    default:
        return {u"exclamationmark.bubble"_s, Kit::Role::red, UebernahmeZeile::tr("Thema")};
    }
}

} // namespace

UebernahmeZeile::UebernahmeZeile(QWidget* parent)
    : QWidget(parent)
    , m_schalter(new QCheckBox(this))
    , m_symbol(new QLabel(this))
    , m_titel(new QLabel(this))
    , m_aussage(new QLabel(this))
    , m_markenZeile(new QHBoxLayout)
{
    m_schalter->setObjectName(QStringLiteral("schalter"));
    // Plain text keeps characters such as < in a title from being read as markup.
    m_titel->setTextFormat(Qt::PlainText);
    m_titel->setWordWrap(true);
    m_aussage->setTextFormat(Qt::PlainText);
    m_aussage->setWordWrap(true);
    m_aussage->setFont(Kit::font(Kit::Text::callout, font()));
    // Stays hidden in task rows; zeigeRueckmeldung shows it when there is a statement.
    m_aussage->hide();
    m_markenZeile->setContentsMargins({});
    m_markenZeile->setSpacing(Kit::space::medium);
    // The stretch stays the last item and pushes the labels to the left; addMarke relies on it
    // being there.
    m_markenZeile->addStretch(1);

    auto* spalte = new QVBoxLayout;
    spalte->setContentsMargins({});
    spalte->setSpacing(Kit::space::tiny);
    spalte->addWidget(m_titel);
    spalte->addWidget(m_aussage);
    spalte->addLayout(m_markenZeile);
    auto* reihe = new QHBoxLayout(this);
    reihe->setContentsMargins(Kit::margins(Kit::space::row));
    reihe->setSpacing(Kit::space::medium);
    reihe->addWidget(m_schalter, 0, Qt::AlignTop);
    reihe->addWidget(m_symbol, 0, Qt::AlignTop);
    reihe->addLayout(spalte, 1);

    // setAktiv casts graphicsEffect() to this type without a check, so the effect must be in place
    // before the first call and must not be swapped for another kind.
    setGraphicsEffect(new QGraphicsOpacityEffect(this));
    // Runs for user clicks. The box already holds the new state here, so setAktiv just adjusts the
    // opacity before the signal goes out.
    connect(m_schalter, &QCheckBox::toggled, this, [this](bool an) {
        setAktiv(an);
        Q_EMIT aktivGeaendert(an);
    });
}

// The row is returned without a parent, so the caller has to place it in a layout or delete it.
// The order of the addMarke calls is the order on screen and in marken().
UebernahmeZeile* UebernahmeZeile::fuerKandidat(const MeetingUebernahme::TaskKandidat& k, const Project* projekt)
{
    auto* z = new UebernahmeZeile;
    z->m_dublette = z->addMarke();
    z->m_owner = z->addMarke();
    z->m_faellig = z->addMarke();
    z->m_gate = z->addMarke();
    z->m_gateMenu = new QMenu(z);
    z->m_gate->setObjectName(QStringLiteral("gateKapsel"));
    z->m_gateMenu->setObjectName(QStringLiteral("gateMenu"));
    z->m_gate->setInteraktiv(true);
    z->m_gate->setMenu(z->m_gateMenu);
    z->m_gate->setToolTip(tr("Gate"));
    // The menu is filled each time it opens, so it reflects the gates and the choice of that
    // moment.
    connect(z->m_gateMenu, &QMenu::aboutToShow, z, &UebernahmeZeile::gateMenuFuellen);
    z->zeigeKandidat(k, projekt);
    return z;
}

void UebernahmeZeile::zeigeKandidat(const MeetingUebernahme::TaskKandidat& k, const Project* projekt)
{
    setSymbol(k.art == ProjektAufgabe::Art::topic ? u"circle.dashed"_s : u"checklist"_s, Kit::Role::secondary);
    m_titel->setText(k.titel);
    // The check box has no text of its own, so a screen reader needs the title as its name.
    m_schalter->setAccessibleName(k.titel);
    // A label without a value is hidden but keeps its old text, which is why marken() skips hidden
    // ones.
    m_dublette->setVisible(k.dublette);
    if (k.dublette)
        setMarke(m_dublette, u"exclamationmark.circle"_s, tr("ähnlich schon im Board"), Kit::Role::orange);
    m_owner->setVisible(!k.ownerName.isEmpty());
    if (!k.ownerName.isEmpty())
        setMarke(m_owner, k.beteiligterId ? u"person.fill"_s : u"person"_s, k.ownerName,
                 k.beteiligterId ? Kit::Role::accent : Kit::Role::secondary);
    m_faellig->setVisible(k.faellig.has_value());
    if (k.faellig)
        setMarke(m_faellig, u"calendar"_s, Todo::isoDay.format(*k.faellig), Kit::Role::secondary);
    // Has to come before setGate, which looks the id up in this list. Without a project the list
    // is empty.
    m_gates = projekt ? projekt->gateFolge() : std::vector<ProjektGate>{};
    setGate(k.gateId);
    setAktiv(k.aktiv);
}

UebernahmeZeile* UebernahmeZeile::fuerRueckmeldung(const MeetingUebernahme::RueckmeldungKandidat& k)
{
    auto* z = new UebernahmeZeile;
    // Set before the height limit, which is measured from the title's font.
    z->m_titel->setFont(Kit::bold(z->font()));
    // At most two lines of the task title.
    z->m_titel->setMaximumHeight(2 * QFontMetrics(z->m_titel->font()).lineSpacing());
    z->m_typ = z->addMarke();
    // Replaces the zero side inset from addMarke, because this label gets a filled background that
    // needs room around the text.
    z->m_typ->setInsets(6, 1);
    z->m_rest = z->addMarke();
    z->zeigeRueckmeldung(k);
    return z;
}

void UebernahmeZeile::zeigeRueckmeldung(const MeetingUebernahme::RueckmeldungKandidat& k)
{
    const TypBild bild = typBild(k.typ);
    setSymbol(bild.symbol, bild.role);
    m_titel->setText(k.aufgabenTitel);
    m_schalter->setAccessibleName(k.aufgabenTitel);
    m_aussage->setText(k.aussage);
    m_aussage->setVisible(!k.aussage.isEmpty());
    // The empty symbol makes setMarke build a text part alone.
    setMarke(m_typ, QString(), bild.text, bild.role);
    m_typ->setFuellung(Kapsel::Fuellung{bild.role, Kit::alpha::capsule});
    m_rest->setVisible(k.restaufwandPT.has_value());
    if (k.restaufwandPT)
        setMarke(m_rest, QString(),
                 tr("Rest %1 PT").arg(ZahlText::pt(*k.restaufwandPT)),
                 Kit::Role::orange);
    setAktiv(k.aktiv);
}

QString UebernahmeZeile::titel() const
{
    return m_titel->text();
}

QStringList UebernahmeZeile::marken() const
{
    QStringList texte;
    // isHidden rather than isVisible: the latter is false for every label until the row itself is
    // on screen.
    for (const Kapsel* k : m_marken)
        if (!k->isHidden())
            texte << k->sichtbarerText();
    return texte;
}

// Sets switch and opacity together without emitting aktivGeaendert.
void UebernahmeZeile::setAktiv(bool aktiv)
{
    if (m_schalter->isChecked() != aktiv) {
        // Blocks toggled, which would otherwise report a program change as a user's choice.
        const QSignalBlocker still(m_schalter);
        m_schalter->setChecked(aktiv);
    }
    // Outside the condition on purpose: a new row is unchecked, so showing an inactive candidate
    // skips the branch above but still has to fade to 0.45.
    static_cast<QGraphicsOpacityEffect*>(graphicsEffect())->setOpacity(aktiv ? 1.0 : 0.45);
}

// For task rows, since m_gate exists only there. An id that is not in m_gates gets the text "Kein
// Gate", like no id at all. Emits nothing; the menu actions emit gateGewaehlt themselves.
void UebernahmeZeile::setGate(const std::optional<QUuid>& gateId)
{
    m_gateId = gateId;
    const auto gate = gateId ? std::ranges::find(m_gates, *gateId, &ProjektGate::id) : m_gates.end();
    const bool gewaehlt = gate != m_gates.end();
    const Kit::Role role = gateId ? Kit::Role::purple : Kit::Role::secondary;
    m_gate->setTeile({
        {.symbol = u"signpost.right"_s, .symbolPoints = 10, .role = role},
        {.text = gewaehlt ? gate->name : tr("Kein Gate"), .style = Kit::Text::caption, .role = role},
    });
    m_gate->setAccessibleName(tr("Gate: %1").arg(gewaehlt ? isoliert(gate->name) : tr("Kein Gate")));
    m_gate->updateGeometry();
}

void UebernahmeZeile::gateMenuFuellen()
{
    // Also deletes the old actions, which the menu owns, along with their connections.
    m_gateMenu->clear();
    QAction* kein = m_gateMenu->addAction(symbolIcon(m_gateId ? u"tray"_s : u"checkmark"_s), tr("Kein Gate"));
    connect(kein, &QAction::triggered, this, [this] {
        setGate(std::nullopt);
        Q_EMIT gateGewaehlt(std::nullopt);
    });
    for (const ProjektGate& g : m_gates) {
        QAction* a = m_gateMenu->addAction(symbolIcon(g.id == m_gateId ? u"checkmark"_s : u"signpost.right"_s), Kit::woertlich(g.name));
        // The id is captured by value because zeigeKandidat may replace m_gates, which would leave
        // a reference to g dangling.
        connect(a, &QAction::triggered, this, [this, id = g.id] {
            setGate(id);
            Q_EMIT gateGewaehlt(id);
        });
    }
}

void UebernahmeZeile::setSymbol(const QString& symbol, Kit::Role role)
{
    const int pixel = Kit::symbolPixels(13);
    m_symbol->setPixmap(symbolPixmap(symbol, pixel, Kit::colour(role, palette()), devicePixelRatioF()));
    // Fixed for every symbol, so titles start at the same x position in all rows.
    m_symbol->setFixedSize(pixel, pixel + Kit::space::small);
}

Kapsel* UebernahmeZeile::addMarke()
{
    auto* k = new Kapsel(this);
    k->setInsets(0, 1);
    k->setAbstand(Kit::space::capsuleGap);
    // Inserts before the closing stretch: with only the stretch present count() is 1 and the index
    // 0, the next label gets index 1.
    m_markenZeile->insertWidget(m_markenZeile->count() - 1, k);
    m_marken.push_back(k);
    return k;
}

// Leaves out empty parts. The accessible name is the text alone, so a symbol's meaning has to be
// in the text too.
void UebernahmeZeile::setMarke(Kapsel* marke, const QString& symbol, const QString& text, Kit::Role role)
{
    std::vector<Kapsel::Teil> teile;
    if (!symbol.isEmpty())
        teile.push_back({.symbol = symbol, .symbolPoints = 10, .role = role});
    if (!text.isEmpty())
        teile.push_back({.text = text, .style = Kit::Text::caption, .role = role});
    marke->setTeile(std::move(teile));
    marke->setAccessibleName(text);
}

void UebernahmeZeile::paintEvent(QPaintEvent*)
{
    // Drawn before the child widgets, so the box lies behind them; the opacity effect fades both
    // together.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Kit::withAlpha(Kit::colour(Kit::Role::quaternary, palette()), Kit::alpha::fieldFill));
    p.drawRoundedRect(QRectF(rect()), Kit::radius::row, Kit::radius::row);
}

} // namespace kx
