#pragma once

#include "meetings/MeetingUebernahme.h"
#include "ui/kit/SheetFrame.h"

#include <QCoroTask>
#include <QHash>
#include <QPointer>

#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace kx {

class Beobachter;
class ProjectStore;
class SessionStore;
class UebernahmeZeile;
class ZeilenListe;

// The sheet that carries one meeting into its project: task candidates from
// the open action items and recommendations, and, on request, the AI's
// statements about the project's open tasks. Every candidate can be
// switched off; nothing is stored until "Übernehmen", which adds the chosen
// tasks and suggestions to the project as it stands at that moment.
// The sheet holds only the meeting id and finds meeting and project in the
// stores each time it needs them; while open it follows both, keeping what
// the user switched and picked for each candidate.
class MeetingUebernahmeView : public SheetFrame {
    Q_OBJECT
public:
    using TaskKandidat = MeetingUebernahme::TaskKandidat;
    using RueckmeldungKandidat = MeetingUebernahme::RueckmeldungKandidat;

    MeetingUebernahmeView(const QString& sessionId, SessionStore& sessions, ProjectStore& projects,
                          QWidget* parent = nullptr);

    std::optional<Session> session() const;
    // Valid until the next change of the project store.
    const Project* project() const;

    // Fills the task candidates afresh from the stores; done on creation and
    // whenever the meeting or its project changes. A candidate the user
    // switched or gave a gate keeps that choice (a gate only while the project has it).
    void aufbereiten();
    // Starts the AI search for statements on open tasks; returns at once.
    void rueckmeldungenSuchen();
    // Adds what is switched on to the project and closes the sheet; with
    // meeting or project gone, nothing happens and the sheet stays open.
    void anwenden();

    const std::vector<TaskKandidat>& kandidaten() const { return m_kandidaten; }
    const std::vector<RueckmeldungKandidat>& rueckmeldungen() const { return m_rueckmeldungen; }
    bool sucheRueckmeldungen() const { return m_sucheRueckmeldungen; }
    bool rueckmeldungenGesucht() const { return m_rueckmeldungenGesucht; }
    const std::optional<QString>& fehler() const { return m_fehler; }

    // The same as the row's switch and gate menu.
    void setKandidatAktiv(std::size_t index, bool aktiv);
    void setKandidatGate(std::size_t index, const std::optional<QUuid>& gateId);
    void setRueckmeldungAktiv(std::size_t index, bool aktiv);

    // The parts a user sees, for tests.
    // Gone for good once a search has finished.

Q_SIGNALS:
    // The project was handed to the store and the sheet closed.
    void uebernommen();

private:
    // What the user chose for one candidate, by row key.
    struct Wahl {
        std::optional<bool> aktiv;
        std::optional<std::optional<QUuid>> gate;
    };

    void aufbauen();
    QString projektId() const;
    void folgen();
    void kandidatenZeigen();
    void rueckmeldungenZeigen();
    void zustandZeigen();
    void setFehler(std::optional<QString> text);
    void sucheFertig(std::vector<RueckmeldungKandidat> gefunden, std::optional<QString> fehler);
    static QCoro::Task<> sucheLauf(QPointer<MeetingUebernahmeView> sheet, QString transkript,
                                   std::vector<ProjektAufgabe> gesendet);

    QString m_sessionId;
    SessionStore& m_sessions;
    ProjectStore& m_projects;

    std::vector<TaskKandidat> m_kandidaten;
    std::vector<RueckmeldungKandidat> m_rueckmeldungen;
    bool m_sucheRueckmeldungen = false;
    bool m_rueckmeldungenGesucht = false;
    std::optional<QString> m_fehler;
    QHash<QString, Wahl> m_wahl;
    Beobachter* m_projektFolge = nullptr;

    QWidget* kandidatZeile(const QString& schluessel);
    QWidget* rueckmeldungZeile(const QString& schluessel);

    QLabel* m_kandidatenKopf;
    QLabel* m_keineKandidaten;
    ZeilenListe* m_kandidatenListe;
    std::vector<QString> m_kandidatSchluessel;   // row keys in candidate order
    QHash<QString, qsizetype> m_kandidatStellen; // row key -> place in m_kandidaten
    QPushButton* m_suchen;
    QLabel* m_rueckmeldungHinweis;
    QWidget* m_fortschritt;
    QLabel* m_keineRueckmeldungen;
    ZeilenListe* m_rueckmeldungListe;
    std::vector<QString> m_rueckmeldungSchluessel;
    QHash<QString, qsizetype> m_rueckmeldungStellen;
    QPushButton* m_abbrechen;
    QPushButton* m_uebernehmen;
};

} // namespace kx
