#pragma once

#include "ui/kit/FehlerZeile.h"
#include "ui/main/ListenController.h"

#include <QPointer>

#include <optional>

class QLineEdit;
class QMenu;
class QStackedWidget;
class QToolButton;

namespace kx {

class DetailStapel;
class EmptyState;
class MainWindow;
class MeetingsModell;
class RecordBar;
class SessionDetail;
class SidebarListe;
struct MainWindowUmgebung;

// The area "Transkripte": the meetings list with its search, sort menu and
// record bar; the context menu (open, rename, assign a project, show the
// folder, delete); the meeting page of the selection.
class TranskripteController : public ListenController {
    Q_OBJECT
public:
    TranskripteController(MainWindowUmgebung& u, DetailStapel& detail, MainWindow& fenster);

    void aktivieren() override;
    void zeigeLeer() override;


    QMenu* menu(const QString& sessionId);
    void assign(const QString& sessionId, const std::optional<QString>& projectId);
    void umbenennen(const QString& sessionId);
    void loeschen(const QString& sessionId);
    FehlerZeile::Melder ordnerFehlerMelder(const QString& sessionId);

    MeetingsModell* modell() const { return m_modell; }
    // Parts of the sidebar page, made now if the area was never shown.
    QLineEdit* suchfeld()
    {
        seitenleiste();
        return m_suche;
    }
    RecordBar* recordBar()
    {
        seitenleiste();
        return m_recordBar;
    }

protected:
    QWidget* baueSeitenleiste() override;

private:
    QWidget* seite(const QString& id);
    void sortMenu();
    // The search field, in its row `zeile`.
    void sucheBauen(QWidget* zeile);

    MainWindowUmgebung& m_u;
    DetailStapel& m_detail;
    MainWindow& m_fenster;
    MeetingsModell* m_modell;
    EmptyState* m_leer = nullptr;
    EmptyState* m_laden = nullptr;
    QStackedWidget* m_stapel = nullptr;
    QLineEdit* m_suche = nullptr;
    RecordBar* m_recordBar = nullptr;
    QToolButton* m_sortKnopf = nullptr;
    QPointer<QMenu> m_menu;
};

} // namespace kx
