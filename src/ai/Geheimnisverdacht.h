#pragma once

#include <QString>

namespace kx {

// Whether a text that goes to the LLM as context looks as if it held access
// data in clear text. It only warns; the warning texts belong to the views.
namespace Geheimnisverdacht {

// Looks at the first 20,000 characters: a keyword such as "passwort:" or
// "api_key=", or a word of 12+ characters mixing digits and special signs
// that is not an address or a path.
bool imText(const QString& text);

} // namespace Geheimnisverdacht

} // namespace kx
