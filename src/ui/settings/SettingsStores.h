#pragma once

namespace kx {

class BenutzerStore;
class PersonStore;
class ProjectStore;
class SessionStore;
class SyncEngine;

// The shared objects the settings window works on; they outlive it, so a
// login or sync started here runs to its end after the window has closed.
struct SettingsStores {
    SessionStore& store;
    ProjectStore& projectStore;
    PersonStore& personStore;
    SyncEngine& syncEngine;
    BenutzerStore& benutzerStore;
};

} // namespace kx
