#pragma once

#include "base/JsonCoding.h"

#include <functional>

namespace kx {

// A period in which a pool person is less available than usual.
struct Verfuegbarkeit {
    enum class Art { urlaub, krank, fortbildung, teilzeit, sonstiges };
    static constexpr std::array allCases{Art::urlaub, Art::krank, Art::fortbildung, Art::teilzeit, Art::sonstiges};

    QUuid id;
    Date von;
    Date bis;
    qint64 prozent = 0; // share of the normal capacity still available; 0 = away
    Art art = Art::urlaub;
    QString notiz;

    bool operator==(const Verfuegbarkeit&) const = default;
};

template<> struct EnumCoding<Verfuegbarkeit::Art> {
    using Art = Verfuegbarkeit::Art;
    static constexpr std::array values{
        std::pair{Art::urlaub, std::string_view("urlaub")},
        std::pair{Art::krank, std::string_view("krank")},
        std::pair{Art::fortbildung, std::string_view("fortbildung")},
        std::pair{Art::teilzeit, std::string_view("teilzeit")},
        std::pair{Art::sonstiges, std::string_view("sonstiges")},
    };
};

bool fromJson(const JsonValue& v, Verfuegbarkeit& p);
void toJson(JsonWriter& w, const Verfuegbarkeit& p);

// Edits of a person's absences, found by id; each answers whether it changed the list.
// Applies an edit; false also when the edit left the absence as it was.
[[nodiscard]] bool abwesenheitAendern(std::vector<Verfuegbarkeit>& liste, const QUuid& id,
                        const std::function<void(Verfuegbarkeit&)>& aenderung);
// Appends a week of holiday from the day (to the day itself where a week later is out of range).
void urlaubsWocheAnlegen(std::vector<Verfuegbarkeit>& liste, const QUuid& id, const QDate& heute);
bool abwesenheitEntfernen(std::vector<Verfuegbarkeit>& liste, const QUuid& id);

// Moves the first or the last day to another day, keeping the time of day.
void tagSetzen(Verfuegbarkeit& v, const QDate& tag, bool von);

} // namespace kx
