#pragma once

// Records with fresh ids for tests that need a participant or a pool person
// by name and nothing else.

#include "model/Beteiligter.h"
#include "model/Person.h"

#include <QUuid>

#include <optional>

namespace kx::test {

// A participant, linked to a pool person where one is given.
inline Beteiligter beteiligter(const QString& name, std::optional<QUuid> personId = std::nullopt)
{
    Beteiligter b;
    b.id = QUuid::createUuid();
    b.name = name;
    b.personId = personId;
    return b;
}

inline Person poolPerson(const QString& name)
{
    Person p;
    p.id = QUuid::createUuid();
    p.name = name;
    return p;
}

} // namespace kx::test
