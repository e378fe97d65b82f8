#pragma once

#include "base/JsonCoding.h"

#include <QString>
#include <QUuid>

namespace kx {

// One firm involved in a project; participants point to it through `firmaId`.
struct ProjektFirma {
    // Declared in the order the interface offers the roles.
    enum class Rolle { auftraggeber, generalunternehmer, partner, subunternehmer, intern, sonstige };

    QUuid id;
    QString name;
    Rolle rolle = Rolle::sonstige; // the last case: any unknown text lands here
    QString notizen;

    bool operator==(const ProjektFirma&) const = default;

    // The translated label; the German text is the translation key.
    static QString uiLabel(Rolle rolle);
};

template<> struct EnumCoding<ProjektFirma::Rolle> {
    using R = ProjektFirma::Rolle;
    static constexpr std::array values{
        std::pair{R::auftraggeber, std::string_view("auftraggeber")},
        std::pair{R::generalunternehmer, std::string_view("generalunternehmer")},
        std::pair{R::partner, std::string_view("partner")},
        std::pair{R::subunternehmer, std::string_view("subunternehmer")},
        std::pair{R::intern, std::string_view("intern")},
        std::pair{R::sonstige, std::string_view("sonstige")},
    };
};

bool fromJson(const JsonValue& v, ProjektFirma& f);
void toJson(JsonWriter& w, const ProjektFirma& f);

} // namespace kx
