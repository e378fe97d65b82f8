#pragma once

#include "base/Date.h"
#include "model/Project.h"
#include "model/ProtokollDoc.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

// Word documents in WordprocessingML (ECMA-376, transitional), written as
// text from fixed markup fragments without any document library. A package
// holds only the three parts a word processor needs; all formatting is
// direct. Sizes are half-points, spacing and widths twentieths of a point.
// Pure functions: the callers write the bytes.
namespace kx::Docx {

// The body blocks of a meeting's minutes. duration: recorded seconds, 0
// when there are none; a value that is not finite counts as 0.
std::vector<QString> bodyTeile(const ProtokollDoc& protokoll, const Date& meetingDate, double duration);

// The .docx package of the body blocks, joined with nothing between them.
QByteArray package(const std::vector<QString>& body);

// The project's RACI matrix as a document.
QByteArray raci(const Project& projekt);
// The project's governance text, followed by the RACI matrix when asked
// for and the project has RACI rows.
QByteArray governance(const Project& projekt, bool mitRaci);

// Building blocks, shared by the documents above.

// The text with "&", "<", ">" escaped. Characters XML 1.0 does not allow
// (control characters from a transcript, unpaired surrogates, U+FFFE,
// U+FFFF) are dropped, so a document always opens.
QString escape(QStringView text);
QString run(const QString& text, bool bold, bool italic, int size, QStringView color = {});
QString paragraph(const QString& runs, int before, int after);
QString bullet(const QString& text);
QString keyValue(const QString& key, const QString& value);
// Today as a German long date ("5. März 2026").
QString standDatum();
// The table with its spacer paragraph. Columns beyond `widths` repeat the
// last width; without widths every column gets 9360 / n.
QString table(const QStringList& header, const std::vector<QStringList>& rows, const std::vector<int>& widths);
// Paragraphs of a text with light Markdown: three heading levels, bullets,
// plain paragraphs; "**" is dropped and empty lines vanish.
std::vector<QString> markdownBloecke(const QString& text);
// The project's RACI rows as one table block.
QString raciTabelle(const Project& projekt);

} // namespace kx::Docx
