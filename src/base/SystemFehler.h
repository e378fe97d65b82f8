#pragma once

#include <QString>

namespace kx {

// The German reason for a system error code (errno), so that a message of
// the program never ends in the C library's English text. Codes without a
// German text of their own give "Systemfehler <code>".
QString systemFehlerText(int errnum);

} // namespace kx
