#include "ui/people/AbrechnungsartenAuswahl.h"

#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/people/AbrechnungsChip.h"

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
    , m_liste(new QVBoxLayout)
{
    auto* erklaerung = Kit::textLabel(
        tr("Welche Arten dieses Projekt beim Buchen anbietet. Ohne Auswahl stehen alle zur Verfügung."), Kit::Text::caption, this);
    Kit::setTextRole(erklaerung, Kit::Role::secondary);
    inhalt()->addWidget(erklaerung);
    m_leer = Kit::textLabel(tr("Kein globales Set gepflegt — im Mitarbeiter-Bereich anlegen."), Kit::Text::caption, this);
    Kit::setTextRole(m_leer, Kit::Role::orange);
    inhalt()->addWidget(m_leer);
    m_liste->setContentsMargins(0, 0, 0, 0);
    m_liste->setSpacing(Kit::space::tiny);
    inhalt()->addLayout(m_liste);

    connect(&m_personen, &PersonStore::poolChanged, this, &AbrechnungsartenAuswahl::aktualisieren);
    connect(&m_projekte, &ProjectStore::projectsChanged, this, &AbrechnungsartenAuswahl::aktualisieren);
    aktualisieren();
}

void AbrechnungsartenAuswahl::aktualisieren()
{
    const std::vector<Abrechnungsart> global = aktiveArten(m_personen);
    const bool gleich = std::equal(global.begin(), global.end(), m_zeilen.begin(), m_zeilen.end(),
                                   [](const Abrechnungsart& a, const Zeile& z) { return a.id == z.id; });
    if (!gleich) {
        for (const Zeile& z : m_zeilen)
            z.knopf->deleteLater();
        m_zeilen.clear();
        for (const Abrechnungsart& a : global) {
            m_zeilen.push_back(baueZeile(a));
            m_liste->addWidget(m_zeilen.back().knopf);
        }
    }
    const Project* projekt = m_projekte.project(m_projectId);
    for (std::size_t i = 0; i < global.size(); ++i) {
        Zeile& z = m_zeilen[i];
        const Abrechnungsart& art = global[i];
        z.gewaehlt = projekt && std::ranges::find(projekt->abrechnungsartIds, art.id) != projekt->abrechnungsartIds.end();
        const QString symbol = z.gewaehlt ? QStringLiteral("checkmark.square.fill") : QStringLiteral("square");
        const Kit::Role role = z.gewaehlt ? Kit::Role::accent : Kit::Role::secondary;
        z.haken->setPixmap(symbolPixmap(symbol, Kit::symbolPixels(13), Kit::colour(role, palette()), devicePixelRatioF()));
        z.name->setText(art.name);
        z.chip->setFakturierbar(art.fakturierbar);
        z.knopf->setAccessibleName(art.name);
        z.knopf->setAccessibleDescription(z.gewaehlt ? tr("ausgewählt") : tr("nicht ausgewählt"));
    }
    m_leer->setVisible(global.empty());
}

AbrechnungsartenAuswahl::Zeile AbrechnungsartenAuswahl::baueZeile(const Abrechnungsart& art)
{
    Zeile z{.id = art.id, .knopf = new QPushButton(this)};
    z.knopf->setFlat(true);
    z.knopf->setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(z.knopf);
    row->setContentsMargins(Kit::space::small, Kit::space::tiny, Kit::space::small, Kit::space::tiny);
    row->setSpacing(Kit::space::medium);
    z.haken = new QLabel(z.knopf);
    z.name = new QLabel(z.knopf);
    z.name->setTextFormat(Qt::PlainText);
    z.chip = new AbrechnungsChip(false, z.knopf);
    row->addWidget(z.haken);
    row->addWidget(z.name);
    row->addWidget(z.chip);
    row->addStretch(1);
    for (QWidget* teil : std::initializer_list<QWidget*>{z.haken, z.name, z.chip})
        teil->setAttribute(Qt::WA_TransparentForMouseEvents);
    z.knopf->setMinimumHeight(row->sizeHint().height());
    connect(z.knopf, &QPushButton::clicked, this, [this, id = art.id] { umschalten(id); });
    return z;
}

void AbrechnungsartenAuswahl::umschalten(const QUuid& artId)
{
    const std::vector<Abrechnungsart> aktive = aktiveArten(m_personen);
    const auto bleibtAktiv = [&](const QUuid& id) {
        return id != artId && std::ranges::find(aktive, id, &Abrechnungsart::id) != aktive.end();
    };
    m_projekte.aendern(m_projectId, [&](Project& p) {
        auto& auswahl = p.abrechnungsartIds;
        if (std::ranges::find(auswahl, artId) != auswahl.end()) {
            // The last active entry stays: retired or deleted ids offer nothing,
            // so without another active one the project would offer no type.
            if (std::ranges::none_of(auswahl, bleibtAktiv))
                return false;
            std::erase(auswahl, artId);
        } else {
            auswahl.push_back(artId);
        }
        return true;
    });
}

} // namespace kx
