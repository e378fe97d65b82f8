#pragma once

#include "stores/StoreWriter.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace kx {

// What every store that keeps a file tells of its saving, so that a screen
// follows any of them one way: whether its changes reach the disk, and when
// that changes.
class SpeicherStelle : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString ladeFehler READ ladeFehlerText NOTIFY geladen)
    Q_PROPERTY(QString speicherFehler READ speicherFehlerText NOTIFY speicherFehlerChanged)
public:
    using QObject::QObject;

    // The writer of the file, for observing finished writes.
    virtual const StoreWriter& writer() const = 0;
    // Set while the file did not load; while set, nothing is written. None
    // for a file that never locks its saving.
    virtual const std::optional<QString>& ladeFehler() const;
    // The failure of the last save, none once a save succeeded again.
    const std::optional<QString>& speicherFehler() const { return writer().failure(); }

    // For the second half of a step across two files: calls danach once
    // everything submitted to the writer so far is written without a failure,
    // at once when nothing is under way. After a failed write it waits for a
    // later one that succeeds; never while saving is locked. Nothing is called
    // once kontext is gone. danach may run as the store goes (its last write
    // is flushed then), so it reads nothing of the store.
    void nachErfolg(QObject* kontext, std::function<void()> danach) const;

    QString ladeFehlerText() const { return ladeFehler().value_or(QString()); }
    QString speicherFehlerText() const { return speicherFehler().value_or(QString()); }

Q_SIGNALS:
    void speicherFehlerChanged();
    // The file's content has been taken over (records, load error); sent
    // once per load, for lists to build themselves afresh.
    void geladen();
};

} // namespace kx
