#pragma once

#include "model/Project.h"
#include "stores/RecordList.h"
#include "ui/kit/ZeilenListe.h"
#include "ui/planning/PlanungsChips.h"

#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <tuple>

class QCheckBox;
class QLabel;

namespace kx {

class AktionsChip;
class EskalationsBlock;
class PersonStore;
class PoolListe;
class PoolModell;
class ProjectStore;
class RueckmeldungsLogView;

// The planning module of one project: the switch that turns it on, and
// while it is on the escalations, the gate lights, the skill bottlenecks
// and the ready work pool, from which a task's status changes, a review
// task is decided or a task opens. Every figure is computed afresh from
// the stores whenever the project or the people pool changes; every change
// goes back through the project store.
class ArbeitspoolSection : public QWidget {
    Q_OBJECT
public:
    struct Aktionen {
        std::function<void(const QUuid& aufgabeId)> onOpenTask;
        // Opens the AI staffing sheet of the project.
        std::function<void()> onOrchestrierung;
    };

    ArbeitspoolSection(QString projectId, ProjectStore& projects, PersonStore& personen, Aktionen aktionen,
                       QWidget* parent = nullptr);

    // The texts of the visible labels of the content, top to bottom.
    QStringList sichtbareTexte() const;

    // Opens the feedback log as the chip does.
    RueckmeldungsLogView* zeigeLog();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const Project* current() const;
    void aendern(const std::function<void(Project&)>& aenderung);
    void pruefen();
    void folgen();
    void folgeKopf(const Project* p);
    void bloeckeBauen(const Project& p);
    void baueBloecke();
    void eskalationZeigen(const Project& p, const QStringList& saetze);
    void chipsZeigen(ZeilenListe* liste, QWidget* block, const ZeilenListe::Schluessel& schluessel,
                     const std::vector<PlanungsChips::Chip>& chips);

    QString m_projectId;
    ProjectStore& m_projects;
    PersonStore& m_personen;
    Aktionen m_aktionen;
    RecordList<Project>::Ptr m_gesehen;

    QCheckBox* m_schalter;
    AktionsChip* m_kiChip = nullptr;
    AktionsChip* m_logChip;
    QLabel* m_aus;
    QWidget* m_inhalt;
    // Escalations, gate lights and bottlenecks stand for good; the chips are kept by gate and skill id.
    QWidget* m_bloecke;
    // Hidden while the project has no escalation.
    EskalationsBlock* m_eskalation = nullptr;
    // What the box says: the sentences, the threshold, whether the AI button shows and works.
    std::tuple<QStringList, double, bool, bool> m_eskalationStand;
    QWidget* m_gateBlock = nullptr;
    ZeilenListe* m_gateChips = nullptr;
    QLabel* m_ohneSkills = nullptr;
    QWidget* m_engpassBlock = nullptr;
    ZeilenListe* m_engpassChips = nullptr;
    QHash<QString, PlanungsChips::Chip> m_chips;
    QLabel* m_poolKopf;
    QLabel* m_poolLeer;
    PoolModell* m_modell;
    PoolListe* m_liste;
};

} // namespace kx
