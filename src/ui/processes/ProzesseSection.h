#pragma once

#include <QPointer>
#include <QUuid>
#include <QWidget>

class QDialog;
class QPushButton;

namespace kx {

class EmptyState;
class PersonStore;
class ProjectStore;
class ZeilenListe;

// The running checklists of one project: a header with the ways to start a
// process and to edit the templates, then one card per process (running
// ones first), kept by process id, or an empty state. It follows its
// project while shown. Tasks made from points are opened by the host.
class ProzesseSection : public QWidget {
    Q_OBJECT
public:
    ProzesseSection(ProjectStore& projects, PersonStore& personen, QString projectId, QWidget* parent = nullptr);

Q_SIGNALS:
    void aufgabeOeffnen(const QUuid& aufgabeId);

private:
    void folgen();
    QWidget* neueKarte(const QString& schluessel);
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
    ZeilenListe* m_karten;
    QPointer<QDialog> m_startBlatt;
    QPointer<QDialog> m_vorlagenBlatt;
};

} // namespace kx
