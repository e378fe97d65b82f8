#pragma once

#include "base/Date.h"

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>

namespace kx {

// Dates as text, through ICU, in the machine's time zone. An instance
// writes in one locale: the interface locale by default ("de"), or a fixed
// one such as "de_DE" where a text must stay German whatever the interface.
// The fixed forms (fixed(), isoDay()) use en_US_POSIX: Gregorian calendar,
// ASCII digits, independent of every user setting. Formatters are cached
// per locale and pattern; every function may be called from any thread.
class DateText {
public:
    // Either kind of time stamp the program holds. An invalid QDateTime
    // gives an empty text everywhere.
    class Moment {
    public:
        Moment(const QDateTime& dt);
        Moment(const Date& date);
        bool isValid() const { return m_valid; }
        double msSinceEpoch() const { return m_ms; }

    private:
        double m_ms = 0;
        bool m_valid = false;
    };

    // ICU locale name such as "de" or "en".
    static QString interfaceLocale();
    static void setInterfaceLocale(const QString& locale);

    DateText(); // the interface locale at the time of the call
    explicit DateText(const QString& locale);

    QString locale() const { return m_locale; }

    QString longDateTime(Moment m) const;        // 5. März 2026 um 14:30
    QString longDate(Moment m) const;            // 5. März 2026
    QString abbreviatedDate(Moment m) const;     // 5. März 2026  (skeleton yMMMd)
    QString abbreviatedDateTime(Moment m) const; // 5. März 2026, 14:30
    QString shortTime(Moment m) const;           // 14:30
    // 3. März (skeleton dMMMM), held together by a non-breaking space: for
    // screens only, never for stored or exported texts.
    QString dayMonth(Moment m) const;
    // "Heute, 14:30", "Gestern, 14:30", else "3. März, 14:30" (as dayMonth),
    // never a year; the two day words are German in every locale. A moment
    // at exactly midnight is a stored day: "Heute", "3. März", without a time.
    QString humanized(Moment m, const QDateTime& now) const;
    // The same inside a sentence, day words in lower case: "seit heute, 14:30".
    QString humanizedInSentence(Moment m, const QDateTime& now) const;
    // Makes the formatters humanized() writes with, in the interface locale,
    // ahead: making the first one reads ICU's data, some milliseconds that a
    // first list of dates would otherwise wait for. Any thread.
    static void humanizedVorbereiten();
    // Any ICU skeleton, arranged the way the locale arranges it ("EEEE" → Donnerstag).
    QString skeleton(Moment m, QStringView skeleton) const;
    // A pattern given letter by letter, with the locale's names ("EEEE, d. MMMM").
    QString pattern(Moment m, QStringView pattern) const;

    // A fixed pattern in en_US_POSIX ("yyyyMMdd-HHmmss").
    static QString fixed(Moment m, QStringView pattern);
    // Reads a text written with fixed(); nothing unless the whole text
    // matches the pattern and names an existing time.
    static std::optional<QDateTime> parseFixed(QStringView text, QStringView pattern);

    // The program's one day form "yyyy-MM-dd": the local calendar day of a moment.
    static QString isoDay(Moment m);
    // Start of that day in the machine's time zone; nothing unless the text is such a day.
    static std::optional<QDateTime> parseIsoDay(QStringView text);

    // Takes the machine's time zone afresh (after TZ changed) and drops
    // every cached formatter.
    static void refreshTimeZone();

private:
    QString humanizedText(Moment m, const QDateTime& now, bool inSentence) const;

    QString m_locale;
};

} // namespace kx
