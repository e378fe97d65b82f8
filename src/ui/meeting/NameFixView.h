#pragma once

#include "ai/LLMClient.h"
#include "model/NamensKorrektur.h"
#include "ui/kit/SheetFrame.h"

#include <QCoroTask>
#include <QPointer>
#include <QUuid>

#include <optional>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace kx {

class Beobachter;
class Kapsel;
class KIStart;
class ProjectStore;
class SessionStore;
struct Project;
struct Session;

// The sheet that fixes names speech recognition misheard in one meeting.
// It lists corrections as editable rows: those stored at the project, those
// the AI proposes from the transcript and the project team, and those the
// user adds. "Übernehmen & ersetzen" remembers the active rows at the
// project, rewrites the meeting with them and closes; closing otherwise
// changes nothing. The meeting and its project are looked up in the stores
// at every use, so a meeting deleted meanwhile is never written back, and
// what the sheet shows of the project (its name, the participants of the
// rows) follows a change while the sheet is open.
class NameFixView : public SheetFrame {
    Q_OBJECT
public:
    struct Vorschlag {
        QUuid id;
        bool aktiv = true;
        QString falsch; // as the transcript writes it
        QString richtig;
        std::optional<QUuid> personId; // a participant of the project
        bool neu = true;                // false for a correction stored at the project

        // Applied on "Übernehmen & ersetzen": active, both sides filled (blanks count).
        bool anwendbar() const { return aktiv && !falsch.isEmpty() && !richtig.isEmpty(); }
    };
    // The controls of one row.
    struct Zeile {
        QWidget* rahmen = nullptr;
        QCheckBox* aktiv = nullptr;
        QLineEdit* falsch = nullptr;
        QLineEdit* richtig = nullptr;
        Kapsel* person = nullptr;
        Kapsel* gespeichert = nullptr;
        QWidget* hinten = nullptr; // holds both capsules; one width for all rows keeps the fields in columns
    };

    NameFixView(const QString& sessionId, SessionStore& sessions, ProjectStore& projects, QWidget* parent = nullptr);

    // Replaces the rows by the project's stored corrections.
    void ladeBestehende();
    // Asks the LLM for corrections off the UI thread and appends the new ones; returns at once.
    void vorschlagen();
    // Remembers, applies and closes; stays open without a meeting or an applicable row.
    void anwenden();
    // Appends an empty active row.
    void manuellHinzufuegen();
    // The participant a row is linked to, when the project still knows it.
    std::optional<QString> personTag(const Vorschlag& v) const;

    const std::vector<Vorschlag>& vorschlaege() const { return m_vorschlaege; }
    bool gestartet() const { return m_gestartet; }
    bool laedt() const { return m_laedt; }
    const std::optional<QString>& fehler() const { return m_fehler; }

    // The parts a user sees, for tests.
    const Zeile& zeile(std::size_t i) const { return m_zeilen.at(i); }

    void done(int result) override;

private:
    void aufbauen();
    void folgen();
    const Session* session() const;
    const Project* project() const;
    void zeileAnhaengen(Vorschlag v);
    void zeileZeigen(std::size_t i);
    void spaltenAngleichen();
    void aktualisieren();
    void vorschlagFertig(const std::vector<NamensKorrektur>& antwort, const std::optional<QString>& fehler);
    static QCoro::Task<> vorschlagLauf(QPointer<NameFixView> view, LLMClient::NameMapping args);

    QString m_sessionId;
    SessionStore& m_sessions;
    ProjectStore& m_projects;
    Beobachter* m_projektFolge = nullptr;

    std::vector<Vorschlag> m_vorschlaege;
    bool m_gestartet = false;
    bool m_laedt = false;
    bool m_geschlossen = false;
    std::optional<QString> m_fehler;

    QLabel* m_bereich;
    KIStart* m_kiStart;
    QWidget* m_ladeZeile;
    QScrollArea* m_liste;
    QLabel* m_leer;
    QVBoxLayout* m_zeilenLayout;
    QPushButton* m_hinzufuegen;
    QLabel* m_fehlerLabel;
    QPushButton* m_schliessen;
    QPushButton* m_anwenden;
    std::vector<Zeile> m_zeilen;
};

} // namespace kx
