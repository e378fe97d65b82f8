#include "base/HeapArenen.h"

#include <QByteArray>
#include <QtGlobal>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace kx {

namespace {

// Measured with the main window bench: one shared heap took half the
// processor time of the load and of the filled window; two or four heaps
// gave no shorter wall time.
constexpr int arenen = 1;

bool vomBenutzerGesetzt()
{
    return qEnvironmentVariableIsSet("MALLOC_ARENA_MAX") || qgetenv("GLIBC_TUNABLES").contains("glibc.malloc.arena_max");
}

} // namespace

void HeapArenen::festlegen()
{
#ifdef __GLIBC__
    if (!vomBenutzerGesetzt())
        mallopt(M_ARENA_MAX, arenen);
#endif
}

} // namespace kx
