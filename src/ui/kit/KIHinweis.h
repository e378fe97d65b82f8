#pragma once

#include <QString>

#include <optional>

class QAction;
class QWidget;

namespace kx {

// The missing-LLM-access hint on a control that starts LLM work: while AI
// functions are off or no provider is configured, the control's tooltip is
// the hint, followed by the control's own tooltip; otherwise only its own.
// It neither hides nor disables anything. Call it again whenever the
// control is brought up to date, after setting the control's own tooltip.
void kiHinweis(QWidget* control);
void kiHinweis(QAction* action);

// The tooltip for a control whose own tooltip is `eigener`, given the hint
// that applies now (none while AI can run).
QString kiHinweisTipp(const QString& eigener, const std::optional<QString>& hinweis);

} // namespace kx
