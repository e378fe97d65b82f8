#pragma once

#include <QString>

namespace kx {

// Unpacks an update package (ZIP) into a new folder, refusing everything
// that could reach outside it or smuggle in more than program files:
// absolute names and "..", links, devices and pipes, duplicate names, more
// than the entry and size caps, and entries whose checksum does not match.
// Mode bits come from the entries' Unix attributes without set-uid, set-gid
// or sticky bits. Throws UpdateFehler "Das Paket ließ sich nicht entpacken."
// on any of these; what was written so far stays for the caller to remove.
class PaketEntpacker {
public:
    static constexpr qint64 maxEintraege = 200'000;
    static constexpr qint64 maxBytes = qint64(4) << 30;

    // ziel must not exist yet; it is created with mode 0700.
    static void entpacken(const QString& zipDatei, const QString& ziel);
};

} // namespace kx
