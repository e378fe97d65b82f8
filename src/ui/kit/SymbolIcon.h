#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace kx {

// Icons named by the symbol names the screens use ("folder", "person.2"):
// looked up through one table in the freedesktop icon theme, some simple
// shapes drawn by the kit itself, and a drawn stand-in for everything else,
// so no button is ever blank. Disabled, the icon is drawn faded.
QIcon symbolIcon(const QString& symbol);

// The symbol at the given size in pixels, painted in one colour (symbolic
// icons take the colour of the text they stand beside).
QPixmap symbolPixmap(const QString& symbol, int pixels, const QColor& colour, qreal devicePixelRatio = 1.0);

// How many pictures of its symbols the kit has drawn itself so far (a
// measure for tests: a drawing is made only where a picture needs it).
int symbolZeichnungen();

// Every symbol name the table knows (tests render each one).
QStringList knownSymbols();

} // namespace kx
