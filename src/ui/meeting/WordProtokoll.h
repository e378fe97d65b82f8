#pragma once

#include "ai/LLMClient.h"
#include "documents/ProtokollAblage.h"
#include "ui/meeting/SessionHandle.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QMenu;

namespace kx {

class PersonStore;
class ProjectStore;
class SessionStore;

// The Word minutes of the meeting page. The LLM writes the minutes once;
// they are cached in the meeting and reused until the user asks for new
// ones. Every export writes protokoll.docx into the meeting folder off the
// UI thread and files it into the meeting's project. The widget is the
// page's busy line while the LLM writes.
class WordProtokoll : public QWidget {
    Q_OBJECT
public:
    WordProtokoll(SessionHandle handle, ProjectStore& projects, PersonStore& personen, QWidget* parent = nullptr);

    // A request to the LLM runs; both menu entries are disabled meanwhile.
    bool busy() const { return m_busy; }
    // The name this user holds check-outs under; asked at each filing.
    void setWerBinIch(std::function<QString()> quelle) { m_werBinIch = std::move(quelle); }

    // Uses the cached minutes unless `neu` is set or there are none. Returns at once.
    void exportieren(bool neu);
    // "Protokoll (Word)" and "Word-Protokoll neu erzeugen (KI)" as the
    // meeting and the AI settings allow; returns the first, or none.
    QAction* menuEintraege(QMenu* menu);

Q_SIGNALS:
    void busyChanged(bool busy);
    // A request to the LLM starts: the page clears its failure line.
    void gestartet();
    // The page's failure line.
    void fehler(const QString& text);
    // A failure to file the minutes is over: the line that said `gesagt`
    // now says `bleibt` (empty: nothing).
    void fehlerBehoben(const QString& gesagt, const QString& bleibt);
    // The page's hint line. A run without a hint leaves the earlier one standing.
    void hinweis(const QString& text);
    // protokoll.docx was written: shown selected in the file manager.
    void dateiZeigen(const QString& pfad);

private:
    struct Lauf {
        QPointer<WordProtokoll> seite;
        SessionHandle handle;
        QPointer<SessionStore> sessions;
        QPointer<ProjectStore> projects;
        std::optional<LLMClient::Protokoll> frage; // none: the cached minutes
        QString werBinIch;
    };
    // Runs on when the page is gone: the minutes are stored, written and filed all the same.
    static QCoro::Task<> laufen(Lauf lauf);
    // Files the written minutes; a hint for success, a failure text otherwise.
    // True when the minutes went into the project.
    static bool ablegen(const Lauf& lauf, const ProtokollAblage::Dokument& dokument, std::optional<QString>& hinweisText,
                        QStringList& fehlerTexte);
    void fertig(const std::optional<QString>& hinweisText, const QStringList& fehlerTexte, const QString& datei);
    void setBusy(bool on);

    SessionHandle m_handle;
    ProjectStore& m_projects;
    PersonStore& m_personen;
    std::function<QString()> m_werBinIch;
    bool m_busy = false;
};

} // namespace kx
