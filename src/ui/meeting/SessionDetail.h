#pragma once

#include "model/Session.h"
#include "stores/RecordList.h"
#include "ui/kit/FehlerZeile.h"
#include "ui/meeting/FlowCard.h"
#include "ui/meeting/SessionHandle.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace kx {

class AnalysisEditor;
class AudioPlayerView;
class GekuerzterKnopf;
class Beobachter;
class MeetingAktionen;
class Nachzug;
class PersonStore;
class ProjectStore;
class RecordingCard;
class RecordingController;
class SessionStore;
class StatusBadge;
class TranscriptView;

// The page of one recorded meeting: title, meta line, project, notes, the
// pipeline, the analysis editor with its action items, the transcript. It
// follows its meeting in the store and brings up to date only the parts
// whose data changed, so typing in one field leaves the others alone. What
// a user does with the meeting runs in its MeetingAktionen. The main window
// makes a new page for each selected meeting.
class SessionDetail : public QWidget {
    Q_OBJECT
public:
    SessionDetail(const Session& session, SessionStore& store, ProjectStore& projects, PersonStore& personen,
                  RecordingController& controller, QWidget* parent = nullptr);
    ~SessionDetail() override;

    Session current() const { return m_handle.current(); }
    // "Heute, 14:30 · 62:05 min"
    QString meta() const;
    static QString dauerText(double sekunden);

    // Stores the title field; a blank one gives the recording's default title.
    void saveTitle();
    // The name this user holds document check-outs under.
    void setWerBinIch(std::function<QString()> quelle);
    // The page's error line for a failure that ends elsewhere.
    FehlerZeile::Melder fehlerMelder() const;

Q_SIGNALS:
    // The meeting was deleted from this page.
    void geloescht();
    // An export was written: the window shows it selected in the file manager.
    void dateiZeigen(const QString& path);

protected:
    void changeEvent(QEvent* event) override;

private:
    void aufbauen();
    void benennen();
    void verbinden();
    // Brings the page up to its stored meeting, part by part.
    void folgen();
    void titelZeigen(const Session& s);
    void notizenZeigen(const Session& s);
    void projektFolgen();
    void projektZeigen();
    void aktionsZeileZeigen(const Session& s);
    void hinweisZeigen();
    void flowZeigen();
    void fehlerZeigen();
    void audioZeigen(const Session& s, bool segmenteNeu);
    void editorZeigen(const Session& s);
    void notizenGeaendert();
    FlowCard::Stand flowStand(const Session& s) const;

    // The notes a broken-off recording left in its folder, read off the UI thread.
    static QCoro::Task<> hinweiseLesen(QPointer<SessionDetail> seite, QString ordner);
    void zeigeHinweise(const QStringList& hinweise);

    SessionHandle m_handle;
    ProjectStore& m_projects;
    RecordingController& m_controller;
    MeetingAktionen* m_aktionen;
    Beobachter* m_beobachter = nullptr;
    Nachzug* m_projektNachzug;
    // The meeting as the page shows it; none before the first follow.
    RecordList<Session>::Ptr m_gezeigt;
    QDate m_tag; // the day the date line was written for
    QString m_audioDatei; // the mixed file the page shows, empty for none
    bool m_audioGeprueft = false;
    std::optional<bool> m_projektRolle; // the project button's colour: with a project or without

    QLineEdit* m_titel;
    QLabel* m_meta;
    QLabel* m_aufnahmeHinweis;
    StatusBadge* m_badge;
    GekuerzterKnopf* m_projektKnopf;
    QToolButton* m_aktionenKnopf;
    QPlainTextEdit* m_notizen;
    QWidget* m_aktionsZeile;
    QPushButton* m_freieKnopf;
    QPushButton* m_uebernahmeKnopf;
    QToolButton* m_exportKnopf;
    QLabel* m_freieHinweisLabel;
    FlowCard* m_flow;
    QLabel* m_fehler;
    AnalysisEditor* m_editor;
    RecordingCard* m_aufnahmeKarte;
    AudioPlayerView* m_player;
    TranscriptView* m_transkript;
};

} // namespace kx
