#pragma once

#include <QString>

class QAbstractButton;
class QWidget;

namespace kx {

// A field that reads what is typed only when it is taken (a number, a date)
// and takes nothing from text that does not read. Such text must not vanish
// under a sheet's accepting action: the action waits until it is corrected.
class LesendesFeld {
public:
    // Typed text the field could not read: what it holds now, or what it
    // held when it was left (it then shows its value again). Empty when all
    // that was typed was read, or the user gave it up with Escape.
    virtual QString ungelesen() const = 0;
    // Puts that text back into the field with its message and gives the field the keyboard.
    virtual void ungelesenZeigen() = 0;

protected:
    ~LesendesFeld() = default;
};

namespace UngelesenerText {

// The first shown field in `bereich` holding unread text is shown with it,
// its message and the keyboard; true when there was one, so that the caller
// does not act.
bool aufhalten(QWidget* bereich);

// The button's click (mouse, space, its shortcut) acts only while no field
// in `bereich` (by default the button's window) holds unread text; else that
// field is shown and the click does nothing.
void schuetzen(QAbstractButton* knopf, QWidget* bereich = nullptr);

} // namespace UngelesenerText

} // namespace kx
