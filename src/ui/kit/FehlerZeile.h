#pragma once

#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QWidget;

namespace kx::FehlerZeile {

// Takes the failure of an action to show, or none to clear it.
using Melder = std::function<void(const std::optional<QString>& text)>;

// A red line for the failure of an action, hidden until there is one; it
// belongs right below the action so the user sees it where they clicked.
QLabel* neu(const QString& name, QWidget* parent = nullptr);

// Shows the text on the line, or hides the line for none (a later success).
Melder melder(QLabel* zeile);

// Shows the text on the line until the user next types within `bereich`:
// for a failure that no single change of the area answers.
void bisZurEingabe(QLabel* zeile, const QWidget* bereich, const QString& text);

} // namespace kx::FehlerZeile
