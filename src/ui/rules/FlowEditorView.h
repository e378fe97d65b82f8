#pragma once

#include "model/Flow.h"
#include "ui/kit/SheetFrame.h"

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
// control writes through the store at once, the threshold when its field is
// left or the sheet closes; "Fertig" only closes. It reads
// the live rule at every redraw and shows "Flow nicht gefunden." once the
// rule or its project is gone, and what the user was typing then, which is
// kept nowhere.
class FlowEditorView : public SheetFrame {
    Q_OBJECT
public:
    FlowEditorView(ProjectStore& projects, QString projectId, QUuid flowId, QWidget* parent = nullptr);

    // The sheet over `parent`, window-modal, deleted on close.
    static FlowEditorView* oeffnen(QWidget* parent, ProjectStore& projects, const QString& projectId, const QUuid& flowId);

    const QUuid& flowId() const { return m_flowId; }

private:
    const Flow* flow() const;
    QWidget* zeile(const QString& label, QWidget* control, QLabel** labelOut = nullptr);
    void schreiben(const std::function<void(Flow&)>& aenderung);
    void folgen();
    void folgeAktionen(const Flow& flow);
    QString inArbeit() const;

    ProjectStore& m_projects;
    QString m_projectId;
    QUuid m_flowId;

    QLabel* m_fehlt;
    QLabel* m_verloren; // what the user was typing when the rule went
    QWidget* m_formular;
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
};

} // namespace kx
