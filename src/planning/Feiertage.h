#pragma once

#include <QDate>
#include <QString>

#include <set>
#include <vector>

namespace kx::Feiertage {

// The statutory public holidays of Germany by federal state. A region code is
// the two-letter state part of the subdivision code ("BY"); the empty code
// stands for the nationwide holidays alone.

struct Region {
    QString code;
    QString name; // display name

    bool operator==(const Region&) const = default;
};

// The 17 regions in picker order: nationwide first, then the states.
std::vector<Region> regionen();

// Easter Sunday of a year (anonymous Gregorian algorithm).
QDate ostersonntag(int jahr);

// The holidays of a year for a region, as calendar days of the user's time
// zone (a holiday begins at the first instant of its day there). The code is
// compared in upper case and not trimmed; an unknown code, or one with
// blanks, yields the nationwide holidays. Rules apply to every year alike.
std::set<QDate> feiertage(int jahr, const QString& region);

// The display name of a code, compared without regard to case; an unknown
// code comes back unchanged.
QString regionName(const QString& code);

} // namespace kx::Feiertage
