#pragma once

#include "ai/AIError.h"
#include "ai/LLMClient.h"
#include "ai/RohJSON.h"

#include <QString>

namespace kx::LLMAntwort {

// The object an answer holds: the answer trimmed, the first object cut out
// and repaired, or the trimmed answer itself when it holds none.
inline QString objektText(const QString& antwort)
{
    const QString getrimmt = antwort.trimmed();
    return RohJSON::objekt(getrimmt).value_or(getrimmt);
}

// Decodes the answer record of a JSON task. An answer that cannot be read is
// appended to the bad-answer log under `label` and fails with AIError::badJSON.
template<class T> T lesen(const QString& antwort, const QString& label)
{
    try {
        return RohJSON::dekodiere<T>(objektText(antwort).toUtf8());
    } catch (const Dekodierfehler&) {
        (void)LLMClient::logBadResponse(label, antwort); // the error names no log
        throw AIError::badJSON();
    }
}

} // namespace kx::LLMAntwort
