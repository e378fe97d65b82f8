#pragma once

#include "rules/GateAbschluss.h"
#include "ui/kit/WizardChrome.h"
#include "ui/wizards/WizardSeite.h"

#include <QPointer>
#include <QUuid>

#include <vector>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

namespace kx {

class DatumFeld;
class ProjectStore;

// Closing one stage gate in three steps: Prüfen (the gate check and the
// criteria to tick), Entscheiden (release, release on a condition that
// becomes a task, or postpone) and Dokumentieren (protocol and effects).
// Everything typed stays in the sheet until "Abschließen"; the gate and
// the project are looked up by id at every redraw.
class GateWizard : public WizardChrome {
    Q_OBJECT
public:
    GateWizard(ProjectStore& projects, QString projectId, QUuid gateId, QWidget* parent = nullptr);

    // The sheet for this gate over `parent`, window-modal; the open one is
    // brought to the front instead of a second one.
    static GateWizard* oeffnen(QWidget* parent, ProjectStore& projects, const QString& projectId, const QUuid& gateId);

    const QUuid& gateId() const { return m_gateId; }
    const GateAbschluss& eingabe() const { return m_eingabe; }

private:
    const Project* current() const;
    QWidget* bauePruefen();
    QWidget* baueEntscheiden();
    QWidget* baueDokumentieren();
    void kriterienFolgen(const ProjektGate* gate);
    void folgen();
    static WizardPlatz::Eintrag ohneAuflageHinweis();
    WizardPlatz::Eintrag entscheidHinweis(bool blocker, bool auflageFehlt) const;
    QCheckBox* kriteriumHaken(const QString& kriterium);
    // False, having said why, when the store did not take the change.
    bool anwenden();

    ProjectStore& m_projects;
    QString m_projectId;
    QUuid m_gateId;
    GateAbschluss m_eingabe;

    WizardPlatz* m_befunde = nullptr;
    WizardPlatz* m_kriterien = nullptr;
    QButtonGroup* m_entscheidung = nullptr;
    QWidget* m_bedingt = nullptr;
    QLineEdit* m_auflage = nullptr;
    QWidget* m_verschieben = nullptr;
    DatumFeld* m_zieldatum = nullptr;
    WizardPlatz* m_entscheidHinweis = nullptr;
    QPlainTextEdit* m_protokoll = nullptr;
    WizardPlatz* m_wirkung = nullptr;
};

} // namespace kx
