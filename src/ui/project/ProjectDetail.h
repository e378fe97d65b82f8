#pragma once

#include "model/Project.h"
#include "model/Session.h"
#include "ui/kit/ProjectTab.h"
#include "ui/project/ProjektAktionen.h"
#include "ui/project/ProjektUmgebung.h"

#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace kx {

class DokumentEingang;
class DropZiel;
class KIFeedPanel;
class PLDialogView;
class ProjektKopf;
class TabChips;
class ZiehTrenner;

// The screen of one project: the main column (header, AI card, error line,
// tab chips, the selected tab's content) beside the task inspector and the
// AI feed, each behind a divider whose width is remembered. The screen keeps
// no copy of its project: it looks the live record up by id each time, and
// every change goes through the store's one change path, so a project that
// has left the store is never brought back. A new project gets a new screen.
class ProjectDetail : public QWidget {
    Q_OBJECT
public:
    ProjectDetail(Project project, ProjektUmgebung umgebung, QWidget* parent = nullptr);
    ~ProjectDetail() override;

    const QString& projectId() const { return m_project.id; }
    ProjektUmgebung& umgebung() { return m_u; }

    // The live project; the one the screen was made with once the store has none.
    const Project& current() const;
    // The project's meetings, oldest first; equal starts keep the store's order.
    std::vector<const Session*> meetings() const;
    int analyzedCount() const;
    // An account is signed in and the project is on the server.
    bool verlaufVerfuegbar() const;

    ProjectTab tab() const { return m_tab; }
    void setTab(ProjectTab tab);
    const std::optional<QUuid>& inspectorAufgabeId() const { return m_inspectorAufgabeId; }
    void openTask(const QUuid& aufgabeId);
    void closeInspector();
    // The open inspector takes the page: the screen is too narrow for the
    // column beside it, which waits hidden as the user left it.
    bool inspektorNimmtSeite() const { return m_inspektorSeite; }
    bool kiFeedOffen() const;
    void toggleFeed();
    // The failure line of the screen's runs, above the chips on every tab.
    void setErrorText(const std::optional<QString>& text);

    // The screen's sheets and their entry points.
    void zeigeVerlauf();
    void zeigeVorschlaege();
    void zeigeRaciKonsolidierung();
    void zeigeOrchestrierung();
    void zeigeZeitEingang();
    void gateAbschluss(const QUuid& gateId);

    QWidget* tabInhalt() const { return m_inhalt; }
    QScrollArea* hauptScroll() const { return m_scroll; }
    // The document import of the screen and the drop target over its main column.
    DokumentEingang* dokumentEingang() const { return m_dokumente; }
    DropZiel* dropZiel() const { return m_dropZiel; }

Q_SIGNALS:
    // The history button was pressed; the version history sheet opens from here.
    void verlaufGewuenscht(const QString& projectId, const QString& name);
    void tabChanged(kx::ProjectTab tab);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* baueHauptspalte();
    void baueFeed();
    void baueTabInhalt();
    void tabFolgeNachChips();
    void tabSetzen();
    void folgen();
    void panelsFolgen(const QString& key);
    void inspektorWeg();
    double tabBedarf() const;
    double spaltenBedarf() const;
    double spalteNebenPanel() const;
    void panelBreitenSetzen();
    void inspektorSeiteSetzen(bool seite);
    void fokusInDenInspektor();
    void fokusZurSpalte();
    ProjektKontext kontext();

    Project m_project;
    ProjektUmgebung m_u;
    DokumentEingang* m_dokumente;
    DropZiel* m_dropZiel = nullptr;
    ProjectTab m_tab = ProjectTab::uebersicht;
    std::optional<QUuid> m_inspectorAufgabeId;
    // What decides the status tab's parts; it is built again when they change.
    std::pair<bool, bool> m_statusSchluessel;
    bool m_breitenAusstehend = false;
    bool m_inspektorSeite = false;
    // Where the keyboard was in the column when the task opened; it goes back there.
    QPointer<QWidget> m_spaltenFokus;
    bool m_tabSetzen = false;

    QScrollArea* m_scroll = nullptr;
    ProjektKopf* m_kopf = nullptr;
    QWidget* m_kiKarte = nullptr;
    QLabel* m_fehler = nullptr;
    TabChips* m_chips = nullptr;
    QVBoxLayout* m_inhaltStapel = nullptr;
    QPointer<QWidget> m_inhalt;
    ZiehTrenner* m_inspektorTrenner = nullptr;
    QWidget* m_inspektorRahmen = nullptr;
    QPointer<QWidget> m_inspektor;
    ZiehTrenner* m_feedTrenner = nullptr;
    KIFeedPanel* m_feed = nullptr;
    QToolButton* m_toggle = nullptr;
    QPointer<PLDialogView> m_vorschlaege;
};

} // namespace kx
