#pragma once

#include <QString>

namespace kx::CsvFeld {

// A quoted CSV text field: in double quotes, inner quotes doubled. A text
// that a spreadsheet would take as a formula (it begins with "=", "+", "-"
// or "@", also after blanks, line breaks or other control characters, or
// with a tab or a carriage return, and is not a plain number) gets a
// leading "'", so opening the file never runs it.
QString text(const QString& wert);

} // namespace kx::CsvFeld
