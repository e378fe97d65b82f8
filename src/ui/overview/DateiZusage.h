#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QMimeData;
class QObject;

namespace kx {

// A file that a drag only promises. Mail programs and browsers hand over a
// promise to write a file in place of the file: a `file:` address in
// "application/x-moz-file-promise-url", or the X direct-save protocol
// (XdndDirectSave0). Each received promise lands in a folder of its own,
// "kontx-drop-<UUID>" under the temporary folder, so the same mail dropped
// twice gives two files. Nothing is ever downloaded: a promise of another
// scheme is refused.
namespace DateiZusage {

inline constexpr auto mozUrlFormat = "application/x-moz-file-promise-url";
inline constexpr auto mozNameFormat = "application/x-moz-file-promise-dest-filename";
inline constexpr auto direktSpeichernFormat = "XdndDirectSave0";
// A promised file larger than this is not taken (the text reader takes no more).
inline constexpr qint64 maxBytes = 256LL * 1024 * 1024;

struct Empfang {
    QString datei;  // the received file; empty when nothing came
    QString fehler; // German reason when nothing came
    bool fremd = false; // the promise names no file on this computer
    int pruefungen = 0; // checks until a file written by the source was whole
};

// True when the drag carries a promise of a form taken here (direct save
// only on X11).
bool angeboten(const QMimeData* daten);

// The promise's address and file name as far as the drag names them, for the log.
QStringList namen(const QMimeData& daten);

// Receives the promised file of a drop. Call it while the drop is
// delivered: the direct-save source is asked then. `fertig` runs later in
// the thread of `kontext`, unless that is gone; copying runs on the pool.
void empfangen(const QMimeData& daten, QObject* kontext, std::function<void(const Empfang&)> fertig);

// Copies the file behind a `file:` address (a regular file, not a link, at
// most maxBytes) into a new drop folder; `wunschName` names the copy when it
// is a safe file name. Any thread.
Empfang kopieren(const QUrl& quelle, const QString& wunschName);

// Waits for a file that a source writes after the drop: it is taken once it
// is a regular file of at least one byte whose size stayed the same over two
// checks, 0.25 s apart; after 61 checks whatever is there is taken. Reports
// in the thread of `kontext`.
void wartenAuf(const QString& pfad, QObject* kontext, std::function<void(const Empfang&)> fertig);

// A new, private folder "kontx-drop-<UUID>" in the temporary folder; empty,
// with a reason in fehler, when it cannot be made.
QString neuerOrdner(QString* fehler);

} // namespace DateiZusage

} // namespace kx
