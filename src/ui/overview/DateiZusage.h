#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <functional>

class QMimeData;
class QObject;

namespace kx {

// A file that a drag only promises. Mail programs and browsers hand over a
// promise to write a file in place of the file: a `file:` address in
// "application/x-moz-file-promise-url", or the X direct-save protocol
// (XdndDirectSave0). Each received promise lands in a folder of its own,
// "kontx-drop-<UUID>" under the temporary folder, so the same mail dropped
// twice gives two files. The file is opened once, without following links,
// checked on that descriptor (a regular file on a real file system, within
// the size bound) and read from it; its folder is removed once its content
// is in hand. Nothing is ever downloaded: a promise of another scheme or of
// another computer is refused.
namespace DateiZusage {

inline constexpr auto mozUrlFormat = "application/x-moz-file-promise-url";
inline constexpr auto mozNameFormat = "application/x-moz-file-promise-dest-filename";
inline constexpr auto direktSpeichernFormat = "XdndDirectSave0";

// How long a file written by the source is waited for, and how large a
// promised file may be (the text reader takes no more). Settable for tests.
struct Grenzen {
    int pruefungen = 61;
    std::chrono::milliseconds abstand{250};
    qint64 maxBytes = 256LL * 1024 * 1024;
};
const Grenzen& grenzen();
void setGrenzen(const Grenzen& grenzen);

struct Empfang {
    QString datei;      // where the file was received (gone once read); empty when nothing came
    QByteArray inhalt;  // its content, read from the descriptor that was checked
    QString fehler;     // German reason when nothing came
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
// the thread of `kontext`, unless that is gone; reading runs on the pool.
void empfangen(const QMimeData& daten, QObject* kontext, std::function<void(const Empfang&)> fertig);

// Copies the file behind a `file:` address of this computer (a regular
// file on a real file system, not a link, within the size bound) into a
// new drop folder; `wunschName` names the copy when it makes a file name.
// Any thread.
Empfang kopieren(const QUrl& quelle, const QString& wunschName);

// Waits for a file that a source writes after its "S": it is taken once it
// is a regular file of at least one byte, held open for writing by no one,
// whose size stayed the same over two checks. A link, a file over the size
// bound, and one still empty, growing or being written at the last check
// are refused. Reports in the thread of `kontext`.
void wartenAuf(const QString& pfad, QObject* kontext, std::function<void(const Empfang&)> fertig);

// A new, private folder "kontx-drop-<UUID>" in the temporary folder; empty,
// with a reason in fehler, when it cannot be made.
[[nodiscard]] QString neuerOrdner(QString* fehler);

// The offered name as a file name: control characters dropped, the last
// path component only, cut to 255 bytes keeping its extension; `ersatz`
// when nothing usable is left.
QString dateiname(QStringView angeboten, const QString& ersatz);

// Removes the drop folders of this user that a crash or a kill left behind:
// those not changed for `alter`. Links and other users' folders stay.
void alteOrdnerEntfernen(std::chrono::seconds alter);

} // namespace DateiZusage

} // namespace kx
