/*
 * Reads the kernel's scheduling counters per thread from /proc/self/task and reports what was used
 * between two snapshots. jetzt() stores running totals by thread id, seit() subtracts an older
 * snapshot and adds up threads of equal name, and zeile() turns those sums into text. Both
 * snapshots belong on the same thread, since the caller of jetzt() is the one labelled UI.
 */
#include "support/Faeden.h"

#include "support/Zahlen.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <unistd.h>
#include <vector>

namespace kx::bench {

namespace {

QByteArray lesen(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
}

} // namespace

Faeden Faeden::jetzt()
{
    Faeden f;
    const pid_t ich = gettid();
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // "cpu-ns wait-ns slices" (kernel schedstat)
        const QList<QByteArray> teile = lesen(tasks.filePath(tid + QStringLiteral("/schedstat"))).split(' ');
        // A thread can end between the listing and this read. lesen() then gives an empty array,
        // which splits into a single part, and the thread is left out.
        if (teile.size() < 3)
            continue;
        Faden faden;
        faden.name = tid.toInt() == ich ? QByteArray("UI") : lesen(tasks.filePath(tid + QStringLiteral("/comm")));
        // Threads that lowered themselves are told apart by their nice value.
        const QByteArray stat = lesen(tasks.filePath(tid + QStringLiteral("/stat")));
        // The name in parentheses may itself hold spaces or ')', so counting starts behind the
        // last one: part 0 is the state, field 3 of stat, and part 16 is field 19, the nice value.
        const int nice = stat.mid(stat.lastIndexOf(')') + 2).split(' ').value(16).toInt();
        if (nice != 0)
            faden.name += " (nice " + QByteArray::number(nice) + ')';
        faden.zaehler = {teile[0].toDouble() / 1e6, teile[1].toDouble() / 1e6, teile[2].toLong()};
        f.m_faeden[tid.toInt()] = faden;
    }
    return f;
}

std::map<QByteArray, Faeden::Zaehler> Faeden::seit(const Faeden& vorher) const
{
    std::map<QByteArray, Zaehler> summe;
    for (const auto& [tid, faden] : m_faeden) {
        // A thread missing from the older snapshot keeps this zero base, so its whole running time
        // counts.
        Zaehler basis;
        if (const auto alt = vorher.m_faeden.find(tid); alt != vorher.m_faeden.end())
            basis = alt->second.zaehler;
        Zaehler& z = summe[faden.name];
        z.cpuMs += faden.zaehler.cpuMs - basis.cpuMs;
        z.wartetMs += faden.zaehler.wartetMs - basis.wartetMs;
        z.scheiben += faden.zaehler.scheiben - basis.scheiben;
    }
    return summe;
}

QByteArray Faeden::zeile(const Faeden& vorher) const
{
    const auto summe = seit(vorher);
    std::vector<std::pair<QByteArray, Zaehler>> liste(summe.begin(), summe.end());
    std::ranges::sort(liste, [](const auto& a, const auto& b) { return a.second.cpuMs > b.second.cpuMs; });
    QByteArray text;
    for (const auto& [name, z] : liste) {
        if (z.cpuMs < 1 && z.wartetMs < 1)
            continue;
        if (!text.isEmpty())
            text += "; ";
        text += name + ": " + zahl(z.cpuMs, 0) + " ms CPU, " + zahl(z.wartetMs, 0) + " ms wartend, "
            + QByteArray::number(qlonglong(z.scheiben)) + " Scheiben";
    }
    return text;
}

} // namespace kx::bench
