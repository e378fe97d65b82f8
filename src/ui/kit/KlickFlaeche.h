#pragma once

class QAbstractButton;
class QColor;
class QKeyEvent;
class QPainter;
class QPalette;
class QRectF;
class QWidget;

namespace kx::KlickFlaeche {

// A row or card that acts on a click anywhere on it acts alike from the
// keyboard: it takes Tab focus, Space or Return acts, and a ring shows the focus.

// Space, Return or Enter: the keys that act on a focused clickable area.
bool istAusloeser(const QKeyEvent* event);
// A button that stands for a whole row or tile: Return and Enter click it as
// Space does (a bare QAbstractButton takes Space only and leaves the others to
// its window). True when the key was taken; a key press handler passes the
// key on otherwise.
bool eingabeKlickt(QAbstractButton& knopf, const QKeyEvent* event);
// A choice among several in a dialog (a template, a kind): Return and Enter
// choose it first, as a click does, unless it is chosen already; the key
// then goes on to the dialog's default button, which acts on this choice,
// not on one chosen before.
void eingabeWaehlt(QAbstractButton& wahl, const QKeyEvent* event);
// The accent ring inside the widget's rounded shape while it has the keyboard.
void fokusRing(QPainter& painter, const QWidget* widget, double radius);
// The same ring inside one rounded area, e.g. the current row of a list.
void fokusRing(QPainter& painter, const QRectF& flaeche, const QPalette& palette, double radius);
// On a fill of a signal colour (a warning banner) the accent is lost: there the
// ring takes the colour of the text on that fill, a little in from the edge.
void fokusRingAufFarbe(QPainter& painter, const QWidget* widget, const QColor& textFarbe, double radius);

} // namespace kx::KlickFlaeche
