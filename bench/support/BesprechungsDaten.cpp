/*
 * Builds meetings from a fixed random seed and writes store files atomically. A single generator
 * runs through all meetings, so adding, removing or reordering a draw in one of them changes the
 * random texts, durations and links that follow.
 */
#include "support/BesprechungsDaten.h"

#include "base/AtomicFile.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QStringList>

namespace kx::bench {

namespace {

const QStringList woerter{"Abnahme", "Budget", "Zeitplan", "Risiko", "Kunde", "Schnittstelle", "Lieferant", "Freigabe",
                          "Prüfung", "Meilenstein", "Anforderung", "Übergabe", "Statik", "Planung", "Entwurf",
                          "Bauleitung", "Vertrag", "Nachtrag", "Mängel", "Termin", "Kosten", "Qualität"};

QString saetze(QRandomGenerator& rng, int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << woerter[int(rng.bounded(woerter.size()))].toLower();
    return out.join(u' ');
}

} // namespace

std::vector<Session> besprechungen(int anzahl, const std::vector<Project>& projekte)
{
    QRandomGenerator rng(20260313);
    std::vector<Session> sessions;
    const QDateTime basis(QDate(2025, 1, 6), QTime(9, 0));
    for (int i = 0; i < anzahl; ++i) {
        Session s;
        // The id is this time to the second, and the three-hour step keeps ids apart: i = 8 gives
        // 20250107-090000.
        const QDateTime zeit = basis.addSecs(qint64(i) * 3 * 3600);
        s.id = zeit.toString(QStringLiteral("yyyyMMdd-HHmmss"));
        s.title = woerter[i % woerter.size()] + QStringLiteral(" ") + QString::number(i);
        s.createdAt = Date::fromDateTime(zeit);
        s.status = i % 7 == 0 ? SessionStatus::analyzed : SessionStatus::transcribed;
        s.duration = 600 + rng.bounded(3000);
        // The last segment runs from 590 to 599 s, so the transcript fits even the shortest
        // duration of 600 s.
        for (int k = 0; k < 60; ++k)
            s.segments.push_back({double(k * 10), double(k * 10 + 9), saetze(rng, 14)});
        // Without projects this draw is left out as well, so later random texts differ from a run
        // with projects.
        if (i % 3 != 0 && !projekte.empty())
            s.projectId = projekte[std::size_t(rng.bounded(int(projekte.size())))].id;
        if (i % 5 == 0)
            s.notes = saetze(rng, 20);
        sessions.push_back(std::move(s));
    }
    return sessions;
}

bool speichern(const QString& pfad, const QByteArray& bytes)
{
    return AtomicFile::write(pfad, bytes, AtomicFile::Access::owner);
}

} // namespace kx::bench
