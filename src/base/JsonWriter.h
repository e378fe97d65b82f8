#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cmath>
#include <string_view>
#include <vector>

namespace kx {

// How a document is laid out: compact, the data files' usual form, or for
// people to read: indented by two blanks per level, one member or element
// per line, and (see encodeJson and writeJsonValue) the members of every
// object sorted by key.
enum class JsonLayout { compact, prettySorted };

// A document's JSON text as consecutive pieces, written one after the other.
using JsonPieces = std::vector<QByteArray>;

// Streaming writer for JSON, compact unless made with the pretty layout.
// Members come out in the order they are written. A non-finite double cannot be written: the writer then marks
// itself failed and the whole document must be discarded (see failed()).
class JsonWriter {
public:
    JsonWriter() { grow(256); }
    explicit JsonWriter(JsonLayout layout) : JsonWriter() { m_pretty = layout == JsonLayout::prettySorted; }
    // A writer that keeps no text and only finds out whether the document
    // could be written: failed() tells. It is run on every change of a
    // record, so each call below costs it one inline test, and codecs whose
    // values cannot fail (ids, links, map keys) skip their formatting.
    static JsonWriter nurPruefend();
    bool prueftNur() const { return m_nurPruefen; }

    JsonLayout layout() const { return m_pretty ? JsonLayout::prettySorted : JsonLayout::compact; }

    void beginObject() { if (!m_nurPruefen) openObject(); }
    void endObject() { if (!m_nurPruefen) closeObject(); }
    void beginArray() { if (!m_nurPruefen) openArray(); }
    void endArray() { if (!m_nurPruefen) closeArray(); }
    void key(std::string_view name) { if (!m_nurPruefen) keyText(name); }

    void null() { if (!m_nurPruefen) nullText(); }
    void boolean(bool b) { if (!m_nurPruefen) booleanText(b); }
    void integer(qint64 n) { if (!m_nurPruefen) integerText(n); }
    // Shortest text that reads back to the same double; a non-finite one fails the writer.
    void number(double d)
    {
        if (!std::isfinite(d))
            notFinite(d);
        else if (!m_nurPruefen)
            numberText(d);
    }
    void string(QStringView s) { if (!m_nurPruefen) stringText(s); }
    void string(std::string_view utf8) { if (!m_nurPruefen) stringText(utf8); }
    // Inserts already valid JSON text (used for values that are passed through).
    void raw(std::string_view json) { if (!m_nurPruefen) rawText(json); }

    bool failed() const { return m_failed; }
    const QString& failure() const { return m_failure; }
    void fail(const QString& reason);

    // The number of bytes written so far.
    qsizetype size() const { return m_sealed + m_size; }
    // The text written so far, in one piece: a text longer than a piece is
    // joined once here.
    QByteArrayView text();
    // Takes the text out in one piece, holding no spare room; the writer is
    // empty after it.
    QByteArray takeBytes();
    // Takes the text out in the pieces it was written in, copying nothing;
    // for a long text that goes to a file.
    JsonPieces takePieces();
    // Empties the writer for the next document and keeps its room.
    void clear();

private:
    struct NurPruefen {};
    explicit JsonWriter(NurPruefen) : m_nurPruefen(true) {}

    void openObject();
    void closeObject();
    void openArray();
    void closeArray();
    void keyText(std::string_view name);
    void nullText();
    void booleanText(bool b);
    void integerText(qint64 n);
    void notFinite(double d);
    void numberText(double d);
    void stringText(QStringView s);
    void stringText(std::string_view utf8);
    void rawText(std::string_view json);

    void beforeValue();
    void newLine(); // pretty layout: a line break and the indent of the current depth
    // Room for at least n more bytes; returns where they go. The caller
    // writes through the pointer and hands the end back to commit().
    char* reserve(qsizetype n)
    {
        if (m_capacity - m_size < n)
            grow(n);
        return m_data + m_size;
    }
    void commit(const char* end) { m_size = end - m_data; }
    void grow(qsizetype n);
    void append(std::string_view text);
    void put(char c) { *reserve(1) = c, ++m_size; }

    // A long text is kept in pieces of about this size, each left where it
    // was written: growing one buffer copied the text again at every
    // doubling and touched fresh memory for each copy.
    static constexpr qsizetype pieceBytes = 1024 * 1024;
    void seal();

    // Full pieces, m_sealed bytes in all; then the piece being written:
    // its bytes are m_data[0, m_size) and its buffer's size the capacity.
    JsonPieces m_pieces;
    qsizetype m_sealed = 0;
    QByteArray m_buffer;
    char* m_data = nullptr;
    qsizetype m_size = 0;
    qsizetype m_capacity = 0;
    bool m_needComma = false;
    bool m_failed = false;
    QString m_failure;
    bool m_pretty = false;
    bool m_nurPruefen = false;
    bool m_afterKey = false; // pretty layout: the next value stays on the key's line
    int m_depth = 0;
};

} // namespace kx
