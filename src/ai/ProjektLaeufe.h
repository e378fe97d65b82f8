#pragma once

#include "ai/ProjektAuswertung.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace kx {

class PersonStore;
class ProjectStore;
class SessionStore;

// The AI runs on a whole project: evaluation, gate analysis, board
// consolidation and status report. The runner lives beside the project
// store, so a run outlives the screen that started it; it writes the project
// by id through the store's change path when the answer is there, and talks
// to the screen only while that screen still exists.
//
// A project's id is in ProjectStore::busy() while a run on it is under way.
// A run refuses to start while the id is there (no LLM call, no change), and
// only the run that put the id there takes it out again, on every way out.
class ProjektLaeufe : public QObject {
    Q_OBJECT
public:
    // Where a run reports back; each call is made only while `empfaenger` exists.
    struct Melder {
        QPointer<QObject> empfaenger;
        // The screen's error line: cleared at the start, a German failure at the end.
        std::function<void(const std::optional<QString>& text)> fehlerZeile;
        // The text of a finished status report.
        std::function<void(const QString& text)> bericht;
    };

    // The store's runner, made on first use.
    static ProjektLaeufe& bei(ProjectStore& projects, SessionStore& sessions, PersonStore& personen);

    // Each answers whether the run started (or, for the evaluation, found
    // nothing to do); false while the project is busy or gone.
    bool auswerten(const QString& projectId, bool force, Melder melder);
    bool gateAnalyse(const QString& projectId, Melder melder);
    bool konsolidieren(const QString& projectId, Melder melder);
    bool bericht(const QString& projectId, bool intern, Melder melder);

    // The project's meetings in the session store, oldest first.
    std::vector<Session> meetings(const QString& projectId) const;

private:
    ProjektLaeufe(ProjectStore& projects, SessionStore& sessions, PersonStore& personen);

    // The project as it is now, marked busy; none while busy or gone.
    std::optional<Project> beginnen(const QString& projectId, const Melder& melder);
    void beenden(const QString& projectId);

    static QCoro::Task<> auswertungsLauf(QPointer<ProjektLaeufe> self, Project snapshot, ProjektAuswertung::Pruefung pruefung,
                                         Melder melder);
    static QCoro::Task<> gateLauf(QPointer<ProjektLaeufe> self, Project snapshot, Melder melder);
    static QCoro::Task<> konsolidierungsLauf(QPointer<ProjektLaeufe> self, Project snapshot, Melder melder);
    static QCoro::Task<> berichtsLauf(QPointer<ProjektLaeufe> self, Project snapshot, bool intern, Melder melder);

    static void melden(const Melder& melder, const std::optional<QString>& text);
    // Tells that the run's result could not be applied: the project is gone
    // or refused the change (abgelehnt() says why).
    void nichtUebernommen(const Melder& melder, const QString& lauf) const;

    ProjectStore& m_projects;
    QPointer<SessionStore> m_sessions;
    QPointer<PersonStore> m_personen;
};

} // namespace kx
