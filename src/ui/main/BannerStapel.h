#pragma once

#include <QWidget>

namespace kx {

class ProjectStore;
class SessionStore;
class SyncEngine;
class UserDefaults;

// The warnings laid over the top of the main window: projects or meetings
// that failed to load, open sync conflicts, a sync account gone missing.
// Each banner shows while its condition holds; only the conflict banner
// can be clicked.
class BannerStapel : public QWidget {
    Q_OBJECT
public:
    BannerStapel(ProjectStore& projects, SessionStore& sessions, SyncEngine& sync, UserDefaults& defaults,
                 QWidget* parent);

    // The texts of the banners shown, top to bottom.
    QStringList texte() const;
    QString konfliktText() const;
    QString verbindungText() const;

    // Lays the banners out again (the window calls it on resize and on store changes).
    void aktualisieren();

Q_SIGNALS:
    void konflikteOeffnen();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Spans the window's width at the top, as high as the cards need.
    void anpassen();

    ProjectStore& m_projects;
    SessionStore& m_sessions;
    SyncEngine& m_sync;
    UserDefaults& m_defaults;
};

} // namespace kx
