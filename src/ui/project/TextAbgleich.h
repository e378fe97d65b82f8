#pragma once

#include <QString>

class QLineEdit;
class QPlainTextEdit;

namespace kx {

// Bound text fields take a stored value only when it differs from what
// they show, so the echo of the user's own edit keeps cursor and undo.
namespace TextAbgleich {

void zeige(QLineEdit* feld, const QString& text);
void zeige(QPlainTextEdit* feld, const QString& text);

} // namespace TextAbgleich
} // namespace kx
