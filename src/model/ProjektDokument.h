#pragma once

#include "base/JsonCoding.h"
#include "model/DokumentArt.h"

namespace kx {

// One document of a project, its bytes carried inline as Base64 so that it
// travels with the project. The Base64 text is held as it stands in the
// file, one byte a character: with many embedded files it is much of what
// a loaded data folder holds. The id lives only while the project is in
// memory: it is never written and every reading gives a fresh one.
struct ProjektDokument {
    QUuid id;
    QString name;
    QString originalPath;
    QString text; // extracted plain text
    Date addedAt; // reading default: now
    std::optional<QByteArray> dateiBase64; // absent: only a reference to a file not carried
    std::optional<QString> mimeTyp;
    std::optional<qint64> groesse; // bytes
    DokumentArt art = DokumentArt::anhang;
    std::optional<QString> herkunftSessionId;
    std::optional<QUuid> ordnerId;
    std::optional<QString> ausgechecktVon;
    std::optional<Date> ausgechecktAm;
    qint64 fassung = 1;

    bool operator==(const ProjektDokument&) const = default;
};

bool fromJson(const JsonValue& v, ProjektDokument& d);
void toJson(JsonWriter& w, const ProjektDokument& d);

} // namespace kx
