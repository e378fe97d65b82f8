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

// Remembers the JSON text of every record of the last saved list. Records
// in a RecordList never change in place, so a record that is still the same
// shared record needs no second encoding: a save after one change encodes
// that one record and reuses the text of all others. Long texts within a
// record (embedded files) come from the shared JsonTextCache as pieces of
// their own, so a changed record does not encode or copy them again.
class RecordJsonCache {
public:
    // The list as the pieces of one JSON array, byte for byte what encoding
    // the whole list gives. None, with the reason, when a record cannot be
    // encoded; the cache then stays as it was.
    template<class T> std::optional<JsonPieces> encode(const RecordList<T>& list, QString* reason)
    {
        std::lock_guard lock(m_mutex);
        std::vector<JsonPieces> texts(list.size());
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
            w.setLongTextsAsPieces(true);
            JsonCodec<T>::write(w, list[missing[k]]);
            if (w.failed())
                failures[k] = w.failure();
            else
                texts[missing[k]] = w.takePieces();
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
        JsonPieces text;
    };

    static JsonPieces arrayPieces(std::vector<JsonPieces> texts);

    std::mutex m_mutex;
    std::unordered_map<const void*, Entry> m_entries;
};

} // namespace kx
