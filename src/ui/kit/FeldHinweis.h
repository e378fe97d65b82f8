#pragma once

#include <QString>

class QWidget;

namespace kx::FeldHinweis {

// A short message right under a field, inside its window: what the field
// did not take and why. It stays until the user types in the field again,
// another message comes, or some seconds pass; a tool tip would vanish with
// the very key release or focus change that brought it.
void zeigen(QWidget* feld, const QString& text);
void verbergen(const QWidget* feld);

// The message shown at the field now; empty when there is none.
QString text(const QWidget* feld);

} // namespace kx::FeldHinweis
