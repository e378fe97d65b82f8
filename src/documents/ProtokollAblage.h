#pragma once

#include "model/Project.h"
#include "model/ProtokollDoc.h"
#include "model/Session.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <optional>

// Filing a meeting's Word minutes into its project's documents. Pure
// functions over a project copy; the caller writes the file and saves the
// project through its store.
namespace kx::ProtokollAblage {

// Larger documents stay in the meeting folder only.
inline constexpr qint64 maxBytes = 10 * 1024 * 1024;

// One document to file, as it came from a meeting.
struct Dokument {
    QByteArray inhalt;
    QString name;
    DokumentArt art = DokumentArt::protokoll;
    QString mimeTyp;
    QString sessionId;
    QString text; // shown and searched in place of the file's text
};

// "2025-03-03 Protokoll — Kick-off A-B.docx": the meeting's local day and
// its title with every "/" made a "-".
QString dokumentName(const Session& meeting);

// The minutes as a Word package, dated and timed by the meeting, with the
// name, kind and summary text they are filed under.
Dokument wordProtokoll(const ProtokollDoc& protokoll, const Session& meeting);

struct Ergebnis {
    enum class Art {
        abgelegt, // new or updated in place
        zuGross,  // over maxBytes: the project is unchanged
        belegt,   // the earlier document is checked out by someone else: unchanged
    };
    Art art = Art::abgelegt;
    QUuid dokumentId;
    // "[2.1] Protokolle", or the name alone without a code, for the folder
    // the document lies in; none while it lies in no folder of the plan.
    std::optional<QString> ordner;
    QString von; // the holder of the check-out, for belegt
};

// Files the document into the project. The first document of the same
// kind from the same meeting is updated in place: it keeps its id, its
// folder, its position and its check-out (taken by `werBinIch` itself) and
// its fassung goes up by one. Without one, a new document (fassung 1) goes
// to the front. A document in no folder is sorted into the plan's filing
// target for its kind, when the plan has one.
Ergebnis ablegen(Project& projekt, const Dokument& dokument, const QString& werBinIch);

} // namespace kx::ProtokollAblage
