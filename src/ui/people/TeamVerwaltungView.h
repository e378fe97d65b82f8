#pragma once

#include "model/Person.h"
#include "model/Team.h"

#include <QUuid>
#include <QWidget>

#include <vector>

class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace kx {

class PersonStore;

// The tenant's teams: create, rename, choose the lead among the members,
// see who belongs, delete after a question. Membership is set at the person,
// never here. Shown embedded in the main window or as a sheet (alsBlatt).
class TeamVerwaltungView : public QWidget {
    Q_OBJECT
public:
    TeamVerwaltungView(PersonStore& personen, bool eingebettet, QWidget* parent = nullptr);

    // The view in a window-modal sheet with "Fertig"; deleted when closed.
    static QDialog* alsBlatt(PersonStore& personen, QWidget* parent);

    // A team's members in store order, sorted by name (locale-aware, case ignored, stable).
    static std::vector<Person> mitglieder(const PersonStore& personen, const QUuid& teamId);

    void aktualisieren();
    void anlegen();
    void umbenennen(const QUuid& id, const QString& name);
    void setLead(const QUuid& id, const std::optional<QUuid>& lead);
    // Asks first; a confirmed question removes the team, its members stay in the pool.
    void loeschen(const QUuid& id);

    struct Karte {
        QUuid id;
        QWidget* widget;
        QLabel* nummer;
        QLineEdit* name;
        QLabel* anzahl;
        QToolButton* loeschen;
        QComboBox* lead;
        QLabel* namen;
        std::vector<QUuid> gezeigteMitglieder;
        std::vector<QString> gezeigteNamen;
    };
    const std::vector<Karte>& karten() const { return m_karten; }
    QLabel* leerText() const { return m_leer; }
    QLineEdit* neu() const { return m_neu; }
    QPushButton* anlegenKnopf() const { return m_anlegen; }
    QScrollArea* liste() const { return m_scroll; }

private:
    Karte baueKarte(const Team& team);
    void zeigeKarte(Karte& k, const Team& team);

    PersonStore& m_personen;
    bool m_eingebettet;
    QScrollArea* m_scroll;
    QVBoxLayout* m_liste;
    QLabel* m_leer;
    std::vector<Karte> m_karten;
    QLineEdit* m_neu;
    QPushButton* m_anlegen;
};

} // namespace kx
