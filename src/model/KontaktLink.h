#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace kx::KontaktLink {

// Mail and phone links carry the address and nothing else. Addresses arrive
// through the sync; a "mailto:" with parameters could make a mail program
// attach local files, so anything beyond a plain address gets no link.

// "mailto:" with the address as stored, when it is a plain address (no "?",
// "&", "/", "\", "#", "%", blanks or control characters); none otherwise.
std::optional<QUrl> mail(const QString& adresse);

// "tel:" with the number without its whitespace, when what is left holds
// digits and "+ * # - ( ) ." alone (at least one digit); none otherwise.
std::optional<QUrl> telefon(const QString& nummer);

} // namespace kx::KontaktLink
