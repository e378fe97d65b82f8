#pragma once

#include "base/JsonCoding.h"
#include "model/AufgabenKontext.h"
#include "model/NotizEintrag.h"

namespace kx {

// A loose personal to-do that belongs to no project. The people store keeps
// and numbers them; screens change a copy and write it back.
struct LoseAufgabe {
    // A to-do at its construction defaults: a fresh id, created now.
    static LoseAufgabe neu();

    QUuid id;
    QString titel;
    QString notiz;
    std::vector<NotizEintrag> verlauf;
    AufgabenKontext kontext = AufgabenKontext::intern;
    bool erledigt = false;
    std::optional<Date> erledigtAm; // set together with erledigt
    std::optional<Date> faellig;
    std::optional<double> aufwandPT;
    std::optional<QUuid> verantwortlichId; // a pool person
    Date createdAt;
    qint64 nummer = 0; // 0 = not numbered yet; only the people store numbers

    bool operator==(const LoseAufgabe&) const = default;
};

bool fromJson(const JsonValue& v, LoseAufgabe& a);
void toJson(JsonWriter& w, const LoseAufgabe& a);

struct Project;

// Gives a project made from the to-do its note (when there is one) and the
// group "Leads" for a lead, no group otherwise.
void inProjektUebernehmen(Project& projekt, const LoseAufgabe& aufgabe);

} // namespace kx
