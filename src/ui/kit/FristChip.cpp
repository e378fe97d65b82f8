/*
 * Fills a capsule with a calendar symbol and a date, and picks symbol, colours and background by
 * whether the date is overdue. Construction and each day change both run auffrischen(), which
 * compares the stored date with the clock and sets all parts anew.
 */
#include "ui/kit/FristChip.h"

#include "base/Clock.h"
#include "base/DateText.h"
#include "base/Tageswechsel.h"

namespace kx {

FristChip::FristChip(const QDateTime& datum, QWidget* parent)
    : Kapsel(parent)
    , m_datum(datum)
{
    setInsets(6, 2);
    auffrischen();
    // A date due yesterday turns red at midnight.
    connect(&Tageswechsel::programm(), &Tageswechsel::neuerTag, this, &FristChip::auffrischen);
}

bool FristChip::ueberfaellig(const QDateTime& datum, const QDateTime& jetzt)
{
    // Converted to local time first, so that date() names the local day. At 14:00 on the 5th, a
    // date at 09:00 on the 5th is not overdue, one at 23:59 on the 4th is. startOfDay() also copes
    // with days whose clock change skips midnight.
    const QDateTime tagesBeginn = jetzt.toLocalTime().date().startOfDay();
    return datum < tagesBeginn;
}

bool FristChip::ueberfaellig() const
{
    return ueberfaellig(m_datum, Clock::now());
}

QString FristChip::text(const QDateTime& datum)
{
    return DateText(DateText::interfaceLocale()).skeleton(datum, u"ddMM");
}

void FristChip::auffrischen()
{
    const bool rot = ueberfaellig();
    const Kit::Role vorne = rot ? Kit::Role::red : Kit::Role::secondary;
    setTeile({
        {.symbol = rot ? QStringLiteral("calendar.badge.exclamationmark") : QStringLiteral("calendar"), .role = vorne},
        {.text = text(m_datum), .style = Kit::Text::caption2, .role = vorne},
    });
    setFuellung(rot ? std::optional<Fuellung>(Fuellung{Kit::Role::red, Kit::alpha::overdue}) : std::nullopt);
    setRand(Rand{Kit::Role::quaternary, 1.0, false});
}

} // namespace kx
