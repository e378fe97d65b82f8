#pragma once

#include <QString>

namespace kx {

// Rich text for a label from text with inline Markdown: strong (** or __),
// emphasis (* or _), strike-through (~~), code spans (`) and links
// ([text](address)). Everything else, line breaks and runs of blanks
// included, stays as written and is escaped, so text from an LLM can never
// inject markup. Only http, https and mailto addresses become links (a mail
// link carries the address alone); any other link shows its text.
QString inlineMarkdownHtml(const QString& text);

} // namespace kx
