#pragma once

#include "update/UpdateManifest.h"

#include <QString>

namespace kx {

// The outcome of one update check.
struct UpdateStand {
    enum class Art { aktuell, verfuegbar, fehler, unbekannt, abgeschaltet };

    Art art = Art::unbekannt;
    QString text;            // aktuell: the installed build; fehler: the message
    UpdateManifest manifest; // verfuegbar: the release

    static UpdateStand aktuell(QString installiert) { return {Art::aktuell, std::move(installiert), {}}; }
    static UpdateStand verfuegbar(UpdateManifest m) { return {Art::verfuegbar, {}, std::move(m)}; }
    static UpdateStand fehler(QString meldung) { return {Art::fehler, std::move(meldung), {}}; }
    static UpdateStand abgeschaltet() { return {Art::abgeschaltet, {}, {}}; }

    bool operator==(const UpdateStand&) const = default;
};

} // namespace kx
