#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace kx::DocxText {

// Limits of what a Word file may unpack to: beyond them the archive is
// taken as a ZIP bomb and read no further.
constexpr qint64 maxEntpackt = 200LL * 1024 * 1024;
constexpr int maxEintraege = 10'000;
// Limits of the document part's XML: reading stops at this nesting depth
// or after this many elements, and at a comment, CDATA section or
// processing instruction that does not end, keeping the text found up to there.
constexpr int maxTiefe = 512;
constexpr qint64 maxElemente = 5'000'000;

// The plain text of the body of a .docx file's bytes: one line per
// paragraph, tabs and breaks as written. The document part is unpacked in
// memory, never to disk, and read at most up to maxEntpackt bytes; an
// archive of more than maxEintraege entries is not read. Nothing when the
// bytes are no Word package, or when the zip module cannot be loaded:
// `fehler` then says why. A damaged package gives the text read before the damage.
[[nodiscard]] std::optional<QString> text(const QByteArray& docx, QString* fehler = nullptr);

} // namespace kx::DocxText
