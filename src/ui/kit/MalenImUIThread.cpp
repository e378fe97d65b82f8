// The UI thread paints alone.
//
// Qt's raster engine splits a translucent or gradient fill of more than
// about a hundred rows (and large image conversions and scalings) across
// Qt's global thread pool and waits for the pieces, unless the painting
// thread is one of that pool's own. On the UI thread this cost more than it
// gave: handing the pieces over and waking the threads took longer than the
// fill (a status change on a large project screen: 14 ms with it, 6–8 ms
// without), a busy machine kept the woken threads waiting for a core, and
// while the program's own work filled the pool (stores loading, the sync
// unwrapping answers) every such paint waited for that work to end.
//
// So the UI thread counts as one of the pool's own threads, the one answer
// Qt asks for to paint in place; for every other thread Qt answers itself.
// The program is linked so that this definition comes before Qt's.

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <dlfcn.h>

namespace {

using Frage = bool (*)(const QThreadPool*, const QThread*);

// Qt's own answer, the next definition after this one.
Frage qtsAntwort()
{
    static const Frage frage = reinterpret_cast<Frage>(::dlsym(RTLD_NEXT, "_ZNK11QThreadPool8containsEPK7QThread"));
    return frage;
}

} // namespace

bool QThreadPool::contains(const QThread* thread) const
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (thread && app && thread == app->thread())
        return true;
    const Frage frage = qtsAntwort();
    return frage && frage(this, thread);
}
