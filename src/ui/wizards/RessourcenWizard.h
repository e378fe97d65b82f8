#pragma once

#include "rules/RessourcenAufnahme.h"
#include "ui/kit/WizardChrome.h"
#include "ui/wizards/WizardSeite.h"

#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;

namespace kx {

class PersonStore;
class ProjectStore;
class WizardSeite;

// Taking a resource in, in four steps: Typ, Details, Projekte, Onboarding.
// "Anlegen" saves an internal person or AI agent into the pool once and
// adds the resource to every chosen project, each project saved on its own.
class RessourcenWizard : public WizardChrome {
    Q_OBJECT
public:
    RessourcenWizard(ProjectStore& projects, PersonStore& personen, std::optional<QString> projektId, QWidget* parent = nullptr);

    // The sheet over `parent`, window-modal, deleted on close; the opening project is ticked.
    static RessourcenWizard* oeffnen(QWidget* parent, ProjectStore& projects, PersonStore& personen,
                                     const std::optional<QString>& projektId);

    const RessourcenAufnahme& eingabe() const { return m_eingabe; }

private:
    QWidget* baueTyp();
    QWidget* baueDetails();
    QWidget* baueProjekte();
    QWidget* baueOnboarding();
    QLineEdit* feld(WizardSeite* seite, const QString& label, QString RessourcenAufnahme::*wert);
    void poolFolgen();
    void projekteFolgen();
    QWidget* teamZeile();
    void teamsFuellen();
    QCheckBox* haekchen(const QString& name, bool an);
    static void hakenZeigen(QWidget* haken, const QString& name, bool an);
    QWidget* titelZeile(const QString& titel);
    void folgen();
    // False, having said why, when the store did not take the change.
    bool anwenden();
    std::vector<const Project*> projekte() const;

    ProjectStore& m_projects;
    PersonStore& m_personen;
    RessourcenAufnahme m_eingabe;

    QButtonGroup* m_typen = nullptr;
    QWidget* m_intern = nullptr;
    QWidget* m_extern = nullptr;
    QWidget* m_ki = nullptr;
    QComboBox* m_team = nullptr;
    WizardPlatz* m_teamPlatz = nullptr;
    WizardPlatz* m_skills = nullptr;
    WizardPlatz* m_projektHinweis = nullptr;
    WizardPlatz* m_projektListe = nullptr;
    QCheckBox* m_tasks = nullptr;
    QWidget* m_zugang = nullptr;
    WizardPlatz* m_titel = nullptr;
    WizardPlatz* m_wirkung = nullptr;
};

} // namespace kx
