#pragma once

#include "base/JsonCoding.h"

namespace kx {

// One entry of a project's knowledge base. Access data are only ever named
// by where they are kept; the record stores whatever hint it is given.
struct WissensEintrag {
    enum class Art { system, ablage, uebersicht, glossar };
    static constexpr std::array allCases{Art::system, Art::ablage, Art::uebersicht, Art::glossar};

    QUuid id;
    Art art = Art::system;
    QString name;
    QString url;
    QString umgebung;       // e.g. "TEST", "PROD"
    QString zugangshinweis; // where the access data are kept
    QString notiz;

    bool operator==(const WissensEintrag&) const = default;
};

template<> struct EnumCoding<WissensEintrag::Art> {
    using Art = WissensEintrag::Art;
    static constexpr std::array values{
        std::pair{Art::system, std::string_view("system")},
        std::pair{Art::ablage, std::string_view("ablage")},
        std::pair{Art::uebersicht, std::string_view("uebersicht")},
        std::pair{Art::glossar, std::string_view("glossar")},
    };
};

bool fromJson(const JsonValue& v, WissensEintrag& e);
void toJson(JsonWriter& w, const WissensEintrag& e);

} // namespace kx
