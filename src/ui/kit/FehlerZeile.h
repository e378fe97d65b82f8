#pragma once

#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QWidget;

namespace kx::FehlerZeile {

// A red line for the failure of an action, hidden until there is one; it
// belongs right below the action so the user sees it where they clicked.
QLabel* neu(const QString& name, QWidget* parent = nullptr);

// Shows the text on the line, or hides the line for none (a later success).
std::function<void(const std::optional<QString>& text)> melder(QLabel* zeile);

} // namespace kx::FehlerZeile
