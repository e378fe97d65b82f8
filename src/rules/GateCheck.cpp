/*
 * Turns the state of a gate into a list of findings, each one fulfilled, a hint or a blocker.
 * pruefen() first counts the gate's items, then derives the findings from those counts, the ticked
 * criteria and the target date. hatBlocker() reduces the list to the yes or no that decides on a
 * plain release. Nothing is stored or changed.
 */
#include "rules/GateCheck.h"

#include "base/DateText.h"
#include "planning/Kalendertag.h"

#include <QCoreApplication>

#include <algorithm>

namespace kx::GateCheck {

namespace {

using Art_ = ProjektAufgabe::Art;

// With n of 0 or more, translate() replaces %n and picks the plural form; the default -1 means no
// count. %1 stays in place for a later arg().
QString tr(const char* text, const char* disambiguation = nullptr, int n = -1)
{
    return QCoreApplication::translate("kx::GateCheck", text, disambiguation, n);
}

Befund befund(const QString& text, Art art)
{
    return Befund{.id = QUuid::createUuid(), .text = text, .art = art};
}

} // namespace

std::vector<Befund> pruefen(const ProjektGate& gate, const Project& projekt, const QSet<QString>& abgehakt, const Date& heute)
{
    int arbeit = 0;
    int offeneArbeit = 0;
    int offeneTopics = 0;
    for (const ProjektAufgabe& a : projekt.aufgaben) {
        if (a.gateId != gate.id)
            continue;
        // Only abgenommen counts as done; an item in any other status is still open.
        const bool offen = a.status != ProjektAufgabe::Status::abgenommen;
        if (a.art == Art_::topic) {
            offeneTopics += offen;
        } else {
            ++arbeit;
            offeneArbeit += offen;
        }
    }

    std::vector<Befund> befunde;
    // Zero is tested first, since otherwise an empty gate would report that all 0 tasks are
    // accepted. Topics are not in arbeit, so a gate holding only topics gets this hint as well.
    // With five tasks and two open, the blocker reads "2 von 5".
    if (arbeit == 0)
        befunde.push_back(befund(tr("Keine Aufgaben zugeordnet — das Gate hängt an keinem Arbeitsstand"), Art::hinweis));
    else if (offeneArbeit > 0)
        befunde.push_back(befund(tr("%1 von %n Aufgaben noch offen", nullptr, arbeit).arg(offeneArbeit), Art::blocker));
    else
        befunde.push_back(befund(tr("Alle %n zugeordneten Aufgaben sind abgenommen", nullptr, arbeit), Art::erfuellt));

    if (offeneTopics > 0)
        befunde.push_back(befund(tr("%n offene Topics — nur Gesprächsstand, kein Blocker", nullptr, offeneTopics),
                                 Art::hinweis));

    const auto kriterien = qsizetype(gate.kriterien.size());
    // Counts the gate's criteria that lack a tick. With A, B and C required and only A ticked,
    // fehlend is 2 and the blocker reads "2 von 3".
    const auto fehlend = qsizetype(std::ranges::count_if(gate.kriterien, [&](const QString& k) { return !abgehakt.contains(k); }));
    if (kriterien == 0)
        befunde.push_back(befund(tr("Keine Freigabe-Kriterien hinterlegt — geprüft wird nur der Aufgabenstand"), Art::hinweis));
    else if (fehlend > 0)
        befunde.push_back(
            befund(tr("%1 von %n Freigabe-Kriterien noch nicht bestätigt", nullptr, int(kriterien)).arg(fehlend), Art::blocker));
    else
        befunde.push_back(befund(tr("Alle %n Freigabe-Kriterien bestätigt", nullptr, int(kriterien)), Art::erfuellt));

    // The comparison uses the start of today, not the current moment. At 15:00, a target of 09:00
    // the same day is still met, while 23:59 of the day before is overdue.
    if (gate.zieldatum) {
        const QString datum = DateText().abbreviatedDate(*gate.zieldatum);
        // An overdue target date informs; it never blocks the release.
        if (*gate.zieldatum < Kalendertag::beginn(Kalendertag::von(heute)))
            befunde.push_back(befund(tr("Zieldatum %1 überschritten").arg(datum), Art::hinweis));
        else
            befunde.push_back(befund(tr("Zieldatum %1").arg(datum), Art::erfuellt));
    }
    return befunde;
}

bool hatBlocker(const std::vector<Befund>& befunde)
{
    // An empty list has no blocker and gives false.
    return std::ranges::any_of(befunde, [](const Befund& b) { return b.art == Art::blocker; });
}

} // namespace kx::GateCheck
