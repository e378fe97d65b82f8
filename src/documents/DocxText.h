#pragma once

#include <QString>

#include <optional>

namespace kx::DocxText {

// Limits of what a Word file may unpack to: beyond them the archive is
// taken as a ZIP bomb and read no further.
constexpr qint64 maxEntpackt = 200LL * 1024 * 1024;
constexpr int maxEintraege = 10'000;

// The plain text of the body of a .docx file: one line per paragraph, tabs
// and breaks as written. The document part is streamed from the archive in
// memory, never unpacked to disk, and read at most up to maxEntpackt bytes;
// an archive of more than maxEintraege entries is not read. Nothing when the
// file is no Word package; a damaged one gives the text read before the damage.
std::optional<QString> text(const QString& pfad);

} // namespace kx::DocxText
