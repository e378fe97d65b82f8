#pragma once

#include "ui/main/ListenController.h"

#include <QPointer>

#include <optional>

class QMenu;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace kx {

class DetailStapel;
class EmptyState;
class MainWindow;
class ProjekteModell;
class ProjectDetail;
class SidebarListe;
struct MainWindowUmgebung;
struct Project;

// The area "Projekte": the grouped project list, the button for a new
// project (as the account allows), the context menu (rename, group,
// delete) and the project screen of the selection.
class ProjekteController : public ListenController {
    Q_OBJECT
public:
    ProjekteController(MainWindowUmgebung& u, DetailStapel& detail, MainWindow& fenster);

    void aktivieren() override;
    void zeigeLeer() override;


    QMenu* menu(const QString& projectId);
    void neuesProjekt();
    void umbenennen(const QString& projectId);
    void neueGruppe(const QString& projectId);
    void setGruppe(const QString& projectId, const QString& gruppe);
    void loeschen(const QString& projectId);

    ProjekteModell* modell() const { return m_modell; }
    ProjectDetail* projectDetail() const;

protected:
    QWidget* baueSeitenleiste() override;

private:
    ProjectDetail* seite(const QString& id);

    MainWindowUmgebung& m_u;
    DetailStapel& m_detail;
    MainWindow& m_fenster;
    ProjekteModell* m_modell;
    EmptyState* m_leer = nullptr;
    EmptyState* m_laden = nullptr;
    QStackedWidget* m_stapel = nullptr;
    QToolButton* m_neuKnopf = nullptr;
    QPointer<QMenu> m_menu;
    // The screen of the selected project.
    QPointer<ProjectDetail> m_seite;
};

} // namespace kx
