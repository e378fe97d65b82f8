#pragma once

#include "model/Rueckmeldung.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace kx {

class PersonLinkKontext;
class PersonStore;
class ProjectStore;
struct Project;

// The feedback history of one project, newest first: per entry its task,
// its kind, the status change it records, its text with person links and
// the remaining effort it reported. It only reads, and follows the store
// while open.
class RueckmeldungsLogView : public QDialog {
    Q_OBJECT
public:
    RueckmeldungsLogView(QString projectId, ProjectStore& projects, PersonStore& personen, QWidget* parent = nullptr);

    // The entries in the order shown: by date, newest first; equal dates keep the stored order.
    static std::vector<Rueckmeldung> reihenfolge(std::vector<Rueckmeldung> eintraege);
    static QString symbol(Rueckmeldung::Typ typ);

    // The shown rows, top to bottom: each the texts of its visible lines.
    QList<QStringList> zeilenTexte() const;
    QPushButton* schliessenKnopf() const { return m_schliessen; }

private:
    const Project* project() const;
    void folgen();
    QWidget* zeile(const Rueckmeldung& r, const Project* p);

    QString m_projectId;
    ProjectStore& m_projects;
    PersonLinkKontext* m_kontext;
    QVBoxLayout* m_liste;
    QLabel* m_leer;
    QPushButton* m_schliessen;
};

} // namespace kx
