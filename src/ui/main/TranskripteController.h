#pragma once

#include "ui/main/AreaController.h"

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
class TranskripteController : public AreaController {
    Q_OBJECT
public:
    TranskripteController(MainWindowUmgebung& u, DetailStapel& detail, MainWindow& fenster);

    QWidget* seitenleiste() override;
    void aktivieren() override;
    void waehleId(const QString& id) override;
    void auswahlWiederherstellen() override;
    void zeigeLeer() override;

    const std::optional<QString>& auswahl() const { return m_auswahl; }
    void waehle(const std::optional<QString>& id);

    QMenu* menu(const QString& sessionId);
    void assign(const QString& sessionId, const std::optional<QString>& projectId);
    void umbenennen(const QString& sessionId);
    void loeschen(const QString& sessionId);

    MeetingsModell* modell() const { return m_modell; }
    SidebarListe* liste() const { return m_liste; }
    EmptyState* leerAnzeige() const { return m_leer; }
    EmptyState* ladeAnzeige() const { return m_laden; }
    QLineEdit* suchfeld() const { return m_suche; }
    RecordBar* recordBar() const { return m_recordBar; }
    QToolButton* sortierKnopf() const { return m_sortKnopf; }

private:
    QWidget* seite(const QString& id);
    void sortMenu();

    MainWindowUmgebung& m_u;
    DetailStapel& m_detail;
    MainWindow& m_fenster;
    std::optional<QString> m_auswahl;
    MeetingsModell* m_modell;
    SidebarListe* m_liste = nullptr;
    EmptyState* m_leer = nullptr;
    EmptyState* m_laden = nullptr;
    QStackedWidget* m_stapel = nullptr;
    QLineEdit* m_suche = nullptr;
    RecordBar* m_recordBar = nullptr;
    QToolButton* m_sortKnopf = nullptr;
    QPointer<QMenu> m_menu;
};

} // namespace kx
