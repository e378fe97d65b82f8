#pragma once

#include "ui/kit/ProjectTab.h"

#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

namespace kx {

struct ProjektUmgebung;
class DokumentEingang;

// What the views placed on the project screen may ask of it: the three
// actions every tab view gets, and the entry points of the screen's sheets.
struct ProjektAktionen {
    std::function<void(const QUuid& aufgabeId)> onOpenTask;
    std::function<void(const std::optional<QString>& text)> onErrorText;
    std::function<void(ProjectTab tab)> onWechselTab;
    // Opens the gate wizard; it releases only where darfStrukturAendern()
    // holds and otherwise lets the user check the gate without writing.
    std::function<void(const QUuid& gateId)> onGateAbschluss;
    std::function<void()> onOpenVorschlaege;
    std::function<void()> onRaciKonsolidieren;
    std::function<void()> onOrchestrierung;
    // The project's time inbox, window-modal over the screen.
    std::function<void()> onZeitInbox;
};

// What a hosted view is made with: the project's id, the stores and the actions.
struct ProjektKontext {
    QString projectId;
    ProjektUmgebung& u;
    ProjektAktionen aktionen;
    // The screen's document import, whose message the Dokumente tab shows.
    DokumentEingang* dokumente = nullptr;
};

} // namespace kx
