/*
 * Shows how estimates compare with actual effort across all projects, in one table by category and
 * skill and one by person and category. A change in the project store or the person store goes to
 * Nachzug, whose callback is folgen. folgen collects the projects, has Bewertung group them,
 * decides which cards are visible and replaces the rows of both tables. The constructor builds the
 * widgets once, and the figures are computed anew on each run rather than kept in the view.
 */
#include "ui/budget/AuswertungWeltView.h"

#include "base/ZahlText.h"
#include "planning/Aufwand.h"
#include "planning/Bewertung.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "ui/budget/AmpelFarbe.h"
#include "ui/budget/BewertungsTabelle.h"
#include "ui/kit/Nachzug.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SectionCard.h"
#include "ui/kit/SymbolIcon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kx {

namespace {

QLabel* weltNotiz(const QString& text, QWidget* parent)
{
    QLabel* l = Kit::textLabel(text, Kit::Text::caption, parent);
    Kit::setTextRole(l, Kit::Role::secondary);
    return l;
}

} // namespace

// The column titles must match the order of the fields in the rows that folgen makes: two texts,
// then the key figures under n, hits and deviation, then a closing text. The hint prints the same
// mindestN that folgen uses to mark weak rows, so the note and the marks stay in step when the
// number changes.
AuswertungWeltView::AuswertungWeltView(ProjectStore& projects, PersonStore& personen,
                                       std::function<void(const QString&)> onOpenProjekt, QWidget* parent)
    : QWidget(parent)
    , m_projects(projects)
    , m_personen(personen)
    , m_onOpenProjekt(std::move(onOpenProjekt))
    , m_nachzug(new Nachzug(this, [this] { folgen(); }))
    , m_benchmarkKarte(new SectionCard(tr("Aufgaben-Benchmark (Kategorie × Skill)"), QStringLiteral("chart.bar.xaxis"),
                                       std::nullopt, this))
    , m_benchmark(new BewertungsTabelle({tr("Kategorie"), tr("Skill"), tr("n"), tr("Treffer"), tr("Abw."), tr("Ø-Ist")},
                                        m_benchmarkKarte))
    , m_ressourcenKarte(new SectionCard(tr("Ressourcen-Effektivität (Person × Kategorie)"), QStringLiteral("person.2"),
                                        std::nullopt, this))
    , m_hinweis(weltNotiz(tr("Misst Ist gegen Schätzung — spiegelt Schätzgüte UND Ausführung. Bei wenigen Fällen (n < ")
                              + QString::number(mindestN) + tr(") nur Tendenz."),
                          m_ressourcenKarte))
    , m_ressourcen(new BewertungsTabelle({tr("Person"), tr("Kategorie"), tr("n"), tr("Treffer"), tr("Abw."), QString()},
                                         m_ressourcenKarte))
    , m_leerKarte(new SectionCard(tr("Noch keine Auswertung möglich"), QStringLiteral("chart.bar.xaxis"), std::nullopt, this))
{
    setObjectName(QStringLiteral("auswertungWelt"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(Kit::margins(Kit::space::page));
    v->setSpacing(Kit::space::large);
    auto* titel = Kit::textLabel(tr("Auswertung — Effektivität"), Kit::Text::title2, this);
    titel->setFont(Kit::bold(titel->font()));
    v->addWidget(titel);
    QLabel* zeile = Kit::textLabel(
        tr("Schätzung vs. Ist über alle Projekte. Basis: erfüllte Aufgaben mit gepflegter Schätzung und erfasster Zeit."),
        Kit::Text::body, this);
    Kit::setTextRole(zeile, Kit::Role::secondary);
    v->addWidget(zeile);

    m_benchmarkKarte->inhalt()->addWidget(m_benchmark);
    v->addWidget(m_benchmarkKarte);
    auto* hinweis = new QHBoxLayout;
    hinweis->setSpacing(Kit::space::row);
    auto* warnung = new QLabel(m_ressourcenKarte);
    warnung->setPixmap(symbolPixmap(QStringLiteral("exclamationmark.triangle"), Kit::symbolPixels(11),
                                    Kit::colour(Kit::Role::secondary, palette()), devicePixelRatioF()));
    hinweis->addWidget(warnung, 0, Qt::AlignTop);
    hinweis->addWidget(m_hinweis, 1);
    m_ressourcenKarte->inhalt()->addLayout(hinweis);
    m_ressourcenKarte->inhalt()->addWidget(m_ressourcen);
    v->addWidget(m_ressourcenKarte);
    m_leerKarte->inhalt()->addWidget(
        weltNotiz(tr("Sobald erfüllte Aufgaben eine Schätzung (Aufwand-PT), eine Kategorie und erfasste Zeit (Tätigkeiten) "
                     "haben, erscheinen hier Benchmark und Ressourcen-Effektivität."),
                  m_leerKarte));
    v->addWidget(m_leerKarte);
    v->addStretch(1);

    // The figures span all projects, so there is no check of which one changed. The person store
    // is observed as well, because folgen takes the skills and the names from it.
    connect(&m_projects, &ProjectStore::projectsChanged, m_nachzug, &Nachzug::anstossen);
    connect(&m_personen, &PersonStore::poolChanged, m_nachzug, &Nachzug::anstossen);
    // The first fill is called directly, so the view has its contents as soon as it is built.
    folgen();
}

void AuswertungWeltView::folgen()
{
    // These are plain pointers to the store's projects; they serve this one run and must not be
    // kept beyond it.
    const std::vector<const Project*> projekte = m_projects.projects().zeiger();
    const std::vector<Bewertung::Gruppe> b = Bewertung::benchmarkUeber(projekte, m_personen.skills());
    const std::vector<Bewertung::RessourcenZeile> r = Bewertung::ressourceUeber(projekte);
    // One group in either result is enough to show both cards, so one of the tables may be empty
    // beside the other. The explanation appears only if both results are empty.
    const bool da = !b.empty() || !r.empty();
    m_benchmarkKarte->setVisible(da);
    m_ressourcenKarte->setVisible(da);
    m_leerKarte->setVisible(!da);

    std::vector<BewertungsTabelle::Zeile> bZeilen;
    bZeilen.reserve(b.size());
    for (const Bewertung::Gruppe& g : b) {
        // The median is optional, and a group without one gets a dash in the last column.
        const auto median = g.kennzahlen.medianIstPT();
        bZeilen.push_back({g.kategorie, g.skill, g.kennzahlen, median ? ZahlText::personentage(*median) : QStringLiteral("—"), false});
    }
    m_benchmark->setZeilen(std::move(bZeilen));

    // The names are gathered only if there are rows to label. An id that is not in the hash gives
    // an empty name below, and its row is still listed.
    const QHash<QUuid, QString> namen = r.empty() ? QHash<QUuid, QString>{} : Aufwand::personNamen(projekte, m_personen.personen());
    std::vector<BewertungsTabelle::Zeile> rZeilen;
    rZeilen.reserve(r.size());
    for (const Bewertung::RessourcenZeile& z : r) {
        // The comparison is strict, as in the hint: if mindestN were 5, a row with n = 4 would be
        // marked and one with n = 5 would not. The flag travels with the row beside the text, so
        // the table can treat weak rows differently without reading a translated word.
        const bool schwach = z.kennzahlen.n < mindestN;
        rZeilen.push_back({namen.value(z.personId), z.kategorie, z.kennzahlen, schwach ? tr("wenig") : QString(), schwach});
    }
    m_ressourcen->setZeilen(std::move(rZeilen));
}

} // namespace kx
