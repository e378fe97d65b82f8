#pragma once

#include <QStringList>

class QWidget;

namespace kx::test {

// Every text a user can read in a widget tree, one line per text, in a
// stable order: siblings top to bottom, then left to right (ties in tree
// order), so a row inserted in its place reads where a freshly built one
// would. Hidden widgets and their children count as absent. Read are label,
// button, field, spin box and combo box texts, tool tips, accessible names
// and descriptions (custom-painted rows and tables carry their text there)
// and the display text, tool tip and screen-reader text and description of
// every index of an item view's model (painted rows carry what they paint
// there).
// Each line names its kind, so a text that moved from a label into a tool tip
// still differs.
QStringList sichtbareTexte(const QWidget& wurzel);

} // namespace kx::test
