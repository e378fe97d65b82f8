#pragma once

#include "rules/ProjektEinrichtung.h"
#include "ui/kit/WizardChrome.h"
#include "ui/wizards/WizardSeite.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kx {

class PersonStore;
class ProjectStore;

// Setting up an existing project in five steps: Stammdaten, Gates, Team,
// Wissen, Aktivieren. The steps only collect; "Übernehmen" writes the
// project once, with one history entry "Projekt-Onboarding".
class ProjektWizard : public WizardChrome {
    Q_OBJECT
public:
    ProjektWizard(ProjectStore& projects, PersonStore& personen, QString projectId, QWidget* parent = nullptr);

    // The sheet for this project over `parent`, window-modal, deleted on close.
    static ProjektWizard* oeffnen(QWidget* parent, ProjectStore& projects, PersonStore& personen, const QString& projectId);

    const ProjektEinrichtung& eingabe() const { return m_eingabe; }
    QLineEdit* neuerGateFeld() const { return m_neuerGate; }
    QPushButton* hinzufuegenKnopf() const { return m_hinzufuegen; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const Project* current() const;
    void vorbelegen();
    QWidget* baueStammdaten();
    QWidget* baueGates();
    QWidget* baueTeam();
    QWidget* baueWissen();
    QWidget* baueAktivieren();
    void gateHinzufuegen();
    void gatesFolgen();
    void teamFolgen();
    QWidget* gateZeile(qsizetype i, const QString& name, bool entfernbar, bool darf);
    QCheckBox* personHaken(const QUuid& id);
    void folgen();
    // False, having said why, when the store did not take the change.
    bool anwenden();

    ProjectStore& m_projects;
    PersonStore& m_personen;
    QString m_projectId;
    ProjektEinrichtung m_eingabe;
    bool m_geladen = false;

    QLineEdit* m_kuerzel = nullptr;
    QComboBox* m_methode = nullptr;
    QLabel* m_methodenText = nullptr;
    QPlainTextEdit* m_governance = nullptr;
    WizardPlatz* m_gateZeilen = nullptr;
    QLineEdit* m_neuerGate = nullptr;
    QPushButton* m_hinzufuegen = nullptr;
    WizardPlatz* m_gateHinweis = nullptr;
    WizardPlatz* m_team = nullptr;
    QLineEdit* m_systemName = nullptr;
    QLineEdit* m_systemURL = nullptr;
    QLineEdit* m_systemZugang = nullptr;
    QLineEdit* m_ablageName = nullptr;
    QLineEdit* m_ablageURL = nullptr;
    QCheckBox* m_planung = nullptr;
    WizardPlatz* m_planungHinweis = nullptr;
    WizardPlatz* m_wirkung = nullptr;
};

} // namespace kx
