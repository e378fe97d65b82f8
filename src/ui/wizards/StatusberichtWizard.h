#pragma once

#include "rules/Statusbericht.h"
#include "ui/kit/WizardChrome.h"
#include "ui/wizards/WizardSeite.h"

#include <QCoroTask>
#include <QPointer>

#include <optional>

class QButtonGroup;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace kx {

class PersonStore;
class ProjectStore;
class SessionStore;

// A status report in four steps: Umfang, Empfänger, Entwurf, Freigabe. The
// draft is computed from the project data when the draft step is entered,
// may be edited or replaced by an AI-written report, and "Ablegen" files it
// as a Markdown document of the project with one history entry.
class StatusberichtWizard : public WizardChrome {
    Q_OBJECT
public:
    StatusberichtWizard(ProjectStore& projects, PersonStore& personen, SessionStore& sessions, QString projectId,
                        QWidget* parent = nullptr);

    // The sheet over `parent`, window-modal, deleted on close.
    static StatusberichtWizard* oeffnen(QWidget* parent, ProjectStore& projects, PersonStore& personen, SessionStore& sessions,
                                        const QString& projectId);

    const Statusbericht::Umfang& umfang() const { return m_umfang; }
    const QString& entwurf() const { return m_entwurf; }
    bool handverlesen() const { return m_handverlesen; }
    bool kiLaeuft() const { return m_kiLaeuft; }

    // What a user sees and uses on the draft step.
    QPushButton* neuKnopf() const { return m_neu; }
    QPushButton* kiKnopf() const { return m_ki; }
    QPlainTextEdit* editor() const { return m_editor; }
    QLabel* fehlerZeile() const { return m_fehler; }

    void done(int ergebnis) override;

private:
    const Project* current() const;
    QWidget* baueUmfang();
    QWidget* baueEmpfaenger();
    QWidget* baueEntwurf();
    QWidget* baueFreigabe();
    // A new day's draft (`vonSelbst`) waits for the editor the user is in.
    void neuBerechnen(bool vonSelbst = false);
    void entwurfSetzen(const QString& text);
    void kiStarten();
    static QCoro::Task<> kiGlaetten(QPointer<StatusberichtWizard> self);
    void folgen();
    // False, having said why, when the store did not take the change.
    bool anwenden();

    ProjectStore& m_projects;
    PersonStore& m_personen;
    SessionStore& m_sessions;
    QString m_projectId;
    Statusbericht::Umfang m_umfang;
    QString m_entwurf;
    bool m_handverlesen = false;
    bool m_kiLaeuft = false;
    std::optional<QString> m_kiFehler;
    // Counts the user's edits of the draft, so an AI answer can tell whether one came meanwhile.
    quint64 m_bearbeitungen = 0;
    bool m_geschlossen = false;

    QButtonGroup* m_zielgruppe = nullptr;
    WizardPlatz* m_empfaengerHinweis = nullptr;
    WizardPlatz* m_beteiligte = nullptr;
    QPushButton* m_neu = nullptr;
    QPushButton* m_ki = nullptr;
    QProgressBar* m_laeuft = nullptr;
    QLabel* m_fehler = nullptr;
    QPlainTextEdit* m_editor = nullptr;
    QWidget* m_kiHinweis = nullptr;
    QPlainTextEdit* m_vorschau = nullptr;
    WizardPlatz* m_wirkung = nullptr;
};

} // namespace kx
