#pragma once

#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <vector>

class QDialog;
class QPushButton;
class QVBoxLayout;

namespace kx {

class EmptyState;
class PersonStore;
class ProjectStore;
class ProzessKarte;

// The running checklists of one project: a header with the ways to start a
// process and to edit the templates, then one card per process (running
// ones first) or an empty state. Tasks made from points are opened by the host.
class ProzesseSection : public QWidget {
    Q_OBJECT
public:
    ProzesseSection(ProjectStore& projects, PersonStore& personen, QString projectId, QWidget* parent = nullptr);

    // The cards in the order shown.
    std::vector<ProzessKarte*> karten() const;
    QPushButton* startenKnopf() const { return m_starten; }
    QPushButton* vorlagenKnopf() const { return m_vorlagen; }
    QPushButton* leerStartenKnopf() const { return m_leerStarten; }
    QWidget* leer() const { return m_leer; }
    // The sheet open now, none when closed.
    QDialog* startBlatt() const { return m_startBlatt; }
    QDialog* vorlagenBlatt() const { return m_vorlagenBlatt; }

Q_SIGNALS:
    void aufgabeOeffnen(const QUuid& aufgabeId);

private:
    void aktualisieren();
    void zeigeStart();
    void zeigeVorlagen();

    ProjectStore& m_projects;
    PersonStore& m_personen;
    QString m_projectId;
    QPushButton* m_starten;
    QPushButton* m_vorlagen;
    QWidget* m_leer;
    EmptyState* m_leerText;
    QPushButton* m_leerStarten;
    QVBoxLayout* m_liste;
    std::vector<ProzessKarte*> m_karten;
    QPointer<QDialog> m_startBlatt;
    QPointer<QDialog> m_vorlagenBlatt;
};

} // namespace kx
