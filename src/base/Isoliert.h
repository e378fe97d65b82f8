#pragma once

#include <QString>

namespace kx {

// A data name set in a text beside figures, wrapped in FIRST STRONG ISOLATE
// … POP DIRECTIONAL ISOLATE: a right-to-left name keeps its own direction
// without reordering the digits and units around it. An override or
// isolate the name leaves open ends with it, and a stray closing one in it
// is dropped, so nothing of the name turns the text after it around.
QString isoliert(const QString& name);

// A name without the characters that change the direction of the text
// (embeddings, overrides, isolates and the direction marks): in a file
// name or a mail subject, "Rechnung\u202Efdp.exe" would read as a PDF.
QString ohneRichtungszeichen(QString name);

// A name that becomes a file or a document name (dropped, promised,
// imported, checked out, exported): without control characters and line
// breaks, and without direction controls, so that a file manager shows
// the name as it is.
QString reinerName(QStringView name);

} // namespace kx
