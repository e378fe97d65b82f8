#pragma once

#include "base/JsonCoding.h"
#include "model/SystemFarbe.h"

namespace kx {

// The working context of a loose to-do.
enum class AufgabenKontext { lead, intern, akquise, admin, privat, sonstiges };

template<> struct EnumCoding<AufgabenKontext> {
    static constexpr std::array values{
        std::pair{AufgabenKontext::lead, std::string_view("lead")},
        std::pair{AufgabenKontext::intern, std::string_view("intern")},
        std::pair{AufgabenKontext::akquise, std::string_view("akquise")},
        std::pair{AufgabenKontext::admin, std::string_view("admin")},
        std::pair{AufgabenKontext::privat, std::string_view("privat")},
        std::pair{AufgabenKontext::sonstiges, std::string_view("sonstiges")},
    };
};

// Every picker, menu and sidebar lists the contexts in this order.
inline constexpr std::array alleAufgabenKontexte{AufgabenKontext::lead,  AufgabenKontext::intern,
                                                 AufgabenKontext::akquise, AufgabenKontext::admin,
                                                 AufgabenKontext::privat, AufgabenKontext::sonstiges};

// A context's identity is its raw text (enumQString / enumFromText).
QString label(AufgabenKontext k);     // translated display name
QString kurzLabel(AufgabenKontext k); // shown verbatim on the capture button
QString icon(AufgabenKontext k);      // symbol name
SystemFarbe farbe(AufgabenKontext k);

} // namespace kx
