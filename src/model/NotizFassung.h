#pragma once

#include "base/JsonCoding.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace kx {

// One immutable version of a note's text. Suggestions drawn from a note keep
// pointing at the version they were drawn from.
struct NotizFassung {
    QUuid id;
    qint64 nummer = 1;
    QString text; // exactly as entered, not trimmed
    Date zeitpunkt;
    std::optional<QUuid> autorId; // a pool person

    // A version written now, under a new id.
    static NotizFassung neu(qint64 nummer, const QString& text, std::optional<QUuid> autorId);

    bool operator==(const NotizFassung&) const = default;
};

bool fromJson(const JsonValue& v, NotizFassung& out);
void toJson(JsonWriter& w, const NotizFassung& in);

} // namespace kx
