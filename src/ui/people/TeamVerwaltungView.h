#pragma once

#include "model/Person.h"
#include "model/Team.h"

#include <QHash>
#include <QUuid>
#include <QWidget>

#include <vector>

class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kx {

class InhaltsFlaeche;
class PersonStore;
class ZeilenListe;

// The tenant's teams: create, rename, choose the lead among the members,
// see who belongs, delete after a question. Membership is set at the person,
// never here. Shown embedded in the main window or as a sheet (alsBlatt);
// cards are kept by team id.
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

private:
    QWidget* machKarte(const QString& schluessel);
    void zeigeKarte(QWidget* karte, const QString& schluessel);

    PersonStore& m_personen;
    bool m_eingebettet;
    InhaltsFlaeche* m_scroll;
    ZeilenListe* m_liste;
    QLabel* m_leer;
    // The shown teams, and each card's key's place among them.
    std::vector<Team> m_teams;
    QHash<QString, qsizetype> m_stellen;
    QLineEdit* m_neu;
    QPushButton* m_anlegen;
};

} // namespace kx
