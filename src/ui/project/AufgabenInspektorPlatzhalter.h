#pragma once

#include <QUuid>
#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;

namespace kx {

class ProjectStore;
class ProjektBeobachter;

// The task inspector's stand-in in the side panel: the task's title, a
// note that the inspector follows, and the button that closes the panel.
class AufgabenInspektorPlatzhalter : public QWidget {
    Q_OBJECT
public:
    AufgabenInspektorPlatzhalter(ProjectStore& projects, const QString& projectId, const QUuid& aufgabeId,
                                 std::function<void()> onClose, QWidget* parent = nullptr);

    QUuid aufgabeId() const { return m_aufgabeId; }
    QLabel* titel() const { return m_titel; }
    QToolButton* schliessenKnopf() const { return m_schliessen; }

private:
    void folgen();

    ProjektBeobachter* m_beobachter;
    QUuid m_aufgabeId;
    QLabel* m_titel;
    QToolButton* m_schliessen;
};

} // namespace kx
