#include "model/Todo.h"

#include "base/DateText.h"

namespace kx {

namespace {

// The deadline may come as a date number or, from an LLM answer, as a day text.
std::optional<Date> readFristDatum(const JsonRecord& r)
{
    if (auto date = r.get<Date>("frist_datum"))
        return date;
    if (auto text = r.get<QString>("frist_datum"))
        return Todo::isoDay.parse(*text);
    return std::nullopt;
}

} // namespace

std::optional<Date> Todo::DayFormat::parse(QStringView text) const
{
    if (const auto start = DateText::parseIsoDay(text))
        return Date::fromDateTime(*start);
    return std::nullopt;
}

QString Todo::DayFormat::format(const Date& date) const
{
    return DateText::isoDay(date);
}

bool fromJson(const JsonValue& v, Todo& out)
{
    JsonRecord r(v);
    if (!r.isObject())
        return false;
    // Kept across reads so a taken-over item stays matched; older files have none.
    r.readId("id", out.id);
    r.read("aufgabe", out.aufgabe);
    r.read("owner", out.owner);
    r.read("frist", out.frist);
    r.read("zeitmarke", out.zeitmarke);
    r.read("done", out.done);
    out.fristDatum = readFristDatum(r);
    return true;
}

void toJson(JsonWriter& w, const Todo& in)
{
    JsonObjectWriter o(w);
    o.write("id", in.id);
    o.write("aufgabe", in.aufgabe);
    o.writeIfPresent("owner", in.owner);
    o.writeIfPresent("frist", in.frist);
    o.writeIfPresent("zeitmarke", in.zeitmarke);
    o.write("done", in.done);
    o.writeIfPresent("frist_datum", in.fristDatum);
}

} // namespace kx
