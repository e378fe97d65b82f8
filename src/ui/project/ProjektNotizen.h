#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace kx {

class ProjectDetail;
class Beobachter;

// The project's own note text: every change is saved at once through the
// store's change path; a project that has left the store takes nothing. A
// change from elsewhere is shown once per turn while the section is shown;
// the echo of the user's own typing leaves the field alone.
class ProjektNotizen : public QWidget {
    Q_OBJECT
public:
    explicit ProjektNotizen(ProjectDetail& screen, QWidget* parent = nullptr);

    QPlainTextEdit* editor() const { return m_editor; }

private:
    void folgen();
    void geaendert();

    ProjectDetail& m_screen;
    Beobachter* m_beobachter;
    QPlainTextEdit* m_editor;
};

} // namespace kx
