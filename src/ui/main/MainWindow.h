#pragma once

#include "model/DailyTodoLogic.h"
#include "ui/main/PlanungModell.h"
#include "ui/main/SidebarMode.h"

#include <QMainWindow>
#include <QPointer>
#include <QUrl>

#include <QCoroTask>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QMenu;
class QSplitter;
class QStackedWidget;
class QToolButton;
class QAction;
class QDialog;

namespace kx {

class AreaSwitcher;
class AufgabenModell;
class BannerStapel;
class BenutzerStore;
class EmptyState;
class MeetingsModell;
class PersonStore;
class PersonenModell;
class ProjectStore;
class ProjekteModell;
class ProjektSeite;
struct Project;
class RecordBar;
class RecordingController;
class SessionDetail;
class SessionStore;
struct Session;
class SidebarListe;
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

// The main window: the area switcher over the current area's list and the
// version row in the sidebar; the toolbar over the screen of the current
// selection in the detail column; warning banners over both. It repairs
// cross-links once, after it is shown and the stores are loaded, and turns every counted change
// into the debounced sync. The area is the user default "sidebarMode",
// shared by every main window; selections belong to one window.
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

    // Selections of the five areas.
    std::optional<QString> selection() const { return m_selection; }
    std::optional<QString> projectSelection() const { return m_projectSelection; }
    std::optional<QUuid> personSelection() const { return m_personSelection; }
    TodoFilter aufgabenFilter() const { return m_aufgabenFilter; }
    PlanungBereich planungBereich() const { return m_planungBereich; }
    void selectMeeting(const std::optional<QString>& id);
    void selectProject(const std::optional<QString>& id);
    void selectPerson(const std::optional<QUuid>& id);
    void setAufgabenFilter(const TodoFilter& filter);
    void setPlanungBereich(PlanungBereich bereich);

    // Meeting actions.
    QMenu* meetingMenu(const QString& sessionId);
    void assign(const QString& sessionId, const std::optional<QString>& projectId);
    void umbenennen(const QString& sessionId);
    void loeschen(const QString& sessionId);
    // Project actions.
    QMenu* projektMenu(const QString& projectId);
    void neuesProjekt();
    void projektUmbenennen(const QString& projectId);
    void neueGruppe(const QString& projectId);
    void setGruppe(const QString& projectId, const QString& gruppe);
    void projektLoeschen(const QString& projectId);
    // People actions.
    QMenu* personMenu(const QUuid& personId);
    void neuePerson();
    void setTeam(const QUuid& personId, const std::optional<QUuid>& teamId);
    void personLoeschen(const QUuid& personId);

    // The search scope of the AI search: the selected project in the projects area, else global.
    std::optional<QString> suchProjekt() const;

    // Repairs cross-links, firms and numbering, numbers the pool, then syncs
    // once with an account. Runs once, when the window has been shown and
    // the stores have read their files; does nothing before.
    QCoro::Task<> startAufgabe();
    bool startAufgabeGelaufen() const { return m_gestartet; }
    // True while a store still reads its file in the background.
    bool datenLaden() const;

    AreaSwitcher* areaSwitcher() const { return m_switcher; }
    EmptyState* placeholder() const { return m_placeholder; }
    QLabel* detailTitel() const;
    ProjektSeite* projektSeite() const;
    SidebarListe* meetingsListe() const { return m_meetingsListe; }
    SidebarListe* projekteListe() const { return m_projekteListe; }
    SidebarListe* personenListe() const { return m_personenListe; }
    SidebarListe* aufgabenListe() const { return m_aufgabenListe; }
    SidebarListe* planungListe() const { return m_planungListe; }
    MeetingsModell* meetingsModell() const { return m_meetingsModell; }
    ProjekteModell* projekteModell() const { return m_projekteModell; }
    PersonenModell* personenModell() const { return m_personenModell; }
    AufgabenModell* aufgabenModell() const { return m_aufgabenModell; }
    QLineEdit* suchfeld() const { return m_suche; }
    RecordBar* recordBar() const { return m_recordBar; }
    BannerStapel* banner() const { return m_banner; }
    QAction* paletteAktion() const { return m_palette; }
    QAction* kiSucheAktion() const { return m_kiSuche; }
    QAction* einstellungenAktion() const { return m_einstellungen; }
    QToolButton* sortierKnopf() const { return m_sortKnopf; }
    QToolButton* neuesProjektKnopf() const { return m_neuesProjektKnopf; }
    QToolButton* updateKnopf() const { return m_updateKnopf; }
    QLabel* versionsText() const { return m_version; }
    EmptyState* meetingsLeer() const { return m_meetingsLeer; }
    EmptyState* projekteLeer() const { return m_projekteLeer; }
    EmptyState* personenLeer() const { return m_personenLeer; }
    // The quiet notes shown in place of a list whose store is still loading.
    EmptyState* meetingsLaden() const { return m_meetingsLaden; }
    EmptyState* projekteLaden() const { return m_projekteLaden; }
    EmptyState* personenLaden() const { return m_personenLaden; }

Q_SIGNALS:
    // The windows that the application owns: palette, AI search, settings
    // and the update window.
    void paletteGewuenscht();
    void sucheGewuenscht(const std::optional<QString>& projektScope);
    void einstellungenGewuenscht();
    void updateGewuenscht();
    // A meeting folder to show in the file manager.
    void ordnerZeigen(const QUrl& ordner);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* baueSeitenleiste();
    QWidget* baueMeetingsSeite();
    QWidget* baueProjekteSeite();
    QWidget* bauePersonenSeite();
    QWidget* baueAufgabenSeite();
    QWidget* bauePlanungSeite();
    QWidget* baueVersionsZeile();
    QWidget* baueDetail();
    void followStoredArea();
    void zeigeDetail();
    void zeigeSitzung(const Session& session);
    void zeigeProjekt(const Project& projekt);
    bool zeigeHilfe();
    void zeigeLeer();
    void datenGeladen();
    void toolbarPruefen();
    void syncWatch();
    void sortMenu();
    void offenMerken(SidebarListe* liste, const QString& key, bool suche);
    // A sheet for a screen still to come (sync conflicts, pool catalogues): its name and a note.
    QDialog* platzhalterBlatt(const QString& symbol, const QString& titel);

    MainWindowUmgebung m_u;
    std::optional<QString> m_selection;
    std::optional<QString> m_projectSelection;
    std::optional<QUuid> m_personSelection;
    TodoFilter m_aufgabenFilter = TodoFilter::zeit(TodoFilter::Art::offen);
    PlanungBereich m_planungBereich = PlanungBereich::auslastung;
    bool m_gestartet = false;
    bool m_gezeigt = false;

    QSplitter* m_splitter;
    AreaSwitcher* m_switcher;
    QStackedWidget* m_bereiche;
    EmptyState* m_placeholder;
    QStackedWidget* m_detailStapel = nullptr;
    QPointer<SessionDetail> m_sitzungSeite;
    QPointer<ProjektSeite> m_projektSeite;
    QPointer<QWidget> m_hilfeSeite;
    QLabel* m_detailTitel = nullptr;
    MeetingsModell* m_meetingsModell;
    ProjekteModell* m_projekteModell;
    PersonenModell* m_personenModell;
    AufgabenModell* m_aufgabenModell;
    PlanungModell* m_planungModell;
    SidebarListe* m_meetingsListe = nullptr;
    SidebarListe* m_projekteListe = nullptr;
    SidebarListe* m_personenListe = nullptr;
    SidebarListe* m_aufgabenListe = nullptr;
    SidebarListe* m_planungListe = nullptr;
    QStackedWidget* m_meetingsStapel = nullptr;
    QStackedWidget* m_projekteStapel = nullptr;
    QWidget* m_personenBox = nullptr;
    EmptyState* m_meetingsLeer = nullptr;
    EmptyState* m_projekteLeer = nullptr;
    EmptyState* m_personenLeer = nullptr;
    EmptyState* m_meetingsLaden = nullptr;
    EmptyState* m_projekteLaden = nullptr;
    EmptyState* m_personenLaden = nullptr;
    QLineEdit* m_suche = nullptr;
    RecordBar* m_recordBar = nullptr;
    BannerStapel* m_banner = nullptr;
    QAction* m_palette = nullptr;
    QAction* m_kiSuche = nullptr;
    QAction* m_einstellungen = nullptr;
    QToolButton* m_sortKnopf = nullptr;
    QToolButton* m_neuesProjektKnopf = nullptr;
    QToolButton* m_updateKnopf = nullptr;
    QLabel* m_version = nullptr;
    QPointer<QMenu> m_menu;
};

} // namespace kx
