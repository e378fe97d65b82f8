#pragma once

#include "base/JsonCoding.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace kx {

// One participant of a project. Tasks, risks, process points and name fixes
// refer to it by id; RACI cells and free-text fields name it by `name`.
struct Beteiligter {
    QUuid id;
    QString name;
    QString funktion;
    QString organisation;
    QString email;
    QString telefon;
    QString notizen;
    std::optional<QUuid> personId; // the pool person this participant stands for
    std::optional<QUuid> firmaId;  // a firm of the same project; kept apart from `organisation`
    qint64 nummer = 0;                // 0: not numbered yet

    bool operator==(const Beteiligter&) const = default;
};

bool fromJson(const JsonValue& v, Beteiligter& b);
void toJson(JsonWriter& w, const Beteiligter& b);

} // namespace kx
