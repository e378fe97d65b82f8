#pragma once

#include "base/JsonCoding.h"

#include <QString>
#include <QStringView>
#include <QUuid>

#include <optional>

namespace kx {

// One action item of an analysed meeting. Its id is stored, because tasks taken
// over from it point back to it.
struct Todo {
    // The one day formatter of the program: "yyyy-MM-dd", Gregorian calendar,
    // ASCII digits, in the machine's time zone (the day form of DateText).
    struct DayFormat {
        // 00:00 of that day; nothing unless the text is such a day.
        std::optional<Date> parse(QStringView text) const;
        // The day on which the time falls.
        QString format(const Date& date) const;
    };
    static constexpr DayFormat isoDay{};

    QUuid id;
    QString aufgabe;
    std::optional<QString> owner;
    std::optional<QString> frist; // the deadline in words, as said
    std::optional<Date> fristDatum;
    std::optional<QString> zeitmarke;
    bool done = false;

    bool operator==(const Todo&) const = default;
};

bool fromJson(const JsonValue& v, Todo& out);
void toJson(JsonWriter& w, const Todo& in);

} // namespace kx
