#pragma once

#include <QIcon>
#include <QString>

namespace kx {

// Icons named by symbol names ("folder", "person.2"): looked up in the
// freedesktop icon theme, with a drawn stand-in where the theme has none.
QIcon symbolIcon(const QString& symbol);

} // namespace kx
