#pragma once

#include "model/Person.h"

#include <QDate>

#include <set>
#include <utility>
#include <vector>

namespace kx {

// The days one pool person can work: weekdays that are no public holiday of
// the person's region, each with the share of the day the person is
// available. Counting runs over whole ranges at once, so spreading a task
// over months costs no more than over a week.
class Arbeitskalender {
public:
    // `feiertage` must outlive the calendar.
    Arbeitskalender(const Person& person, const std::set<QDate>& feiertage);

    bool istFeiertag(const QDate& tag) const;

    // The smallest share (0 to 1) of the absence entries covering the day;
    // 1.0 when none does.
    double verfuegbarkeit(const QDate& tag) const;

    // Days in [von, bis] that are working days, no holiday, and not fully
    // away; a partly available day counts whole.
    int einsatztage(const QDate& von, const QDate& bis) const;

private:
    struct Eintrag {
        QDate von;
        QDate bis;
        double anteil;
    };

    const std::set<QDate>& m_feiertage;
    std::vector<Eintrag> m_eintraege;
    // Disjoint, ascending ranges of Julian days that never count.
    std::vector<std::pair<qint64, qint64>> m_gesperrt;
};

} // namespace kx
