#pragma once

#include "model/Project.h"

#include <QByteArray>

#include <optional>

namespace kx {

// A document generated for a meeting, filed the way the meeting page files
// what it generates, without the choice of a folder.
struct ErzeugtesDokument {
    // Content beyond this is not embedded in the project.
    static constexpr qint64 maxBytes = 10 * 1024 * 1024;

    QByteArray inhalt;
    QString dateiname;
    QString mimeTyp;
    DokumentArt art = DokumentArt::anhang;
    QString sessionId;

    // The register entry, version 1 with a fresh id; none when too large.
    std::optional<ProjektDokument> alsDokument() const;
    // Replaces the first entry of the same kind from the same meeting, or
    // puts the document at the front; false when nothing was filed.
    bool ablegen(Project& projekt) const;
};

} // namespace kx
