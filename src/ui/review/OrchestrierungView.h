#pragma once

#include "ai/BoardAntworten.h"
#include "ai/LLMAbbruch.h"
#include "model/Project.h"
#include "planning/PoolEintrag.h"
#include "ui/review/ReviewSheet.h"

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
class OrchestrierungView : public ReviewSheet {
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
    ~OrchestrierungView() override;

    // The project as the store holds it now; none once it is gone.
    const Project* project() const;

    bool gestartet() const { return m_gestartet; }
    bool laedt() const { return m_laedt; }
    const std::optional<QString>& fehler() const { return m_fehler; }
    const QString& einschaetzung() const { return m_einschaetzung; }
    const std::vector<Vorschlag>& vorschlaege() const { return m_vorschlaege; }
    const std::vector<QString>& massnahmen() const { return m_massnahmen; }

    // The row's switch, as its checkbox sets it.
    void setAktiv(const QUuid& vorschlagId, bool aktiv);

    KIStart* startZeile() const { return m_start; }
    QPushButton* uebernehmenKnopf() const { return m_uebernehmen; }
    QPushButton* abbrechenKnopf() const { return m_abbrechen; }

    // The rows of an answer. Numbers are positions in `pool`; an assignment
    // without a usable number or a person text yields no row. The person is
    // matched against the project's participants only.
    static std::vector<Vorschlag> vorschlaegeAus(const OrchestrierungResult& antwort,
                                                 const std::vector<Arbeitspool::PoolEintrag>& pool, const Project& projekt);
    // Sets the assignee of each switched-on, matched row's task, in row
    // order; a task still planned moves into the pool with a history entry.
    static void zuweisen(Project& projekt, const std::vector<Vorschlag>& vorschlaege);

Q_SIGNALS:
    // The request ended, with an answer or a failure; after the sheet closed
    // it ends as well (cancelled), and nothing is taken from it.
    void ladenBeendet();

protected:
    // Closing stops a running request; its answer would change nothing.
    void done(int ergebnis) override;

private:
    void starten();
    static QCoro::Task<> laden(QPointer<OrchestrierungView> view);
    void anwenden();
    void zeigen();
    QWidget* ergebnisBereich();
    void knoepfeFolgen();

    QString m_projectId;
    ProjectStore& m_projects;
    PersonStore& m_personen;
    LLMAbbruch m_abbruch;
    bool m_geschlossen = false;

    bool m_gestartet = false;
    bool m_laedt = false;
    std::optional<QString> m_fehler;
    QString m_einschaetzung;
    std::vector<Vorschlag> m_vorschlaege;
    std::vector<QString> m_massnahmen;

    KIStart* m_start = nullptr;
    QWidget* m_bereich = nullptr;
    QPushButton* m_abbrechen;
    QPushButton* m_uebernehmen;
};

} // namespace kx
