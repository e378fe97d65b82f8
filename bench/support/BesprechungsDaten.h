#pragma once

#include "model/Project.h"
#include "model/Session.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace kx::bench {

// Meetings with transcripts as the main window's benches load them: one
// every three hours from 6 January 2025, 60 transcript lines each, two in
// three linked to one of the projects. The same every run.
std::vector<Session> besprechungen(int anzahl, const std::vector<Project>& projekte);

// A store file written whole; false when it is not on the disk.
bool speichern(const QString& pfad, const QByteArray& bytes);

} // namespace kx::bench
