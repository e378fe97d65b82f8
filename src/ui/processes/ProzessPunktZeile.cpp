/*
 * Shows one checklist point and reports clicks as signals, without touching the store or the
 * point. The constructor builds the controls once, and zeigen writes a point into them, as often
 * as needed for the same row. Because of that reuse, each helper must set both outcomes of its
 * case, or a state from the previous point would stay behind. The due date chip is the exception
 * among the controls: it is made and deleted as the date changes.
 */
#include "ui/processes/ProzessPunktZeile.h"

#include "ui/kit/BedarfsAuswahl.h"
#include "ui/kit/FristChip.h"
#include "ui/kit/Kapsel.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace kx {

namespace {

// Makes a badge and notes its text role as a property, because the role is handed over with the
// text and not with the fill. setBadgeText reads it back, so it should be given badges made here.
Kapsel* punktBadge(Kit::Role text, Kit::Role fuellung, qreal deckkraft, QWidget* parent)
{
    auto* badge = new Kapsel(parent);
    badge->setInsets(5, 1);
    badge->setFuellung(Kapsel::Fuellung{fuellung, deckkraft});
    badge->setProperty("textRolle", int(text));
    return badge;
}

// An empty text hides the badge, so a point without a role leaves no empty capsule beside its
// title.
void setBadgeText(Kapsel* badge, const QString& text)
{
    badge->setTeile({{.text = text, .style = Kit::Text::caption2, .role = Kit::Role(badge->property("textRolle").toInt())}});
    badge->setVisible(!text.isEmpty());
}

// The entry without an id; the constructor's handler recognises it by that and reports that no one
// is responsible.
BedarfsAuswahl::Eintrag niemand()
{
    return {ProzessPunktZeile::tr("— Verantwortlich —"), {}};
}

} // namespace

ProzessPunktZeile::ProzessPunktZeile(Beteiligte beteiligte, QWidget* parent)
    : QWidget(parent)
    , m_haken(new QToolButton(this))
    , m_titel(new QLabel(this))
    , m_optional(punktBadge(Kit::Role::secondary, Kit::Role::quaternary, Kit::alpha::softFill, this))
    , m_rolle(punktBadge(Kit::Role::accent, Kit::Role::accent, Kit::alpha::chip, this))
    , m_hinweis(Kit::textLabel(QString(), Kit::Text::caption, this))
    , m_steuerung(new QHBoxLayout)
    , m_verantwortlich(new BedarfsAuswahl(
          [beteiligte = std::move(beteiligte)] {
              // Built anew on each call, so it follows the project's current participants. The
              // entry for no one comes first and is there even when the project has no
              // participants.
              std::vector<BedarfsAuswahl::Eintrag> eintraege{niemand()};
              for (const Beteiligter& b : beteiligte())
                  eintraege.push_back({b.name, b.id});
              return eintraege;
          },
          this))
    , m_aufgabe(new QToolButton(this))
{
    auto* zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(0, 3, 0, 3);
    zeile->setSpacing(Kit::space::medium);
    m_haken->setObjectName(QStringLiteral("punktHaken"));
    m_haken->setAutoRaise(true);
    m_haken->setIconSize(QSize(Kit::symbolPixels(15), Kit::symbolPixels(15)));
    zeile->addWidget(m_haken, 0, Qt::AlignTop);

    auto* spalte = new QVBoxLayout;
    spalte->setSpacing(Kit::space::tiny);
    auto* kopf = new QHBoxLayout;
    kopf->setSpacing(Kit::space::row);
    m_titel->setTextFormat(Qt::PlainText);
    m_titel->setObjectName(QStringLiteral("punktTitel"));
    // A long title wraps in a narrow column instead of widening the card.
    m_titel->setWordWrap(true);
    kopf->addWidget(m_titel, 1, Qt::AlignVCenter);
    // This text is fixed, so it is set once; from then on zeigeTitel just switches the badge on
    // and off.
    setBadgeText(m_optional, tr("optional"));
    kopf->addWidget(m_optional, 0, Qt::AlignVCenter);
    kopf->addWidget(m_rolle, 0, Qt::AlignVCenter);
    spalte->addLayout(kopf);
    Kit::setTextRole(m_hinweis, Kit::Role::secondary);
    spalte->addWidget(m_hinweis);

    m_steuerung->setSpacing(Kit::space::medium);
    m_verantwortlich->setFont(Kit::font(Kit::Text::caption, font()));
    m_verantwortlich->setObjectName(QStringLiteral("verantwortlich"));
    m_verantwortlich->setAccessibleName(tr("Verantwortlich"));
    m_steuerung->addWidget(m_verantwortlich);
    m_aufgabe->setObjectName(QStringLiteral("punktAufgabe"));
    m_aufgabe->setAutoRaise(true);
    m_aufgabe->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_aufgabe->setFont(Kit::font(Kit::Text::caption2, font()));
    // The picker is at place 0 and this button at 1. zeigeFrist relies on that order when it
    // inserts the chip.
    m_steuerung->addWidget(m_aufgabe);
    m_steuerung->addStretch(1);
    spalte->addLayout(m_steuerung);
    zeile->addLayout(spalte, 1);

    // The button only asks for the change. Its icon stays as it is until zeigen is called with the
    // changed point.
    connect(m_haken, &QToolButton::clicked, this, &ProzessPunktZeile::abhakenGewuenscht);
    connect(m_aufgabe, &QToolButton::clicked, this, &ProzessPunktZeile::aufgabeGewuenscht);
    connect(m_verantwortlich, &BedarfsAuswahl::activated, this, [this](int index) {
        // A null value is the entry for no one and becomes an empty optional, which keeps it apart
        // from a real participant id.
        const QVariant id = m_verantwortlich->itemData(index);
        Q_EMIT verantwortlichGewaehlt(id.isNull() ? std::nullopt : std::optional<QUuid>(id.toUuid()));
    });
}

// Needs the participants next to the point, because the point stores just the id of the
// responsible person and the name has to be looked up.
void ProzessPunktZeile::zeigen(const ProzessPunkt& punkt, const std::vector<Beteiligter>& beteiligte)
{
    zeigeHaken(punkt.erledigt);
    zeigeTitel(punkt);
    m_hinweis->setText(punkt.hinweis);
    m_hinweis->setVisible(!punkt.hinweis.isEmpty());
    zeigeVerantwortliche(punkt, beteiligte);
    zeigeFrist(punkt.faellig);
    zeigeAufgabe(punkt.aufgabeId.has_value());
}

void ProzessPunktZeile::zeigeHaken(bool erledigt)
{
    const int px = Kit::symbolPixels(15);
    m_haken->setIcon(QIcon(symbolPixmap(erledigt ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"), px,
                                        Kit::colour(erledigt ? Kit::Role::green : Kit::Role::secondary, palette()),
                                        devicePixelRatioF())));
    m_haken->setAccessibleName(erledigt ? tr("Erledigt") : tr("Offen"));
    // The state is also set as a property, so it can be read without comparing icons.
    m_haken->setProperty("erledigt", erledigt);
}

void ProzessPunktZeile::zeigeTitel(const ProzessPunkt& punkt)
{
    m_titel->setText(punkt.titel);
    // The font is built from the base again each time, so the line through the title disappears
    // when a finished point is opened again.
    QFont f = Kit::font(Kit::Text::callout, font());
    f.setStrikeOut(punkt.erledigt);
    m_titel->setFont(f);
    Kit::setTextRole(m_titel, punkt.erledigt ? Kit::Role::secondary : Kit::Role::primary);
    m_optional->setVisible(punkt.optional);
    setBadgeText(m_rolle, punkt.rolle);
}

void ProzessPunktZeile::zeigeVerantwortliche(const ProzessPunkt& punkt, const std::vector<Beteiligter>& beteiligte)
{
    // A participant removed from the project shows as no one; the stored id stays.
    BedarfsAuswahl::Eintrag gezeigt = niemand();
    if (punkt.verantwortlichId)
        for (const Beteiligter& b : beteiligte)
            if (b.id == *punkt.verantwortlichId) {
                gezeigt = {b.name, b.id};
                break;
            }
    // The picker is given this single entry and not the whole list; the rest comes from the
    // function passed in the constructor.
    m_verantwortlich->zeigen(gezeigt);
}

void ProzessPunktZeile::zeigeFrist(const std::optional<Date>& faellig)
{
    // An unchanged date keeps its chip, so an ordinary redraw doesn't rebuild it. Without a chip
    // the code below runs through harmlessly, as deleting a null pointer does nothing.
    if (m_frist && faellig == m_gezeigteFrist)
        return;
    // Deleting the chip also takes it out of the layout. The pointer must be cleared at once,
    // because the return for a missing date would otherwise leave it pointing at a deleted widget.
    delete m_frist;
    m_frist = nullptr;
    m_gezeigteFrist = faellig;
    if (!faellig)
        return;
    m_frist = new FristChip(faellig->toDateTime(), this);
    // Place 1 is right behind the picker, giving the order picker, chip, task button. The old chip
    // is already gone, so the places are the same on each insert.
    m_steuerung->insertWidget(1, m_frist);
}

// Changes just the look of the button; a click sends the same signal in both states. The tooltip
// is cleared for a linked point because the row may have shown an unlinked one before.
void ProzessPunktZeile::zeigeAufgabe(bool verknuepft)
{
    const int px = Kit::symbolPixels(11);
    if (verknuepft) {
        m_aufgabe->setText(tr("Aufgabe"));
        m_aufgabe->setIcon(QIcon(symbolPixmap(QStringLiteral("checklist"), px, Kit::colour(Kit::Role::accent, palette()),
                                              devicePixelRatioF())));
        m_aufgabe->setToolTip(QString());
        Kit::setTextRole(m_aufgabe, Kit::Role::accent);
    } else {
        m_aufgabe->setText(tr("aufs Board"));
        m_aufgabe->setIcon(QIcon(symbolPixmap(QStringLiteral("arrow.right.circle"), px,
                                              Kit::colour(Kit::Role::secondary, palette()), devicePixelRatioF())));
        m_aufgabe->setToolTip(tr("Diesen Schritt als echte Aufgabe aufs Board übernehmen"));
        Kit::setTextRole(m_aufgabe, Kit::Role::secondary);
    }
}

} // namespace kx
