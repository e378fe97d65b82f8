#pragma once

#include "documents/MailBezug.h"

#include <QByteArrayView>
#include <QString>

#include <stop_token>
#include <variant>

// Reads a saved mail (RFC 5322 with MIME, as a mail program writes an .eml
// file) into a MailBezug. Every failure comes back as a MailFehler with the
// German message; nothing throws, and crafted input is bounded: every scan
// is linear and counted against a work budget, parts are followed at most
// maxTiefe levels deep, files read up to maxDatei bytes. Pure and
// thread-safe: callers run it off the UI thread and may stop it through
// `halt`, which the reader checks at every step of its budget.
namespace kx::MailLeser {

using Ergebnis = std::variant<MailBezug, MailFehler>;

constexpr int maxTiefe = 32;
constexpr qint64 maxDatei = 64LL * 1024 * 1024; // what lies beyond is not read

// The mail in these bytes, CRLF, LF or CR line ends; `datum` is now.
// A stopped read answers abgebrochen().
Ergebnis lesen(QByteArrayView bytes, std::stop_token halt = {});
// The mail in the file; "Mail-Datei nicht lesbar: " and the reason when
// the file cannot be read.
Ergebnis ausDatei(const QString& pfad, std::stop_token halt = {});
// The answer of a read stopped through its token.
MailFehler abgebrochen();
// The "mid:" link (RFC 2392) of a message id given without angle brackets;
// empty for an empty id.
QString link(const QString& messageId);

} // namespace kx::MailLeser
