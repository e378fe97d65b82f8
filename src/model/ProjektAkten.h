#pragma once

#include "model/DokumentArt.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace kx {

struct Project;

// Edits of a project's document register: its folders and documents.
namespace ProjektAkten {

// Renames a folder to the name without leading and trailing spaces and tabs
// (a line break stays part of it); a blank name or an unknown folder changes
// nothing and answers false.
bool ordnerUmbenennen(Project& projekt, const QUuid& ordnerId, const QString& eingabe);
// Makes the folder the filing target of a kind, taking it from the folder
// that had it; none: the folder files nothing. An unknown folder changes
// nothing and answers false.
bool ablageZielSetzen(Project& projekt, const QUuid& ordnerId, std::optional<DokumentArt> art);
// Files every unsorted document into the target of its kind, where there is
// one; answers how many were filed.
int nachArtVorsortieren(Project& projekt);
// Removes a document; false when it is not there.
bool dokumentEntfernen(Project& projekt, const QUuid& dokumentId);

} // namespace ProjektAkten
} // namespace kx
