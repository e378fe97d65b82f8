#pragma once

#include "ui/kit/Oeffner.h"
#include "ui/steering/SteuerungsBereich.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class QButtonGroup;
class QComboBox;
class QDialog;
class QLabel;
class QPushButton;
class QSpinBox;

namespace kx {

class GanzzahlFeld;

class AgentenSektion;
class AuslastungsMatrix;
class EngpassSektion;
class ExterneSektion;
class TenantPoolSektion;
class ExportSektion;
class ForecastSektion;
class KennzahlenSektion;
class PersonStore;
class ProjectStore;
class SteuerungsRechner;
struct NachfassEntwurf;

// The project lead's page across all projects with active planning: the
// utilisation area (matrix, agents), the reporting area (key figures,
// forecast, exports) and the tenant-wide pool. Region, horizon and the team
// administration sit in the toolbar row of the first two. One computation
// feeds every section (SteuerungsRechner).
class SteuerungView : public QWidget {
    Q_OBJECT
public:
    struct Aktionen {
        std::function<void(const QString& projectId)> onOpenProjekt;
        // Reveals a written export in the file manager.
        Oeffner ordnerZeigen;
    };

    SteuerungView(ProjectStore& projects, PersonStore& personen, Aktionen aktionen,
                  std::optional<SteuerungsBereich> festerBereich = std::nullopt, QWidget* parent = nullptr);

    SteuerungsBereich bereich() const;
    void setBereich(SteuerungsBereich bereich);
    void setWochenHorizont(int wochen);
    // Chooses a holiday region by code and saves it with the pool.
    void setRegion(const QString& code);
    QDialog* teamsVerwalten();

    SteuerungsRechner& rechner() const { return *m_rechner; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* baueLeiste();
    QWidget* baueWahl();
    void folgeProjekten();
    void folgeRegion();
    void zeigeBereich();
    void zeigeStand();
    void nachfassen(const NachfassEntwurf& entwurf);

    ProjectStore& m_projects;
    PersonStore& m_personen;
    Aktionen m_aktionen;
    std::optional<SteuerungsBereich> m_fest;
    SteuerungsBereich m_bereich = SteuerungsBereich::auslastung;
    SteuerungsRechner* m_rechner;
    // The sections are filled from the first show on, with the horizon set by then.
    bool m_gezeigt = false;
    QLabel* m_titel;
    QLabel* m_untertitel;
    QWidget* m_wahl = nullptr;
    QButtonGroup* m_wahlGruppe = nullptr;
    QLabel* m_leer;
    QWidget* m_leiste = nullptr;
    QComboBox* m_region = nullptr;
    GanzzahlFeld* m_horizont = nullptr;
    QPushButton* m_teams = nullptr;
    QWidget* m_auslastungSeite = nullptr;
    QWidget* m_reportingSeite = nullptr;
    QWidget* m_poolSeite = nullptr;
    AuslastungsMatrix* m_matrix;
    AgentenSektion* m_agenten;
    KennzahlenSektion* m_kennzahlen;
    ForecastSektion* m_forecast;
    ExportSektion* m_export;
    ExterneSektion* m_externe;
    EngpassSektion* m_engpaesse;
    TenantPoolSektion* m_pool;
    QPointer<QDialog> m_sheet;
    bool m_hatPlanung = false;
};

} // namespace kx
