#pragma once

#include "base/AtomicFile.h"
#include "base/JsonCoding.h"
#include "base/ParallelFor.h"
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

    // The file a load decoded; prepare() then finds its records in it.
    void loaded(std::shared_ptr<StoreFileSource> source);

    // Finds each record of a freshly loaded list in the loaded file: a
    // record whose encoding is byte for byte an element there needs no
    // encoding on the next save.
    template<class T> void prepare(const RecordList<T>& list)
    {
        std::lock_guard lock(m_mutex);
        const auto spans = m_source ? m_source->takeSpans() : std::vector<JsonElementSpan>{};
        if (spans.empty())
            return;
        std::unordered_multimap<std::size_t, const JsonElementSpan*> byHash;
        byHash.reserve(spans.size());
        for (const auto& span : spans)
            byHash.emplace(span.hash, &span);
        std::vector<std::optional<Entry>> found(list.size());
        parallelFor(list.size(), [&](std::size_t i) {
            JsonWriter w;
            JsonCodec<T>::write(w, list[i]);
            if (w.failed())
                return;
            const QByteArrayView text = w.text();
            const std::size_t hash = qHash(text);
            QByteArray inFile;
            const auto [from, to] = byHash.equal_range(hash);
            for (auto it = from; it != to; ++it) {
                const JsonElementSpan& span = *it->second;
                if (span.length == text.size() && m_source->read(span.offset, span.length, inFile) && inFile == text) {
                    found[i] = Entry{list.shared(i), span.offset, span.length, hash};
                    return;
                }
            }
        });
        m_entries.clear();
        for (auto& entry : found)
            if (entry)
                m_entries.try_emplace(entry->record.get(), std::move(*entry));
    }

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
            const auto put = [&](const QByteArray& bytes) {
                at += bytes.size();
                return out.write(bytes);
            };
            static const QByteArray open("["), comma(","), close("]");
            if (!put(open))
                return false;
            QByteArray copied;
            // Records to encode go in windows, side by side, so that a whole
            // encoding holds no more than a window's texts at once.
            const std::size_t window = std::max<std::size_t>(8, 2 * poolThreads());
            for (std::size_t begin = 0; begin < list.size();) {
                std::vector<const Entry*> known;
                std::vector<std::size_t> fresh;
                std::size_t end = begin;
                for (; end < list.size() && fresh.size() < window; ++end) {
                    known.push_back(copies ? map.find(list.shared(end).get()) : nullptr);
                    if (!known.back())
                        fresh.push_back(end);
                }
                std::vector<QByteArray> texts(fresh.size());
                std::vector<QString> failures(fresh.size());
                parallelFor(fresh.size(), [&](std::size_t k) {
                    JsonWriter w;
                    JsonCodec<T>::write(w, list[fresh[k]]);
                    if (w.failed())
                        failures[k] = w.failure();
                    else
                        texts[k] = w.takeBytes();
                });
                for (const QString& f : failures) {
                    if (!f.isEmpty()) {
                        failure = f;
                        return false;
                    }
                }
                for (std::size_t i = begin, k = 0; i < end; ++i) {
                    if (i && !put(comma))
                        return false;
                    const Entry* old = known[i - begin];
                    if (old && !(map.m_source->read(old->offset, old->length, copied) && qHash(copied) == old->hash)) {
                        copyFailed = true;
                        return false;
                    }
                    const QByteArray text = old ? copied : std::exchange(texts[k++], {});
                    entries.push_back({list.shared(i), at, text.size(), old ? old->hash : qHash(text)});
                    if (!put(text))
                        return false;
                }
                begin = end;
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
