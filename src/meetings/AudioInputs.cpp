/*
 * Builds the device list for the input picker. available() opens a connection of its own, fetches
 * the sources, turns them into Device values and sorts them; laden() runs that blocking call as a
 * pool job and awaits its future.
 */
#include "meetings/AudioInputs.h"

#include "base/Fadenpool.h"
#include "meetings/PulseVerbindung.h"

#include <QCollator>
#include <QCoroFuture>

#include <algorithm>

namespace kx::AudioInputs {

void sortieren(std::vector<Device>& devices)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(devices.begin(), devices.end(), [&](const Device& a, const Device& b) {
        if (a.isVirtual != b.isVirtual)
            return !a.isVirtual;
        return collator.compare(a.name, b.name) < 0;
    });
}

std::vector<Device> available()
{
    std::vector<PulseVerbindung::Quelle> quellen;
    try {
        PulseVerbindung verbindung("Kontorix-Geraete");
        quellen = verbindung.quellen();
    } catch (const std::exception&) {
        // A failed connection gives the same empty list as a server without inputs, so callers
        // cannot tell the two apart.
        return {};
    }
    std::vector<Device> devices;
    for (const PulseVerbindung::Quelle& q : quellen) {
        // The canceller names its master, not the reverse: if source "b" has echoMaster "a", then
        // "a" is marked.
        const bool mitEcho = std::any_of(quellen.begin(), quellen.end(),
                                         [&](const PulseVerbindung::Quelle& e) { return e.echoMaster == q.name; });
        devices.push_back({q.name, q.beschreibung, !q.hardware, mitEcho});
    }
    sortieren(devices);
    return devices;
}

QCoro::Task<std::vector<Device>> laden()
{
    QFuture<std::vector<Device>> lauf = Fadenpool::allgemein().zukunft(&available);
    co_return co_await lauf;
}

} // namespace kx::AudioInputs
