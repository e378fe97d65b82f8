/*
 * Lays out a project's dated tasks, its meetings' action items and its gates on an axis of local
 * calendar days. berechnen turns every instant into a day, sorts the rows by due day and derives
 * the range of the axis. The remaining methods only convert between days, rows and points, using
 * that stored range and the fixed sizes of the class. A default-constructed timeline has no valid
 * range, which x, axisWidth and montage check for.
 */
#include "planning/Zeitleiste.h"

#include "base/Graphemes.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace kx {

namespace {

const QDate ersterTag(1, 1, 1);
const QDate letzterTag(9999, 12, 31);

// Unix seconds a day beyond either end of the years 1 to 9999, so that no
// time zone turns a clamped instant into a day outside them.
constexpr double fruehesteSekunden = -62135596800.0 - 86400.0;
constexpr double spaetesteSekunden = 253402387200.0 + 86400.0;

QDate gehalten(const QDate& tag)
{
    return std::clamp(tag, ersterTag, letzterTag);
}

// A day moved by some days; the day itself when that leaves the calendar.
QDate verschoben(const QDate& tag, int tage)
{
    const QDate neu = tag.addDays(tage);
    // The margins of the axis are added through here, so a range touching year 1 or 9999 simply
    // loses its margin there.
    return neu.isValid() && neu >= ersterTag && neu <= letzterTag ? neu : tag;
}

QString zeilenId(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

// Local days of instants, remembered per quarter hour of UTC: today's time
// zone offsets and their changes are multiples of 15 minutes, so all
// instants of one quarter hour fall on the same local day. Asking the time
// zone is the costly part of a timeline of thousands of rows.
class Tage {
public:
    QDate von(const Date& instant)
    {
        const double s = instant.unixSeconds();
        // A value that is not finite must not reach the cast below, whose result would be
        // undefined.
        if (!std::isfinite(s) || std::abs(s) > 1e12)
            return Zeitleiste::tagVon(instant);
        // Rounds down rather than toward zero: -1 s falls into quarter hour -1, where truncation
        // would put it into 0 together with +1 s.
        const auto viertel = qint64(std::floor(s / 900.0));
        const auto it = m_tage.constFind(viertel);
        if (it != m_tage.constEnd())
            return *it;
        // Converts the Unix-based start of the quarter hour back to the seconds a Date counts,
        // hence the subtracted offset.
        const double beginn = double(viertel) * 900.0 - double(Date::unixOffset);
        const QDate tag = Zeitleiste::tagVon(Date::fromSeconds(beginn));
        // Old local mean times are not whole quarter hours: a quarter hour
        // that holds a midnight is not remembered.
        if (Zeitleiste::tagVon(Date::fromSeconds(beginn + 899.999)) != tag)
            return Zeitleiste::tagVon(instant);
        // Reached only when the first and last moment of the quarter hour fall on the same day, so
        // the entry holds for every instant in between.
        m_tage.insert(viertel, tag);
        return tag;
    }

private:
    QHash<qint64, QDate> m_tage;
};

void meetingZeilen(const Session& s, const QSet<QUuid>& uebernommen, Tage& tage, std::vector<ZeitleistenZeile>& zeilen)
{
    if (!s.analysis)
        return;
    const QDate meetingTag = tage.von(s.createdAt);
    for (const Todo& t : s.analysis->todos) {
        // An action item taken over into a task is left out, because the task stands for it and
        // would otherwise appear twice.
        if (!t.fristDatum || uebernommen.contains(t.id))
            continue;
        const QDate faellig = tage.von(*t.fristDatum);
        // A due day before the meeting would turn the bar around, so the start is held to the due
        // day at the latest. The session id in front keeps rows of different meetings apart.
        zeilen.push_back({.id = s.id + zeilenId(t.id),
                          .title = t.aufgabe,
                          .owner = t.owner,
                          .start = std::min(meetingTag, faellig),
                          .end = faellig,
                          .done = t.done,
                          .isMilestone = false,
                          .aufgabeId = std::nullopt,
                          .sessionId = s.id});
    }
}

ZeitleistenZeile aufgabenZeile(const ProjektAufgabe& a, Tage& tage)
{
    // Needs a due date to be set; berechnen checks that before calling.
    const QDate faellig = tage.von(*a.faellig);
    // A milestone is a single day, so its start is the due day and its creation date plays no
    // part.
    const bool milestone = a.art == ProjektAufgabe::Art::milestone;
    return {.id = QStringLiteral("pa-") + zeilenId(a.id),
            .title = a.titel.isEmpty() ? QCoreApplication::translate("Zeitleiste", "(ohne Titel)") : a.titel,
            .owner = a.verantwortlich.isEmpty() ? std::nullopt : std::optional(a.verantwortlich),
            .start = milestone ? faellig : std::min(tage.von(a.createdAt), faellig),
            .end = faellig,
            .done = a.status == ProjektAufgabe::Status::abgenommen,
            .isMilestone = milestone,
            .aufgabeId = a.id,
            .sessionId = std::nullopt};
}

} // namespace

QDate Zeitleiste::tagVon(const Date& instant)
{
    const double s = instant.unixSeconds();
    // NaN and far-off instants are settled before the cast to whole milliseconds, which could not
    // hold them.
    if (std::isnan(s) || s <= fruehesteSekunden)
        return ersterTag;
    if (s >= spaetesteSekunden)
        return letzterTag;
    // Rounding down keeps an instant just before midnight on its own day, also before 1970, where
    // truncation would push it forward.
    return gehalten(QDateTime::fromMSecsSinceEpoch(qint64(std::floor(s * 1000.0))).date());
}

QString Zeitleiste::shortGateName(const QString& name)
{
    const QStringList teile = name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // A name of nothing but spaces has no first word and is used as it stands.
    return Graphemes::prefix(teile.isEmpty() ? name : teile.first(), 6);
}

Zeitleiste Zeitleiste::berechnen(std::span<const Session* const> meetings, std::span<const ProjektAufgabe> aufgaben,
                                 std::span<const ProjektGate> gates, const QDate& heute)
{
    Zeitleiste z;
    z.m_heute = gehalten(heute);

    Tage tage;
    // Has to be complete before the meetings are read. Every task with an origin counts, even one
    // without a due date, so its action item then gets no row at all.
    QSet<QUuid> uebernommen;
    for (const ProjektAufgabe& a : aufgaben)
        if (a.herkunftTodoId)
            uebernommen.insert(*a.herkunftTodoId);
    for (const Session* s : meetings) {
        meetingZeilen(*s, uebernommen, tage, z.m_items);
        z.m_meetings.push_back({.sessionId = s->id, .titel = s->titelAnzeige(), .tag = tage.von(s->createdAt)});
    }
    for (const ProjektAufgabe& a : aufgaben)
        if (a.faellig)
            z.m_items.push_back(aufgabenZeile(a, tage));
    // Rows due on the same day keep the order of insertion: action items in meeting order, then
    // tasks in stored order.
    std::stable_sort(z.m_items.begin(), z.m_items.end(),
                     [](const ZeitleistenZeile& a, const ZeitleistenZeile& b) { return a.end < b.end; });

    for (const ProjektGate& g : gates)
        if (g.zieldatum)
            z.m_gates.push_back({.name = g.name, .kurzname = shortGateName(g.name), .tag = tage.von(*g.zieldatum),
                                 .freigegeben = g.freigegeben});

    // Rows and meetings may move the start back, rows and gates the end forward.
    QDate von = z.m_heute;
    // Both ends start at today, so today is always on the axis, even without any rows.
    QDate bis = z.m_heute;
    for (const ZeitleistenZeile& r : z.m_items) {
        von = std::min(von, r.start);
        bis = std::max(bis, r.end);
    }
    for (const ZeitleistenMeeting& m : z.m_meetings)
        von = std::min(von, m.tag);
    for (const ZeitleistenGate& g : z.m_gates)
        bis = std::max(bis, g.tag);
    // The margin is 2 days before and 10 after: with today the 15th and nothing else dated, the
    // axis runs from the 13th to the 25th.
    z.m_von = verschoben(von, -2);
    z.m_bis = verschoben(bis, 10);
    return z;
}

double Zeitleiste::x(const QDate& tag) const
{
    if (!tag.isValid() || !m_von.isValid())
        return 0;
    // Gives the left edge of the day's cell: three days after the start is 78 points. A day before
    // the start gives a negative value.
    return dayWidth * double(tag.toJulianDay() - m_von.toJulianDay());
}

double Zeitleiste::axisWidth() const
{
    // The last day has a cell of its own, hence the added one below: the 13th to the 25th is 13
    // cells, or 338 points. Without a range, 31 cells are assumed.
    const qint64 tage = m_von.isValid() && m_bis.isValid() ? m_bis.toJulianDay() - m_von.toJulianDay() : 30;
    return dayWidth * double(tage + 1);
}

std::optional<std::size_t> Zeitleiste::zeileBei(double y) const
{
    const double imBereich = y - zeilenOben(0);
    // Must come before the cast, as a negative value does not fit an unsigned index. With the rows
    // starting at 30, a height of 64 gives 34 / 34, which is row 1.
    if (imBereich < 0)
        return std::nullopt;
    const auto zeile = std::size_t(imBereich / rowHeight);
    if (zeile >= m_items.size())
        return std::nullopt;
    return zeile;
}

std::vector<QDate> Zeitleiste::montage(const QDate& von, const QDate& bis) const
{
    std::vector<QDate> tage;
    const QDate erster = std::max(von, m_von);
    const QDate letzter = std::min(bis, m_bis);
    if (!erster.isValid() || !letzter.isValid())
        return tage;
    // dayOfWeek counts from Monday as 1, so a Monday moves by 0 days, a Wednesday by 5 and a
    // Sunday by 1.
    for (QDate d = erster.addDays((8 - erster.dayOfWeek()) % 7); d.isValid() && d <= letzter; d = d.addDays(7))
        tage.push_back(d);
    return tage;
}

bool Zeitleiste::montagBeschriftet(const QDate& montag) const
{
    // At 26 points a day, a Monday next to today (26) stays blank, while one two days away (52) is
    // labelled. Today itself, if a Monday, stays blank too.
    return std::abs(x(montag) - x(m_heute)) > montagAbstand;
}

std::pair<QDate, QDate> Zeitleiste::tageIn(double links, double rechts) const
{
    const auto tagBei = [this](double px) {
        // Held to the axis, so a span reaching past either end yields its first or last day.
        const double tage = std::clamp(std::floor(px / dayWidth), 0.0, double(m_bis.toJulianDay() - m_von.toJulianDay()));
        return m_von.addDays(qint64(tage));
    };
    // The right edge is exclusive: 26 to 52 looks up 26 and 51 and gives the second day twice. A
    // span narrower than one point falls back to its left edge.
    return {tagBei(links), tagBei(std::max(links, rechts - 1))};
}

bool Zeitleiste::ueberfaellig(const ZeitleistenZeile& zeile) const
{
    return !zeile.done && zeile.end < m_heute;
}

double Zeitleiste::balkenBreite(const ZeitleistenZeile& zeile) const
{
    // A one-day bar is 15.6 points wide, and each further day adds 26. The minimum of 12 takes
    // effect only for a row ending before its start, which berechnen does not build.
    return std::max(12.0, x(zeile.end) - x(zeile.start) + 0.6 * dayWidth);
}

double Zeitleiste::zeilenEinzug(const ZeitleistenZeile& zeile) const
{
    return std::max(0.0, x(zeile.start) - (zeile.isMilestone ? 8.0 : 0.0));
}

} // namespace kx
