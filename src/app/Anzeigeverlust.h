#pragma once

#include <functional>

namespace kx {

// The display gone under the running program (a logout that ends the X
// server before any signal comes). Qt's xcb platform then says "The X11
// connection broke" on its warning channel and ends the process with
// exit(1) at once (its Wayland platform aborts after a fatal message alike):
// no event, no signal, no return to the event loop. That message is the
// program's last moment, so the guard acts in it: on the UI thread it runs
// `sichern` (close a recording, write what is held, give the folder up),
// then ends the process with _exit and the status `sichern` answers, so no
// destructor runs beside threads still at work.
class Anzeigeverlust {
public:
    // One per process, made after the objects `sichern` uses and gone before them.
    explicit Anzeigeverlust(std::function<int()> sichern);
    ~Anzeigeverlust();
    Anzeigeverlust(const Anzeigeverlust&) = delete;
    Anzeigeverlust& operator=(const Anzeigeverlust&) = delete;
};

} // namespace kx
