#pragma once

#include "ui/main/AreaController.h"
#include "ui/main/PlanungModell.h"
#include "ui/workspace/NotizenView.h"

namespace kx {

class DetailStapel;
class NotizLauf;
class MainWindow;
struct MainWindowUmgebung;
class SidebarListe;

// The area "Planung": the planning sections (one is always chosen) and
// the page of the chosen section (a placeholder until its screen exists).
class PlanungController : public AreaController {
    Q_OBJECT
public:
    PlanungController(const MainWindowUmgebung& u, DetailStapel& detail, MainWindow& fenster);

    void aktivieren() override;
    void waehleId(const QString& id) override;
    void auswahlWiederherstellen() override;

    PlanungBereich bereich() const { return m_bereich; }
    void setBereich(PlanungBereich bereich);

    // The list of the sidebar page, made now if the area was never shown.
    SidebarListe* liste()
    {
        seitenleiste();
        return m_liste;
    }
    // The notes' LLM run and moves, kept across visits of the notes screen.
    NotizLauf& notizLauf() const { return *m_notizLauf; }

protected:
    QWidget* baueSeitenleiste() override;

private:
    DetailStapel& m_detail;
    MainWindow& m_fenster;
    PlanungBereich m_bereich = PlanungBereich::auslastung;
    PlanungModell* m_modell;
    SidebarListe* m_liste = nullptr;
    NotizLauf* m_notizLauf;
    NotizenView::Eingabe m_notizEingabe;
};

} // namespace kx
