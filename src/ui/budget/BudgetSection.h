#pragma once

#include "model/Project.h"
#include "planning/Budget.h"
#include "stores/RecordList.h"
#include "ui/budget/BudgetZeile.h"

#include <QHash>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QVBoxLayout;

namespace kx {

class AbrechnungsartenAuswahl;
class Nachzug;
class PaarZeile;
class PersonStore;
class ProjectStore;
class SectionCard;
class ZahlFeld;
class ZeilenListe;

// The budget tab of one project: method and estimation unit, the project's
// budget, standard day rate and hours per day, and how the planned effort
// stands against the budget for the project, each gate and each milestone.
// It keeps nothing but its fields: every figure is computed afresh from the
// stores, every edit goes back through the project store at once.
class BudgetSection : public QWidget {
    Q_OBJECT
public:
    BudgetSection(QString projectId, ProjectStore& projects, PersonStore& personen,
                  std::function<void(const QUuid& aufgabeId)> onOpenTask, QWidget* parent = nullptr);

    // How the gate identifier reads: "G3", "ABC-G3", empty before numbering.
    static QString gateKennung(const ProjektGate& gate, const QString& kuerzel);
    // Milestones by due date, undated ones last, otherwise in stored order.
    static std::vector<const ProjektAufgabe*> meilensteine(const Project& projekt);

private:
    const Project* current() const;
    void aendern(const std::function<void(Project&)>& aenderung);
    void baueMethodeKarte(QVBoxLayout* seite);
    void baueProjektKarte(QVBoxLayout* seite);
    QWidget* feld(const QString& titel, const QString& einheit, ZahlFeld* zahl, std::optional<double> Project::* wert);
    void pruefen();
    void folgen();
    void folgeMethode(const Project& p);
    void folgeProjekt(const Project& p, const Budget::Rollup& r);
    void folgeGates(const Project& p);
    void folgeMeilensteine(const Project& p);
    void folgeHinweise(const Project& p, const Budget::Rollup& r);
    ZeilenListe* zeilenListe(SectionCard* karte, const QString& name, QHash<QString, BudgetZeile::Inhalt>& inhalte,
                             bool klickbar);
    void meilensteinOeffnen(const QUuid& id);

    QString m_projectId;
    ProjectStore& m_projects;
    PersonStore& m_personen;
    std::function<void(const QUuid&)> m_onOpenTask;
    RecordList<Project>::Ptr m_gesehen;
    Nachzug* m_nachzug;

    QLabel* m_fehlt;
    QWidget* m_seite;
    SectionCard* m_methodeKarte = nullptr;
    QComboBox* m_methode = nullptr;
    QComboBox* m_einheit = nullptr;
    QWidget* m_spBlock = nullptr;
    ZahlFeld* m_sp = nullptr;
    QLabel* m_methodeHinweis = nullptr;
    ZahlFeld* m_budget = nullptr;
    ZahlFeld* m_satz = nullptr;
    ZahlFeld* m_stunden = nullptr;
    BudgetZeile* m_projektZeile = nullptr;
    PaarZeile* m_euro = nullptr;
    AbrechnungsartenAuswahl* m_abrechnung;
    SectionCard* m_gatesKarte;
    QLabel* m_gatesLeer;
    SectionCard* m_meilensteinKarte;
    // Gate and milestone rows, kept by record id; what each row shows, by its key.
    QHash<QString, BudgetZeile::Inhalt> m_gateInhalte;
    QHash<QString, BudgetZeile::Inhalt> m_meilensteinInhalte;
    ZeilenListe* m_gateZeilen;
    ZeilenListe* m_meilensteinZeilen;
    QLabel* m_aufwandHinweis;
    QLabel* m_euroHinweis;
};

} // namespace kx
