#pragma once

#include "base/JsonCoding.h"

namespace kx {

// Category of a process template and of a running checklist. Screens bring
// their own labels.
enum class ProzessKategorie { onboarding, vorbereitung, review, abschluss, sonstiges };

template<> struct EnumCoding<ProzessKategorie> {
    static constexpr std::array values{
        std::pair{ProzessKategorie::onboarding, std::string_view("onboarding")},
        std::pair{ProzessKategorie::vorbereitung, std::string_view("vorbereitung")},
        std::pair{ProzessKategorie::review, std::string_view("review")},
        std::pair{ProzessKategorie::abschluss, std::string_view("abschluss")},
        std::pair{ProzessKategorie::sonstiges, std::string_view("sonstiges")},
    };
};

} // namespace kx
