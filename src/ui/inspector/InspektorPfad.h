#pragma once

#include "model/Project.h"

#include <QUuid>

#include <functional>

namespace kx {

class ProjectStore;

// The one change path of the task inspector, bound to the ids it was opened
// with: a change goes to the project as the store holds it now, which is
// then renumbered, marked, saved and counted. A project or task that is gone
// takes nothing, and neither does a change the store refuses: then the hook
// set with beiNichtUebernommen() is called, for the inspector to say so.
// Work that may outlive the inspector takes fuerLauf(), without the hook,
// and says itself what was not taken.
class InspektorPfad {
public:
    InspektorPfad(ProjectStore& store, QString projectId, QUuid aufgabeId);

    void projekt(const std::function<void(Project&)>& aenderung) const;
    void aufgabe(const std::function<void(ProjektAufgabe&)>& aenderung) const;
    // The same without the hook: whether the store took the change.
    [[nodiscard]] bool aufgabeGeprueft(const std::function<void(ProjektAufgabe&)>& aenderung) const;
    // The same ids without the hook: the inspector it reports to may be gone
    // when a background run ends.
    InspektorPfad fuerLauf() const { return InspektorPfad(*m_store, m_projectId, m_aufgabeId); }

    void beiNichtUebernommen(std::function<void()> hook) { m_nichtUebernommen = std::move(hook); }

    const Project* liveProjekt() const;
    const ProjektAufgabe* liveAufgabe() const;

    ProjectStore& store() const { return *m_store; }
    const QString& projectId() const { return m_projectId; }
    const QUuid& aufgabeId() const { return m_aufgabeId; }

private:
    ProjectStore* m_store;
    QString m_projectId;
    QUuid m_aufgabeId;
    std::function<void()> m_nichtUebernommen;
};

} // namespace kx
