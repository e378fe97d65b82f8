#pragma once

#include "ai/BoardAntworten.h"
#include "ai/LLMAbbruch.h"
#include "model/Project.h"

#include <QCoroTask>

#include <utility>
#include <vector>

namespace kx {

// The AI backlog check of a project: what it sends to the LLM and the open
// suggestions it files from the findings. It reads no store and writes nothing.
namespace BacklogHygiene {

// What one check sends: the open items (their positions are the numbers the
// answer uses), the newest finished items and the known non-duplicate pairs
// as numbers of open items.
struct Anfrage {
    std::vector<ProjektAufgabe> offene;
    std::vector<ProjektAufgabe> erledigte;
    std::vector<std::pair<qint64, qint64>> keinDuplikatPaare;

    bool operator==(const Anfrage&) const = default;
};

constexpr std::size_t maxErledigte = 60;

Anfrage anfrage(const Project& projekt);

// "Backlog-Hygiene " and today's day and abbreviated month in the user's locale.
QString quelleLabel(const Date& jetzt);

// The new open suggestions for the findings, in the order duplicates, already
// done, seemingly done, orphaned. Numbers name entries of `offene` as sent;
// findings with numbers outside it, of the wrong kind of item, or that an open
// suggestion or a known non-duplicate pair of `projekt` already covers, are skipped.
std::vector<PLVorschlag> vorschlaege(const Project& projekt, const std::vector<ProjektAufgabe>& offene,
                                     const HygieneErgebnis& ergebnis, const QString& quelleLabel);

// The whole check: nothing to check gives no suggestion without asking the
// LLM; an LLM error is passed on unchanged. A cancelled handle stops the request.
QCoro::Task<std::vector<PLVorschlag>> hygieneVorschlaege(Project projekt, LLMAbbruch abbruch = {});

} // namespace BacklogHygiene

} // namespace kx
