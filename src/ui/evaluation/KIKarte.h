#pragma once

#include "ui/kit/Oeffner.h"
#include "ai/ProjektLaeufe.h"
#include "ui/evaluation/ReportPreview.h"
#include "ui/kit/RundeFlaeche.h"

#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace kx {

class PersonStore;
class ProjectStore;
struct Project;
class SessionStore;
class SyncEngine;
class UserDefaults;

// The project's AI card, below the header on every tab: it tells the state
// of the evaluation and starts, on the lead's click, the evaluation, the
// board runs after their confirmation, the status reports and the Markdown
// exports. It keeps no state of the project: every refresh reads the live
// record, the busy set and the AI settings.
class KIKarte : public RundeFlaeche {
    Q_OBJECT
public:
    struct Umgebung {
        QString projectId;
        ProjectStore& projects;
        SessionStore& sessions;
        PersonStore& personen;
        SyncEngine& sync;
        UserDefaults& defaults;
        std::function<void(const std::optional<QString>& text)> onErrorText;
        std::function<void()> onOpenVorschlaege;
        Oeffner ordnerZeigen;
    };

    explicit KIKarte(Umgebung u, QWidget* parent = nullptr);

    // What a user sees and uses.
    QPushButton* auswertenKnopf() const { return m_auswerten; }
    QToolButton* kiMenueKnopf() const { return m_kiMenue; }
    QToolButton* exportKnopf() const { return m_export; }
    QLabel* exportFehler() const { return m_exportFehler; }
    QPushButton* vorschlaegeKnopf() const { return m_vorschlaege; }
    QProgressBar* laufAnzeige() const { return m_lauf; }
    QAction* komplettAktion() const { return m_komplett; }
    QAction* konsolidierenAktion() const { return m_konsolidieren; }
    QAction* gateAktion() const { return m_gate; }
    QAction* berichtAktion(bool intern) const { return intern ? m_internAktion : m_externAktion; }
    QAction* projektberichtAktion() const { return m_projektbericht; }
    QAction* aufgabenAktion() const { return m_aufgaben; }
    QLabel* hinweisZeile() const { return m_hinweis; }
    QLabel* hinweisSymbol() const { return m_hinweisSymbol; }
    QLabel* zuletztZeile() const { return m_zuletzt; }
    QLabel* triageZeile() const { return m_triage; }
    QLabel* meetingsZeile() const { return m_meetings; }
    ReportPreview* berichtBlatt() const { return m_blatt; }

    // The message of the consolidation's confirmation, by whether the
    // server's history keeps the earlier board.
    static QString konsolidierungsFrage(bool verlaufVerfuegbar);

private:
    QWidget* baueAktionsReihe();
    QMenu* baueKiMenue();
    QMenu* baueExportMenue();
    void folgen();
    void zeilenFolgen(const Project& p, int meetings, int analysiert);
    bool beschaeftigt() const;

    // Click slots: the only places that start a run.
    void auswerten(bool force);
    void konsolidieren();
    void gateAnalyse();
    void bericht(bool intern);
    void exportieren(const QString& dateiName, const QByteArray& inhalt);
    void berichtZeigen(const QString& text);
    void berichtExportieren();

    ProjektLaeufe& laeufe() const;
    // Reports of a run to this card's screen, while the card exists.
    ProjektLaeufe::Melder melder();

    Umgebung m_u;
    QPushButton* m_auswerten = nullptr;
    QToolButton* m_kiMenue = nullptr;
    QProgressBar* m_lauf = nullptr;
    QPushButton* m_vorschlaege = nullptr;
    QToolButton* m_export = nullptr;
    QLabel* m_exportFehler = nullptr;
    QAction* m_komplett = nullptr;
    QAction* m_konsolidieren = nullptr;
    QAction* m_gate = nullptr;
    QAction* m_internAktion = nullptr;
    QAction* m_externAktion = nullptr;
    QAction* m_berichtTrenner = nullptr;
    QAction* m_projektbericht = nullptr;
    QAction* m_aufgaben = nullptr;
    QWidget* m_hinweisReihe = nullptr;
    QLabel* m_hinweisSymbol = nullptr;
    QLabel* m_hinweis = nullptr;
    QLabel* m_zuletzt = nullptr;
    QWidget* m_triageReihe = nullptr;
    QLabel* m_triage = nullptr;
    QLabel* m_meetings = nullptr;

    // The last report: its variant from the start of its run, its text from its end.
    bool m_letzterIntern = true;
    QString m_berichtText;
    QPointer<ReportPreview> m_blatt;
};

} // namespace kx
