#pragma once

#include <QString>

#include <stop_token>

// The readable text of an HTML body: tags removed, block ends as line
// breaks, scripts, styles and the head left out, character references
// decoded. One pass over the text, so that a large body stays cheap.
namespace kx::HtmlText {

// Stopped through `halt`, it ends within a few thousand characters and
// answers an empty text.
QString text(const QString& html, std::stop_token halt = {});

} // namespace kx::HtmlText
