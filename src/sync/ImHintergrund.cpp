/*
 * Creates the decoding pool on first call; later calls share it.
 */
#include "sync/ImHintergrund.h"

namespace kx {

Fadenpool* dekodierFaden()
{
    static Fadenpool pool(2, QStringLiteral("Sync-Dekodierer"));
    return &pool;
}

} // namespace kx
