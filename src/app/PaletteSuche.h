#pragma once

#include "base/Adresse.h"

#include "model/Person.h"
#include "model/Project.h"

#include <QString>
#include <QUrl>
#include <QUuid>

#include <span>
#include <variant>
#include <vector>

namespace kx {

// The quick-jump search over the local data: knowledge entries, projects,
// task and gate codes, persons, in this order of sources, at most 20 hits,
// unranked. Every comparison is between folded texts (TextMatch::words).
namespace PaletteSuche {

inline constexpr std::size_t hoechstens = 20;

struct ProjektZiel {
    QString id;
    bool operator==(const ProjektZiel&) const = default;
};
struct PersonZiel {
    QUuid id;
    bool operator==(const PersonZiel&) const = default;
};
using Ziel = std::variant<QUrl, ProjektZiel, PersonZiel>;

struct Treffer {
    QString icon;
    QString titel;
    QString untertitel;
    Ziel ziel;
    bool operator==(const Treffer&) const = default;
};

std::vector<Treffer> treffer(const QString& query, std::span<const Project* const> projekte, std::span<const Person> personen);

// The text below the field while there are no hits: the untrimmed query
// decides between "Keine Treffer." and the help text.
QString leerText(const QString& query);

// How an address from a knowledge entry may be opened (see Adresse).
using Oeffnen = Adresse::Oeffnen;
using Adresse::oeffnen;

} // namespace PaletteSuche
} // namespace kx
