/*
 * Compares two JSON texts by walking both parsed trees side by side and collecting one German line
 * per difference. The walk starts at the roots, chooses a comparison by the kind of the value, and
 * comes back to that choice for the children of objects and arrays. All steps append to one shared
 * list, so the lines appear in the order of the walk. Two strings grow together on the way down:
 * one with real indexes for the messages, one with "[]" in their place for looking up the
 * unwritten members.
 */
#include "JsonDifferences.h"

#include "base/JsonValue.h"

namespace kx::testing_records {

namespace {

struct Comparison {
    // Held by reference, so the set must outlive the walk; the caller's argument does.
    const QSet<QString>& unwritten;
    QStringList differences;

    void compare(const JsonValue& expected, const JsonValue& actual, const QString& path, const QString& pattern)
    {
        // Settled first, so that the switch and the typed comparisons below can rely on both sides
        // having the same kind.
        if (expected.kind() != actual.kind()) {
            differ(expected, actual, path);
            return;
        }
        switch (expected.kind()) {
        case JsonValue::Kind::Object: compareObjects(expected, actual, path, pattern); return;
        case JsonValue::Kind::Array: compareArrays(expected, actual, path, pattern); return;
        case JsonValue::Kind::Number:
            if (*expected.toDouble() != *actual.toDouble())
                differ(expected, actual, path);
            return;
        default:
            if (expected.toJsonText() != actual.toJsonText())
                differ(expected, actual, path);
            return;
        }
    }

    void differ(const JsonValue& expected, const JsonValue& actual, const QString& path)
    {
        differences << QStringLiteral("%1: %2 statt %3")
                           .arg(path, QString::fromUtf8(actual.toJsonText()), QString::fromUtf8(expected.toJsonText()));
    }

    void compareObjects(const JsonValue& expected, const JsonValue& actual, const QString& path, const QString& pattern)
    {
        for (const auto& [key, value] : expected.members()) {
            const QString name = QString::fromUtf8(key.data(), qsizetype(key.size()));
            // The pattern starts empty, so a member of a root object is looked up as ".id" and one
            // inside a root array as "[].id". Skipping happens before the lookup in actual, so
            // neither absence nor anything beneath the member is reported.
            if (unwritten.contains(pattern + u'.' + name))
                continue;
            const JsonValue other = actual.member(key);
            if (other.isMissing())
                differences << QStringLiteral("%1.%2 fehlt").arg(path, name);
            else
                compare(value, other, path + u'.' + name, pattern + u'.' + name);
        }
        for (const auto& [key, value] : actual.members())
            if (expected.member(key).isMissing())
                differences << QStringLiteral("%1.%2 ist hinzugekommen").arg(path, QString::fromUtf8(key.data(), qsizetype(key.size())));
    }

    void compareArrays(const JsonValue& expected, const JsonValue& actual, const QString& path, const QString& pattern)
    {
        const auto a = expected.elements();
        const auto b = actual.elements();
        // Unequal lengths give a single line and no element is compared. This also keeps the
        // second iterator below within its array.
        if (a.size() != b.size()) {
            differences << QStringLiteral("%1: %2 Elemente statt %3").arg(path).arg(b.size()).arg(a.size());
            return;
        }
        auto other = b.begin();
        int i = 0;
        for (const JsonValue& element : a) {
            compare(element, *other, QStringLiteral("%1[%2]").arg(path).arg(i), pattern + QStringLiteral("[]"));
            ++other;
            ++i;
        }
    }
};

} // namespace

QStringList jsonDifferences(const QByteArray& expected, const QByteArray& actual, const QSet<QString>& unwritten)
{
    const auto a = JsonDocument::parse(expected);
    const auto b = JsonDocument::parse(actual);
    if (!a || !b)
        return {QStringLiteral("kein gültiges JSON")};
    Comparison c{unwritten, {}};
    c.compare(a->root(), b->root(), QString(), QString());
    return c.differences;
}

} // namespace kx::testing_records
