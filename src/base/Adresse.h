#pragma once

#include <QUrl>

#include <optional>

namespace kx::Adresse {

// How an address from a knowledge entry may be opened. Only web and mail
// addresses open directly; a file is shown in the file manager; anything
// else (it can arrive through sync) is not opened.
enum class Oeffnen { direkt, imDateimanager, gesperrt };
Oeffnen oeffnen(const QUrl& url);

// The address of an entry's text when it may be offered at all: it parses
// strictly, names a scheme and is not barred.
std::optional<QUrl> angebot(const QString& text);

} // namespace kx::Adresse
