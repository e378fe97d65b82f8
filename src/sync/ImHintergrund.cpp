#include "sync/ImHintergrund.h"

#include <QThreadPool>

namespace kx {

QThreadPool* dekodierFaden()
{
    static QThreadPool pool;
    static const bool eingerichtet = [] {
        pool.setMaxThreadCount(2);
        pool.setObjectName(QStringLiteral("Sync-Dekodierer"));
        return true;
    }();
    Q_UNUSED(eingerichtet);
    return &pool;
}

} // namespace kx
