#pragma once

// The one JSON coding layer of the program. Every record reads and writes
// itself through these helpers:
//
//   bool fromJson(const JsonValue& v, Segment& s)
//   {
//       JsonRecord r(v);
//       if (!r.isObject()) return false;
//       if (!r.require("start", s.start)) return false;   // required key
//       r.read("speaker", s.speaker);                      // lenient: keeps the default
//       r.read("note", s.note);                            // std::optional: absent
//       return true;
//   }
//   void toJson(JsonWriter& w, const Segment& s)
//   {
//       JsonObjectWriter o(w);
//       o.write("start", s.start);
//       o.writeIfPresent("note", s.note);
//   }
//
// Value forms: QString, bool, int, qint64, double, QUuid (upper-case text),
// Date (seconds since 2001), QUrl, enums with an EnumCoding table,
// std::vector<T>, std::map<QString, T> and nested records.

#include "base/Date.h"
#include "base/HeapWachstum.h"
#include "base/JsonValue.h"
#include "base/JsonWriter.h"
#include "base/ParallelFor.h"

#include <QHash>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <algorithm>
#include <array>
#include <atomic>
#include <concepts>
#include <functional>
#include <memory>
#include <mutex>
#include <map>
#include <optional>
#include <stop_token>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace kx {

// Raw values of an enumeration as stored. Specialise next to the enum:
//   template<> struct EnumCoding<Status> {
//       static constexpr std::array values{std::pair{Status::offen, std::string_view("offen")}, ...};
//   };
template<class E> struct EnumCoding;

template<class E>
concept CodedEnum = std::is_enum_v<E> && requires { EnumCoding<E>::values; };

template<CodedEnum E> std::string_view enumText(E value)
{
    for (const auto& [e, text] : EnumCoding<E>::values)
        if (e == value)
            return text;
    return {};
}

template<CodedEnum E> std::optional<E> enumFromText(std::string_view text)
{
    for (const auto& [e, t] : EnumCoding<E>::values)
        if (t == text)
            return e;
    return std::nullopt;
}

template<CodedEnum E> QString enumQString(E value)
{
    const auto t = enumText(value);
    return QString::fromUtf8(t.data(), qsizetype(t.size()));
}

// All cases of a coded enumeration in declaration order, taken from its
// coding table so that the list of cases exists only once.
template<CodedEnum E> constexpr auto allCases()
{
    constexpr auto& values = EnumCoding<E>::values;
    std::array<E, values.size()> cases{};
    for (std::size_t i = 0; i < values.size(); ++i)
        cases[i] = values[i].first;
    return cases;
}

// Why the last strict read on this thread failed (a short German text).
QString lastDecodeFailure();
void noteDecodeFailure(const QString& reason);

// Reads and writes one value type. The primary template serves records
// through their free fromJson/toJson functions.
template<class T, class = void> struct JsonCodec {
    static std::optional<T> read(const JsonValue& v)
    {
        T out{};
        if (!fromJson(v, out))
            return std::nullopt;
        return out;
    }
    static void write(JsonWriter& w, const T& value) { toJson(w, value); }
};

template<> struct JsonCodec<QString> {
    static std::optional<QString> read(const JsonValue& v) { return v.toString(); }
    static void write(JsonWriter& w, const QString& s) { w.string(QStringView(s)); }
};

// Text that is ASCII by nature (Base64) held as its UTF-8 bytes, one byte
// a character, read and written back without any conversion.
template<> struct JsonCodec<QByteArray> {
    static std::optional<QByteArray> read(const JsonValue& v)
    {
        const auto s = v.toStringView();
        if (!s)
            return std::nullopt;
        return QByteArray(s->data(), qsizetype(s->size()));
    }
    static void write(JsonWriter& w, const QByteArray& utf8) { w.string(std::string_view(utf8.constData(), std::size_t(utf8.size()))); }
};

template<> struct JsonCodec<bool> {
    static std::optional<bool> read(const JsonValue& v) { return v.toBool(); }
    static void write(JsonWriter& w, bool b) { w.boolean(b); }
};

template<> struct JsonCodec<qint64> {
    static std::optional<qint64> read(const JsonValue& v) { return v.toWholeNumber(); }
    static void write(JsonWriter& w, qint64 n) { w.integer(n); }
};

// Small counters and numbers are held as int; a value beyond its range is unreadable.
template<> struct JsonCodec<int> {
    static std::optional<int> read(const JsonValue& v);
    static void write(JsonWriter& w, int n) { w.integer(n); }
};

template<> struct JsonCodec<double> {
    static std::optional<double> read(const JsonValue& v) { return v.toDouble(); }
    static void write(JsonWriter& w, double d) { w.number(d); }
};

// Ids and links cannot make a document unwritable: a checking writer skips them unformatted.
template<> struct JsonCodec<QUuid> {
    static std::optional<QUuid> read(const JsonValue& v);
    static void write(JsonWriter& w, const QUuid& id)
    {
        if (!w.prueftNur())
            writeText(w, id);
    }
    static void writeText(JsonWriter& w, const QUuid& id);
};

template<> struct JsonCodec<Date> {
    static std::optional<Date> read(const JsonValue& v)
    {
        const auto d = v.toDouble();
        if (!d)
            return std::nullopt;
        return Date{*d};
    }
    static void write(JsonWriter& w, const Date& d) { w.number(d.secondsSince2001); }
};

template<> struct JsonCodec<QUrl> {
    static std::optional<QUrl> read(const JsonValue& v);
    static void write(JsonWriter& w, const QUrl& url)
    {
        if (!w.prueftNur())
            w.string(QStringView(url.toString(QUrl::FullyEncoded)));
    }
};

template<CodedEnum E> struct JsonCodec<E> {
    static std::optional<E> read(const JsonValue& v)
    {
        const auto s = v.toStringView();
        if (!s)
            return std::nullopt;
        return enumFromText<E>(*s);
    }
    static void write(JsonWriter& w, E e)
    {
        if (!w.prueftNur()) // the table is not searched for a check
            w.string(enumText(e));
    }
};

// Arrays read strictly here: one unreadable element makes the whole array
// unreadable. Lenient record fields use JsonRecord::read, which skips only
// the unreadable elements.
template<class T> struct JsonCodec<std::vector<T>> {
    static std::optional<std::vector<T>> read(const JsonValue& v)
    {
        if (!v.isArray())
            return std::nullopt;
        std::vector<T> out;
        const auto elements = v.elements();
        out.reserve(elements.size());
        for (const auto& e : elements) {
            auto item = JsonCodec<T>::read(e);
            if (!item)
                return std::nullopt;
            out.push_back(std::move(*item));
        }
        return out;
    }
    static std::vector<T> readSkipping(const JsonValue& v)
    {
        std::vector<T> out;
        const auto elements = v.elements();
        out.reserve(elements.size());
        for (const auto& e : elements)
            if (auto item = JsonCodec<T>::read(e))
                out.push_back(std::move(*item));
        return out;
    }
    static void write(JsonWriter& w, const std::vector<T>& items)
    {
        w.beginArray();
        for (const auto& item : items)
            JsonCodec<T>::write(w, item);
        w.endArray();
    }
};

// A map reads as a whole: one unreadable member value makes it unreadable.
template<class T> struct JsonCodec<std::map<QString, T>> {
    static std::optional<std::map<QString, T>> read(const JsonValue& v)
    {
        if (!v.isObject())
            return std::nullopt;
        std::map<QString, T> out;
        for (const auto& [key, value] : v.members()) {
            auto item = JsonCodec<T>::read(value);
            if (!item)
                return std::nullopt;
            out.insert_or_assign(QString::fromUtf8(key.data(), qsizetype(key.size())), std::move(*item));
        }
        return out;
    }
    static void write(JsonWriter& w, const std::map<QString, T>& map)
    {
        w.beginObject();
        for (const auto& [key, value] : map) {
            if (!w.prueftNur())
                w.key(key.toStdString());
            JsonCodec<T>::write(w, value);
        }
        w.endObject();
    }
};

// Reading side of one record: open it, then read required, lenient and
// optional keys. Lenient reads never fail and report nothing.
class JsonRecord {
public:
    explicit JsonRecord(const JsonValue& value) : m_members(value) {}

    bool isObject() const { return m_members.isObject(); }
    // The raw member; missing when the key is absent.
    JsonValue value(std::string_view key) const { return m_members.find(key); }
    bool has(std::string_view key) const { return !value(key).isMissing(); }

    // Strict: fails when the member is missing, null or unreadable.
    template<class T> [[nodiscard]] bool require(std::string_view key, T& out) const
    {
        const JsonValue v = value(key);
        if (v.isMissing() || v.isNull()) {
            noteDecodeFailure(QStringLiteral("Schlüssel „%1“ fehlt").arg(qKey(key)));
            return false;
        }
        auto read = JsonCodec<T>::read(v);
        if (!read) {
            noteDecodeFailure(QStringLiteral("Wert von „%1“ ist nicht lesbar").arg(qKey(key)));
            return false;
        }
        out = std::move(*read);
        return true;
    }

    // Lenient: the field keeps its current value (its default) when the
    // member is missing, null or unreadable.
    template<class T> void read(std::string_view key, T& field) const
    {
        if (auto v = get<T>(key))
            field = std::move(*v);
    }

    // Lenient array: unreadable elements are skipped, the others kept.
    template<class T> void read(std::string_view key, std::vector<T>& field) const
    {
        const JsonValue v = value(key);
        if (v.isArray())
            field = JsonCodec<std::vector<T>>::readSkipping(v);
    }

    // Optional: absent when missing, null or unreadable.
    template<class T> void read(std::string_view key, std::optional<T>& field) const { field = get<T>(key); }

    // Optional but checked: absent when missing or null; false when the member
    // is there but unreadable, so the caller can reject the whole record.
    template<class T> [[nodiscard]] bool readChecked(std::string_view key, std::optional<T>& field) const
    {
        const JsonValue v = value(key);
        field.reset();
        if (v.isMissing() || v.isNull())
            return true;
        field = JsonCodec<T>::read(v);
        return field.has_value();
    }

    // An id that is missing or unreadable becomes a new random UUID.
    void readId(std::string_view key, QUuid& id) const;
    // A time stamp that is missing or unreadable becomes the current time.
    void readDateOrNow(std::string_view key, Date& date) const;

    template<class T> std::optional<T> get(std::string_view key) const
    {
        const JsonValue v = value(key);
        if (v.isMissing() || v.isNull())
            return std::nullopt;
        return JsonCodec<T>::read(v);
    }

private:
    static QString qKey(std::string_view key) { return QString::fromUtf8(key.data(), qsizetype(key.size())); }

    mutable JsonMemberFinder m_members; // a search moves its starting point only
};

// Writing side of one record: members come out in the order written.
class JsonObjectWriter {
public:
    explicit JsonObjectWriter(JsonWriter& w) : m_w(w) { m_w.beginObject(); }
    ~JsonObjectWriter() { m_w.endObject(); }
    JsonObjectWriter(const JsonObjectWriter&) = delete;
    JsonObjectWriter& operator=(const JsonObjectWriter&) = delete;

    template<class T> void write(std::string_view key, const T& value)
    {
        m_w.key(key);
        JsonCodec<T>::write(m_w, value);
    }
    template<class T> void writeIfPresent(std::string_view key, const std::optional<T>& value)
    {
        if (value)
            write(key, *value);
    }
    JsonWriter& writer() { return m_w; }

private:
    JsonWriter& m_w;
};

// Documents that are arrays of elements read independently of each other:
// decodeJson reads them element by element. Other array types join by
// specialising this with their element and how they are made from a vector.
template<class T> struct JsonArrayDocument {};
template<class T> struct JsonArrayDocument<std::vector<T>> {
    using Element = T;
    static std::vector<T> make(std::vector<T> items) { return items; }
};

template<class T>
concept IsJsonArrayDocument = requires { typename JsonArrayDocument<T>::Element; };

// From this size on an array document is read on the threads of the pool,
// on two of them at most. Each decoding thread leaves its parser and the
// huge pages its heap touched resident after the read: with more threads
// the big folder's window filled at most 50 ms earlier, but its peak memory
// grew by some 8 MB per thread. Two large stores read at once get two each.
constexpr qsizetype parallelDecodeBytes = 1 << 20;
constexpr std::size_t decodeThreadsAtMost = 2;

// What a reader of an array document wants to learn while it is read.
struct JsonElementWatch {
    // Told, from any reading thread, that the bytes in [from, to) have been
    // read for good. The ranges told cover the text once, in no set order.
    std::function<void(qsizetype from, qsizetype to)> readThrough;
    std::atomic<bool> told = false; // readThrough was called: some of the text may be gone
    // Once stopped, the read ends at the next element, without a result
    // and without reading the text again to learn why.
    std::stop_token halt;
};

// An array document read one element at a time, each thread with a parser
// of its own, so that the parse of a large store file never holds more than
// one element per thread (far less fresh memory to touch than a parse of the
// whole text). Nothing when anything fails; the caller then reads the whole
// document again to learn why.
template<class T>
[[nodiscard]] std::optional<std::vector<T>> decodeElements(QByteArrayView bytes, JsonElementWatch* watch = nullptr)
{
    const auto texts = jsonArrayElements(bytes);
    if (!texts)
        return std::nullopt;
    std::vector<std::optional<T>> items(texts->size());
    // Each element is done with its text up to the next one's (the first
    // from the array's start, the last to its end), however the others
    // fare: a thread that waits for a processor holds back no more than its
    // own element.
    const auto finish = [&](std::size_t i) {
        if (!watch || !watch->readThrough)
            return;
        const qsizetype from = i == 0 ? 0 : (*texts)[i].data() - bytes.data();
        const qsizetype to = i + 1 < texts->size() ? (*texts)[i + 1].data() - bytes.data() : bytes.size();
        watch->told = true;
        watch->readThrough(from, to);
    };
    std::atomic<bool> failed = false;
    const bool large = bytes.size() >= parallelDecodeBytes;
    const std::size_t workers = large ? std::min(poolThreads(), decodeThreadsAtMost) : 1;
    // A single huge element still grows only the parser of the thread that
    // reads it, not every thread's.
    constexpr std::size_t reservedAtMost = 4 << 20;
    std::size_t longest = 0;
    if (large)
        for (const QByteArrayView text : *texts)
            longest = std::max(longest, std::min(std::size_t(text.size()), reservedAtMost));
    onPoolThreads(workers, texts->size(), [&](const NextIndex& next) {
        JsonDocument doc;
        if (large) {
            // One parser per thread, sized once: grown element by element it
            // would leave a trail of freed parsers in every thread's heap.
            doc.dropParserWhenDone();
            doc.reserve(longest);
        }
        while (const auto i = next()) {
            const QByteArrayView text = (*texts)[*i];
            // The text after an element is still there while it is read, so
            // all but the last few bytes of the array are read in place.
            const bool followed = bytes.data() + bytes.size() - (text.data() + text.size()) >= qsizetype(JsonDocument::parsePadding);
            if (failed.load(std::memory_order_relaxed) || (watch && watch->halt.stop_requested())
                || !(followed ? doc.parseFollowed(text) : doc.parseAgain(text))
                || !(items[*i] = JsonCodec<T>::read(doc.root()))) {
                failed = true;
                return;
            }
            finish(*i);
            // A thread whose records outgrow its heap goes on in a new one,
            // which no mark has reached: without this, three quarters of a
            // four times larger store faulted in 4 KiB pages.
            if (large)
                HeapWachstum::fadenHeapGross();
        }
    });
    if (failed)
        return std::nullopt;
    std::vector<T> out;
    out.reserve(items.size());
    for (auto& item : items)
        out.push_back(std::move(*item));
    return out;
}

namespace detail {
template<class T, class Bytes> [[nodiscard]] std::optional<T> decodeDocument(const Bytes& bytes, QString* reason, JsonElementWatch* watch)
{
    if constexpr (IsJsonArrayDocument<T>) {
        if (auto items = decodeElements<typename JsonArrayDocument<T>::Element>(QByteArrayView(bytes), watch))
            return JsonArrayDocument<T>::make(std::move(*items));
        if (watch && watch->halt.stop_requested())
            return std::nullopt;
        if (watch && watch->told) {
            if (reason)
                *reason = QStringLiteral("Der Inhalt hat nicht die erwartete Form");
            return std::nullopt;
        }
    }
    QString parseReason;
    const auto doc = JsonDocument::parse(bytes, &parseReason);
    if (!doc) {
        if (reason)
            *reason = parseReason;
        return std::nullopt;
    }
    noteDecodeFailure(QString());
    auto value = JsonCodec<T>::read(doc->root());
    if (!value && reason) {
        *reason = lastDecodeFailure();
        if (reason->isEmpty())
            *reason = QStringLiteral("Der Inhalt hat nicht die erwartete Form");
    }
    return value;
}
} // namespace detail

// A whole document of type T (a record or an array of records, read strictly).
// With a watch, an array document tells how far it has been read (see
// JsonElementWatch); once the text may be gone, a failure is final.
template<class T>
[[nodiscard]] std::optional<T> decodeJson(QByteArrayView bytes, QString* reason = nullptr, JsonElementWatch* watch = nullptr)
{
    return detail::decodeDocument<T>(bytes, reason, watch);
}

// The same, reading the bytes in place when the array has room for the
// parser's padding after them (see jsonTextToParse). Only for a QByteArray
// itself, so that other texts keep taking the view above.
template<class T, std::same_as<QByteArray> Bytes>
[[nodiscard]] std::optional<T> decodeJson(const Bytes& bytes, QString* reason = nullptr, JsonElementWatch* watch = nullptr)
{
    return detail::decodeDocument<T>(bytes, reason, watch);
}

// The compact document once more in the given layout; records stream their
// members in record order, so sorting needs the whole written document.
QByteArray relayoutJson(QByteArrayView compact, JsonLayout layout);

// Why the value could not be written (a non-finite number), none when it
// can; writes nothing. For a change path that refuses what it could not save.
template<class T> [[nodiscard]] std::optional<QString> schreibFehler(const T& value)
{
    JsonWriter w = JsonWriter::nurPruefend();
    JsonCodec<T>::write(w, value);
    return w.failed() ? std::optional(w.failure()) : std::nullopt;
}

// Writes a whole document; fails (nothing produced) on a non-finite number.
template<class T>
[[nodiscard]] std::optional<QByteArray> encodeJson(const T& value, QString* reason = nullptr, JsonLayout layout = JsonLayout::compact)
{
    JsonWriter w;
    JsonCodec<T>::write(w, value);
    if (w.failed()) {
        if (reason)
            *reason = w.failure();
        return std::nullopt;
    }
    if (layout != JsonLayout::compact)
        return relayoutJson(w.text(), layout);
    return w.takeBytes();
}

} // namespace kx
