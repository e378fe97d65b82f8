#pragma once

#include "base/JsonCoding.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace kx {

// One entry of a project's risk register. Probability and impact run from
// 1 to 3; their product is the score the register ranks by.
struct ProjektRisiko {
    enum class RisikoStatus { offen, gemindert, eingetreten, geschlossen };

    QUuid id;
    QString titel;
    qint64 wahrscheinlichkeit = 2; // clamped into 1...3 on reading, written as held
    qint64 auswirkung = 2;         // likewise
    QString gegenmassnahme;
    RisikoStatus status = RisikoStatus::offen;
    std::optional<QUuid> ownerId; // a participant of the same project
    QString quelle;               // "manuell" or "KI" by the code that adds the risk
    qint64 nummer = 0;               // 0: not numbered yet

    bool operator==(const ProjektRisiko&) const = default;
};

template<> struct EnumCoding<ProjektRisiko::RisikoStatus> {
    using S = ProjektRisiko::RisikoStatus;
    static constexpr std::array values{
        std::pair{S::offen, std::string_view("offen")},
        std::pair{S::gemindert, std::string_view("gemindert")},
        std::pair{S::eingetreten, std::string_view("eingetreten")},
        std::pair{S::geschlossen, std::string_view("geschlossen")},
    };
};

bool fromJson(const JsonValue& v, ProjektRisiko& risiko);
void toJson(JsonWriter& w, const ProjektRisiko& risiko);

} // namespace kx
