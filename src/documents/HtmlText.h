#pragma once

#include <QString>

// The readable text of an HTML body: tags removed, block ends as line
// breaks, scripts, styles and the head left out, character references
// decoded. One pass over the text, so that a large body stays cheap.
namespace kx::HtmlText {

QString text(const QString& html);

} // namespace kx::HtmlText
