#pragma once

#include "model/Project.h"
#include "planning/ExternStatus.h"

#include <QString>
#include <QUuid>

namespace kx {

// A follow-up mail to an external participant, from a copy of the project
// and of the participant's state taken when it was asked for. The text is
// German whatever the interface language; only the due dates follow the
// user's locale.
struct NachfassEntwurf {
    Project projekt;
    Arbeitspool::ExternStatus status;

    QUuid id() const { return status.beteiligter.id; }
    QString text() const;

    // The working days of silence from which a participant is flagged: the
    // first active "externStill" rule's threshold, cut to whole days; 5
    // without such a rule, without a value, or with one that is no sound number.
    static qint64 stilleSchwelle(const Project& projekt);
};

} // namespace kx
