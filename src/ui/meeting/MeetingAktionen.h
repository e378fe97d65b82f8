#pragma once

#include "ai/LLMClient.h"
#include "model/Session.h"
#include "ui/kit/FehlerZeile.h"
#include "ui/meeting/SessionHandle.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QAction;
class QMenu;
class QWidget;

namespace kx {

class AudioPlayer;
class MeetingUebernahmeView;
class NameFixView;
class PersonStore;
class ProjectStore;
class RecordingController;
class SessionStore;
class Store;
class WordProtokoll;

// What a user can do with one meeting from its page: the AI analysis run,
// the text and Word exports, playback, transcribing anew, the project, the
// loose to-dos, the name and take-over sheets, deletion. It keeps the state
// the page shows of these (a run going, the failure line, the hint line)
// and says when that changes; the page only lays out and shows.
class MeetingAktionen : public QObject {
    Q_OBJECT
public:
    // `seite` is the page: the parent of menus and sheets, and what a
    // question is asked over.
    MeetingAktionen(const SessionHandle& handle, ProjectStore& projects, PersonStore& personen,
                    RecordingController& controller, QWidget* seite);
    ~MeetingAktionen() override;

    // Without spaces and tabs at either end, as titles and names are stored.
    static QString ohneRand(const QString& text);

    Session current() const { return m_handle.current(); }
    std::optional<QString> projectName() const;
    // The mixed recording of the meeting folder, empty while there is none.
    QString audioFile() const;
    AudioPlayer& audio() const { return *m_audio; }
    // The Word minutes' busy line, placed by the page.
    WordProtokoll* wordProtokoll() const { return m_word; }

    void assignProject(const std::optional<QString>& projectId);
    // Creates the project (a blank name gives "Neues Projekt") and links the meeting to it.
    void neuesProjektZuordnen(const QString& name);
    // Starts the AI analysis; returns at once. Asks first when the analysis
    // was corrected by hand since the last run.
    void runAnalyze();
    bool analyzing() const { return m_analyzing; }
    // Transcribes the recording anew.
    void transkribieren();
    // Plays the recording from the given second; nothing without the mixed file.
    void playFrom(double seconds);
    // Carries the given action items over as loose to-dos of the people pool.
    void freieAusMeeting(const std::vector<Todo>& todos);
    // The same for every open action item.
    void offeneAlsFreie();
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
    // Asks, then removes the meeting with its folder.
    void loeschen();
    // Opens the name correction sheet for this meeting; it deletes itself when closed.
    NameFixView* namenKorrigieren();
    // Opens the take-over sheet for this meeting (window-modal, closes itself).
    MeetingUebernahmeView* uebernahmeOeffnen();

    // The menus of the page's buttons, filled each time they open.
    QMenu* projektMenu() const { return m_projektMenu; }
    QMenu* aktionenMenu() const { return m_aktionenMenu; }
    // Shows a failure of work for this page that ends elsewhere (the file manager) on its error line.
    FehlerZeile::Melder fehlerMelder();
    QMenu* exportMenu() const { return m_exportMenu; }

    // The failure line; none while nothing failed.
    const std::optional<QString>& errorText() const { return m_errorText; }
    // The hint line under the action row, and whether it tells of a failure.
    const std::optional<QString>& hinweis() const { return m_hinweis; }
    bool hinweisFehler() const { return m_hinweisFehler; }

Q_SIGNALS:
    // A run started here began or ended.
    void analyzingChanged();
    void errorTextChanged();
    void hinweisChanged();
    // The meeting was deleted.
    void geloescht();
    // An export was written: the window shows it selected in the file manager.
    void dateiZeigen(const QString& path);

private:
    void projektMenuFuellen();
    void aktionenMenuFuellen();
    void exportMenuFuellen(QMenu* menu);
    void neuesProjektFragen();
    void setErrorText(std::optional<QString> text);
    void setHinweis(std::optional<QString> text, bool fehler);

    static QCoro::Task<> analyseLauf(QPointer<MeetingAktionen> aktionen, SessionHandle handle,
                                     QPointer<SessionStore> store, LLMClient::Analyze args);
    void analyseFertig(const std::optional<QString>& fehler);
    static QCoro::Task<> exportLauf(QPointer<MeetingAktionen> aktionen, std::function<QStringList()> schreiben,
                                    std::function<QString()> ersteDatei);
    // Shows the confirmation once the store has written the change, the failure otherwise.
    void bestaetige(const QString& text, const Store& store);

    const SessionHandle& m_handle;
    ProjectStore& m_projects;
    PersonStore& m_personen;
    RecordingController& m_controller;
    QWidget* m_seite;
    AudioPlayer* m_audio;
    WordProtokoll* m_word;
    QMenu* m_projektMenu;
    QMenu* m_aktionenMenu;
    QMenu* m_exportMenu;
    QPointer<QAction> m_wordAktion;

    bool m_analyzing = false;
    std::optional<QString> m_errorText;
    std::optional<QString> m_hinweis;
    bool m_hinweisFehler = false;
};

} // namespace kx
