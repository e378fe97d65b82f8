#pragma once

#include "base/Date.h"
#include "model/Project.h"

#include <QSet>
#include <QString>
#include <QUuid>

#include <vector>

// What still stands between a stage gate and its release: a pure check over
// the project's items, the ticked release criteria and the day.
namespace kx::GateCheck {

enum class Art { erfuellt, hinweis, blocker };

struct Befund {
    QUuid id; // fresh for every finding; only a list key
    QString text;
    Art art = Art::hinweis;
};

// Two to four findings in a fixed order: work state, open topics (if any),
// release criteria, target date (if set). Only blockers stop a plain
// release. `abgehakt` holds criteria texts compared exactly.
std::vector<Befund> pruefen(const ProjektGate& gate, const Project& projekt, const QSet<QString>& abgehakt, const Date& heute);

bool hatBlocker(const std::vector<Befund>& befunde);

} // namespace kx::GateCheck
