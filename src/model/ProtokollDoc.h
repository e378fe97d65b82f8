#pragma once

#include "base/JsonCoding.h"

#include <QString>

#include <vector>

namespace kx {

// The minutes of a meeting or a note in the shape of a fixed template. An
// area the meeting did not cover is an empty text or an empty list; there
// are no optional fields.
struct ProtokollDoc {
    struct Verantwortlichkeit {
        QString person;
        QString rolle;
        QString verantwortung;

        bool operator==(const Verantwortlichkeit&) const = default;
    };

    struct ProtokollTodo {
        QString aufgabe;
        QString verantwortlich;
        QString termin; // the due date in words, as agreed

        bool operator==(const ProtokollTodo&) const = default;
    };

    struct Termin {
        QString termin;
        QString was;

        bool operator==(const Termin&) const = default;
    };

    QString projekt;
    QString titel;
    QString anlass;
    QString teilnehmende;
    QString hinweis;
    std::vector<QString> kontext; // "### " sub-heading, "- " bullet, else paragraph
    std::vector<Verantwortlichkeit> verantwortlichkeiten;
    std::vector<QString> festlegungen;
    std::vector<ProtokollTodo> todos;
    std::vector<Termin> termine;
    QString naechsterMeilenstein;

    bool operator==(const ProtokollDoc&) const = default;
};

bool fromJson(const JsonValue& v, ProtokollDoc::Verantwortlichkeit& out);
void toJson(JsonWriter& w, const ProtokollDoc::Verantwortlichkeit& in);
bool fromJson(const JsonValue& v, ProtokollDoc::ProtokollTodo& out);
void toJson(JsonWriter& w, const ProtokollDoc::ProtokollTodo& in);
bool fromJson(const JsonValue& v, ProtokollDoc::Termin& out);
void toJson(JsonWriter& w, const ProtokollDoc::Termin& in);
bool fromJson(const JsonValue& v, ProtokollDoc& out);
void toJson(JsonWriter& w, const ProtokollDoc& in);

} // namespace kx
