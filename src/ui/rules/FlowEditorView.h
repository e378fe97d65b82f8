#pragma once

#include "model/Flow.h"

#include <QDialog>
#include <QUuid>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace kx {

class ProjectStore;
class SegmentWahl;
class WizardHinweis;
class ZahlFeld;

// The sheet in which one rule of a project is edited in place: every
// control writes through the store at once, "Fertig" only closes. It reads
// the live rule at every redraw and shows "Flow nicht gefunden." once the
// rule or its project is gone.
class FlowEditorView : public QDialog {
    Q_OBJECT
public:
    FlowEditorView(ProjectStore& projects, QString projectId, QUuid flowId, QWidget* parent = nullptr);

    // The sheet over `parent`, window-modal, deleted on close.
    static FlowEditorView* oeffnen(QWidget* parent, ProjectStore& projects, const QString& projectId, const QUuid& flowId);

    const QUuid& flowId() const { return m_flowId; }

    // What a user sees and uses.
    QLabel* fehlt() const { return m_fehlt; }
    QWidget* inhalt() const { return m_inhalt; }
    QLineEdit* nameFeld() const { return m_name; }
    QComboBox* triggerWahl() const { return m_trigger; }
    QWidget* schwelleZeile() const { return m_schwelleZeile; }
    QLabel* schwelleLabel() const { return m_schwelleLabel; }
    ZahlFeld* schwelleFeld() const { return m_schwelle; }
    QComboBox* aktionWahl() const { return m_aktion; }
    QWidget* modusZeile() const { return m_modusZeile; }
    SegmentWahl* modusWahl() const { return m_modus; }
    WizardHinweis* vorschlagHinweis() const { return m_vorschlag; }
    WizardHinweis* kiHinweis() const { return m_ki; }
    QPushButton* fertigKnopf() const { return m_fertig; }

private:
    const Flow* flow() const;
    QWidget* zeile(const QString& label, QWidget* control, QLabel** labelOut = nullptr);
    void schreiben(const std::function<void(Flow&)>& aenderung);
    void folgen();
    void folgeAktionen(const Flow& flow);

    ProjectStore& m_projects;
    QString m_projectId;
    QUuid m_flowId;

    QLabel* m_fehlt;
    QWidget* m_inhalt;
    QLineEdit* m_name;
    QComboBox* m_trigger;
    QWidget* m_schwelleZeile;
    QLabel* m_schwelleLabel = nullptr;
    ZahlFeld* m_schwelle;
    QComboBox* m_aktion;
    QWidget* m_modusZeile;
    SegmentWahl* m_modus;
    WizardHinweis* m_vorschlag;
    WizardHinweis* m_ki;
    QPushButton* m_fertig;
};

} // namespace kx
