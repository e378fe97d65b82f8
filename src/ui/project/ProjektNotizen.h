#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace kx {

class ProjectDetail;
class ProjektBeobachter;

// The project's own note text: every change is saved at once through the
// store's change path; a project that has left the store takes nothing.
class ProjektNotizen : public QWidget {
    Q_OBJECT
public:
    explicit ProjektNotizen(ProjectDetail& screen, QWidget* parent = nullptr);

    QPlainTextEdit* editor() const { return m_editor; }

private:
    void folgen();
    void geaendert();

    ProjectDetail& m_screen;
    ProjektBeobachter* m_beobachter;
    QPlainTextEdit* m_editor;
};

} // namespace kx
