#pragma once

#include "model/DailyTodoLogic.h"
#include "ui/main/AufgabenController.h"
#include "ui/main/MitarbeiterController.h"
#include "ui/main/PlanungController.h"
#include "ui/main/ProjekteController.h"
#include "ui/main/SidebarMode.h"
#include "ui/main/SpeicherStand.h"
#include "ui/main/TranskripteController.h"
#include "ui/kit/FehlerZeile.h"

#include <QMainWindow>
#include <QUrl>

#include <array>
#include <functional>
#include <optional>

class QAction;
class QLabel;
class QSplitter;
class QStackedWidget;
class QToolButton;

namespace kx {

class AreaSwitcher;
class BannerStapel;
class BenutzerStore;
class DetailStapel;
class EmptyState;
class PersonStore;
class ProjectStore;
class RecordingController;
class SessionStore;
class SyncEngine;
class UserDefaults;

// The shared objects a main window shows and changes; it owns none of them.
struct MainWindowUmgebung {
    UserDefaults& defaults;
    SessionStore& store;
    ProjectStore& projects;
    PersonStore& personen;
    SyncEngine& sync;
    RecordingController& controller;
    BenutzerStore& benutzer;
    // The installed build text of the version row.
    QString fassung;
    // Makes the help pages for the planning area's "Hilfe & Version"; none leaves a note there.
    std::function<QWidget*()> hilfeSeite;
};

// The main window, a frame: the area switcher over the sidebar stack and
// the version row; the toolbar over the detail stack; warning banners in
// their own row above both. Each area is a controller of its own (its list, menus, commands
// and detail page); the frame switches between them. The area is the user
// default "sidebarMode", shared by every main window; selections belong to
// one window. App-wide work (sync, start-up repair) is no window's.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(MainWindowUmgebung umgebung, QWidget* parent = nullptr);
    ~MainWindow() override;

    SidebarMode currentArea() const;
    // Shows an area in every main window (the choice is the stored default).
    void showArea(SidebarMode area);

    // The navigation actions of the sheets and hosted screens; none checks the id.
    void openProject(const QString& id);
    void openMeeting(const QString& id);
    void openPerson(const QUuid& id);
    // The suggestion inbox of a project, as a sheet over this window.
    void openInbox(const QString& projectId);

    TranskripteController& transkripte() const { return *m_transkripte; }
    ProjekteController& projekte() const { return *m_projekte; }
    MitarbeiterController& mitarbeiter() const { return *m_mitarbeiter; }
    AufgabenController& aufgaben() const { return *m_aufgaben; }
    PlanungController& planung() const { return *m_planung; }

    // Selections of the five areas.
    std::optional<QString> selection() const { return m_transkripte->auswahl(); }
    std::optional<QString> projectSelection() const { return m_projekte->auswahl(); }
    std::optional<QUuid> personSelection() const { return m_mitarbeiter->auswahl(); }
    TodoFilter aufgabenFilter() const { return m_aufgaben->filter(); }
    PlanungBereich planungBereich() const { return m_planung->bereich(); }
    void selectMeeting(const std::optional<QString>& id) { m_transkripte->waehle(id); }
    void selectProject(const std::optional<QString>& id) { m_projekte->waehle(id); }
    void selectPerson(const std::optional<QUuid>& id) { m_mitarbeiter->waehle(id); }
    void setAufgabenFilter(const TodoFilter& filter) { m_aufgaben->setFilter(filter); }
    void setPlanungBereich(PlanungBereich bereich) { m_planung->setBereich(bereich); }

    // The commands of the areas, as their menus and buttons call them.
    QMenu* meetingMenu(const QString& sessionId) { return m_transkripte->menu(sessionId); }
    void assign(const QString& sessionId, const std::optional<QString>& projectId) { m_transkripte->assign(sessionId, projectId); }
    void umbenennen(const QString& sessionId) { m_transkripte->umbenennen(sessionId); }
    void loeschen(const QString& sessionId) { m_transkripte->loeschen(sessionId); }
    QMenu* projektMenu(const QString& projectId) { return m_projekte->menu(projectId); }
    void neuesProjekt() { m_projekte->neuesProjekt(); }
    void neueGruppe(const QString& projectId) { m_projekte->neueGruppe(projectId); }
    void setGruppe(const QString& projectId, const QString& gruppe) { m_projekte->setGruppe(projectId, gruppe); }
    QMenu* personMenu(const QUuid& personId) { return m_mitarbeiter->menu(personId); }
    void neuePerson() { m_mitarbeiter->neuePerson(); }
    void setTeam(const QUuid& personId, const std::optional<QUuid>& teamId) { m_mitarbeiter->setTeam(personId, teamId); }
    void personLoeschen(const QUuid& personId) { m_mitarbeiter->loeschen(personId); }

    // The search scope of the AI search: the selected project in the projects area, else global.
    std::optional<QString> suchProjekt() const;
    // True while a store still reads its file in the background.
    bool datenLaden() const;
    // The stores whose saving the banner and the quit question watch.
    SpeicherStand speicherStand() const;

    AreaSwitcher* areaSwitcher() const { return m_switcher; }
    DetailStapel* detailStapel() const { return m_detail; }
    EmptyState* placeholder() const;
    ProjectDetail* projectDetail() const { return m_projekte->projectDetail(); }
    SidebarListe* meetingsListe() const { return m_transkripte->liste(); }
    SidebarListe* projekteListe() const { return m_projekte->liste(); }
    SidebarListe* personenListe() const { return m_mitarbeiter->liste(); }
    SidebarListe* aufgabenListe() const { return m_aufgaben->liste(); }
    SidebarListe* planungListe() const { return m_planung->liste(); }
    MeetingsModell* meetingsModell() const { return m_transkripte->modell(); }
    ProjekteModell* projekteModell() const { return m_projekte->modell(); }
    PersonenModell* personenModell() const { return m_mitarbeiter->modell(); }
    QLineEdit* suchfeld() const { return m_transkripte->suchfeld(); }
    RecordBar* recordBar() const { return m_transkripte->recordBar(); }
    BannerStapel* banner() const { return m_banner; }
    QAction* paletteAktion() const { return m_palette; }

Q_SIGNALS:
    // The windows that the application owns: palette, AI search, settings
    // and the update window.
    void paletteGewuenscht();
    void sucheGewuenscht(const std::optional<QString>& projektScope);
    void einstellungenGewuenscht();
    void updateGewuenscht();
    // A file or folder to show in the file manager. Whether it showed goes
    // to `melden`, which the screen that asked made (it may come later).
    void ordnerZeigen(const QUrl& ordner, const kx::FehlerZeile::Melder& melden);
    // An address from data to open the safe way (web, mail, file manager); the outcome as above.
    void adresseOeffnen(const QUrl& adresse, const kx::FehlerZeile::Melder& melden);
    // The window has been shown (the application starts its app-wide work then).
    void gezeigt();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void baueSeitenleiste(QWidget& sidebar);
    QWidget* baueVersionsZeile();
    void baueDetail(QWidget& detail);
    AreaController& bereich(SidebarMode area) const { return *m_bereiche[std::size_t(area)]; }
    void followStoredArea();
    void zeigeDetail();
    void zeigeLeer();
    void datenGeladen();
    void toolbarPruefen();
    bool andereFensterOffen() const;

    MainWindowUmgebung m_u;
    QSplitter* m_splitter;
    AreaSwitcher* m_switcher;
    QStackedWidget* m_seitenleisten;
    DetailStapel* m_detail;
    TranskripteController* m_transkripte;
    ProjekteController* m_projekte;
    MitarbeiterController* m_mitarbeiter;
    AufgabenController* m_aufgaben;
    PlanungController* m_planung;
    // In the order of the areas' raw values, so an area is its index.
    std::array<AreaController*, 5> m_bereiche;
    BannerStapel* m_banner = nullptr;
    QAction* m_palette = nullptr;
    QAction* m_kiSuche = nullptr;
    QAction* m_einstellungen = nullptr;
};

} // namespace kx
