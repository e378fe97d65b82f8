#pragma once

#include "base/AtomicFile.h"
#include "base/JsonCoding.h"
#include "stores/RecordList.h"
#include "stores/StoreFileSource.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

namespace kx {

// Remembers where the text of each record of the last loaded or saved list
// lies in the store file it came from. Records in a RecordList never change
// in place, so a record that is still the same shared record has that text:
// a save after one change encodes that one record and copies the others
// from the open file, without holding any record's text in memory. The
// copied text must still be what was written: a file changed meanwhile, or
// a copy that reads short or other bytes, makes the save encode everything.
class RecordFileMap {
public:
    // Fills a new file; false stops the write.
    using Filler = std::function<bool(AtomicFile&)>;
    // Writes a new file by the store's scheme; false with the reason. On
    // success `written` is the new file, held open, when it can be had.
    using FileWriter = std::function<bool(const Filler&, QString* reason, std::shared_ptr<StoreFileSource>* written)>;

    // A freshly loaded list: where its records lie is known only once a
    // save has written them.
    void loaded();

    // Writes the list through writeFile, byte for byte what encoding the
    // whole list gives. None on success; else the reason, and what was
    // remembered stays as it was.
    template<class T> std::optional<QString> save(const RecordList<T>& list, const FileWriter& writeFile)
    {
        std::lock_guard lock(m_mutex);
        Writing<T> writing{*this, list};
        const bool copies = !m_entries.empty() && m_source && m_source->unchanged();
        std::shared_ptr<StoreFileSource> written;
        QString reason;
        bool ok = writeFile([&](AtomicFile& out) { return writing.fill(out, copies); }, &reason, &written);
        if (!ok && writing.copyFailed) {
            // The file is not what the store wrote: nothing of it can be trusted.
            forget();
            ok = writeFile([&](AtomicFile& out) { return writing.fill(out, false); }, &reason, &written);
        }
        if (!ok)
            return writing.failure.isEmpty() ? reason : writing.failure;
        m_source = std::move(written);
        m_entries.clear();
        if (m_source)
            for (auto& entry : writing.entries)
                m_entries.try_emplace(entry.record.get(), std::move(entry));
        return std::nullopt;
    }

    // Records whose text the next save copies.
    std::size_t known() const;

private:
    struct Entry {
        std::shared_ptr<const void> record; // keeps the key's record alive
        qint64 offset = 0;
        qint64 length = 0;
        std::size_t hash = 0;
    };

    // One attempt at writing a list.
    template<class T> struct Writing {
        RecordFileMap& map;
        const RecordList<T>& list;
        std::vector<Entry> entries; // where each record went in the new file
        QString failure;            // a record that cannot be encoded
        bool copyFailed = false;

        bool fill(AtomicFile& out, bool copies)
        {
            entries.clear();
            entries.reserve(list.size());
            qint64 at = 0;
            const auto put = [&](QByteArrayView bytes) {
                at += bytes.size();
                return out.write(bytes);
            };
            static const QByteArray open("["), comma(","), close("]");
            if (!put(open))
                return false;
            // One record's text at a time, written as soon as it is made: a
            // save that encodes every record (the first after a load) holds
            // no more than the largest record's text.
            // One writer for all records: it keeps the room the largest took.
            JsonWriter w;
            QByteArray copied;
            for (std::size_t i = 0; i < list.size(); ++i) {
                if (i && !put(comma))
                    return false;
                QByteArrayView text;
                std::size_t hash = 0;
                if (const Entry* old = copies ? map.find(list.shared(i).get()) : nullptr) {
                    if (!(map.m_source->read(old->offset, old->length, copied) && qHash(copied) == old->hash)) {
                        copyFailed = true;
                        return false;
                    }
                    text = copied;
                    hash = old->hash;
                } else {
                    w.clear();
                    JsonCodec<T>::write(w, list[i]);
                    if (w.failed()) {
                        failure = w.failure();
                        return false;
                    }
                    text = w.text();
                    hash = qHash(text);
                }
                entries.push_back({list.shared(i), at, text.size(), hash});
                if (!put(text))
                    return false;
            }
            return put(close);
        }
    };

    const Entry* find(const void* record) const
    {
        const auto found = m_entries.find(record);
        return found == m_entries.end() ? nullptr : &found->second;
    }
    void forget();

    mutable std::mutex m_mutex;
    std::shared_ptr<StoreFileSource> m_source;
    std::unordered_map<const void*, Entry> m_entries;
};

} // namespace kx
