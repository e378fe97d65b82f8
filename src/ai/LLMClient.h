#pragma once

#include "model/Beteiligter.h"
#include "model/Person.h"

#include <QString>

#include <vector>

namespace kx {

// The client of the language model. For now it holds the master-data block
// that the meeting prompts put in front of a transcript.
class LLMClient {
public:
    // The people the model must take as known: participants first, then pool
    // persons, each name once, with the participant's organisation and
    // function as binding details. E-mail, phone and notes never appear.
    // Empty when nobody is left to list; at most `maxBekannte` entries.
    static QString bekanntenBlock(const std::vector<Person>& personen, const std::vector<Beteiligter>& beteiligte);

    static constexpr int maxBekannte = 60;
};

} // namespace kx
