#pragma once

#include "model/Project.h"
#include "stores/RecordList.h"
#include "ui/sprints/SprintAktionen.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QMenu;
class QVBoxLayout;

namespace kx {

class AktionsChip;
class AufgabenListe;
class KachelReihe;
class ZeilenListe;
class ProjectStore;
class SectionCard;
class SprintKarte;

// The Sprints tab: velocity and forecast, one card per sprint in stored
// order and the open backlog. It keeps nothing of its own: it follows its
// project in the store by id, at most once per event-loop turn, and writes
// every edit back at once.
class SprintSection : public QWidget {
    Q_OBJECT
public:
    SprintSection(ProjectStore& projects, QString projectId, std::function<void(const QUuid&)> onOpenTask,
                  QWidget* parent = nullptr);
    ~SprintSection() override;

    // The parts as a user finds them (tests, bench).
    KachelReihe* kacheln() const { return m_kacheln; }
    AktionsChip* anlegenChip() const { return m_anlegen; }
    std::vector<SprintKarte*> karten() const;
    SprintKarte* karte(const QUuid& sprintId) const;
    AufgabenListe* backlog() const { return m_backlog; }
    bool backlogLeer() const;
    bool nichtGefunden() const;
    // The assignment menu of a task, as its row opens it.
    std::unique_ptr<QMenu> zuordnenMenu(const ProjektAufgabe& a, QWidget* parent);

private:
    SectionCard* kopfKarte();
    SectionCard* backlogKarte();
    void folgen();
    void kachelnFolgen(const Project& p);
    void kartenFolgen(const Project* p);
    static QUuid sprintVon(const QString& schluessel);
    void aendern(const std::function<void(Project&)>& aenderung);

    ProjectStore& m_projects;
    QString m_projectId;
    std::function<void(const QUuid&)> m_onOpenTask;
    RecordList<Project>::Ptr m_projekt; // keeps the record the rows point into
    SprintAktionen m_aktionen;

    QLabel* m_nichtGefunden;
    QWidget* m_inhalt;
    KachelReihe* m_kacheln = nullptr;
    AktionsChip* m_anlegen = nullptr;
    ZeilenListe* m_karten;
    QUuid m_neu; // the sprint just added, until its card has the keyboard
    AufgabenListe* m_backlog = nullptr;
    QLabel* m_backlogLeer = nullptr;
};

} // namespace kx
