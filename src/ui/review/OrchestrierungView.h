#pragma once

#include "ai/BoardAntworten.h"
#include "model/Project.h"
#include "planning/PoolEintrag.h"
#include "ui/review/KIReviewSheet.h"

#include <QCoroTask>
#include <QPointer>
#include <QUuid>

#include <optional>
#include <vector>

class QPushButton;

namespace kx {

class KIStart;
class PersonStore;
class ProjectStore;

// The staffing review: the LLM proposes who takes which ready task of the
// project's work pool, the lead switches off what is not wanted and applies
// the rest in one step. Nothing is asked when the sheet opens, and the
// project changes only through "Zuweisungen übernehmen". Assessment and
// measures are advice and change nothing. Every opening starts fresh:
//   auto* sheet = new OrchestrierungView(projektId, projects, personen, fenster);
//   sheet->setAttribute(Qt::WA_DeleteOnClose);
//   sheet->open();
class OrchestrierungView : public KIReviewSheet {
    Q_OBJECT
public:
    // One proposed assignment; lives only while the sheet is open.
    struct Vorschlag {
        QUuid id;
        bool aktiv = true;
        QUuid aufgabeId;
        QString titel;                     // the task's title when the row was made
        QString personName;                // the matched participant's name, else the answer's text
        std::optional<QUuid> beteiligterId; // none: no or several participants matched
        QString begruendung;

        bool operator==(const Vorschlag&) const = default;
    };

    OrchestrierungView(QString projectId, ProjectStore& projects, PersonStore& personen, QWidget* parent = nullptr);

    const QString& einschaetzung() const { return m_einschaetzung; }
    const std::vector<Vorschlag>& vorschlaege() const { return m_vorschlaege; }
    const std::vector<QString>& massnahmen() const { return m_massnahmen; }

    // The row's switch, as its checkbox sets it.
    void setAktiv(const QUuid& vorschlagId, bool aktiv);


    // The rows of an answer. Numbers are positions in `pool`; an assignment
    // without a usable number or a person text yields no row. The person is
    // matched against the project's participants only.
    static std::vector<Vorschlag> vorschlaegeAus(const OrchestrierungResult& antwort,
                                                 const std::vector<Arbeitspool::PoolEintrag>& pool, const Project& projekt);
    // Sets the assignee of each switched-on, matched row's task, in row
    // order; a task still planned moves into the pool with a history entry.
    static void zuweisen(Project& projekt, const std::vector<Vorschlag>& vorschlaege);

protected:
    KIStart* startBereich() override;
    QString laufText() const override;
    QWidget* ergebnisBereich() override;
    void laden() override;
    void anwenden() override;
    void knoepfeFolgen() override;

private:
    static QCoro::Task<> lauf(QPointer<OrchestrierungView> view);

    PersonStore& m_personen;
    QString m_einschaetzung;
    std::vector<Vorschlag> m_vorschlaege;
    std::vector<QString> m_massnahmen;
};

} // namespace kx
