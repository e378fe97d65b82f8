#pragma once

// The answer records of the meeting tasks of the LLM client. They are read
// from the model's JSON leniently: an entry that cannot be read is dropped,
// the other entries of its list stay.

#include "base/JsonCoding.h"
#include "model/NamensKorrektur.h"
#include "model/Notiz.h"
#include "model/Project.h"
#include "model/ProjektAufgabe.h"
#include "model/ProtokollDoc.h"
#include "model/Session.h"

#include <QString>
#include <QUuid>

#include <map>
#include <optional>
#include <vector>

namespace kx {

// Reports on open tasks that a meeting gave.
struct MeetingRueckmeldungen {
    struct Kandidat {
        std::optional<int> nummer; // position in the list of open tasks sent
        std::optional<QString> typ; // "erledigt", "verzoegerung", "thema" asked for; not checked
        std::optional<QString> aussage;
        std::optional<double> restaufwandPt;
        // The task the number names in the list that was sent.
        std::optional<QUuid> aufgabeId;

        bool operator==(const Kandidat&) const = default;
    };
    std::vector<Kandidat> kandidaten; // in the model's order

    bool operator==(const MeetingRueckmeldungen&) const = default;
};

// The raw answer of the name mapping, before it becomes corrections.
struct NameMappingResult {
    struct Eintrag {
        std::optional<QString> falsch;
        std::optional<QString> richtig;
        std::optional<QString> person; // a name from the participant list sent

        bool operator==(const Eintrag&) const = default;
    };
    std::vector<Eintrag> korrekturen;

    bool operator==(const NameMappingResult&) const = default;
};

// One to-do handed to the deadline inference.
struct DeadlineTodo {
    int index = 0; // the caller's number; need not be consecutive
    QString aufgabe;
    std::optional<QString> frist; // the deadline in words, as noted

    bool operator==(const DeadlineTodo&) const = default;
};

struct DeadlineResult {
    struct Eintrag {
        std::optional<int> index;
        std::optional<QString> datum; // "yyyy-MM-dd"

        bool operator==(const Eintrag&) const = default;
    };
    std::vector<Eintrag> fristen;

    bool operator==(const DeadlineResult&) const = default;
};

// Passages of meeting transcripts that help with one task.
struct SnippetVorschlaege {
    struct Snippet {
        std::optional<int> meeting;      // position in the list of meetings sent
        std::optional<double> zeitmarke; // seconds from the start of that meeting
        std::optional<QString> titel;
        std::optional<QString> zitat;
        // The session the number names in the list that was sent.
        std::optional<QString> sessionId;

        bool operator==(const Snippet&) const = default;
    };
    std::vector<Snippet> snippets;

    bool operator==(const SnippetVorschlaege&) const = default;
};

// One action that follows from a note. The values are as the model wrote them.
struct NotizHandlung {
    QString titel;
    QString art = QStringLiteral("task"); // "task", "milestone" or "topic" asked for
    QString owner;
    QString frist; // "yyyy-MM-dd" asked for
    QString beleg; // the sentence of the note the action rests on

    bool operator==(const NotizHandlung&) const = default;
};

struct NotizAnalyseResult {
    std::vector<NotizHandlung> handlungen;

    bool operator==(const NotizAnalyseResult&) const = default;
};

bool fromJson(const JsonValue& v, MeetingRueckmeldungen::Kandidat& out);
bool fromJson(const JsonValue& v, MeetingRueckmeldungen& out);
bool fromJson(const JsonValue& v, NameMappingResult::Eintrag& out);
bool fromJson(const JsonValue& v, NameMappingResult& out);
bool fromJson(const JsonValue& v, DeadlineResult::Eintrag& out);
bool fromJson(const JsonValue& v, DeadlineResult& out);
bool fromJson(const JsonValue& v, SnippetVorschlaege::Snippet& out);
bool fromJson(const JsonValue& v, SnippetVorschlaege& out);
bool fromJson(const JsonValue& v, NotizHandlung& out);
bool fromJson(const JsonValue& v, NotizAnalyseResult& out);

} // namespace kx
