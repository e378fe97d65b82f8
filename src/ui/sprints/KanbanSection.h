#pragma once

#include "model/Project.h"
#include "stores/RecordList.h"

#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QScrollArea;

namespace kx {

class KachelReihe;
class KanbanSpalte;
class ProjectStore;

// The Kanban board of a project: the flow figures with the overflow warning
// and one column per status. It keeps nothing of its own beyond the text
// of a WIP field being typed; it follows its project in the store by id, at
// most once per event-loop turn, and writes limits and statuses at once.
class KanbanSection : public QWidget {
    Q_OBJECT
public:
    KanbanSection(ProjectStore& projects, QString projectId, std::function<void(const QUuid&)> onOpenTask,
                  std::vector<ProjektAufgabe::Status> spalten, QWidget* parent = nullptr);
    ~KanbanSection() override;

    KachelReihe* kacheln() const { return m_kacheln; }
    // The overflow warning; empty while no column is over its limit.
    QString warnung() const;
    KanbanSpalte* spalte(ProjektAufgabe::Status status) const;
    // The sideways-scrolling row of columns, as tall as the tallest.
    QScrollArea* boardBereich() const { return m_board; }
    bool nichtGefunden() const;

private:
    QWidget* flussKarte();
    QWidget* boardKarte();
    void folgen();
    void aendern(const std::function<void(Project&)>& aenderung);

    ProjectStore& m_projects;
    QString m_projectId;
    std::function<void(const QUuid&)> m_onOpenTask;
    std::vector<ProjektAufgabe::Status> m_spaltenFolge;
    RecordList<Project>::Ptr m_projekt; // keeps the record the cards point into

    QLabel* m_nichtGefunden;
    QWidget* m_inhalt;
    KachelReihe* m_kacheln = nullptr;
    QWidget* m_warnung = nullptr;
    QLabel* m_warnText = nullptr;
    QScrollArea* m_board = nullptr;
    QWidget* m_reihe = nullptr;
    std::vector<KanbanSpalte*> m_spalten;
};

} // namespace kx
