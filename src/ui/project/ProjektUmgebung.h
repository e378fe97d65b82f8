#pragma once

#include "ui/kit/Oeffner.h"
#include <QString>
#include <QUrl>

#include <functional>

namespace kx {

class BenutzerStore;
class PersonStore;
class ProjectStore;
class SessionStore;
class SyncEngine;
class UserDefaults;

// What the project screen works with: the shared stores, the user defaults
// of its panels, and the host's ways out of the screen.
struct ProjektUmgebung {
    SessionStore& sessions;
    ProjectStore& projects;
    SyncEngine& sync;
    BenutzerStore& benutzer;
    PersonStore& personen;
    UserDefaults& defaults;
    // Shows a meeting in its area.
    std::function<void(const QString& sessionId)> onOpenMeeting;
    // Opens an address of a knowledge entry the safe way (web, mail, file manager).
    Oeffner onOpenAdresse;
    // Shows a file in the file manager.
    Oeffner ordnerZeigen;
};

} // namespace kx
