#pragma once

#include "base/Date.h"
#include "model/Person.h"
#include "model/Project.h"

#include <QString>

#include <vector>

// The deterministic Markdown status report of one project. It is a document
// text, always German: nothing in it goes through the translation layer.
namespace kx::Statusbericht {

// Scope of one report; a new one covers 7 days with every section.
struct Umfang {
    int tage = 7;        // period length in calendar days back from the start of today; 0 or more
    bool intern = true;  // false: no escalations, no risk scores or status words
    bool gates = true;
    bool fristen = true;
    bool risiken = true;
    bool naechsteSchritte = true;

    bool operator==(const Umfang&) const = default;
};

// The same project, persons, scope and day always give the same text.
QString erzeugen(const Project& projekt, const std::vector<Person>& personen, const Umfang& umfang, const Date& heute);

} // namespace kx::Statusbericht
