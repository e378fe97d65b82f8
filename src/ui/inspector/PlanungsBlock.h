/*
 * Declares the planning section of the inspector: a widget made of labelled rows, each known by a
 * Zeile value, whose fields other code reaches through plain accessors. Data enters through
 * zeigen, which takes the project and the task together, while the state of the status link comes
 * in separately through setStatusLink. The path, the person store and the sync engine are held by
 * reference and shared with the rest of the program, so they must outlive the widget.
 */
#pragma once

#include "model/InspektorRegeln.h"
#include "ui/inspector/InspektorPfad.h"
#include "ui/kit/DatumFeld.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;

namespace kx {

// Forward declarations are enough for the pointers handed out below. A caller that uses one of
// these widgets must include its own header.
class AktionsChip;
class AuswahlKapsel;
class PersonDropdown;
class PersonStore;
class PunktListe;
class SyncEngine;
class ZahlFeld;

// The content of "Planung": who is assigned and responsible, due date,
// effort figures, sprint, category, skills, dependencies, gate, the external
// status link, and the sub-task rows. Rows show by kind and project.
class PlanungsBlock : public QWidget {
    Q_OBJECT
public:
    // The path is kept as a reference, not copied, so a temporary must not be passed here. The
    // callback has no member of its own in this class.
    PlanungsBlock(const InspektorPfad& pfad, PersonStore& personen, SyncEngine& sync,
                  std::function<void()> onStatusLink, QWidget* parent = nullptr);

    // The project is a pointer while the task is a reference, so a task is required on each call.
    void zeigen(const Project* project, const ProjektAufgabe& aufgabe);
    // The status link's button and outcome line.
    void setStatusLink(bool laeuft, const std::optional<QString>& hinweis);

    // These values are the keys of m_zeilen and m_labels. The trailing underscore in extern_ is
    // needed because extern is a C++ keyword.
    enum class Zeile { zugewiesen, verantwortlich, frist, budget, storyPoints, sprint, aufwand, kategorie, skills,
                       abhaengigkeiten, gate, extern_, subtasks };
    bool zeigt(Zeile zeile) const;
    QString beschriftung(Zeile zeile) const;

    PersonDropdown* zugewiesen() const { return m_zugewiesen; }
    PersonDropdown* verantwortlich() const { return m_verantwortlich; }
    AktionsChip* fristSetzen() const { return m_fristSetzen; }
    DatumFeld* frist() const { return m_frist; }
    QToolButton* fristLoeschen() const { return m_fristLoeschen; }
    ZahlFeld* budget() const { return m_budget; }
    ZahlFeld* storyPoints() const { return m_storyPoints; }
    QLabel* storyPointsPT() const { return m_spPT; }
    ZahlFeld* aufwand() const { return m_aufwand; }
    ZahlFeld* rest() const { return m_rest; }
    QLabel* restWert() const { return m_restWert; }
    QLabel* restHerkunft() const { return m_restAus; }
    QLineEdit* kategorie() const { return m_kategorie; }
    AuswahlKapsel* sprint() const { return m_sprint; }
    AuswahlKapsel* skills() const { return m_skills; }
    AuswahlKapsel* abhaengigkeiten() const { return m_abh; }
    AuswahlKapsel* gate() const { return m_gate; }
    AktionsChip* statusLink() const { return m_statusLink; }
    QLabel* statusLinkHinweis() const { return m_hinweis; }
    PunktListe* subtasks() const { return m_subtasks; }
    AktionsChip* subtaskHinzufuegen() const { return m_subtaskPlus; }

    // The menus as they open now.
    QMenu* kategorieMenu();
    QMenu* skillMenu();
    QMenu* abhaengigkeitsMenu();
    QMenu* gateMenu();

private:
    QWidget* restGruppe();
    // The label in darunter is optional and defaults to null.
    QWidget* zeile(Zeile z, const QString& text, std::initializer_list<QWidget*> teile, QLabel* darunter = nullptr);
    void personenZeigen(const Project* project, const ProjektAufgabe& aufgabe);
    void fristZeigen(const ProjektAufgabe& aufgabe);
    void aufwandZeigen(const Project* project, const ProjektAufgabe& aufgabe);
    // Overloads the public accessor of the same name: with a source as argument it yields a text,
    // without one it returns the label.
    static QString restHerkunft(ProjektAufgabe::RestQuelle quelle);
    void menuLabelsZeigen(const Project* project, const ProjektAufgabe& aufgabe);
    void subtasksZeigen(const ProjektAufgabe& aufgabe);
    void fuellen(QMenu* menu);
    // The sub-task is named by its id and the change is passed as a function on a mutable
    // SubAufgabe, so callers need not hold a pointer into the task.
    void subtaskAendern(const QUuid& id, const std::function<void(SubAufgabe&)>& f);

    const InspektorPfad& m_pfad;
    PersonStore& m_personen;
    SyncEngine& m_sync;
    std::map<Zeile, QWidget*> m_zeilen;
    std::map<Zeile, QLabel*> m_labels;
    PersonDropdown* m_zugewiesen;
    PersonDropdown* m_verantwortlich;
    AktionsChip* m_fristSetzen;
    DatumFeld* m_frist;
    QToolButton* m_fristLoeschen;
    ZahlFeld* m_budget;
    ZahlFeld* m_storyPoints;
    QLabel* m_spPT;
    ZahlFeld* m_aufwand;
    ZahlFeld* m_rest;
    QLabel* m_restPT;
    QLabel* m_restWert;
    QLabel* m_restAus;
    QLineEdit* m_kategorie;
    QToolButton* m_kategorieKnopf;
    AuswahlKapsel* m_sprint;
    AuswahlKapsel* m_skills;
    AuswahlKapsel* m_abh;
    AuswahlKapsel* m_gate;
    AktionsChip* m_statusLink;
    QLabel* m_hinweis;
    PunktListe* m_subtasks;
    AktionsChip* m_subtaskPlus;
    QMenu* m_kategorieMenu;
    QMenu* m_sprintMenu;
    QMenu* m_skillMenu;
    QMenu* m_abhMenu;
    QMenu* m_gateMenu;
    InspektorRegeln::PlanungsZeilen m_sichtbar;
    bool m_erstesZeigen = true;
    // What the person pickers were last given, so a refresh that changes none of it leaves them alone.
    struct PersonenStand {
        // Held as copies, so a later change to the task or the store still shows up as a
        // difference from what was last given.
        std::vector<Beteiligter> personen;
        QString zName, vName;
        std::optional<QUuid> zId, vId;
        std::vector<Person> pool;
        std::optional<Person> ich;
        // Compares each member in turn, so a new input of the pickers must be added as a member
        // here, or a change in it alone would count as no change. Beteiligter and Person need
        // their own equality for this.
        bool operator==(const PersonenStand&) const = default;
    };
    // Empty until a state is first stored, which differs from a stored state with no people in it.
    std::optional<PersonenStand> m_personenStand;
};

} // namespace kx
