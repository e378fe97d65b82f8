#pragma once

#include "model/FlowLauf.h"
#include "ui/kit/SheetFrame.h"

#include <QHash>

#include <vector>

class QLabel;
class QScrollArea;
class QPushButton;

namespace kx {

class ProjectStore;
class ZeilenListe;

// The project's history as stored, newest first: every rule hit and every
// applied wizard, one card each. It only reads.
class FlowVerlaufView : public SheetFrame {
    Q_OBJECT
public:
    FlowVerlaufView(ProjectStore& projects, QString projectId, QWidget* parent = nullptr);

    // The sheet over `parent`, window-modal, deleted on close.
    static FlowVerlaufView* oeffnen(QWidget* parent, ProjectStore& projects, const QString& projectId);

    // One card per entry; its lines are the labels named verlaufName,
    // verlaufZeit, verlaufAusloeser and verlaufErgebnis.
    std::vector<QWidget*> karten() const;
    QWidget* leer() const { return m_leer; }
    QScrollArea* liste() const { return m_liste; }

private:
    void folgen();
    const FlowLauf& lauf(const QString& schluessel) const;

    ProjectStore& m_projects;
    QString m_projectId;
    QWidget* m_leer;
    QScrollArea* m_liste;
    ZeilenListe* m_karten;
    std::vector<FlowLauf> m_laeufe;      // as shown
    QHash<QString, qsizetype> m_stellen; // card key -> place in m_laeufe
};

} // namespace kx
