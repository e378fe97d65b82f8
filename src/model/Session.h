#pragma once

#include "base/JsonCoding.h"
#include "model/Analysis.h"
#include "model/ProtokollDoc.h"
#include "model/Segment.h"

#include <QString>
#include <QUrl>

#include <map>
#include <optional>
#include <vector>

namespace kx {

// How far the processing of a recorded meeting has come.
enum class SessionStatus { recording, recorded, transcribed, analyzed, error };

template<> struct EnumCoding<SessionStatus> {
    static constexpr std::array values{
        std::pair{SessionStatus::recording, std::string_view("recording")},
        std::pair{SessionStatus::recorded, std::string_view("recorded")},
        std::pair{SessionStatus::transcribed, std::string_view("transcribed")},
        std::pair{SessionStatus::analyzed, std::string_view("analyzed")},
        std::pair{SessionStatus::error, std::string_view("error")},
    };
};

// One recorded meeting. Its id is the local start time "yyyyMMdd-HHmmss",
// which also names the meeting's folder of audio files.
struct Session {
    QString id;
    QString title;
    Date createdAt;
    SessionStatus status = SessionStatus::recording;
    double duration = 0.0; // seconds
    std::optional<QUrl> audioURL;
    std::vector<Segment> segments;
    std::optional<Analysis> analysis;
    QString notes;
    std::optional<QString> projectId;
    std::optional<ProtokollDoc> protokoll;
    std::optional<qint64> serverVersion;
    bool syncDirty = false;

    // Empty, or exactly the title a new recording gets; only such a title
    // gives way to the title of a fresh analysis.
    bool hasDefaultTitle() const;

    // The status a failed recording run leaves: "error" only where nothing
    // came of the meeting yet. A meeting that holds a transcript or an
    // analysis keeps the status that shows them, here and on every peer;
    // the failure is told beside it.
    SessionStatus statusNachFehlschlag() const;
    // The status a meeting is read with. Older versions stored "error" after
    // any failed run, beside a transcript or analysis that then stayed
    // hidden; such a meeting reads as what its data carries.
    SessionStatus statusGelesen() const;

    // The title a new recording gets. It is stored German whatever the
    // interface language: peers, older versions and the check above rely on it.
    static QString standardTitel(const QString& id);
    // The title as a screen shows it: the default in the interface language,
    // any other title as stored.
    QString titelAnzeige() const;

    bool operator==(const Session&) const = default;
};

bool fromJson(const JsonValue& v, Session& out);
void toJson(JsonWriter& w, const Session& in);

// Renames from a field that showed `gezeigt` (the titelAnzeige() it was
// filled with): a text left as shown keeps the stored title, so a default
// shown in another language stays German; a blank one gives the title of a
// new recording. Whether the stored title changed.
bool titelSetzen(Session& session, const QString& titel, const QString& gezeigt);
// Dates the to-dos named by id for the positions given: a position without
// id, a to-do gone or one dated already stays as it is. None without an
// analysis; otherwise how many were dated.
std::optional<int> fristenEintragen(Session& session, const std::map<int, QUuid>& ids, const std::map<int, Date>& tage);

} // namespace kx
