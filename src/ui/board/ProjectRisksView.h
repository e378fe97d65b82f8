#pragma once

#include <QUuid>
#include <QWidget>

#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace kx {

class ProjectStore;
class RisikoSection;
class ZeilenListe;

// The Risiken tab: the legend, one card per risk (highest score first,
// closed ones last) and "Risiko hinzufügen". Cards live as long as their
// risk and move when the order changes; every edit is saved at once.
class ProjectRisksView : public QWidget {
    Q_OBJECT
public:
    ProjectRisksView(ProjectStore& projects, QString projectId, QWidget* parent = nullptr);

    QPushButton* hinzufuegen() const { return m_hinzufuegen; }
    // What was typed into a risk a sync deleted, until the user types here again.
    QLabel* verloren() const { return m_verloren; }

private:
    void folgen();
    RisikoSection* karte(const QString& schluessel);
    void karteFolgen(RisikoSection* karte, const QString& schluessel);

    ProjectStore& m_projects;
    QString m_projectId;
    ZeilenListe* m_karten;
    QLabel* m_verloren;
    QPushButton* m_hinzufuegen;
    QUuid m_neu; // the risk just added, until its card has the keyboard
};

} // namespace kx
