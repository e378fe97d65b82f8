#pragma once

#include "ui/overview/UebersichtUmgebung.h"

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

namespace kx {

// The project's system knowledge on the Wissen tab: an editor that saves
// every change, a warning while the stored text looks like access data (it
// goes to the AI), and the way to the Dokumente tab.
class SystemwissenSection : public QWidget {
    Q_OBJECT
public:
    explicit SystemwissenSection(UebersichtUmgebung umgebung, QWidget* parent = nullptr);

    QPlainTextEdit* editor() const { return m_editor; }
    QWidget* warnung() const { return m_warnung; }
    QPushButton* dorthin() const { return m_dorthin; }

private:
    void folgen();
    void schreiben(const QString& text);

    UebersichtUmgebung m_u;
    QPlainTextEdit* m_editor;
    QWidget* m_warnung;
    QPushButton* m_dorthin;
};

} // namespace kx
