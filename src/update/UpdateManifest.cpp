/*
 * Converts the bytes of a release description to an UpdateManifest and back, and judges whether
 * its fields can be used. A successful lesen only means that the bytes held a JSON object, so
 * vollstaendig has to be asked before build or datei becomes part of a path.
 */
#include "update/UpdateManifest.h"

#include "base/SafePath.h"

namespace kx {

bool fromJson(const JsonValue& v, UpdateManifest& out)
{
    JsonRecord r(v);
    if (!r.isObject())
        return false;
    r.read("version", out.version);
    r.read("build", out.build);
    r.read("datei", out.datei);
    r.read("sha256", out.sha256);
    r.read("datum", out.datum);
    r.read("notizen", out.notizen);
    return true;
}

void toJson(JsonWriter& w, const UpdateManifest& in)
{
    JsonObjectWriter o(w);
    o.write("version", in.version);
    o.write("build", in.build);
    o.write("datei", in.datei);
    o.write("sha256", in.sha256);
    o.write("datum", in.datum);
    o.write("notizen", in.notizen);
}

std::optional<UpdateManifest> UpdateManifest::lesen(const QByteArray& bytes)
{
    const auto doc = JsonDocument::parse(QByteArrayView(bytes));
    if (!doc)
        return std::nullopt;
    UpdateManifest m;
    if (!fromJson(doc->root(), m))
        return std::nullopt;
    return m;
}

QByteArray UpdateManifest::json() const
{
    JsonWriter w;
    toJson(w, *this);
    return w.takeBytes();
}

bool UpdateManifest::buildAlsName(const QString& build)
{
    // The leading digit rules out names such as "." and "..", which the loop below would let
    // through.
    if (build.isEmpty() || !build.front().isDigit())
        return false;
    // QChar::isDigit also accepts digits of other scripts, so each character is compared with the
    // ASCII range.
    for (const QChar c : build)
        if (!(c >= u'0' && c <= u'9') && c != u'.')
            return false;
    return true;
}

bool UpdateManifest::vollstaendig() const
{
    return buildAlsName(build) && SafePath::isSafeComponent(datei) && datei.trimmed() == datei && sha256.size() == 64;
}

} // namespace kx
