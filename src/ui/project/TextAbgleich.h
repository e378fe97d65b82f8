#pragma once

#include <QString>

class QLineEdit;

namespace kx {

// A field shows the stored value after the user's own edit only when it
// differs from what it shows, so the echo keeps cursor and undo. A refresh
// from a store goes through Eingabeschutz instead.
namespace TextAbgleich {

void zeige(QLineEdit* feld, const QString& text);

} // namespace TextAbgleich
} // namespace kx
