#pragma once

#include "model/Thema.h"
#include "model/Todo.h"

#include <QString>

#include <vector>

namespace kx {

// The LLM's reading of one meeting. Its JSON form is also the answer form of
// the meeting-analysis task, so reading must keep an imperfect answer usable.
struct Analysis {
    QString titel;
    QString summary;
    std::vector<QString> teilnehmer;
    std::vector<Thema> themen; // in the order discussed
    std::vector<QString> entscheidungen;
    std::vector<Todo> todos;
    std::vector<QString> offeneFragen;
    std::vector<QString> empfehlungen;

    bool operator==(const Analysis&) const = default;
};

bool fromJson(const JsonValue& v, Analysis& out);
void toJson(JsonWriter& w, const Analysis& in);

} // namespace kx
