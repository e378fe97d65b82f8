#pragma once

#include "model/Rueckmeldung.h"
#include "ui/kit/SheetFrame.h"

#include <QHash>

class QLabel;
class QPushButton;

namespace kx {

class PersonLinkKontext;
class PersonStore;
class ProjectStore;
class ZeilenListe;
struct Project;

// The feedback history of one project, newest first: per entry its task,
// its kind, the status change it records, its text with person links and
// the remaining effort it reported. It only reads, and follows the store
// while open.
class RueckmeldungsLogView : public SheetFrame {
    Q_OBJECT
public:
    RueckmeldungsLogView(QString projectId, ProjectStore& projects, PersonStore& personen, QWidget* parent = nullptr);

    // The entries in the order shown: by date, newest first; equal dates keep the stored order.
    static std::vector<Rueckmeldung> reihenfolge(std::vector<Rueckmeldung> eintraege);
    static QString symbol(Rueckmeldung::Typ typ);

    // The shown rows, top to bottom: each the texts of its visible lines.
    QList<QStringList> zeilenTexte() const;

private:
    const Project* project() const;
    void folgen();
    class Zeile;
    const Rueckmeldung& eintrag(const QString& schluessel) const;

    QString m_projectId;
    ProjectStore& m_projects;
    PersonLinkKontext* m_kontext;
    ZeilenListe* m_liste;
    std::vector<Rueckmeldung> m_eintraege; // in the order shown
    QHash<QString, qsizetype> m_stellen;   // row key -> place in m_eintraege
    QLabel* m_leer;
};

} // namespace kx
