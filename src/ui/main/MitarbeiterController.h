#pragma once

#include "ui/main/AreaController.h"

#include <QPointer>
#include <QUuid>

#include <optional>

class QDialog;
class QMenu;

namespace kx {

class DetailStapel;
class EmptyState;
class MainWindow;
class PersonenModell;
class SidebarListe;
struct MainWindowUmgebung;

// The area "Mitarbeiter": the people pool by team, the catalogue menu,
// the context menu (team, delete), new people, and the person page of the
// selection.
class MitarbeiterController : public AreaController {
    Q_OBJECT
public:
    MitarbeiterController(MainWindowUmgebung& u, DetailStapel& detail, MainWindow& fenster);

    void aktivieren() override;
    void waehleId(const QString& id) override;
    void auswahlWiederherstellen() override;
    void zeigeLeer() override;

    const std::optional<QUuid>& auswahl() const { return m_auswahl; }
    void waehle(const std::optional<QUuid>& id);

    QMenu* menu(const QUuid& personId);
    void neuePerson();
    void setTeam(const QUuid& personId, const std::optional<QUuid>& teamId);
    void loeschen(const QUuid& personId);
    // The catalogue sheets over the window; each deletes itself when closed.
    QDialog* teamsVerwalten();
    QDialog* skillsVerwalten();
    QDialog* abrechnungsartenVerwalten();

    PersonenModell* modell() const { return m_modell; }
    // The list of the sidebar page, made now if the area was never shown.
    SidebarListe* liste()
    {
        seitenleiste();
        return m_liste;
    }

protected:
    QWidget* baueSeitenleiste() override;

private:
    MainWindowUmgebung& m_u;
    DetailStapel& m_detail;
    MainWindow& m_fenster;
    std::optional<QUuid> m_auswahl;
    PersonenModell* m_modell;
    SidebarListe* m_liste = nullptr;
    EmptyState* m_leer = nullptr;
    EmptyState* m_laden = nullptr;
    QWidget* m_box = nullptr;
    QPointer<QMenu> m_menu;
};

} // namespace kx
