/*
 * Works out the board's limits, cards and figures from the project it is given, keeping no state
 * between calls; setLimit() is the one function that changes the record. Lists and counts share
 * istArbeit(), so the cards shown and the numbers beside them follow the same rule.
 */
#include "ui/sprints/KanbanFluss.h"

#include "base/ZahlText.h"

namespace kx::KanbanFluss {

QString schluessel(ProjektAufgabe::Status status)
{
    const std::string_view text = enumText(status);
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

std::optional<qint64> gespeichert(const Project& p, ProjektAufgabe::Status status)
{
    const auto it = p.wipLimits.find(schluessel(status));
    if (it == p.wipLimits.end())
        return std::nullopt;
    return it->second;
}

std::optional<qint64> limit(const Project& p, ProjektAufgabe::Status status)
{
    // A stored 0 or negative value counts as no limit here, while gespeichert() still hands it out
    // as it is.
    const std::optional<qint64> wert = gespeichert(p, status);
    if (!wert || *wert < 1)
        return std::nullopt;
    return wert;
}

void setLimit(Project& p, ProjektAufgabe::Status status, std::optional<qint64> wert)
{
    if (!wert || *wert < 1)
        p.wipLimits.erase(schluessel(status));
    else
        p.wipLimits[schluessel(status)] = *wert;
}

bool istArbeit(const ProjektAufgabe& a)
{
    return a.art == ProjektAufgabe::Art::task || a.art == ProjektAufgabe::Art::milestone;
}

std::vector<const ProjektAufgabe*> karten(const Project& p, ProjektAufgabe::Status status)
{
    std::vector<const ProjektAufgabe*> r;
    // The pointers aim into p.aufgaben and hold only while that project lives and its task list
    // stays unchanged.
    for (const ProjektAufgabe& a : p.aufgaben)
        if (istArbeit(a) && a.status == status)
            r.push_back(&a);
    return r;
}

qint64 anzahl(const Project& p, ProjektAufgabe::Status status)
{
    return qint64(std::ranges::count_if(p.aufgaben, [&](const ProjektAufgabe& a) { return istArbeit(a) && a.status == status; }));
}

bool ueber(const Project& p, ProjektAufgabe::Status status)
{
    const std::optional<qint64> l = limit(p, status);
    // Reaching the limit is allowed: with a limit of 3, three cards give false and four give true.
    return l && anzahl(p, status) > *l;
}

QStringList ueberlaufen(const Project& p, const std::vector<ProjektAufgabe::Status>& spalten)
{
    QStringList r;
    for (const ProjektAufgabe::Status s : spalten)
        if (ueber(p, s))
            r.append(kurzLabel(s));
    return r;
}

qint64 inArbeit(const Project& p)
{
    // Counts by what is not yet accepted, so work in a status without a column on the board counts
    // too.
    return qint64(std::ranges::count_if(
        p.aufgaben, [](const ProjektAufgabe& a) { return istArbeit(a) && a.status != ProjektAufgabe::Status::abgenommen; }));
}

qint64 fertig(const Project& p)
{
    return anzahl(p, ProjektAufgabe::Status::abgenommen);
}

QString durchlaufText(const Project& p)
{
    double summe = 0.0;
    int n = 0;
    for (const ProjektAufgabe& a : p.aufgaben) {
        if (!istArbeit(a) || a.status != ProjektAufgabe::Status::abgenommen || !a.erledigtAm)
            continue;
        // Seconds become days: 216000 / 86400 is 2.5. Two tasks of 2 and 3 days give a sum of 5
        // and a mean of 2.5.
        summe += (a.erledigtAm->secondsSince2001 - a.createdAt.secondsSince2001) / 86400.0;
        ++n;
    }
    if (n == 0)
        return QStringLiteral("—");
    return ZahlText::fest(summe / n, 1) + QStringLiteral(" T");
}

} // namespace kx::KanbanFluss
