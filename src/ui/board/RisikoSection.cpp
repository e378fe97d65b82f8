/*
 * Builds the card of one risk and turns input on it into changes of that risk. The constructor
 * lays out the widgets without any values; folgen() fills them from a project and a risk and has
 * to run again after each change. User input takes the other way: a widget's signal calls
 * setzen(), which hands a small change function to m_risiko. Deleting goes through m_aendern
 * instead, since it alters the project's list of risks. The card keeps no copy of the risk, just
 * its id.
 */
#include "ui/board/RisikoSection.h"

#include "model/ProjektPlanung.h"
#include "ui/board/ScoreBadge.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/Eingabeschutz.h"
#include "ui/kit/GekuerzteZeile.h"
#include "ui/kit/GekuerztesFeld.h"
#include "ui/kit/Kit.h"
#include "ui/kit/LoeschKnopf.h"
#include "ui/kit/PersonDropdown.h"
#include "ui/kit/SymbolIcon.h"

#include <QButtonGroup>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace kx {

namespace {

using RS = ProjektRisiko::RisikoStatus;

// Also used to mark the current menu entry, which is found by comparing these texts, so each
// status needs a text of its own.
QString statusText(RS status)
{
    switch (status) {
    case RS::offen: return RisikoSection::tr("offen");
    case RS::gemindert: return RisikoSection::tr("gemindert");
    case RS::eingetreten: return RisikoSection::tr("eingetreten");
    case RS::geschlossen: return RisikoSection::tr("geschlossen");
    }
    // Reached only by a value outside the enum, which shows as empty text.
    return {};
}

// Who added the risk: stored as "manuell" or "KI" (project data, German).
QString quelleText(const QString& gespeichert)
{
    if (gespeichert == QLatin1String("manuell"))
        return RisikoSection::tr("manuell");
    if (gespeichert == QLatin1String("KI"))
        return RisikoSection::tr("KI");
    // An unknown source is shown as it was stored.
    return gespeichert;
}

} // namespace

RisikoSection::RisikoSection(const QUuid& risikoId, Aendern aendern, AendernRisiko risiko, QWidget* parent)
    : QWidget(parent)
    , m_id(risikoId)
    , m_aendern(std::move(aendern))
    , m_risiko(std::move(risiko))
{
    setObjectName(QStringLiteral("risikoKarte"));
    auto* stapel = new QVBoxLayout(this);
    stapel->setContentsMargins(Kit::margins(Kit::space::medium));
    stapel->setSpacing(Kit::space::row);

    auto* oben = new QHBoxLayout;
    oben->setSpacing(Kit::space::medium);
    m_badge = new ScoreBadge;
    m_nummer = Kit::textLabel(QString(), Kit::Text::caption2, nullptr);
    m_nummer->setFont(Kit::monospaced(m_nummer->font()));
    m_nummer->setWordWrap(false);
    Kit::setTextRole(m_nummer, Kit::Role::tertiary);
    // Title and measure end in "…" in a narrow card while not being edited.
    m_titel = new GekuerztesFeld;
    m_titel->setObjectName(QStringLiteral("risikoTitel"));
    m_titel->setFrame(false);
    QPalette klar = m_titel->palette();
    klar.setColor(QPalette::Base, Qt::transparent);
    m_titel->setPalette(klar);
    m_titel->setPlaceholderText(tr("Risiko"));
    m_titel->setAccessibleName(tr("Risiko"));
    // textEdited fires for typing but not for setText(), so refreshing the field from code does
    // not write back to the store.
    connect(m_titel, &QLineEdit::textEdited, this, [this](const QString& t) { setzen([&](ProjektRisiko& r) { r.titel = t; }); });
    oben->addWidget(m_badge, 0, Qt::AlignTop);
    oben->addWidget(m_nummer, 0, Qt::AlignTop);
    oben->addWidget(m_titel, 1);
    // Made once: a rename only changes what its question names.
    m_loeschen = new LoeschKnopf(QString(), std::nullopt, [a = m_aendern, id = m_id] {
        // The callback holds its own copies of the change function and the id and does not reach
        // into the card.
        a([&](Project& p) { ProjektPlanung::risikoEntfernen(p, id); });
    });
    m_loeschen->setObjectName(QStringLiteral("risikoLoeschen"));
    m_loeschen->setToolTip(tr("Risiko löschen"));
    oben->addWidget(m_loeschen, 0, Qt::AlignTop);
    stapel->addLayout(oben);

    // The scales, status, owner and source wrap onto further lines in a narrow column.
    auto* mitteFeld = new QWidget;
    auto* mitte = new FlowLayout(mitteFeld, Kit::space::large);
    mitte->setContentsMargins({});
    // The member pointer tells the shared builder which of the two values its buttons write.
    m_w = stufen(tr("W"), tr("Wahrscheinlichkeit"), mitte, &ProjektRisiko::wahrscheinlichkeit);
    m_a = stufen(tr("A"), tr("Auswirkung"), mitte, &ProjektRisiko::auswirkung);
    m_status = new QToolButton;
    m_status->setObjectName(QStringLiteral("risikoStatus"));
    m_status->setPopupMode(QToolButton::InstantPopup);
    m_status->setAutoRaise(true);
    m_status->setFont(Kit::font(Kit::Text::caption));
    m_status->setAccessibleName(tr("Status"));
    auto* menu = new QMenu(m_status);
    // Refilled at each opening, so the check mark follows the status shown at that moment. clear()
    // drops the actions of the last opening; without it the entries would pile up.
    connect(menu, &QMenu::aboutToShow, menu, [this, menu] {
        menu->clear();
        // folgen() wrote this text with statusText(), which makes it comparable with the entries
        // below.
        const QString jetzt = m_status->text();
        for (const auto& eintrag : EnumCoding<RS>::values) {
            const RS status = eintrag.first;
            const QString text = statusText(status);
            QAction* a = menu->addAction(symbolIcon(text == jetzt ? QStringLiteral("checkmark") : QStringLiteral("circle")), text);
            // The status is captured by value because the action fires long after this loop has
            // ended.
            connect(a, &QAction::triggered, this, [this, status] { setzen([&](ProjektRisiko& r) { r.status = status; }); });
        }
    });
    m_status->setMenu(menu);
    m_owner = new PersonDropdown({});
    m_owner->setObjectName(QStringLiteral("risikoOwner"));
    m_quelle = new GekuerzteZeile;
    m_quelle->setObjectName(QStringLiteral("risikoQuelle"));
    m_quelle->setFont(Kit::font(Kit::Text::caption2));
    Kit::setTextRole(m_quelle, Kit::Role::tertiary);
    mitte->addWidget(m_status);
    mitte->addWidget(m_owner);
    mitte->addWidget(m_quelle);
    stapel->addWidget(mitteFeld);

    m_massnahme = new GekuerztesFeld;
    m_massnahme->setObjectName(QStringLiteral("gegenmassnahme"));
    m_massnahme->setPlaceholderText(tr("Gegenmaßnahme …"));
    m_massnahme->setAccessibleName(tr("Gegenmaßnahme"));
    m_massnahme->setFont(Kit::font(Kit::Text::callout));
    connect(m_massnahme, &QLineEdit::textEdited, this,
            [this](const QString& t) { setzen([&](ProjektRisiko& r) { r.gegenmassnahme = t; }); });
    stapel->addWidget(m_massnahme);

    // One effect on the card dims all its child widgets together; folgen() sets its strength.
    m_deckkraft = new QGraphicsOpacityEffect(this);
    m_deckkraft->setOpacity(1.0);
    setGraphicsEffect(m_deckkraft);
}

// Builds a label with three exclusive buttons for one of the risk's values. The caller keeps the
// returned group to show the stored value later; the group belongs to the scale widget and goes
// with it.
QButtonGroup* RisikoSection::stufen(const QString& kurz, const QString& name, QLayout* reihe, qint64 ProjektRisiko::*feld)
{
    auto* skala = new QWidget;
    auto* gruppe = new QButtonGroup(skala);
    auto* box = new QHBoxLayout(skala);
    box->setContentsMargins({});
    box->setSpacing(0);
    auto* label = Kit::textLabel(kurz, Kit::Text::caption, nullptr);
    label->setFont(Kit::bold(label->font()));
    label->setWordWrap(false);
    label->setToolTip(name);
    Kit::setTextRole(label, Kit::Role::secondary);
    box->addWidget(label);
    box->addSpacing(Kit::space::small);
    for (int wert = 1; wert <= 3; ++wert) {
        auto* knopf = new QToolButton;
        knopf->setText(QString::number(wert));
        knopf->setCheckable(true);
        knopf->setFixedWidth(30);
        knopf->setAccessibleName(QStringLiteral("%1 %2").arg(name).arg(wert));
        // The button's id is its value, so the click handler can store the id as it is.
        gruppe->addButton(knopf, wert);
        box->addWidget(knopf);
    }
    // idClicked comes from a user's click and not from checking a button in code. A click on the
    // second button arrives as 2 and sets the chosen field to 2.
    connect(gruppe, &QButtonGroup::idClicked, this, [this, feld](int wert) { setzen([&](ProjektRisiko& r) { r.*feld = wert; }); });
    reihe->addWidget(skala);
    return gruppe;
}

// The change functions capture their new value by reference, so m_risiko must run them before it
// returns and must not keep them for later.
void RisikoSection::setzen(const std::function<void(ProjektRisiko&)>& aenderung)
{
    m_risiko(aenderung);
}

// Writes the stored state into the widgets. The project is needed besides the risk for its short
// code in the number and for the list of people who can own the risk.
void RisikoSection::folgen(const Project& projekt, const ProjektRisiko& risiko)
{
    const bool zu = risiko.status == RS::geschlossen;
    m_badge->setzen(risiko.wahrscheinlichkeit, risiko.auswirkung);
    // Number 3 in a project with the code ABC reads "ABC-R3". Numbers start at 1; anything lower
    // means there is none, and the label is hidden so it takes no room.
    m_nummer->setText(risiko.nummer >= 1 ? QStringLiteral("%1-R%2").arg(projekt.kuerzel).arg(risiko.nummer) : QString());
    m_nummer->setVisible(risiko.nummer >= 1);
    Eingabeschutz::zeige(m_titel, risiko.titel);
    // Works on a copy of the field's own font, so only the strike-out changes.
    QFont f = m_titel->font();
    f.setStrikeOut(zu);
    m_titel->setFont(f);
    Kit::setTextRole(m_titel, zu ? Kit::Role::secondary : Kit::Role::primary);
    // An untitled risk still needs a name in the delete question.
    m_loeschen->setWas(risiko.titel.isEmpty() ? tr("Risiko") : risiko.titel);
    // A stored value outside 1…3 marks no segment.
    Eingabeschutz::zeige(m_w, risiko.wahrscheinlichkeit);
    Eingabeschutz::zeige(m_a, risiko.auswirkung);
    m_status->setText(statusText(risiko.status));
    // Both sides are optionals: a risk without an owner compares as nullopt, which equals no
    // person's id, so the search runs to the end.
    const auto owner = std::ranges::find(projekt.beteiligte, risiko.ownerId, [](const Beteiligter& b) { return std::optional(b.id); });
    // An owner no longer among the project's people gives an empty name, but the id is still
    // passed on and stays in the risk until the user picks again.
    m_owner->setFelder({.personen = projekt.beteiligte,
                        .name = risiko.ownerId && owner != projekt.beteiligte.end() ? owner->name : QString(),
                        .selectedId = risiko.ownerId,
                        .onSelect =
                            [this](std::optional<Beteiligter> b) {
                                // Choosing nobody arrives as nullopt and clears the owner.
                                setzen([&](ProjektRisiko& r) { r.ownerId = b ? std::optional(b->id) : std::nullopt; });
                            }});
    m_quelle->setVoll(quelleText(risiko.quelle));
    m_quelle->setVisible(!risiko.quelle.isEmpty());
    Eingabeschutz::zeige(m_massnahme, risiko.gegenmassnahme);
    m_deckkraft->setOpacity(zu ? 0.65 : 1.0);
}

// Draws just the rounded background; the child widgets paint themselves on top.
void RisikoSection::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath form;
    form.addRoundedRect(QRectF(rect()), Kit::radius::row, Kit::radius::row);
    painter.fillPath(form, Kit::withAlpha(Kit::colour(Kit::Role::quaternary, palette()), Kit::alpha::cardFill));
}

} // namespace kx
