#pragma once

#include "stores/StoreFile.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace kx {

// What the project, session and people stores share: their file, the change
// counter that the sync watches, the load error that locks saving, and the
// failure of the last save.
class Store : public QObject {
    Q_OBJECT
    Q_PROPERTY(qint64 changeCounter READ changeCounter NOTIFY changeCounterChanged)
    Q_PROPERTY(QString ladeFehler READ ladeFehlerText CONSTANT)
    Q_PROPERTY(QString speicherFehler READ speicherFehlerText NOTIFY speicherFehlerChanged)
public:
    ~Store() override;

    // Counted changes since the store was created.
    qint64 changeCounter() const { return m_changeCounter; }
    // Set only while loading; while set, nothing of this store is written.
    const std::optional<QString>& ladeFehler() const { return m_file.ladeFehler(); }
    // The failure of the last save, none once a save succeeded again.
    const std::optional<QString>& speicherFehler() const { return m_file.writer().failure(); }

    QString ladeFehlerText() const { return ladeFehler().value_or(QString()); }
    QString speicherFehlerText() const { return speicherFehler().value_or(QString()); }

    // Where the store keeps its file.
    QString filePath() const { return m_file.path(); }
    // Blocks until the last change is written (or its write has failed).
    void flush() { m_file.flush(); }
    // The writer of the store's file, for observing finished writes.
    const StoreWriter& writer() const { return m_file.writer(); }

Q_SIGNALS:
    void changeCounterChanged(qint64 changeCounter);
    void speicherFehlerChanged();
    // Which records a change touched, by id, so a list updates only their
    // rows. An operation on many records sends one signal with all their ids.
    void recordsInserted(const QStringList& ids);
    void recordsChanged(const QStringList& ids);
    void recordsRemoved(const QStringList& ids);

protected:
    Store(StoreFileSpec layout, QObject* parent);

    StoreFile& file() { return m_file; }
    void countChange();
    // Counts several changes at once and tells the watchers once.
    void countChanges(int count);

private:
    StoreFile m_file;
    qint64 m_changeCounter = 0;
};

} // namespace kx
