/*
 * Shows either the Gantt surface or a two-line hint, both children in one column. `setInhalt`
 * builds a fresh timeline from the data, hands it to the surface and then switches visibility by
 * whether it is empty. The two setters pass the open actions straight to the surface, which holds
 * them.
 */
#include "ui/timeline/ProjectTimelineView.h"

#include "base/Date.h"
#include "planning/Kalendertag.h"
#include "ui/kit/Kit.h"
#include "ui/timeline/GanttFlaeche.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kx {

ProjectTimelineView::ProjectTimelineView(QWidget* parent)
    : QWidget(parent)
    , m_flaeche(new GanttFlaeche(this))
    , m_leer(new QWidget(this))
{
    auto* leer = new QVBoxLayout(m_leer);
    leer->setContentsMargins({});
    leer->setSpacing(Kit::space::small);
    QLabel* titel = Kit::textLabel(tr("Noch keine Aufgaben mit Frist."), Kit::Text::callout, m_leer);
    titel->setObjectName(QStringLiteral("leerTitel"));
    QLabel* erklaerung = Kit::textLabel(
        tr("Fristen entstehen durch die KI-Auswertung der Meetings (Feld „frist_datum“) oder manuell über „Frist setzen“ "
           "am ToDo. Danach erscheinen die Aufgaben hier als Zeitbalken."),
        Kit::Text::caption, m_leer);
    erklaerung->setObjectName(QStringLiteral("leerErklaerung"));
    for (QLabel* l : {titel, erklaerung}) {
        Kit::setTextRole(l, Kit::Role::secondary);
        leer->addWidget(l);
    }

    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins({});
    spalte->setSpacing(0);
    spalte->addWidget(m_leer);
    spalte->addWidget(m_flaeche);
    // Until the first `setInhalt` the hint is what shows.
    m_flaeche->hide();
}

void ProjectTimelineView::setInhalt(std::span<const Session* const> meetings, std::span<const ProjektAufgabe> aufgaben,
                                    std::span<const ProjektGate> gates)
{
    Zeitleiste z = Zeitleiste::berechnen(meetings, aufgaben, gates, Kalendertag::von(Date::now()));
    // Read before the move below, after which `z` no longer has dependable content.
    const bool leer = z.leer();
    // Handed over even when empty, so the hidden surface keeps no rows from an earlier call.
    m_flaeche->setZeitleiste(std::move(z));
    m_leer->setVisible(leer);
    m_flaeche->setVisible(!leer);
}

// Replaces the action set before; nothing is kept in this widget.
void ProjectTimelineView::setOnOpenTask(std::function<void(const QUuid&)> aktion)
{
    m_flaeche->onOpenTask = std::move(aktion);
}

void ProjectTimelineView::setOnOpenMeeting(std::function<void(const QString&)> aktion)
{
    m_flaeche->onOpenMeeting = std::move(aktion);
}

} // namespace kx
