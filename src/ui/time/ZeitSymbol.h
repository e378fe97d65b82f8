#pragma once

#include "ui/kit/Kit.h"

#include <QString>

class QAction;
class QLabel;
class QMenu;
class QWidget;

namespace kx {

// Symbols of the time panels: beside texts, and on menu entries.
namespace ZeitSymbol {

// The symbol in a role colour, sized like text of the given points.
QLabel* label(const QString& symbol, Kit::Role rolle, int punkte, QWidget* parent);

// A menu entry with a kit symbol; the symbol's name stays on the entry as
// its "symbol" property, so a check mark can be read back.
QAction* eintrag(QMenu* menu, const QString& symbol, const QString& text);

} // namespace ZeitSymbol
} // namespace kx
