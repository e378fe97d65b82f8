/*
 * Sorts addresses by their scheme alone and lets that ruling decide which entry texts are offered
 * as an address.
 */
#include "base/Adresse.h"

#include <optional>

namespace kx::Adresse {

Oeffnen oeffnen(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http" || scheme == u"https" || scheme == u"mailto")
        return Oeffnen::direkt;
    if (scheme == u"file")
        return Oeffnen::imDateimanager;
    // An address without a scheme ends here too, so a relative one is barred.
    return Oeffnen::gesperrt;
}

std::optional<QUrl> angebot(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || oeffnen(url) == Oeffnen::gesperrt)
        return std::nullopt;
    return url;
}

} // namespace kx::Adresse
