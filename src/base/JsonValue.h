#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace kx {

class JsonElements;

// A read-only view of one value inside a parsed JsonDocument. Copying is
// cheap; the view is valid as long as its document lives. A member that is
// not there is "missing", which is not the same as JSON null.
class JsonValue {
public:
    enum class Kind { Missing, Null, Bool, Number, String, Array, Object };

    JsonValue() = default; // missing

    Kind kind() const;
    bool isMissing() const { return !m_present; }
    bool isNull() const { return kind() == Kind::Null; }
    bool isObject() const { return kind() == Kind::Object; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isString() const { return kind() == Kind::String; }
    bool isNumber() const { return kind() == Kind::Number; }

    std::optional<bool> toBool() const;                    // only true/false
    std::optional<double> toDouble() const;                // any number
    std::optional<qint64> toWholeNumber() const;           // a number that is whole and fits 64 bits
    std::optional<std::string_view> toStringView() const;  // UTF-8, valid while the document lives
    std::optional<QString> toString() const;

    // Member of an object; missing when this is no object or has no such member.
    JsonValue member(std::string_view key) const;
    JsonValue operator[](std::string_view key) const { return member(key); }

    JsonElements elements() const;                                        // empty unless an array
    std::vector<std::pair<std::string_view, JsonValue>> members() const;  // empty unless an object
    std::size_t size() const; // elements or members

    // The value written back as compact JSON text.
    QByteArray toJsonText() const;

private:
    friend class JsonDocument;
    friend struct JsonValueAccess;
    alignas(8) unsigned char m_element[16] = {};
    bool m_present = false;
};

// The elements of an array, visited in place without copying them into a
// list. Empty unless the value is an array.
class JsonElements {
public:
    class Iterator {
    public:
        JsonValue operator*() const;
        Iterator& operator++();
        bool operator==(const Iterator& other) const;

    private:
        friend class JsonElements;
        alignas(8) unsigned char m_position[16] = {};
    };

    Iterator begin() const;
    Iterator end() const;
    std::size_t size() const;
    bool empty() const { return size() == 0; }
    // For callers that need random access (e.g. reading records on several threads).
    std::vector<JsonValue> toVector() const
    {
        std::vector<JsonValue> out;
        out.reserve(size());
        for (const JsonValue e : *this)
            out.push_back(e);
        return out;
    }

private:
    friend struct JsonValueAccess;
    alignas(8) unsigned char m_array[16] = {};
    bool m_isArray = false;
};

// Finds the members of one object by key without building a member list.
// Each search starts after the previous hit, so keys read in the order they
// were written cost one comparison each.
class JsonMemberFinder {
public:
    explicit JsonMemberFinder(const JsonValue& value); // finds nothing unless an object
    bool isObject() const { return m_isObject; }
    JsonValue find(std::string_view key); // missing when there is no such member

private:
    alignas(8) unsigned char m_begin[16] = {};
    alignas(8) unsigned char m_next[16] = {};
    alignas(8) unsigned char m_end[16] = {};
    bool m_isObject = false;
};

class JsonWriter;
// Writes the value through the writer, number forms kept; member order kept
// too, except in a writer of the pretty layout, which gets the members of
// every object sorted by key (byte order of their UTF-8 text).
void writeJsonValue(JsonWriter& w, const JsonValue& value);

// Owns the bytes and the parse of one JSON text.
class JsonDocument {
public:
    JsonDocument();
    ~JsonDocument();
    JsonDocument(JsonDocument&&) noexcept;
    JsonDocument& operator=(JsonDocument&&) noexcept;

    // Parses the bytes; on failure returns nothing and sets a readable reason.
    [[nodiscard]] static std::optional<JsonDocument> parse(QByteArrayView bytes, QString* reason = nullptr);
    // The same, reading the bytes in place (without a copy into the parser's
    // own buffer) when the array has room for the parser's padding after them.
    [[nodiscard]] static std::optional<JsonDocument> parse(const QByteArray& bytes, QString* reason = nullptr);
    // Parses other bytes with the same parser and its memory. Every value of
    // the previous parse becomes invalid.
    [[nodiscard]] bool parseAgain(QByteArrayView bytes, QString* reason = nullptr);
    // The same for bytes that the rest of a larger text follows by at least
    // parsePadding bytes: they are read in place, not copied into the parser.
    [[nodiscard]] bool parseFollowed(QByteArrayView bytes, QString* reason = nullptr);
    static constexpr std::size_t parsePadding = 64;

    // Sizes the parser for texts of up to `bytes` at once. Texts that grow
    // one after the other would have it allocated anew for each longer one,
    // each time where the heap is still untouched.
    void reserve(std::size_t bytes);
    // How often parsers took new memory for their texts, over all documents.
    static std::size_t parserAllocations();

    JsonValue root() const;

    // The parser's memory goes with this document instead of being kept for
    // the next one. For the parsers of a large load: sized for its largest
    // element, a few kept would hold tens of MB for good.
    void dropParserWhenDone() { m_keepParser = false; }
    // The text the parsers kept for later documents are sized for, in bytes.
    static std::size_t keptParserCapacity();

private:
    [[nodiscard]] bool parseText(const char* data, std::size_t size, bool padded, QString* reason);

    struct Impl;
    std::unique_ptr<Impl> d;
    bool m_keepParser = true;
};

// A copy of the bytes with room after them for the parser's padding, so that
// JsonDocument::parse(const QByteArray&) reads the copy in place.
QByteArray jsonTextToParse(std::string_view bytes);

// The texts of the elements of a JSON array, found without parsing them, so
// that a large array can be parsed one element at a time. Nothing when the
// text is not an array of closed strings and brackets; an element text may
// still be no valid JSON.
[[nodiscard]] std::optional<std::vector<QByteArrayView>> jsonArrayElements(QByteArrayView json);

} // namespace kx
