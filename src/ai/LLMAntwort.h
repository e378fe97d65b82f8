#pragma once

#include "ai/AIError.h"
#include "ai/LLMClient.h"
#include "ai/RohJSON.h"

#include <QString>

#include <optional>

// Reading the answer of a JSON task: the answer trimmed, its object cut out
// (or, when there is none, the trimmed answer itself) and decoded leniently.
namespace kx::LLMAntwort {

// Nothing when the answer holds no readable object.
template<class T> std::optional<T> lesen(const QString& antwort)
{
    const QString getrimmt = antwort.trimmed();
    const QString objekt = RohJSON::objekt(getrimmt).value_or(getrimmt);
    try {
        return RohJSON::dekodiere<T>(objekt.toUtf8());
    } catch (const Dekodierfehler&) {
        return std::nullopt;
    }
}

// An unreadable answer is written to the bad-answer log under `label`, as it
// came, and fails with AIError::badJSON.
template<class T> T dekodieren(const QString& antwort, const QString& label)
{
    if (auto gelesen = lesen<T>(antwort))
        return std::move(*gelesen);
    LLMClient::logBadResponse(label, antwort);
    throw AIError::badJSON();
}

} // namespace kx::LLMAntwort
