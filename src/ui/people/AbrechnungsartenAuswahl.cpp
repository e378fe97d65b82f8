/*
 * Shows the active billing types of the pool as clickable rows, ticked where the project has
 * selected them. Signals of both stores lead to aktualisieren(), which refills m_arten and
 * m_stellen and hands the keys to ZeilenListe, whose two callbacks make a row and fill it. A click
 * goes through umschalten() to the project store alone, and the ticks are drawn from what the
 * project then holds.
 */
#include "ui/people/AbrechnungsartenAuswahl.h"

#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/ZeilenListe.h"
#include "ui/people/AbrechnungsChip.h"
#include "ui/kit/NichtUebernommen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kx {

namespace {

std::vector<Abrechnungsart> aktiveArten(const PersonStore& personen)
{
    std::vector<Abrechnungsart> aktive;
    std::ranges::copy_if(personen.abrechnungsarten(), std::back_inserter(aktive),
                         [](const Abrechnungsart& a) { return !a.stillgelegt; });
    return aktive;
}

} // namespace

AbrechnungsartenAuswahl::AbrechnungsartenAuswahl(const PersonStore& personen, ProjectStore& projekte,
                                                 const QString& projectId, QWidget* parent)
    : SectionCard(tr("Abrechnungsarten"), QStringLiteral("eurosign.circle"), std::nullopt, parent)
    , m_personen(personen)
    , m_projekte(projekte)
    , m_projectId(projectId)
    , m_liste(new ZeilenListe([this](const QString& s) { return machZeile(s); },
                              [this](QWidget* z, const QString& s) { zeigeZeile(z, s); }))
{
    auto* erklaerung = Kit::textLabel(
        tr("Welche Arten dieses Projekt beim Buchen anbietet. Ohne Auswahl stehen alle zur Verfügung."), Kit::Text::caption, this);
    Kit::setTextRole(erklaerung, Kit::Role::secondary);
    inhalt()->addWidget(erklaerung);
    m_leer = Kit::textLabel(tr("Kein globales Set gepflegt — im Mitarbeiter-Bereich anlegen."), Kit::Text::caption, this);
    m_leer->setObjectName(QStringLiteral("leer"));
    Kit::setTextRole(m_leer, Kit::Role::orange);
    inhalt()->addWidget(m_leer);
    m_liste->setObjectName(QStringLiteral("artZeilen"));
    m_liste->setAbstand(Kit::space::tiny);
    inhalt()->addWidget(m_liste);

    connect(&m_personen, &PersonStore::poolChanged, this, &AbrechnungsartenAuswahl::aktualisieren);
    connect(&m_projekte, &ProjectStore::projectsChanged, this, &AbrechnungsartenAuswahl::aktualisieren);
    // m_leer is set in the body above and aktualisieren() uses it, so the first fill comes last.
    aktualisieren();
}

void AbrechnungsartenAuswahl::aktualisieren()
{
    m_arten = aktiveArten(m_personen);
    ZeilenListe::Schluessel schluessel = ZeilenListe::schluesselVon(m_arten, &Abrechnungsart::id);
    // Stored before setZeilen(), because the row callbacks find their type through m_arten and
    // m_stellen. With types A, B and C and B retired, m_arten holds A and C, and C's key leads to
    // place 1.
    m_stellen = std::move(schluessel.stellen);
    m_liste->setZeilen(std::move(schluessel.liste));
    // Also shown when types exist but each of them is retired.
    m_leer->setVisible(m_arten.empty());
}

QWidget* AbrechnungsartenAuswahl::machZeile(const QString& schluessel)
{
    // The id is copied, as the click handler outlives the present m_arten, which the next
    // aktualisieren() replaces.
    const QUuid id = m_arten[std::size_t(m_stellen.value(schluessel))].id;
    auto* knopf = new QPushButton(m_liste);
    knopf->setProperty("artId", id);
    knopf->setFlat(true);
    knopf->setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(knopf);
    row->setContentsMargins(Kit::space::small, Kit::space::tiny, Kit::space::small, Kit::space::tiny);
    row->setSpacing(Kit::space::medium);
    auto* haken = new QLabel(knopf);
    haken->setObjectName(QStringLiteral("haken"));
    auto* name = new QLabel(knopf);
    name->setObjectName(QStringLiteral("name"));
    name->setTextFormat(Qt::PlainText);
    auto* chip = new AbrechnungsChip(false, knopf);
    row->addWidget(haken);
    row->addWidget(name);
    row->addWidget(chip);
    row->addStretch(1);
    // Clicks on the labels and the chip fall through to the button beneath them.
    for (QWidget* teil : std::initializer_list<QWidget*>{haken, name, chip})
        teil->setAttribute(Qt::WA_TransparentForMouseEvents);
    zeigeZeile(knopf, schluessel);
    // A push button takes its size hint from its own text and icon, not from the layout inside it,
    // so the height is set from the row once it is filled.
    knopf->setMinimumHeight(row->sizeHint().height());
    connect(knopf, &QPushButton::clicked, this, [this, id] { umschalten(id); });
    return knopf;
}

void AbrechnungsartenAuswahl::zeigeZeile(QWidget* zeile, const QString& schluessel)
{
    // The key has to come from the list last set: value() gives 0 for an unknown one, which would
    // be the first type.
    const Abrechnungsart& art = m_arten[std::size_t(m_stellen.value(schluessel))];
    const Project* projekt = m_projekte.project(m_projectId);
    // A project that is gone counts as having selected nothing.
    const bool gewaehlt = projekt && std::ranges::find(projekt->abrechnungsartIds, art.id) != projekt->abrechnungsartIds.end();
    const QString symbol = gewaehlt ? QStringLiteral("checkmark.square.fill") : QStringLiteral("square");
    const Kit::Role role = gewaehlt ? Kit::Role::accent : Kit::Role::secondary;
    zeile->findChild<QLabel*>(QStringLiteral("haken"))
        ->setPixmap(symbolPixmap(symbol, Kit::symbolPixels(13), Kit::colour(role, palette()), devicePixelRatioF()));
    zeile->findChild<QLabel*>(QStringLiteral("name"))->setText(art.anzeigeName());
    zeile->findChild<AbrechnungsChip*>()->setFakturierbar(art.fakturierbar);
    zeile->setAccessibleName(art.anzeigeName());
    zeile->setAccessibleDescription(gewaehlt ? tr("ausgewählt") : tr("nicht ausgewählt"));
}

void AbrechnungsartenAuswahl::umschalten(const QUuid& artId)
{
    // Read from the pool at the click, not from the rows on display, since the switch is judged
    // against the types active now.
    const std::vector<Abrechnungsart> aktive = aktiveArten(m_personen);
    if (!m_projekte.aendern(m_projectId, [&](Project& p) { return auswahlUmschalten(p.abrechnungsartIds, artId, aktive); }))
        NichtUebernommen::melden(this, m_projekte, m_projectId);
}

} // namespace kx
