#pragma once

#include "model/Project.h"
#include "model/RaciKonsolidierung.h"
#include "ui/review/KIReviewSheet.h"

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
class RaciConsolidateView : public KIReviewSheet {
    Q_OBJECT
public:
    RaciConsolidateView(QString projectId, ProjectStore& projects, SyncEngine& sync, QWidget* parent = nullptr);

    const std::optional<RaciKonsolidierung>& ergebnis() const { return m_ergebnis; }

    // The line under the proposal about what remains of the old matrix; none before a result.
    QLabel* verlaufHinweis() const;

protected:
    KIStart* startBereich() override;
    QString laufText() const override;
    QWidget* ergebnisBereich() override;
    void laden() override;
    void anwenden() override;
    void knoepfeFolgen() override;

private:
    static QCoro::Task<> lauf(QPointer<RaciConsolidateView> view);
    QString verlaufText(const Project& projekt) const;

    SyncEngine& m_sync;
    std::optional<RaciKonsolidierung> m_ergebnis;
    std::vector<RACIEintrag> m_gesendet; // the matrix the proposal's numbers refer to
};

} // namespace kx
