#pragma once

#include "base/JsonCoding.h"
#include "model/Beteiligter.h"
#include "model/RACIEintrag.h"

#include <QString>

#include <optional>
#include <vector>

namespace kx {

// One next step the evaluation proposes. Older answers give a plain text,
// which becomes the title; newer ones an object with the quote it rests on
// and the number of the meeting heading it was said in.
struct AISchritt {
    QString titel;
    QString beschreibung;
    QString zitat;
    std::optional<qint64> meeting;

    bool operator==(const AISchritt&) const = default;
};

struct AIMilestone {
    std::optional<QString> titel;
    std::optional<QString> datum; // meant as a day "yyyy-MM-dd"

    bool operator==(const AIMilestone&) const = default;
};

struct AIRisiko {
    std::optional<QString> titel;
    std::optional<qint64> wahrscheinlichkeit;
    std::optional<qint64> auswirkung;
    std::optional<QString> gegenmassnahme;

    bool operator==(const AIRisiko&) const = default;
};

// A change to an existing item, named by its number in the work state sent.
struct AIAufgabenUpdate {
    std::optional<qint64> nummer;
    std::optional<QString> titel;
    std::optional<QString> datum;
    std::optional<QString> notizErgaenzung;

    bool operator==(const AIAufgabenUpdate&) const = default;
};

// The LLM's evaluation of a whole project. Read from the answer only, never
// written. Every key may be missing; an unreadable list element is dropped,
// the rest of its list kept.
struct ProjectAIResult {
    QString status;
    QString summary;
    std::vector<QString> offeneTopics;
    std::vector<AISchritt> naechsteSchritte;
    std::vector<QString> struktur;
    QString governance;
    std::vector<Beteiligter> beteiligte;
    std::vector<RACIEintrag> raci;
    std::vector<AIMilestone> milestones;
    std::vector<AIRisiko> risiken;
    std::vector<AIAufgabenUpdate> aufgabenUpdates;

    bool operator==(const ProjectAIResult&) const = default;
};

bool fromJson(const JsonValue& v, AISchritt& out);
bool fromJson(const JsonValue& v, AIMilestone& out);
bool fromJson(const JsonValue& v, AIRisiko& out);
bool fromJson(const JsonValue& v, AIAufgabenUpdate& out);
bool fromJson(const JsonValue& v, ProjectAIResult& out);

} // namespace kx
