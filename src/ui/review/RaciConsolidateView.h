#pragma once

#include "ai/LLMAbbruch.h"
#include "model/Project.h"
#include "model/RaciKonsolidierung.h"
#include "ui/review/ReviewSheet.h"

#include <QCoroTask>
#include <QPointer>

#include <optional>
#include <vector>

class QLabel;
class QPushButton;

namespace kx {

class KIStart;
class ProjectStore;
class SyncEngine;

// The RACI consolidation review: the LLM proposes a leaner matrix at
// deliverable level, the sheet shows each proposed row with the old rows it
// merges and the rows it drops, and only "Übernehmen" changes the project.
// Confirming replaces the rows the answer accounts for; rows it does not
// speak of, and rows added while it ran, stay. Every opening starts fresh.
class RaciConsolidateView : public ReviewSheet {
    Q_OBJECT
public:
    RaciConsolidateView(QString projectId, ProjectStore& projects, SyncEngine& sync, QWidget* parent = nullptr);
    ~RaciConsolidateView() override;

    // The project as the store holds it now; none once it is gone.
    const Project* project() const;

    bool gestartet() const { return m_gestartet; }
    bool laedt() const { return m_laedt; }
    const std::optional<QString>& fehler() const { return m_fehler; }
    const std::optional<RaciKonsolidierung>& ergebnis() const { return m_ergebnis; }

    KIStart* startZeile() const { return m_start; }
    QPushButton* uebernehmenKnopf() const { return m_uebernehmen; }
    QPushButton* abbrechenKnopf() const { return m_abbrechen; }
    // The line under the proposal about what remains of the old matrix; none before a result.
    QLabel* verlaufHinweis() const { return m_verlauf; }

Q_SIGNALS:
    // The request ended, with an answer or a failure; after the sheet closed
    // it ends as well (cancelled), and nothing is taken from it.
    void ladenBeendet();

protected:
    // Closing stops a running request; its answer would change nothing.
    void done(int ergebnis) override;

private:
    void starten();
    static QCoro::Task<> laden(QPointer<RaciConsolidateView> view);
    void anwenden();
    void zeigen();
    QWidget* ergebnisBereich(const Project& projekt);
    QString verlaufText(const Project& projekt) const;
    void knoepfeFolgen();

    QString m_projectId;
    ProjectStore& m_projects;
    SyncEngine& m_sync;
    LLMAbbruch m_abbruch;
    bool m_geschlossen = false;

    bool m_gestartet = false;
    bool m_laedt = false;
    std::optional<QString> m_fehler;
    std::optional<RaciKonsolidierung> m_ergebnis;
    std::vector<RACIEintrag> m_gesendet; // the matrix the proposal's numbers refer to

    KIStart* m_start = nullptr;
    QWidget* m_bereich = nullptr;
    QLabel* m_verlauf = nullptr;
    QPushButton* m_abbrechen;
    QPushButton* m_uebernehmen;
};

} // namespace kx
