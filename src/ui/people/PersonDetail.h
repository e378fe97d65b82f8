#pragma once

#include "model/Project.h"

#include <QHash>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStackedLayout;
class QVBoxLayout;

namespace kx {

class EmptyState;
class KontaktLinkKnopf;
class PersonAbwesenheitenSection;
class PersonSkillsSection;
class PersonStore;
class ProjectStore;
class SectionCard;
class ZahlFeld;
class ZeilenListe;
struct Person;

// The editor of one pool person (staff or AI agent): name, contact, skills,
// capacity or weekly budget, day rate, team and holiday region, absences,
// notes, and the projects the person takes part in. No save step: every
// control writes its one field through the store's change path, taken from
// the record as stored at that moment. A person gone shows the placeholder.
class PersonDetail : public QWidget {
    Q_OBJECT
public:
    PersonDetail(PersonStore& personen, const ProjectStore& projekte, const QUuid& personId,
                 std::function<void(const QString& projectId)> onOpenProject, QWidget* parent = nullptr);

    // The projects with a participant linked to the person, in store order,
    // each with the function of its first such participant.
    static std::vector<std::pair<const Project*, QString>> projekte(const ProjectStore& store, const QUuid& personId);

    // Draws every control again from the stores.
    void folgen();

    const QUuid& personId() const { return m_personId; }
    bool zeigtPlatzhalter() const;
    EmptyState* platzhalter() const { return m_platzhalter; }

private:
    QWidget* baueFormular();
    QWidget* baueKopf();
    SectionCard* baueKontakt();
    void baueKapazitaet(QVBoxLayout* spalte);
    SectionCard* baueTeam();
    SectionCard* baueNotizen();
    SectionCard* baueProjekte();
    void zeigeTeams(const Person& p);
    void zeigeProjekte();
    QWidget* machProjektZeile(const QString& projektId);
    void projektZeigen(QWidget* zeile, const QString& projektId);
    // Writes one change through the store; a person gone takes none.
    void aendern(const std::function<void(Person&)>& aenderung);

    PersonStore& m_personen;
    const ProjectStore& m_projekte;
    QUuid m_personId;
    std::function<void(const QString&)> m_onOpenProject;

    QStackedLayout* m_stapel;
    EmptyState* m_platzhalter;
    QWidget* m_formular = nullptr;
    QLabel* m_bild = nullptr;
    QLineEdit* m_name = nullptr;
    QLabel* m_nummer = nullptr;
    QLineEdit* m_email = nullptr;
    QLineEdit* m_telefon = nullptr;
    KontaktLinkKnopf* m_mailLink = nullptr;
    KontaktLinkKnopf* m_telefonLink = nullptr;
    QLabel* m_linkHinweis = nullptr;
    PersonSkillsSection* m_skills = nullptr;
    SectionCard* m_kapazitaetKarte = nullptr;
    SectionCard* m_budgetKarte = nullptr;
    ZahlFeld* m_kapazitaet = nullptr;
    ZahlFeld* m_tagessatz = nullptr;
    ZahlFeld* m_budget = nullptr;
    QComboBox* m_team = nullptr;
    QComboBox* m_region = nullptr;
    SectionCard* m_abwesenheitenKarte = nullptr;
    PersonAbwesenheitenSection* m_abwesenheiten = nullptr;
    QPlainTextEdit* m_notizen = nullptr;
    ZeilenListe* m_projektListe = nullptr;
    QLabel* m_keinProjekt = nullptr;
    std::vector<std::pair<QString, QString>> m_gezeigteTeams;
    QHash<QString, std::pair<QString, QString>> m_projektZeilen; // project id -> name and function shown
};

} // namespace kx
