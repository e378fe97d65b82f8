#include "model/Todo.h"

#include <QDate>

namespace kx {

namespace {

std::optional<int> digits(QStringView text)
{
    int n = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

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
    if (text.size() != 10 || text[4] != u'-' || text[7] != u'-')
        return std::nullopt;
    const auto year = digits(text.first(4));
    const auto month = digits(text.sliced(5, 2));
    const auto day = digits(text.sliced(8, 2));
    if (!year || !month || !day)
        return std::nullopt;
    const QDate date(*year, *month, *day);
    if (!date.isValid())
        return std::nullopt;
    return Date::fromDateTime(date.startOfDay());
}

QString Todo::DayFormat::format(const Date& date) const
{
    const QDate day = date.toDateTime().date();
    return QStringLiteral("%1-%2-%3")
        .arg(day.year(), 4, 10, QLatin1Char('0'))
        .arg(day.month(), 2, 10, QLatin1Char('0'))
        .arg(day.day(), 2, 10, QLatin1Char('0'));
}

bool fromJson(const JsonValue& v, Todo& out)
{
    JsonRecord r(v);
    if (!r.isObject())
        return false;
    out.id = QUuid::createUuid();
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
    o.write("aufgabe", in.aufgabe);
    o.writeIfPresent("owner", in.owner);
    o.writeIfPresent("frist", in.frist);
    o.writeIfPresent("zeitmarke", in.zeitmarke);
    o.write("done", in.done);
    o.writeIfPresent("frist_datum", in.fristDatum);
}

} // namespace kx
