#pragma once

#include <QString>

#include <optional>

namespace kx {

// Where the one recording of the program stands.
enum class AufnahmeZustand { idle, starting, recording, paused, stopping, processing };

// What a user (record bar, menu, tray, meeting page) asks of the recording.
enum class AufnahmeBefehl { start, stop, pause, mute, quit, retranscribe };

// What the recorder and the pipeline report.
enum class AufnahmeEreignis {
    gestartet,        // the recorder runs
    startGescheitert, // the recorder did not start
    pausiert,         // the recorder confirmed a pause
    fortgesetzt,      // the recorder confirmed the end of a pause
    unterbrochen,     // the recording broke off by itself
    spurenZu,         // both tracks are closed after a stop
    verarbeitet,      // mixing and transcription of the stopped recording ended
};

// The answer to a command: refused ones carry the status text shown for it;
// an allowed one may move the recording at once (`nach`).
struct AufnahmeAntwort {
    bool erlaubt = false;
    std::optional<AufnahmeZustand> nach;
    QString meldung;
};

// The transition table of a recording: every command and every report asks
// here instead of combining flags. Re-transcriptions of other meetings run
// beside any state; they are not part of it.
class AufnahmeAblauf {
public:
    static AufnahmeAntwort frage(AufnahmeZustand zustand, AufnahmeBefehl befehl);
    // The next state after a report; none when the report does not apply (a
    // late start after quitting, a pause report during a stop).
    static std::optional<AufnahmeZustand> nach(AufnahmeZustand zustand, AufnahmeEreignis ereignis);
    // The recorder is starting or holds open tracks. Playback is held back
    // meanwhile, because the output monitor would record it.
    static bool spurenOffen(AufnahmeZustand zustand);
    // The recorder runs: from its successful start until its tracks are closed.
    static bool nimmtAuf(AufnahmeZustand zustand);
};

} // namespace kx
