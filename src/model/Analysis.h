#pragma once

#include "model/Thema.h"
#include "model/Todo.h"

#include <QString>

#include <optional>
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

// The lists of texts carry no ids (peers and older files know them so): an
// entry is known by its text and its neighbours. For each entry of `vorher`
// its place in `jetzt`, none when it is gone. An entry is also known by its
// text in `frueher` (as long as `vorher`, or empty): the text it had before
// it was typed in, which a peer may still hold. It keeps its place when only
// its text changed there, between neighbours that stayed.
std::vector<std::optional<std::size_t>> eintragsStellen(const std::vector<QString>& vorher,
                                                        const std::vector<QString>& jetzt,
                                                        const std::vector<QString>& frueher = {});

bool fromJson(const JsonValue& v, Analysis& out);
void toJson(JsonWriter& w, const Analysis& in);

} // namespace kx
