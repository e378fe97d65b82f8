#pragma once

#include "base/JsonCoding.h"
#include "model/SkillLevel.h"
#include "model/Verfuegbarkeit.h"

namespace kx {

// A member of the people pool: own staff or an AI agent.
struct Person {
    enum class Typ { intern, kiAgent };

    QUuid id;
    QString name;
    Typ typ = Typ::intern;
    QString email;
    QString telefon;
    QString notizen;
    std::vector<SkillLevel> skills;
    std::optional<double> kapazitaetPT;   // person-days per week
    std::optional<double> budgetProWoche; // AI agents are planned by budget
    std::optional<double> tagessatz;      // euros per person-day
    qint64 nummer = 0;                       // 0 = not numbered yet
    std::optional<QUuid> teamId;
    std::vector<Verfuegbarkeit> verfuegbarkeit;
    QString regionCode; // empty = the pool's default holiday region
    std::optional<QString> benutzerId; // the server account this person stands for

    bool operator==(const Person&) const = default;
};

template<> struct EnumCoding<Person::Typ> {
    static constexpr std::array values{
        std::pair{Person::Typ::intern, std::string_view("intern")},
        std::pair{Person::Typ::kiAgent, std::string_view("kiAgent")},
    };
};

bool fromJson(const JsonValue& v, Person& p);
void toJson(JsonWriter& w, const Person& p);

} // namespace kx
