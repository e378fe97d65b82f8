#pragma once

#include "ai/LLMClient.h"
#include "model/Session.h"
#include "ui/meeting/FlowCard.h"
#include "ui/meeting/SessionHandle.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace kx {

class AnalysisEditor;
class NameFixView;
class AudioPlayerView;
class RecordingCard;
class TranscriptView;
class WordProtokoll;
class AudioPlayer;
class MeetingUebernahmeView;
class PersonStore;
class ProjectStore;
class RecordingController;
class SessionStore;
class StatusBadge;
class Store;

// The page of one recorded meeting: title, meta line, project, notes, the
// pipeline with the AI analysis run, the analysis editor with its action
// items. Every change goes through the one write-back of SessionHandle; the
// page reads its meeting from the store at every refresh. The main window
// makes a new page for each selected meeting.
class SessionDetail : public QWidget {
    Q_OBJECT
public:
    SessionDetail(const Session& session, SessionStore& store, ProjectStore& projects, PersonStore& personen,
                  RecordingController& controller, QWidget* parent = nullptr);
    ~SessionDetail() override;

    Session current() const { return m_handle.current(); }
    const SessionHandle& handle() const { return m_handle; }
    // "Heute, 14:30 · 62:05 min"
    QString meta() const;
    static QString dauerText(double sekunden);
    std::optional<QString> projectName() const;

    void saveTitle();
    void assignProject(const std::optional<QString>& projectId);
    // Creates the project (a blank name gives "Neues Projekt") and links the meeting to it.
    void neuesProjektZuordnen(const QString& name);
    // Starts the AI analysis; returns at once. Asks first when the analysis
    // was corrected by hand since the last run.
    void runAnalyze();
    // Plays the recording from the given second; nothing without the mixed file.
    void playFrom(double seconds);
    // The mixed recording of the meeting folder, empty while there is none.
    QString audioFile() const;
    // Carries the given action items over as loose to-dos of the people pool.
    void freieAusMeeting(const std::vector<Todo>& todos);
    // Writes one text export into the meeting folder off the UI thread; a
    // failure shows its German reason in the failure line, a success shows the file.
    void exportDoc(const QString& name, const QString& inhalt);
    // Writes minutes, calendar and e-mail file together.
    void exportAlles();
    // The Word minutes: from the cached minutes unless `force` or there are
    // none, else written by the LLM; filed into the project. Returns at once.
    void exportWord(bool force);
    bool wordBusy() const;
    // "Protokoll (Word)" of the freshly filled export menu; none while absent.
    QAction* wordExportAktion();
    // The name this user holds document check-outs under.
    void setWerBinIch(std::function<QString()> quelle);
    // Shows the meeting folder in the file manager.
    void revealInFinder();
    // The export entries, the same in the action row and the actions menu.
    void exportMenuFuellen(QMenu* menu);
    // Asks, then removes the meeting with its folder.
    void loeschen();
    // Opens the name correction sheet for this meeting; it deletes itself when closed.
    NameFixView* namenKorrigieren();
    // Opens the take-over sheet for this meeting (window-modal, closes itself).
    MeetingUebernahmeView* uebernahmeOeffnen();

    bool analyzing() const { return m_analyzing; }
    std::optional<QString> errorText() const { return m_errorText; }

    // The parts a user sees, for tests and the main window.
    QLineEdit* titelFeld() const { return m_titel; }
    QLabel* metaLabel() const { return m_meta; }
    // The notes of a recording that did not run whole (broken off, microphone lost).
    QLabel* aufnahmeHinweis() const { return m_aufnahmeHinweis; }
    StatusBadge* badge() const { return m_badge; }
    QToolButton* projektKnopf() const { return m_projektKnopf; }
    QMenu* projektMenu() const { return m_projektMenu; }
    QToolButton* aktionenKnopf() const { return m_aktionenKnopf; }
    QMenu* aktionenMenu() const { return m_aktionenMenu; }
    QPlainTextEdit* notizen() const { return m_notizen; }
    QWidget* aktionsZeile() const { return m_aktionsZeile; }
    QPushButton* freieKnopf() const { return m_freieKnopf; }
    QPushButton* uebernahmeKnopf() const { return m_uebernahmeKnopf; }
    QToolButton* exportKnopf() const { return m_exportKnopf; }
    QMenu* exportMenu() const { return m_exportMenu; }
    QLabel* freieHinweisLabel() const { return m_freieHinweisLabel; }
    FlowCard* flowCard() const { return m_flow; }
    QLabel* fehlerLabel() const { return m_fehler; }
    AnalysisEditor* editor() const { return m_editor; }
    RecordingCard* aufnahmeKarte() const { return m_aufnahmeKarte; }
    AudioPlayerView* player() const { return m_player; }
    TranscriptView* transkript() const { return m_transkript; }
    WordProtokoll* wordProtokoll() const { return m_word; }
    AudioPlayer& audio() const { return *m_audio; }

Q_SIGNALS:
    // The meeting was deleted from this page.
    void geloescht();
    // An export was written: the window shows it selected in the file manager.
    void dateiZeigen(const QString& path);

private:
    void aufbauen();
    void verbinden();
    void refresh();
    void projektMenuFuellen();
    void aktionenMenuFuellen();
    void neuesProjektFragen();
    void notizenGeaendert();
    void transkribieren();
    void setAnalyzing(bool on);
    void setErrorText(std::optional<QString> text);
    FlowCard::Stand flowStand(const Session& s) const;

    static QCoro::Task<> analyseLauf(QPointer<SessionDetail> seite, SessionHandle handle,
                                     QPointer<SessionStore> store, LLMClient::Analyze args);
    void analyseFertig(const std::optional<QString>& fehler);
    static QCoro::Task<> exportLauf(QPointer<SessionDetail> seite, std::function<QStringList()> schreiben,
                                    std::function<QString()> ersteDatei);
    // The notes a broken-off recording left in its folder, read off the UI thread.
    static QCoro::Task<> hinweiseLesen(QPointer<SessionDetail> seite, QString ordner);
    void zeigeHinweise(const QStringList& hinweise);
    // Shows the confirmation once the store has written the change, the failure otherwise.
    void bestaetige(const QString& text, const Store& store);

    SessionHandle m_handle;
    ProjectStore& m_projects;
    PersonStore& m_personen;
    RecordingController& m_controller;
    AudioPlayer* m_audio;

    bool m_analyzing = false;
    std::optional<QString> m_errorText;
    std::optional<SessionStatus> m_hinweiseZu; // the status whose folder notes were read last
    std::optional<QString> m_freieHinweis;
    bool m_freieHinweisFehler = false;
    bool m_fuellt = false; // the page writes its own fields; their change signals store nothing

    QLineEdit* m_titel;
    QLabel* m_meta;
    QLabel* m_aufnahmeHinweis;
    StatusBadge* m_badge;
    QToolButton* m_projektKnopf;
    QMenu* m_projektMenu;
    QToolButton* m_aktionenKnopf;
    QMenu* m_aktionenMenu;
    QPlainTextEdit* m_notizen;
    QWidget* m_aktionsZeile;
    QPushButton* m_freieKnopf;
    QPushButton* m_uebernahmeKnopf;
    QToolButton* m_exportKnopf;
    QMenu* m_exportMenu;
    QLabel* m_freieHinweisLabel;
    FlowCard* m_flow;
    QLabel* m_fehler;
    AnalysisEditor* m_editor;
    RecordingCard* m_aufnahmeKarte;
    AudioPlayerView* m_player;
    TranscriptView* m_transkript;
    WordProtokoll* m_word = nullptr;
    QPointer<QAction> m_wordAktion;
};

} // namespace kx
