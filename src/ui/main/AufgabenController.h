#pragma once

#include "model/DailyTodoLogic.h"
#include "model/OffeneProjektAufgabe.h"
#include "ui/main/AreaController.h"

class QDialog;

namespace kx {

class AufgabenModell;
class DailyTodoView;
class DetailStapel;
class MainWindow;
class SidebarListe;
struct MainWindowUmgebung;

// The area "Aufgaben": the task filters (one is always chosen) and the
// daily list of the chosen filter.
class AufgabenController : public AreaController {
    Q_OBJECT
public:
    AufgabenController(MainWindowUmgebung& u, DetailStapel& detail, MainWindow& fenster);

    void aktivieren() override;
    void waehleId(const QString& id) override;
    void auswahlWiederherstellen() override;

    const TodoFilter& filter() const { return m_filter; }
    void setFilter(const TodoFilter& filter);

    AufgabenModell* modell() const { return m_modell; }
    // The daily list as last shown; none before.
    DailyTodoView* tagesliste() const;
    // The one place that opens a project task from the daily list: a sheet
    // over the window until the task inspector exists.
    QDialog* aufgabeOeffnen(const OffeneProjektAufgabe& aufgabe);
    // The list of the sidebar page, made now if the area was never shown.
    SidebarListe* liste()
    {
        seitenleiste();
        return m_liste;
    }

protected:
    QWidget* baueSeitenleiste() override;

private:
    QWidget* seite(const QString& id);

    MainWindowUmgebung& m_u;
    DetailStapel& m_detail;
    MainWindow& m_fenster;
    TodoFilter m_filter = TodoFilter::zeit(TodoFilter::Art::offen);
    AufgabenModell* m_modell;
    QString m_erfassText; // typed into a list's capture field, not yet filed
    SidebarListe* m_liste = nullptr;
};

} // namespace kx
