#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <mutex>
#include <unordered_map>

namespace kx {

// The JSON text of long strings (embedded files as Base64), encoded once
// and shared by every later save that writes the same string.
//
// An entry keeps a copy of its string. Shared string data never changes in
// place (a change detaches first), so a string whose data is the entry's is
// the entry's string, and its text is current. A string that changed or was
// replaced has other data and is encoded anew; entries whose string nobody
// else holds any more are dropped. Thread-safe: saves run on workers.
class JsonTextCache {
public:
    using Encoder = std::function<QByteArray(QStringView)>;

    static JsonTextCache& shared();

    // The string's JSON text, quotes included: the cached one, or what
    // encode gives, remembered. Strings without data of their own (raw or
    // literal data) are encoded each time.
    QByteArray text(const QString& s, const Encoder& encode);

    // Entries held now.
    std::size_t size() const;

private:
    struct Entry {
        QString string; // pins the data the key points to
        QByteArray text;
    };

    static bool sameData(const QString& a, const QString& b);
    void dropUnused();

    mutable std::mutex m_mutex;
    std::unordered_map<const void*, Entry> m_entries;
};

} // namespace kx
