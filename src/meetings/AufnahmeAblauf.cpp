#include "meetings/AufnahmeAblauf.h"

#include <QCoreApplication>

namespace kx {

namespace {

AufnahmeAntwort ablaufJa(std::optional<AufnahmeZustand> nach = std::nullopt)
{
    return {true, nach, {}};
}

// Without a text the status line is left alone: after a stop it belongs to the
// processing's progress and, above all, to its failure, which must stay readable.
AufnahmeAntwort ablaufNein(const char* meldung = nullptr)
{
    return {false, std::nullopt, meldung ? QCoreApplication::translate("kx::AufnahmeAblauf", meldung) : QString()};
}

// The refusals, one text per reason.
const char* const zweiterStart = QT_TRANSLATE_NOOP("kx::AufnahmeAblauf",
                                                   "Es läuft bereits eine Aufnahme – ein zweiter Start ist nicht möglich.");
const char* const startetNoch = QT_TRANSLATE_NOOP("kx::AufnahmeAblauf", "Die Aufnahme startet noch – bitte einen Moment.");

} // namespace

AufnahmeAntwort AufnahmeAblauf::frage(AufnahmeZustand zustand, AufnahmeBefehl befehl)
{
    using Z = AufnahmeZustand;
    using B = AufnahmeBefehl;
    const auto ja = [](std::optional<Z> nach = std::nullopt) { return ablaufJa(nach); };
    const auto nein = [](const char* meldung = nullptr) { return ablaufNein(meldung); };
    // Re-transcribing another meeting runs beside any recording; quitting is never refused.
    if (befehl == B::retranscribe)
        return ja();
    switch (zustand) {
    case Z::idle:
        switch (befehl) {
        case B::start: return ja(Z::starting);
        case B::quit: return ja();
        default: return nein();
        }
    case Z::starting:
        switch (befehl) {
        case B::start: return nein(zweiterStart);
        case B::quit: return ja(Z::idle);
        default: return nein(startetNoch);
        }
    case Z::recording:
    case Z::paused:
        switch (befehl) {
        case B::start: return nein(zweiterStart);
        case B::stop: return ja(Z::stopping);
        case B::quit: return ja(Z::idle);
        default: return ja(); // pause and mute take effect when the recorder confirms them
        }
    case Z::stopping:
    case Z::processing:
        // Quitting during a stop closes the tracks at once; the stop in flight ends on its own.
        return befehl == B::quit ? ja() : nein();
    }
    return ablaufNein();
}

std::optional<AufnahmeZustand> AufnahmeAblauf::nach(AufnahmeZustand zustand, AufnahmeEreignis ereignis)
{
    using Z = AufnahmeZustand;
    using E = AufnahmeEreignis;
    switch (ereignis) {
    case E::gestartet: return zustand == Z::starting ? std::optional(Z::recording) : std::nullopt;
    case E::startGescheitert: return zustand == Z::starting ? std::optional(Z::idle) : std::nullopt;
    case E::pausiert: return zustand == Z::recording ? std::optional(Z::paused) : std::nullopt;
    case E::fortgesetzt: return zustand == Z::paused ? std::optional(Z::recording) : std::nullopt;
    case E::unterbrochen:
        return zustand == Z::starting || zustand == Z::recording || zustand == Z::paused ? std::optional(Z::stopping)
                                                                                      : std::nullopt;
    case E::spurenZu: return zustand == Z::stopping ? std::optional(Z::processing) : std::nullopt;
    case E::verarbeitet: return zustand == Z::processing ? std::optional(Z::idle) : std::nullopt;
    }
    return std::nullopt;
}

bool AufnahmeAblauf::spurenOffen(AufnahmeZustand zustand)
{
    return zustand == AufnahmeZustand::starting || nimmtAuf(zustand);
}

bool AufnahmeAblauf::nimmtAuf(AufnahmeZustand zustand)
{
    using Z = AufnahmeZustand;
    return zustand == Z::recording || zustand == Z::paused || zustand == Z::stopping;
}

} // namespace kx
