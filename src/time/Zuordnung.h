#pragma once

#include "model/Person.h"

#include <QHash>

#include <optional>
#include <vector>

namespace kx {

// The link between the signed-in sync account and its pool person.
namespace Zuordnung {

// The first person linked to the server user id (exact, case-sensitive); none without an id.
std::optional<Person> person(const std::optional<QString>& benutzerId, const std::vector<Person>& personen);

// An unlinked person whose name equals the given one up to case, accents,
// blanks and punctuation; only a suggestion, it links nothing.
std::optional<Person> vorschlag(const QString& name, const std::vector<Person>& personen);

// The suggestion of vorschlag() for many names over one pool: the pool's
// names are folded once, not once per name.
class VorschlagIndex {
public:
    explicit VorschlagIndex(const std::vector<Person>& personen);
    std::optional<Person> vorschlag(const QString& name) const;

private:
    QHash<QString, Person> m_frei; // folded name -> first unlinked person of that name
};

} // namespace Zuordnung
} // namespace kx
