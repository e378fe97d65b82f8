#pragma once

#include "ui/kit/Oeffner.h"
#include "ui/kit/ProjectTab.h"

#include <QString>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <optional>

namespace kx {

class BenutzerStore;
class PersonStore;
class ProjectStore;
class SessionStore;
class SyncEngine;

// What the frames of the project screen's own tabs are made with: the
// project's id, the stores they read, and the screen's actions.
struct UebersichtUmgebung {
    ProjectStore& projects;
    PersonStore& personen;
    SessionStore& sessions;
    SyncEngine& sync;
    QString projectId;
    std::function<void(const QUuid& aufgabeId)> onOpenTask;
    std::function<void(ProjectTab tab)> onWechselTab;
    // The screen's gate wizard: it releases only where darfStrukturAendern()
    // holds; the gate buttons read "Prüfen …" where it does not.
    std::function<void(const QUuid& gateId)> onGateAbschluss;
    // Opens a knowledge entry's address the safe way (web, mail, file manager).
    Oeffner onOpenAdresse;
    // Shows the hours booked on the project without a task (the time inbox).
    std::function<void()> onZeitEingang;
    // For the sync run before a check-out; none: the check-out works on the local state.
    BenutzerStore* benutzer = nullptr;
    // Shows a written export file in the file manager.
    Oeffner ordnerZeigen;
    // The screen's error line; an export failure goes there.
    std::function<void(const std::optional<QString>& text)> onErrorText;
};

} // namespace kx
