#pragma once

#include "base/Date.h"

#include <QString>

#include <optional>

namespace kx {

// One mail as the take-over works with it: read from a mail file or typed
// in by hand (then without date and link).
struct MailBezug {
    QString absender; // the decoded From header as written, trimmed
    QString betreff;
    std::optional<Date> datum; // the moment the mail was read, not the mail's own date
    QString text; // the body as plain text, trimmed and capped
    QString url; // "mid:" link to the message, empty without a message id

    // "Aus Mail", then " von " and the sender when there is one, then " am "
    // and the reading day in the interface's locale when there is a date.
    QString herkunft() const;

    bool operator==(const MailBezug&) const = default;
};

// Why a mail could not be read, as the complete German message for the user.
struct MailFehler {
    QString text;

    bool operator==(const MailFehler&) const = default;
};

} // namespace kx
