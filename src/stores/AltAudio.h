#pragma once

#include "model/Session.h"

#include <QString>

#include <array>
#include <vector>

namespace kx {

class SessionStore;

// The audio of meetings that are already transcribed: what it takes on disk
// and its removal. Transcripts, analyses, notes and minutes stay; only the
// three audio files of a meeting's folder go.
namespace AltAudio {

inline const std::array<QString, 3> dateien{QStringLiteral("audio.wav"), QStringLiteral("system.caf"),
                                             QStringLiteral("mic.caf")};

struct Umfang {
    qint64 bytes = 0;
    int anzahl = 0; // meetings with at least one of the files
    bool operator==(const Umfang&) const = default;
};

// Transcribed or analysed meetings with at least one segment, in store order.
std::vector<Session> kandidaten(const SessionStore& store);
Umfang berechnen(const SessionStore& store);
// Deletes the candidates' audio files; each meeting that lost one is saved
// without its audio address, marked for the sync and counted.
void aufraeumen(SessionStore& store);

} // namespace AltAudio
} // namespace kx
