#pragma once

#include <QString>

namespace kx {

// Memory that runs out. Where a failure is expected and handled (a store's
// load: the store stays locked and says so, the file untouched), a failed
// allocation throws std::bad_alloc as usual. Anywhere else (the UI thread
// reading an icon, a widget, a pool task) the state it leaves half made
// cannot be trusted and no later step may write it: the process writes the
// message to its error output and ends at once with `status`, before any
// destructor or save runs. The files stay as last written. A crash while no
// memory is left, or while another thread ends for the shortage, ends the
// same way (Qt takes malloc's null without a check in places).
class Speichermangel {
public:
    static constexpr int status = 71; // sysexits' EX_OSERR

    // First thing in main(), before any thread starts.
    static void einrichten();

    // The message in the user's language, once translations are installed;
    // kept in room of its own so that the end needs no memory.
    static void meldungUebersetzen();

    // The message as the program ends with it, in the current language.
    static QString meldung();

    // While one lives, this thread handles a failed allocation itself.
    class Erwartet {
    public:
        Erwartet();
        ~Erwartet();
        Erwartet(const Erwartet&) = delete;
        Erwartet& operator=(const Erwartet&) = delete;
    };
    // Room kept while work runs whose failure is expected, given back when
    // it ends: handing its result over allocates a little, and work that
    // succeeded with the last of the memory would end the process there.
    // Made and given back on the same thread, so that the thread's heap
    // holds the room for that hand-over.
    class Rueckhalt {
    public:
        Rueckhalt();
        ~Rueckhalt();
        Rueckhalt(const Rueckhalt&) = delete;
        Rueckhalt& operator=(const Rueckhalt&) = delete;

    private:
        void* m_raum;
    };
    // Whether the calling thread is inside an Erwartet (the pool's helpers
    // of such a thread take it over).
    static bool erwartet();
};

} // namespace kx
