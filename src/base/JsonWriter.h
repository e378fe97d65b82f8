#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <string>
#include <string_view>

namespace kx {

// Streaming writer for compact JSON. Members come out in the order they are
// written. A non-finite double cannot be written: the writer then marks
// itself failed and the whole document must be discarded (see failed()).
class JsonWriter {
public:
    JsonWriter() { m_out.reserve(256); }

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    void key(std::string_view name);

    void null();
    void boolean(bool b);
    void integer(qint64 n);
    void number(double d); // shortest text that reads back to the same double
    void string(QStringView s);
    void string(std::string_view utf8);
    // Inserts already valid JSON text (used for values that are passed through).
    void raw(std::string_view json);

    bool failed() const { return m_failed; }
    const QString& failure() const { return m_failure; }
    void fail(const QString& reason);

    const std::string& text() const { return m_out; }
    QByteArray takeBytes();

private:
    void beforeValue();
    std::string m_out;
    bool m_needComma = false;
    bool m_failed = false;
    QString m_failure;
};

} // namespace kx
