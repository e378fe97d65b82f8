#pragma once

#include "model/DailyTodoLogic.h"
#include "ui/main/AreaController.h"

namespace kx {

class AufgabenModell;
class DetailStapel;
class MainWindow;
class SidebarListe;
struct MainWindowUmgebung;

// The area "Aufgaben": the task filters (one is always chosen) and the
// task page of the chosen filter (a placeholder until the task screen exists).
class AufgabenController : public AreaController {
    Q_OBJECT
public:
    AufgabenController(MainWindowUmgebung& u, DetailStapel& detail, MainWindow& fenster);

    QWidget* seitenleiste() override;
    void aktivieren() override;
    void waehleId(const QString& id) override;
    void auswahlWiederherstellen() override;

    const TodoFilter& filter() const { return m_filter; }
    void setFilter(const TodoFilter& filter);

    AufgabenModell* modell() const { return m_modell; }
    SidebarListe* liste() const { return m_liste; }

private:
    DetailStapel& m_detail;
    MainWindow& m_fenster;
    TodoFilter m_filter = TodoFilter::zeit(TodoFilter::Art::offen);
    AufgabenModell* m_modell;
    SidebarListe* m_liste = nullptr;
};

} // namespace kx
