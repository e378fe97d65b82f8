#pragma once

#include "ui/kit/GekuerztesFeld.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kx {

class ProjectDetail;

// The top of the project screen: the name field (saved on Return, when it
// loses the focus and when the screen goes; Escape brings back the stored
// name; cut with "…" while not edited) and the row with the short code (saved as typed), the meeting line
// and the history button of projects on the server.
class ProjektKopf : public QWidget {
    Q_OBJECT
public:
    explicit ProjektKopf(ProjectDetail& screen, QWidget* parent = nullptr);

    // Reads the live project, its meetings and the account afresh.
    void folgen();
    // Stores the name field's text as the project's name (Return).
    void saveName();
    // Stores a changed name before the screen goes; the field saves nothing after.
    void abschliessen();

protected:
    bool eventFilter(QObject* objekt, QEvent* event) override;

private:
    void kuerzelGetippt(const QString& text);
    void nameUebernehmen();
    QString eingegebenerName() const;

    ProjectDetail& m_screen;
    GekuerztesFeld* m_name;
    QLineEdit* m_kuerzel;
    QLabel* m_zeile;
    QPushButton* m_verlauf;
    QString m_gezeigterName; // the stored name the field last took over
    bool m_nameGesetzt = false;
};

} // namespace kx
