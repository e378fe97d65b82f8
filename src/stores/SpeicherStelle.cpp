#include "stores/SpeicherStelle.h"

#include <QPointer>

namespace kx {

const std::optional<QString>& SpeicherStelle::ladeFehler() const
{
    static const std::optional<QString> keiner;
    return keiner;
}

void SpeicherStelle::nachErfolg(QObject* kontext, std::function<void()> danach) const
{
    if (ladeFehler())
        return; // nothing of this store reaches the disk
    if (writer().idle() && !writer().failure()) {
        danach();
        return;
    }
    // One watcher per step: its connection ends with it, once run or with the context.
    auto* waechter = new QObject(kontext);
    const QPointer<const StoreWriter> w(&writer());
    connect(w, &StoreWriter::written, waechter, [w, waechter, danach = std::move(danach)]() mutable {
        if (!w || !w->idle() || w->failure())
            return; // a failed write waits for a later one that succeeds
        auto lauf = std::move(danach);
        disconnect(w, nullptr, waechter, nullptr);
        waechter->deleteLater();
        lauf();
    });
}

} // namespace kx
