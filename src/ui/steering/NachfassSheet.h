#pragma once

#include "ui/steering/NachfassEntwurf.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace kx {

// The follow-up draft, read-only and selectable, to copy and send outside
// the program; nothing is sent or saved from here.
class NachfassSheet : public QDialog {
    Q_OBJECT
public:
    explicit NachfassSheet(NachfassEntwurf entwurf, QWidget* parent = nullptr);

    const NachfassEntwurf& entwurf() const { return m_entwurf; }
    QPlainTextEdit* text() const { return m_text; }
    QPushButton* kopieren() const { return m_kopieren; }
    QPushButton* fertig() const { return m_fertig; }
    bool kopiert() const { return m_kopiert; }

private:
    void kopiere();

    NachfassEntwurf m_entwurf;
    QPlainTextEdit* m_text;
    QPushButton* m_kopieren;
    QPushButton* m_fertig;
    bool m_kopiert = false;
};

} // namespace kx
