#include "ui/board/ProjectRisksView.h"

#include "planning/Risikoregister.h"
#include "stores/ProjectStore.h"
#include "ui/board/ProjektFolge.h"
#include "ui/board/RisikoKarte.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kx {

ProjectRisksView::ProjectRisksView(ProjectStore& projects, QString projectId, QWidget* parent)
    : QWidget(parent)
    , m_projects(projects)
    , m_projectId(std::move(projectId))
{
    setObjectName(QStringLiteral("risiken"));
    auto* stapel = new QVBoxLayout(this);
    stapel->setContentsMargins({});
    stapel->setSpacing(Kit::space::large);
    auto* legende = Kit::textLabel(tr("Score = Wahrscheinlichkeit × Auswirkung (je 1–3) · 🟢 1–2 · 🟡 3–4 · 🔴 6–9"),
                                   Kit::Text::caption, nullptr);
    Kit::setTextRole(legende, Kit::Role::secondary);
    stapel->addWidget(legende);
    m_kartenStapel = new QVBoxLayout;
    m_kartenStapel->setSpacing(Kit::space::large);
    stapel->addLayout(m_kartenStapel);
    m_hinzufuegen = new QPushButton(symbolIcon(QStringLiteral("plus.circle")), tr("Risiko hinzufügen"));
    m_hinzufuegen->setObjectName(QStringLiteral("risikoHinzufuegen"));
    m_hinzufuegen->setFlat(true);
    Kit::setTextRole(m_hinzufuegen, Kit::Role::accent);
    connect(m_hinzufuegen, &QPushButton::clicked, this, [this] {
        m_projects.aendern(m_projectId, [](Project& p) { p.risiken.push_back(Risikoregister::neuesRisiko()); });
    });
    stapel->addWidget(m_hinzufuegen, 0, Qt::AlignLeft);
    stapel->addStretch(1);
    folgeProjekt(m_projects, m_projectId, this, [this] { folgen(); });
    folgen();
}

void ProjectRisksView::folgen()
{
    const Project* p = m_projects.project(m_projectId);
    const std::vector<const ProjektRisiko*> folge = p ? Risikoregister::reihenfolge(*p) : std::vector<const ProjektRisiko*>{};
    std::vector<RisikoKarte*> neu;
    const auto aendern = [this](const std::function<void(Project&)>& f) {
        m_projects.aendern(m_projectId, [&](Project& projekt) { f(projekt); });
    };
    for (const ProjektRisiko* r : folge) {
        const auto alt = std::ranges::find(m_karten, r->id, &RisikoKarte::risikoId);
        RisikoKarte* karte = alt != m_karten.end() ? *alt : new RisikoKarte(r->id, aendern, this);
        if (alt != m_karten.end())
            m_karten.erase(alt);
        neu.push_back(karte);
    }
    // Later: the card may be the sender of the click that removed its risk.
    for (RisikoKarte* weg : m_karten) {
        m_kartenStapel->removeWidget(weg);
        weg->hide();
        weg->deleteLater();
    }
    m_karten = std::move(neu);
    for (int i = 0; i < int(m_karten.size()); ++i) {
        RisikoKarte* karte = m_karten[std::size_t(i)];
        if (m_kartenStapel->indexOf(karte) != i) {
            m_kartenStapel->removeWidget(karte);
            m_kartenStapel->insertWidget(i, karte);
        }
        karte->folgen(*p, *folge[std::size_t(i)]);
    }
}

} // namespace kx
