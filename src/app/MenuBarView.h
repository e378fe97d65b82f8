#pragma once

#include "ui/time/ZeitLaufendView.h"
#include "ui/time/ZeitStartView.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace kx {

class AufnahmeZeile;
class KontorixApp;
class MessageBar;
class ZeitNachtragenView;

// The window behind the tray icon: quick access without the main window.
// Top to bottom: the timer (start panel, or the panel of the running run),
// the form that books time after the fact, the recording row, and a footer
// that brings the main window forward or quits the program. It also asks
// what to do with a run that passed its ten-hour cap.
class MenuBarView : public QWidget {
    Q_OBJECT
public:
    static constexpr int breite = 340;
    static constexpr int breiteOffen = 460; // with the booking form expanded
    static inline const QString nachtragenOffenSchluessel = QStringLiteral("zeitNachtragenOffen");

    explicit MenuBarView(KontorixApp& app, QWidget* parent = nullptr);

    AufnahmeZeile* aufnahmeZeile() const { return m_aufnahme; }
    // Exactly one of the two timer panels exists.
    ZeitStartView* startPanel() const { return m_startPanel; }
    ZeitLaufendView* laufPanel() const { return m_laufPanel; }
    ZeitNachtragenView* nachtragen() const { return m_nachtragen; }
    MessageBar* zeitMeldung() const { return m_meldung; }
    // The open question about a run past the cap; none while not asked.
    QMessageBox* deckelFrage() const { return m_deckelFrage; }

    // The cap question, also carried by the desktop notification.
    static QString deckelTitel();
    static QString deckelText();
    // Stops the capped run and books at most ten hours.
    void deckelBuchen();
    // Takes the height of the content, at most the free height of its
    // screen, where the content scrolls; a shown window moves up to stay on it.
    void einpassen();

Q_SIGNALS:
    void fensterAnzeigen();
    void beenden();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Tab walks the window as it reads, line by line from the top: the
    // timer's panel is built anew with every run and its rows with every
    // change of the projects, so the order they were made in is no guide.
    bool focusNextPrevChild(bool next) override;

private:
    void zeitPanelZeigen();
    void deckelFragen();
    void spaeterEinpassen();

    KontorixApp& m_app;
    QScrollArea* m_flaeche;
    QWidget* m_inhalt;
    QVBoxLayout* m_zeit;
    MessageBar* m_meldung;
    QPointer<ZeitStartView> m_startPanel;
    QPointer<ZeitLaufendView> m_laufPanel;
    ZeitNachtragenView* m_nachtragen;
    AufnahmeZeile* m_aufnahme;
    QPointer<QMessageBox> m_deckelFrage;
    bool m_einpassenAusstehend = false;
};

} // namespace kx
