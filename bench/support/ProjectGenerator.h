#pragma once

#include "model/Project.h"

#include <QRandomGenerator>

#include <vector>

namespace kx::bench {

// Builds deterministic projects of realistic shape and size: many tasks with
// bookings, sub-tasks and checklists, documents with a few KB of Base64,
// notes with versions, suggestions, history and the file plan.
class ProjectGenerator {
public:
    explicit ProjectGenerator(quint32 seed = 20260313) : m_rng(seed) {}

    Project project(int index);
    // Projects until their JSON form holds about targetBytes.
    std::vector<Project> projects(qsizetype targetBytes);
    // A project grown to 2 000 tasks and 200 participants by copying its own.
    Project grossesProjekt(int index);

private:
    QString words(int count);
    QUuid uuid();
    Date date();
    std::optional<Date> maybeDate();
    std::optional<QUuid> maybeUuid();
    int below(int n) { return int(m_rng.bounded(n)); }
    bool chance(int percent) { return below(100) < percent; }

    ProjektDokument dokument(int kiloBytes);
    Beteiligter beteiligter(int nummer);
    ProjektAufgabe aufgabe(int nummer, const Project& p);
    Taetigkeit taetigkeit();
    ProjektRisiko risiko(int nummer);
    PLVorschlag vorschlag(const Project& p);
    Notiz notiz(const QString& projektId);
    ProzessInstanz prozess();

    QRandomGenerator m_rng;
};

} // namespace kx::bench
