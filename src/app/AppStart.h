#pragma once

#include <QCoroTask>
#include <QObject>

namespace kx {

class BenutzerStore;
class PersonStore;
class ProjectStore;
class SessionStore;
class SyncEngine;

// The work of the running program that belongs to no window, once per
// process: every counted change of a store goes to the debounced sync; and
// once the stores are loaded and a first window has been shown, the
// start-up repair (cross-links, firms, numbering) and the first sync run
// once. A second window starts none of it again.
class AppStart : public QObject {
    Q_OBJECT
public:
    struct Stores {
        ProjectStore& projects;
        PersonStore& personen;
        SessionStore& sessions;
        BenutzerStore& benutzer;
        SyncEngine& sync;
    };

    explicit AppStart(Stores stores, QObject* parent = nullptr);

    // A window has been shown: the start-up work begins on the next turn of
    // the event loop, or when the stores have read their files.
    void fensterGezeigt();

    // Repairs cross-links, firms and numbering, numbers the pool, then syncs
    // once with an account. Runs once; does nothing while a store still
    // reads its file.
    QCoro::Task<> startAufgabe();
    bool gelaufen() const { return m_gestartet; }
    // True while a store still reads its file in the background.
    bool datenLaden() const;

Q_SIGNALS:
    // The start-up repair has run (the first sync may still run).
    void repariert();

private:
    void reparieren();

    Stores m_s;
    bool m_gezeigt = false;
    bool m_gestartet = false;
};

} // namespace kx
