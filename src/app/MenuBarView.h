#pragma once

#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace kx {

class AufnahmeZeile;
class KontorixApp;

// The window behind the tray icon: quick access without the main window.
// Top to bottom: the time-tracking section (left to the time tracker),
// the recording row, and a footer that brings the main window forward or
// quits the program.
class MenuBarView : public QWidget {
    Q_OBJECT
public:
    explicit MenuBarView(KontorixApp& app, QWidget* parent = nullptr);

    // Room for the time tracker's panels, above the recording row.
    QVBoxLayout* zeitBereich() const { return m_zeit; }
    AufnahmeZeile* aufnahmeZeile() const { return m_aufnahme; }

Q_SIGNALS:
    void fensterAnzeigen();
    void beenden();

private:
    KontorixApp& m_app;
    QVBoxLayout* m_zeit;
    AufnahmeZeile* m_aufnahme;
};

} // namespace kx
