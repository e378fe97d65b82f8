#pragma once

#include <QDialog>

#include <vector>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace kx {

class ProjectStore;
struct FlowLauf;

// The project's history as stored, newest first: every rule hit and every
// applied wizard, one card each. It only reads.
class FlowVerlaufView : public QDialog {
    Q_OBJECT
public:
    FlowVerlaufView(ProjectStore& projects, QString projectId, QWidget* parent = nullptr);

    // The sheet over `parent`, window-modal, deleted on close.
    static FlowVerlaufView* oeffnen(QWidget* parent, ProjectStore& projects, const QString& projectId);

    // One card per entry; its lines are the labels named verlaufName,
    // verlaufZeit, verlaufAusloeser and verlaufErgebnis.
    const std::vector<QWidget*>& karten() const { return m_karten; }
    QWidget* leer() const { return m_leer; }
    QScrollArea* liste() const { return m_liste; }
    QPushButton* fertigKnopf() const { return m_fertig; }

private:
    void folgen();
    QWidget* karte(const FlowLauf& lauf);

    ProjectStore& m_projects;
    QString m_projectId;
    QWidget* m_leer;
    QScrollArea* m_liste;
    QVBoxLayout* m_spalte;
    QPushButton* m_fertig;
    std::vector<QWidget*> m_karten;
};

} // namespace kx
