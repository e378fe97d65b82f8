#pragma once

#include "ai/AIError.h"
#include "ai/LLMClient.h"
#include "ai/RohJSON.h"

#include <QString>

namespace kx {

// Reads the answer of a task into its record: the first complete object of
// the trimmed answer, or the trimmed answer itself when it holds none. What
// cannot be read is kept in the bad-answer log under `label`, and the task
// fails with AIError::badJSON.
template<class T> T antwortLesen(const QString& antwort, const QString& label)
{
    const QString getrimmt = antwort.trimmed();
    const QString objekt = RohJSON::objekt(getrimmt).value_or(getrimmt);
    try {
        return RohJSON::dekodiere<T>(objekt.toUtf8());
    } catch (const Dekodierfehler&) {
        LLMClient::logBadResponse(label, antwort);
        throw AIError::badJSON();
    }
}

} // namespace kx
