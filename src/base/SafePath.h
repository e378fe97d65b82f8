#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

// Ids and names that arrive from outside (sync server, LLM, imported files)
// pass through these helpers before they become part of a path, so that
// no such name can reach a file outside the folder meant for it.
namespace kx::SafePath {

// True for a name usable as one entry of a folder: not empty, no "/", "\",
// or NUL, and not ".", ".." or blank, also not once blanks around it are
// taken away.
bool isSafeComponent(QStringView name);

// A name of our own for a working file or folder: the prefix and a fresh
// UUID in capitals ("kontx-mix-1B4E28BA-…").
QString eigenerName(QStringView praefix);
// Whether `name` is such a name to the letter: a file or folder of the
// user's that merely starts the same way never is, so only ours are swept.
bool istEigenerName(QStringView name, QStringView praefix);

// The last component of a name that may be a path with "/" or "\"
// separators ("C:\Daten\Plan.pdf" gives "Plan.pdf"); fallback when that
// is no safe component (empty, ".", "..").
QString lastComponent(QStringView name, const QString& fallback);

// dir joined with a relative path, cleaned; empty when the result would not
// lie strictly inside dir (absolute paths, "..", "\" or NUL included).
QString childPath(const QString& dir, QStringView relative);

// The per-user private folder for temporary files (mode 0700, owned by the
// user, uid in its name) under $XDG_RUNTIME_DIR, else under the temp
// folder; created when missing. Empty, with a reason in error, when it
// cannot be made or when what is there is not private to this user.
[[nodiscard]] QString privateTempDir(QString* error = nullptr);

// A relative $XDG_RUNTIME_DIR names no runtime folder (the XDG rule): it is
// removed from the environment, so that no library makes its runtime
// folder in the working directory. Call it before any thread starts.
void relativenLaufzeitordnerVerwerfen();

// Writes bytes to path atomically (a temporary file in the same folder,
// renamed over path) with mode 0600 from the moment the file is created.
// The folder must exist. False, with a reason in error, on failure; path is
// then untouched.
[[nodiscard]] bool writePrivateFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Gives the entry at from the name to in one step, never replacing what is
// there (a file system without that rename: a second name, then the first
// goes). False, with errno set, when to is taken or the rename fails; from
// then stays as it was.
[[nodiscard]] bool renameNoReplace(const QByteArray& from, const QByteArray& to);

// Moves the entry at from to the first free one of name(1) … name(9), never
// over another (renameNoReplace). The name it took; none when it stays,
// with the reason in German in reason and errno set (ENOENT: nothing was
// there to move).
[[nodiscard]] std::optional<QString> zumFreienNamen(const QString& from, const std::function<QString(int n)>& name,
                                                    QString* reason);

enum class Links { folgen, verweigern };

// The content of the regular file at path (a link to one counts unless
// links are refused), at most maxBytes of it when maxBytes is not negative.
// Anything else there (a folder, a FIFO, a device) is not read at all, so
// that opening it can neither block nor read without end. Nothing, with a
// reason in error, when the path holds no regular file or reading fails.
[[nodiscard]] std::optional<QByteArray> readRegularFile(const QString& path, QString* error = nullptr, qint64 maxBytes = -1,
                                          Links links = Links::folgen);

} // namespace kx::SafePath
