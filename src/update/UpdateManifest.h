#pragma once

#include "base/JsonCoding.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace kx {

// The release description update.json. Every field is text; reading is
// lenient (missing, null or non-text members give the empty text).
struct UpdateManifest {
    QString version;
    QString build;
    QString datei;
    QString sha256;
    QString datum;
    QString notizen;

    bool operator==(const UpdateManifest&) const = default;

    // None unless the bytes are a JSON object.
    static std::optional<UpdateManifest> lesen(const QByteArray& bytes);
    QByteArray json() const;

    // What a release needs before anything is fetched for it: a build of
    // digits and dots (it names folders), a plain file name and a digest of
    // 64 characters.
    bool vollstaendig() const;
    static bool buildAlsName(const QString& build);
};

bool fromJson(const JsonValue& v, UpdateManifest& out);
void toJson(JsonWriter& w, const UpdateManifest& in);

} // namespace kx
