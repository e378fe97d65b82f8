#pragma once

#include "base/JsonCoding.h"
#include "base/ParallelFor.h"
#include "stores/RecordList.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

namespace kx {

// A file's JSON text as consecutive pieces, written one after the other.
using JsonPieces = std::vector<QByteArray>;

// Remembers the JSON text of every record of the last saved list. Records
// in a RecordList never change in place, so a record that is still the same
// shared record needs no second encoding: a save after one change encodes
// that one record and reuses the text of all others.
class RecordJsonCache {
public:
    // The list as the pieces of one JSON array, byte for byte what encoding
    // the whole list gives. None, with the reason, when a record cannot be
    // encoded; the cache then stays as it was.
    template<class T> std::optional<JsonPieces> encode(const RecordList<T>& list, QString* reason)
    {
        std::lock_guard lock(m_mutex);
        std::vector<QByteArray> texts(list.size());
        std::vector<std::size_t> missing;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const auto found = m_entries.find(list.shared(i).get());
            if (found != m_entries.end())
                texts[i] = found->second.text;
            else
                missing.push_back(i);
        }
        std::vector<QString> failures(missing.size());
        parallelFor(missing.size(), [&](std::size_t k) {
            JsonWriter w;
            JsonCodec<T>::write(w, list[missing[k]]);
            if (w.failed())
                failures[k] = w.failure();
            else
                texts[missing[k]] = w.takeBytes();
        });
        for (const auto& failure : failures) {
            if (!failure.isEmpty()) {
                if (reason)
                    *reason = failure;
                return std::nullopt;
            }
        }
        std::unordered_map<const void*, Entry> entries;
        entries.reserve(list.size());
        for (std::size_t i = 0; i < list.size(); ++i)
            entries.try_emplace(list.shared(i).get(), Entry{list.shared(i), texts[i]});
        m_entries = std::move(entries);
        return arrayPieces(std::move(texts));
    }

private:
    struct Entry {
        std::shared_ptr<const void> record; // keeps the key's record alive
        QByteArray text;
    };

    static JsonPieces arrayPieces(std::vector<QByteArray> texts);

    std::mutex m_mutex;
    std::unordered_map<const void*, Entry> m_entries;
};

} // namespace kx
