/*
 * Builds the row for one proposed assignment: the checkbox on the left, beside it a column with
 * title, arrow and person, and under these the notes that apply. The constructor copies the texts
 * into labels and keeps only the id, so the row needs nothing of the Vorschlag afterwards. A
 * toggle first redraws the row and then emits umgeschaltet with the id and the new state.
 */
#include "ui/review/OrchestrierungZeile.h"

#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"

#include <QCheckBox>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kx {

namespace {

// Only the drawing changes: the row stays enabled, so its checkbox can switch it on again.
constexpr qreal deckkraftAus = 0.45;

} // namespace

OrchestrierungZeile::OrchestrierungZeile(const OrchestrierungView::Vorschlag& vorschlag, QWidget* parent)
    : QWidget(parent)
    , m_id(vorschlag.id)
    , m_schalter(new QCheckBox(this))
    , m_deckkraft(new QGraphicsOpacityEffect(this))
{
    // The id alone tells whether somebody matched; personName is filled from the answer's text
    // even without a match.
    const bool gefunden = vorschlag.beteiligterId.has_value();
    m_schalter->setChecked(vorschlag.aktiv);
    // The checkbox shows no text of its own, so a screen reader needs task and person from here.
    m_schalter->setAccessibleName(vorschlag.titel + QStringLiteral(" → ") + vorschlag.personName);

    auto* titel = Kit::textLabel(vorschlag.titel, Kit::Text::body, this);
    titel->setFont(Kit::bold(font()));
    // At most two lines of title.
    titel->setMaximumHeight(QFontMetrics(titel->font()).lineSpacing() * 2 + 2);
    auto* pfeil = new QLabel(this);
    pfeil->setPixmap(symbolPixmap(QStringLiteral("arrow.right"), Kit::symbolPixels(10),
                                  Kit::colour(Kit::Role::secondary, palette()), devicePixelRatioF()));
    auto* person = Kit::textLabel(vorschlag.personName, Kit::Text::body, this);
    person->setWordWrap(false);
    Kit::setTextRole(person, gefunden ? Kit::Role::accent : Kit::Role::red);

    auto* kopf = new QHBoxLayout;
    kopf->setSpacing(Kit::space::row);
    kopf->addWidget(titel, 1);
    kopf->addWidget(pfeil, 0, Qt::AlignVCenter);
    kopf->addWidget(person, 0);

    auto* spalte = new QVBoxLayout;
    spalte->setSpacing(Kit::space::tiny);
    spalte->addLayout(kopf);
    if (!gefunden) {
        auto* hinweis = Kit::textLabel(tr("Person nicht im Team gefunden — Vorschlag wird übersprungen."), Kit::Text::body, this);
        hinweis->setFont(Kit::font(Kit::Text::caption, font()));
        Kit::setTextRole(hinweis, Kit::Role::red);
        spalte->addWidget(hinweis);
    }
    if (!vorschlag.begruendung.isEmpty()) {
        auto* grund = Kit::textLabel(vorschlag.begruendung, Kit::Text::body, this);
        grund->setFont(Kit::font(Kit::Text::caption, font()));
        Kit::setTextRole(grund, Kit::Role::secondary);
        spalte->addWidget(grund);
    }

    auto* zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(Kit::margins(0, Kit::space::small));
    zeile->setSpacing(Kit::space::medium);
    zeile->addWidget(m_schalter, 0, Qt::AlignTop);
    zeile->addLayout(spalte, 1);

    // The widget takes ownership of the effect, which covers its children too. The first folgen()
    // runs before the connect, so building a row emits nothing.
    setGraphicsEffect(m_deckkraft);
    folgen(vorschlag.aktiv);
    connect(m_schalter, &QCheckBox::toggled, this, [this](bool an) {
        folgen(an);
        Q_EMIT umgeschaltet(m_id, an);
    });
}

void OrchestrierungZeile::folgen(bool aktiv)
{
    m_deckkraft->setOpacity(aktiv ? 1.0 : deckkraftAus);
}

} // namespace kx
