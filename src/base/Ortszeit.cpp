#include "base/Ortszeit.h"

#include <QtGlobal>

#include <ctime>

namespace kx {

std::optional<QByteArray> Ortszeit::tzFuer(const std::optional<QByteArray>& tz)
{
    if (tz)
        return std::nullopt;
    // The leading colon is glibc's form for a zone file; Qt reads this very
    // value as "the system's zone" too.
    return QByteArray(":/etc/localtime");
}

void Ortszeit::festlegen()
{
    const std::optional<QByteArray> jetzt =
        qEnvironmentVariableIsSet("TZ") ? std::optional(qgetenv("TZ")) : std::nullopt;
    if (const auto neu = tzFuer(jetzt)) {
        qputenv("TZ", *neu);
        tzset();
    }
}

} // namespace kx
