#include "base/DateText.h"

#include "base/Clock.h"

#include <QCoreApplication>
#include <QLocale>

#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace kx {

namespace {

const QString posixLocale = QStringLiteral("en_US_POSIX");
const QString isoDayPattern = QStringLiteral("yyyy-MM-dd");

icu::UnicodeString toIcu(QStringView s)
{
    return icu::UnicodeString(reinterpret_cast<const UChar*>(s.utf16()), int32_t(s.size()));
}

QString fromIcu(const icu::UnicodeString& s)
{
    return QString(reinterpret_cast<const QChar*>(s.getBuffer()), s.length());
}

icu::Locale icuLocale(const QString& name)
{
    return icu::Locale(name.toLatin1().constData());
}

using Maker = std::function<icu::DateFormat*(const icu::Locale&)>;

// Whether memory is left for ICU to make a formatter. ICU answers a failed
// allocation with a null pointer that not all of its own paths check (a
// formatter made while a large load filled the memory crashed inside ICU), so
// it is not asked where a block of this size is not to be had.
bool platzFuerIcu()
{
    constexpr std::size_t reichlich = 8 * 1024 * 1024;
    void* volatile probe = std::malloc(reichlich); // volatile: the pair must not be left out
    const bool da = probe != nullptr;
    std::free(probe);
    return da;
}

// ICU formatters are not safe to share between threads while they format,
// so one lock covers the cache and every use of a cached formatter.
class FormatterCache {
public:
    static FormatterCache& instance()
    {
        static FormatterCache cache;
        return cache;
    }

    QString interfaceLocale()
    {
        std::lock_guard lock(m_mutex);
        return m_interfaceLocale;
    }

    void setInterfaceLocale(const QString& locale)
    {
        std::lock_guard lock(m_mutex);
        m_interfaceLocale = locale;
    }

    void refreshTimeZone()
    {
        std::lock_guard lock(m_mutex);
        if (icu::TimeZone* zone = icu::TimeZone::detectHostTimeZone())
            icu::TimeZone::adoptDefault(zone);
        m_formatters.clear();
    }

    // Runs use on the formatter under key, made by make on first use;
    // false when ICU could not make it (asked again next time: memory that
    // was short may be free by then).
    bool with(const QString& locale, const QString& key, const Maker& make,
              const std::function<void(icu::DateFormat&)>& use)
    {
        std::lock_guard lock(m_mutex);
        const QString fullKey = locale + QLatin1Char('\n') + key;
        auto it = m_formatters.find(fullKey);
        if (it == m_formatters.end()) {
            std::unique_ptr<icu::DateFormat> made(platzFuerIcu() ? make(icuLocale(locale)) : nullptr);
            if (!made)
                return false;
            it = m_formatters.emplace(fullKey, std::move(made)).first;
        }
        use(*it->second);
        return true;
    }

    // Called by makers only, so already under the lock.
    icu::DateTimePatternGenerator* generator(const icu::Locale& locale)
    {
        auto& slot = m_generators[locale.getName()];
        if (!slot) {
            UErrorCode status = U_ZERO_ERROR;
            slot.reset(icu::DateTimePatternGenerator::createInstance(locale, status));
            if (U_FAILURE(status))
                slot.reset();
        }
        return slot.get();
    }

private:
    std::mutex m_mutex;
    QString m_interfaceLocale = QStringLiteral("de");
    std::map<QString, std::unique_ptr<icu::DateFormat>> m_formatters;
    std::map<std::string, std::unique_ptr<icu::DateTimePatternGenerator>> m_generators;
};

icu::DateFormat* makePattern(const icu::UnicodeString& pattern, const icu::Locale& locale)
{
    if (pattern.isBogus() || locale.isBogus())
        return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    // ICU's objects come from its own allocation, which answers a null
    // pointer where memory runs out, and no exception.
    auto format = std::unique_ptr<icu::SimpleDateFormat>(new icu::SimpleDateFormat(pattern, locale, status));
    if (!format || U_FAILURE(status))
        return nullptr;
    format->setLenient(false);
    return format.release();
}

Maker styleMaker(icu::DateFormat::EStyle date, icu::DateFormat::EStyle time)
{
    return [date, time](const icu::Locale& locale) -> icu::DateFormat* {
        return locale.isBogus() ? nullptr : icu::DateFormat::createDateTimeInstance(date, time, locale);
    };
}

Maker skeletonMaker(QStringView skeleton)
{
    return [skeleton = toIcu(skeleton)](const icu::Locale& locale) -> icu::DateFormat* {
        auto* generator = FormatterCache::instance().generator(locale);
        if (!generator)
            return nullptr;
        UErrorCode status = U_ZERO_ERROR;
        const icu::UnicodeString pattern = generator->getBestPattern(skeleton, status);
        return U_FAILURE(status) || skeleton.isBogus() ? nullptr : makePattern(pattern, locale);
    };
}

Maker patternMaker(QStringView pattern)
{
    return [pattern = toIcu(pattern)](const icu::Locale& locale) { return makePattern(pattern, locale); };
}

// The text by ICU; where ICU fails (memory that runs out makes it answer
// null objects and empty texts), the one of Qt's own that comes nearest.
using Ersatz = std::function<QString(const QLocale&, const QDateTime&)>;

QString format(const QString& locale, const QString& key, const Maker& make, DateText::Moment m, const Ersatz& ersatz)
{
    if (!m.isValid())
        return {};
    icu::UnicodeString text;
    bool gelungen = FormatterCache::instance().with(locale, key, make, [&](icu::DateFormat& f) { f.format(m.msSinceEpoch(), text); });
    if (gelungen && !text.isBogus())
        return fromIcu(text);
    return ersatz(QLocale(locale), QDateTime::fromMSecsSinceEpoch(qint64(m.msSinceEpoch())));
}

QLocale::FormatType qtStil(icu::DateFormat::EStyle stil)
{
    return stil == icu::DateFormat::kLong || stil == icu::DateFormat::kFull ? QLocale::LongFormat : QLocale::ShortFormat;
}

QString formatStyle(const QString& locale, icu::DateFormat::EStyle date, icu::DateFormat::EStyle time, DateText::Moment m)
{
    const QString key = QStringLiteral("style:%1/%2").arg(int(date)).arg(int(time));
    return format(locale, key, styleMaker(date, time), m, [date, time](const QLocale& l, const QDateTime& dt) {
        if (time == icu::DateFormat::kNone)
            return l.toString(dt.date(), qtStil(date));
        if (date == icu::DateFormat::kNone)
            return l.toString(dt.time(), qtStil(time));
        return l.toString(dt.date(), qtStil(date)) + QStringLiteral(", ") + l.toString(dt.time(), qtStil(time));
    });
}

} // namespace

DateText::Moment::Moment(const QDateTime& dt)
    : m_ms(double(dt.toMSecsSinceEpoch()))
    , m_valid(dt.isValid())
{
}

DateText::Moment::Moment(const Date& date)
    : m_ms(std::round(date.unixSeconds() * 1000.0))
    , m_valid(std::isfinite(date.secondsSince2001))
{
}

QString DateText::interfaceLocale()
{
    return FormatterCache::instance().interfaceLocale();
}

void DateText::setInterfaceLocale(const QString& locale)
{
    FormatterCache::instance().setInterfaceLocale(locale);
}

void DateText::refreshTimeZone()
{
    FormatterCache::instance().refreshTimeZone();
}

DateText::DateText()
    : m_locale(interfaceLocale())
{
}

DateText::DateText(const QString& locale)
    : m_locale(locale)
{
}

QString DateText::longDateTime(Moment m) const
{
    return formatStyle(m_locale, icu::DateFormat::kLong, icu::DateFormat::kShort, m);
}

QString DateText::longDate(Moment m) const
{
    return formatStyle(m_locale, icu::DateFormat::kLong, icu::DateFormat::kNone, m);
}

QString DateText::shortTime(Moment m) const
{
    return formatStyle(m_locale, icu::DateFormat::kNone, icu::DateFormat::kShort, m);
}

QString DateText::abbreviatedDate(Moment m) const
{
    return skeleton(m, u"yMMMd");
}

QString DateText::abbreviatedDateTime(Moment m) const
{
    return skeleton(m, u"yMMMdjmm");
}

QString DateText::dayMonth(Moment m) const
{
    // Shown in labels that wrap: "4. November" must not break after the dot.
    return skeleton(m, u"dMMMM").replace(u' ', QChar(0x00A0));
}

QString DateText::skeleton(Moment m, QStringView skeleton) const
{
    const bool mitZeit = skeleton.contains(u'j') || skeleton.contains(u'H') || skeleton.contains(u'h');
    return format(m_locale, QStringLiteral("skeleton:") + skeleton.toString(), skeletonMaker(skeleton), m,
                  [mitZeit](const QLocale& l, const QDateTime& dt) {
                      return mitZeit ? l.toString(dt, QLocale::ShortFormat) : l.toString(dt.date(), QLocale::ShortFormat);
                  });
}

QString DateText::pattern(Moment m, QStringView pattern) const
{
    // Qt's format letters are ICU's for the numbers of a pattern.
    return format(m_locale, QStringLiteral("pattern:") + pattern.toString(), patternMaker(pattern), m,
                  [p = pattern.toString()](const QLocale& l, const QDateTime& dt) { return l.toString(dt, p); });
}

QString DateText::fixed(Moment m, QStringView pattern)
{
    return DateText(posixLocale).pattern(m, pattern);
}

std::optional<QDateTime> DateText::parseFixed(QStringView text, QStringView pattern)
{
    const icu::UnicodeString input = toIcu(text);
    std::optional<QDateTime> result;
    const bool gelungen =
        !input.isBogus()
        && FormatterCache::instance().with(posixLocale, QStringLiteral("pattern:") + pattern.toString(), patternMaker(pattern),
                                           [&](icu::DateFormat& f) {
                                               icu::ParsePosition pos(0);
                                               const UDate ms = f.parse(input, pos);
                                               if (pos.getErrorIndex() < 0 && pos.getIndex() == input.length())
                                                   result = QDateTime::fromMSecsSinceEpoch(qint64(ms));
                                           });
    if (!gelungen) {
        // Qt's reading of the same letters, as strict about the whole text.
        const QDateTime gelesen = QLocale::c().toDateTime(text.toString(), pattern.toString());
        if (gelesen.isValid())
            result = gelesen;
    }
    return result;
}

QString DateText::isoDay(Moment m)
{
    return fixed(m, isoDayPattern);
}

std::optional<QDateTime> DateText::parseIsoDay(QStringView text)
{
    return parseFixed(text, isoDayPattern);
}

QString DateText::humanized(Moment m, const QDateTime& now) const
{
    return humanizedText(m, now, false);
}

QString DateText::humanizedInSentence(Moment m, const QDateTime& now) const
{
    return humanizedText(m, now, true);
}

void DateText::humanizedVorbereiten()
{
    // A day neither today nor yesterday: the day and month as well as the time.
    const QDateTime jetzt = QDateTime::currentDateTime();
    DateText().humanized(jetzt.addDays(-7), jetzt);
}

QString DateText::humanizedText(Moment m, const QDateTime& now, bool inSentence) const
{
    if (!m.isValid())
        return {};
    const QDateTime lokal = QDateTime::fromMSecsSinceEpoch(qint64(m.msSinceEpoch()));
    const QDate tag = lokal.date();
    // A moment at the very start of its day is a day that was stored, not a
    // time anyone saw: "00:00" or "12:00 AM" beside it would be invented.
    const QString zeit = lokal.time() == QTime(0, 0) ? QString() : QStringLiteral(", ") + shortTime(m);
    // The words follow the text's own locale, as the time beside them does.
    const bool deutsch = m_locale.startsWith(u"de");
    if (tag == now.date()) {
        const QString wort = deutsch ? QStringLiteral("heute") : QStringLiteral("today");
        return (inSentence ? wort : wort.left(1).toUpper() + wort.mid(1)) + zeit;
    }
    if (tag == now.date().addDays(-1)) {
        const QString wort = deutsch ? QStringLiteral("gestern") : QStringLiteral("yesterday");
        return (inSentence ? wort : wort.left(1).toUpper() + wort.mid(1)) + zeit;
    }
    return dayMonth(m) + zeit;
}

} // namespace kx
