/*
 * Builds mail and phone links from stored text. Each entry point checks the characters first and
 * passes only accepted text on to the shared URL builder; one bad character refuses the whole text
 * instead of being dropped.
 */
#include "model/KontaktLink.h"

#include <algorithm>

namespace kx::KontaktLink {

namespace {

QUrl kontaktUrl(const QString& schema, const QString& ziel)
{
    QUrl url;
    url.setScheme(schema);
    // Decoded mode takes the text literally, so a "#" in a phone number becomes part of the path
    // and starts no fragment.
    url.setPath(ziel, QUrl::DecodedMode);
    return url;
}

bool erlaubtImMail(QChar c)
{
    static const QString verboten = QStringLiteral("?&/\\#%");
    return !c.isSpace() && c.category() != QChar::Other_Control && c.category() != QChar::Other_Format
        && !verboten.contains(c);
}

} // namespace

std::optional<QUrl> mail(const QString& adresse)
{
    // all_of is true for an empty range, so an empty address needs its own test.
    if (adresse.isEmpty() || !std::all_of(adresse.begin(), adresse.end(), erlaubtImMail))
        return std::nullopt;
    const QUrl url = kontaktUrl(QStringLiteral("mailto"), adresse);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

std::optional<QUrl> telefon(const QString& nummer)
{
    QString ohneLuecken;
    for (const QChar c : nummer)
        if (!c.isSpace())
            ohneLuecken += c;
    static const QString zeichen = QStringLiteral("+*#-().");
    bool ziffer = false;
    for (const QChar c : ohneLuecken) {
        if (c >= u'0' && c <= u'9')
            ziffer = true;
        else if (!zeichen.contains(c))
            return std::nullopt;
    }
    // The loop also lets through an empty string or punctuation alone, such as "+()".
    if (!ziffer)
        return std::nullopt;
    const QUrl url = kontaktUrl(QStringLiteral("tel"), ohneLuecken);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

} // namespace kx::KontaktLink
