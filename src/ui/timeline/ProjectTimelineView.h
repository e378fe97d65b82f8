#pragma once

#include "planning/Zeitleiste.h"

#include <QWidget>

#include <functional>
#include <span>

class QLabel;

namespace kx {

class GanttFlaeche;

// The Gantt chart of a project's dated work: the rows of its dated tasks and
// of its meetings' dated action items under week labels, today's line and the
// meeting and gate marks; or, with no dated row, two lines on how rows come
// about. It is handed its data and changes none.
class ProjectTimelineView : public QWidget {
    Q_OBJECT
public:
    explicit ProjectTimelineView(QWidget* parent = nullptr);

    // Rows, range and scale are computed here, once per call, against today.
    void setInhalt(std::span<const Session* const> meetings, std::span<const ProjektAufgabe> aufgaben,
                   std::span<const ProjektGate> gates);
    void setOnOpenTask(std::function<void(const QUuid& aufgabeId)> aktion);
    void setOnOpenMeeting(std::function<void(const QString& sessionId)> aktion);

    GanttFlaeche* flaeche() const { return m_flaeche; }
    QWidget* leerHinweis() const { return m_leer; }

private:
    GanttFlaeche* m_flaeche;
    QWidget* m_leer;
};

} // namespace kx
