#pragma once

#include "model/Session.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>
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
// Saves each candidate with audio files without its audio address, marked
// for the sync and counted, and deletes the files once that save is on disk;
// then calls danach, unless kontext is gone by then.
void aufraeumen(SessionStore& store, QObject* kontext = nullptr, std::function<void()> danach = {});
// The same for one meeting, as its transcript is done; false when it is no
// candidate or has no audio files.
[[nodiscard]] bool entfernen(SessionStore& store, const QString& id);

} // namespace AltAudio
} // namespace kx
