#pragma once

#include <QWidget>

#include <functional>

class QLabel;

namespace kx {

class BewertungsTabelle;
class Nachzug;
class PersonStore;
class ProjectStore;
class SectionCard;

// Estimate against actual over all projects: task categories against main
// skills, and people per category, rows with few cases marked as a mere
// tendency. It only reads and follows both stores.
class AuswertungWeltView : public QWidget {
    Q_OBJECT
public:
    static constexpr int mindestN = 3;

    AuswertungWeltView(ProjectStore& projects, PersonStore& personen, std::function<void(const QString& projektId)> onOpenProjekt,
                       QWidget* parent = nullptr);

    SectionCard* benchmarkKarte() const { return m_benchmarkKarte; }
    BewertungsTabelle* benchmark() const { return m_benchmark; }
    SectionCard* ressourcenKarte() const { return m_ressourcenKarte; }
    QLabel* ressourcenHinweis() const { return m_hinweis; }
    BewertungsTabelle* ressourcen() const { return m_ressourcen; }
    SectionCard* leerKarte() const { return m_leerKarte; }

private:
    void folgen();

    ProjectStore& m_projects;
    PersonStore& m_personen;
    // Kept for the host; no row belongs to a single project.
    std::function<void(const QString&)> m_onOpenProjekt;
    Nachzug* m_nachzug;
    SectionCard* m_benchmarkKarte;
    BewertungsTabelle* m_benchmark;
    SectionCard* m_ressourcenKarte;
    QLabel* m_hinweis;
    BewertungsTabelle* m_ressourcen;
    SectionCard* m_leerKarte;
};

} // namespace kx
