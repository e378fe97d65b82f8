#pragma once

#include <QDateTime>

#include <optional>
#include <utility>
#include <vector>

namespace kx {

class AudioDatei;

// The books of the microphone track: muted time of a running recording is
// owed as silence (the system track keeps recording meanwhile), paused time
// is owed by neither track. The caller passes "now" into every operation.
struct AufnahmeZeitachse {
    bool stumm = false;
    bool pausiert = false;
    std::optional<QDateTime> stummSeit; // set only while muted and not paused
    double offeneStilleSek = 0.0;       // closed-off muted time not yet handed out

    // Returns the seconds of silence owed now (non-zero only when unmuting).
    double setzeStumm(bool an, const QDateTime& jetzt);
    void setzePause(bool an, const QDateTime& jetzt);
    // Closes the books at the end of a recording; returns the seconds still owed.
    double abschluss(const QDateTime& jetzt);

    // Where the first frame of a stream started during the recording belongs,
    // in seconds of the track: the time since the recording began, less the
    // stream's age (how long ago that frame was captured; negative for a
    // source that delivers ahead of the clock) and less the paused time,
    // which no track holds.
    static double einsatz(double seitBeginnSek, double alterSek, double pausiertSek);

    // A span of the recording's time in seconds since its start; `bis` may be infinite.
    struct Spanne {
        double von = 0.0;
        double bis = 0.0;
    };
    using Lauf = std::pair<qint64, qint64>;
    // The runs of a continuous stream's frames [von, bis) that lie outside
    // every pause, frame i standing for the time ersterSek + i / rate.
    static std::vector<Lauf> ausserhalb(qint64 von, qint64 bis, double ersterSek, int rate,
                                        const std::vector<Spanne>& pausen);

    // ⌊seconds × rate⌋, and 0 unless both are above 0.
    static qint64 frames(double sekunden, double rate);
    // Appends that many frames of silence in chunks of 4096; returns the
    // frames written (fewer when a write fails, 0 for 0 or fewer).
    static qint64 schreibeStille(AudioDatei& datei, qint64 frames);

private:
    void spanneSchliessen(const QDateTime& jetzt);
    double stilleAusgeben();
};

} // namespace kx
