/*
 * Lists the risks of a project as cards, with a legend above and an add button below. The view
 * observes the project; folgen() turns its risks into row keys, and the row list asks karte() for
 * new cards and karteFolgen() for refreshed ones. Edits on a card run through two callbacks into
 * the store, and a change that is not taken is reported to the user.
 */
#include "ui/board/ProjectRisksView.h"

#include "planning/Risikoregister.h"
#include "stores/ProjectStore.h"
#include "ui/board/RisikoSection.h"
#include "ui/kit/Beobachter.h"
#include "ui/kit/FehlerZeile.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/ZeilenListe.h"
#include "ui/kit/NichtUebernommen.h"

#include <QLabel>
#include <QLineEdit>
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
    // The cast in the refresher is valid because the cards of this list come from karte().
    m_karten = new ZeilenListe([this](const QString& s) { return karte(s); },
                               [this](QWidget* k, const QString& s) { karteFolgen(static_cast<RisikoSection*>(k), s); });
    m_karten->setObjectName(QStringLiteral("risikoKarten"));
    m_karten->layout()->setSpacing(Kit::space::large);
    stapel->addWidget(m_karten);
    // Every risk of the project is listed: a card whose key goes was deleted.
    m_verloren = FehlerZeile::neu(QStringLiteral("risikoVerloren"), this);
    stapel->addWidget(m_verloren);
    // Receives what was typed into a card whose risk has gone, so the message can quote the text
    // before it is lost.
    m_karten->setVerlust([this](const QString&, QWidget*, const QString& getippt) {
        FehlerZeile::bisZurEingabe(
            m_verloren, this, tr("Das Risiko wurde gelöscht, während du es bearbeitet hast: „%1“ ist nicht gespeichert.").arg(getippt));
    });
    m_hinzufuegen = new QPushButton(symbolIcon(QStringLiteral("plus.circle")), tr("Risiko hinzufügen"));
    m_hinzufuegen->setObjectName(QStringLiteral("risikoHinzufuegen"));
    m_hinzufuegen->setFlat(true);
    Kit::setTextRole(m_hinzufuegen, Kit::Role::accent);
    connect(m_hinzufuegen, &QPushButton::clicked, this, [this] {
        // The risk is made outside the change so that its id is known here. The id is noted before
        // the store is called, because the observer may run folgen() before that call returns.
        // folgen() clears it on reading, so the focus moves to the new title once and not at each
        // later refresh.
        ProjektRisiko neu = Risikoregister::neuesRisiko();
        m_neu = neu.id;
        if (!m_projects.aendern(m_projectId, [&](Project& p) { p.risiken.push_back(neu); }))
            NichtUebernommen::melden(this, m_projects, m_projectId);
    });
    stapel->addWidget(m_hinzufuegen, 0, Qt::AlignLeft);
    stapel->addStretch(1);
    Beobachter::projekt(m_projects, m_projectId, this, [this] { folgen(); });
    // Fills the list for the first time, without waiting for a change in the project.
    folgen();
}

// Sets the rows in the order given by the risk register. A missing project gives one empty group,
// which clears the list.
void ProjectRisksView::folgen()
{
    const Project* p = m_projects.project(m_projectId);
    std::vector<ZeilenListe::Gruppe> gruppen(1);
    // The key is the id without braces, a form QUuid::fromString() reads back in karte() and
    // karteFolgen().
    for (const ProjektRisiko* r : p ? Risikoregister::reihenfolge(*p) : std::vector<const ProjektRisiko*>{})
        gruppen[0].zeilen.push_back(r->id.toString(QUuid::WithoutBraces));
    // An empty list takes no gap in the column; it hides itself after its rows are set.
    m_karten->setGruppen(std::move(gruppen));
    // Typing right after "add" names the new risk instead of pressing the button again.
    if (const QUuid neu = std::exchange(m_neu, {}); !neu.isNull())
        if (auto* karte = static_cast<RisikoSection*>(m_karten->zeigen(neu.toString(QUuid::WithoutBraces))))
            karte->titelFeld()->setFocus(Qt::OtherFocusReason);
}

// Makes a card with two ways to write: one for changes to the whole project, one limited to this
// risk. The callbacks outlive this call, so they hold the view's pointer and a copy of the risk's
// id rather than the key passed by reference.
RisikoSection* ProjectRisksView::karte(const QString& schluessel)
{
    const auto aendern = [this](const std::function<void(Project&)>& f) {
        if (!m_projects.aendern(m_projectId, [&](Project& projekt) { f(projekt); }))
            NichtUebernommen::melden(this, m_projects, m_projectId);
    };
    const ProjektTeil::Risiko teil{QUuid::fromString(schluessel)};
    // A risk gone meanwhile takes nothing, and the user is told while the card is still there.
    const auto risiko = [this, teil](const std::function<void(ProjektRisiko&)>& f) {
        if (!m_projects.aendernTeil(m_projectId, teil, f))
            NichtUebernommen::meldenTeil(this, m_projects, m_projectId, teil);
    };
    auto* karte = new RisikoSection(teil.id, aendern, risiko);
    // Fills the new card at once, so it does not appear blank before the next refresh.
    karteFolgen(karte, schluessel);
    return karte;
}

// Looks the risk up again by its id, as the record may have been replaced since the last call. If
// project or risk is gone, the card keeps what it shows.
void ProjectRisksView::karteFolgen(RisikoSection* karte, const QString& schluessel)
{
    const Project* p = m_projects.project(m_projectId);
    if (!p)
        return;
    const auto r = std::ranges::find(p->risiken, QUuid::fromString(schluessel), &ProjektRisiko::id);
    if (r != p->risiken.end())
        karte->folgen(*p, *r);
}

} // namespace kx
