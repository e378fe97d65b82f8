#pragma once

#include "base/Date.h"
#include "base/Clock.h"
#include "stores/ProjectStore.h"
#include "stores/StoreTestFiles.h"
#include "time/ZeitTracker.h"
#include "time/Zeitlogik.h"

#include <QTimeZone>

#include <optional>
#include <vector>

namespace kx::test {

inline const QTimeZone berlin{"Europe/Berlin"};

// A local time in Berlin, "2026-07-29 22:00".
inline Date ortszeit(const char* text)
{
    const QDateTime parsed = QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm"));
    return Date::fromDateTime(QDateTime(parsed.date(), parsed.time(), berlin));
}

inline Zeitlogik::Abschnitt abschnitt(const char* von, const char* bis = nullptr)
{
    return {ortszeit(von), bis ? std::optional<Date>(ortszeit(bis)) : std::nullopt};
}

inline double stunden(double sekunden)
{
    return sekunden / 3600.0;
}

inline void uhrAuf(const char* text)
{
    Clock::setFixed(ortszeit(text).toDateTime());
}

// The run in zeitlauf.json; none when the file is missing or does not decode.
inline std::optional<ZeitLauf> laufAufPlatte()
{
    return decodeJson<ZeitLauf>(fileBytes(ZeitTracker::datei()));
}

inline void legeLauf(const ZeitLauf& lauf)
{
    writeFileBytes(ZeitTracker::datei(), *encodeJson(lauf));
}

inline ZeitLauf lauf(const QString& projektId, std::vector<Zeitlogik::Abschnitt> abschnitte,
                     std::optional<Date> zuletztGesehen = std::nullopt)
{
    ZeitLauf l;
    l.projektId = projektId;
    l.projektName = QStringLiteral("Projekt ") + projektId;
    l.abschnitte = std::move(abschnitte);
    l.zuletztGesehen = zuletztGesehen;
    return l;
}

// A project with one task, created in the store (ids come from the clock's second).
inline Project projektMitAufgabe(ProjectStore& store, const QString& name)
{
    Project p = store.create(name);
    ProjektAufgabe a;
    a.id = QUuid::createUuid();
    a.titel = QStringLiteral("Konzept");
    p.aufgaben.push_back(a);
    store.update(p);
    Clock::advance(1000);
    return *store.project(p.id);
}

// Every entry of the project, tasks first, then the inbox.
inline std::vector<Taetigkeit> alleEintraege(const Project& p)
{
    std::vector<Taetigkeit> out;
    for (const auto& a : p.aufgaben)
        out.insert(out.end(), a.taetigkeiten.begin(), a.taetigkeiten.end());
    out.insert(out.end(), p.zeitEingang.begin(), p.zeitEingang.end());
    return out;
}

} // namespace kx::test
