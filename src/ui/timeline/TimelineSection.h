#pragma once

#include "model/Session.h"

#include <QWidget>

#include <functional>

#include <optional>
#include <vector>

class QLabel;
class QPushButton;

namespace kx {

class FristenAbleitung;
class ProjectStore;
class ProjectTimelineView;
class SessionStore;

// What the Zeitplan tab is made with: its project, the two stores and the
// screen's ways to open a task or a meeting and to show a message.
struct TimelineUmgebung {
    QString projectId;
    SessionStore& sessions;
    ProjectStore& projects;
    std::function<void(const QUuid& aufgabeId)> onOpenTask;
    std::function<void(const QString& sessionId)> onOpenMeeting;
    std::function<void(const std::optional<QString>& text)> onErrorText;
};

// The Zeitplan tab: the title with the button that lets the AI infer missing
// due dates, one line on reading the chart, and the Gantt chart of the
// project's dated tasks and meeting action items. It follows the project and
// its meetings by id; the inference runs beside the session store.
class TimelineSection : public QWidget {
    Q_OBJECT
public:
    TimelineSection(TimelineUmgebung umgebung, QWidget* parent = nullptr);

    // The project's meetings, oldest first; equal starts keep the store's order.
    std::vector<const Session*> meetings() const;
    // Action items of those meetings without a due date.
    int todosOhneDatum() const;
    bool inferringDeadlines() const;
    void runInferDeadlines();

    QPushButton* kiKnopf() const { return m_knopf; }
    ProjectTimelineView* chart() const { return m_chart; }

private:
    void folgen();
    void knopfFolgen();

    TimelineUmgebung m_u;
    FristenAbleitung& m_ableitung;
    QPushButton* m_knopf;
    ProjectTimelineView* m_chart;
};

} // namespace kx
