#pragma once

#include <QWidget>

#include <vector>

class QPushButton;
class QVBoxLayout;

namespace kx {

class ProjectStore;
class RisikoKarte;

// The Risiken tab: the legend, one card per risk (highest score first,
// closed ones last) and "Risiko hinzufügen". Cards live as long as their
// risk and move when the order changes; every edit is saved at once.
class ProjectRisksView : public QWidget {
    Q_OBJECT
public:
    ProjectRisksView(ProjectStore& projects, QString projectId, QWidget* parent = nullptr);

    // The cards in display order (tests).
    const std::vector<RisikoKarte*>& karten() const { return m_karten; }
    QPushButton* hinzufuegen() const { return m_hinzufuegen; }

private:
    void folgen();

    ProjectStore& m_projects;
    QString m_projectId;
    QVBoxLayout* m_kartenStapel;
    std::vector<RisikoKarte*> m_karten;
    QPushButton* m_hinzufuegen;
};

} // namespace kx
