#pragma once

#include "base/JsonCoding.h"

namespace kx {

// The kind of a project document; a file-plan folder names the kind it files.
enum class DokumentArt { protokoll, aktionsplan, statusbericht, anhang };

template<> struct EnumCoding<DokumentArt> {
    static constexpr std::array values{
        std::pair{DokumentArt::protokoll, std::string_view("protokoll")},
        std::pair{DokumentArt::aktionsplan, std::string_view("aktionsplan")},
        std::pair{DokumentArt::statusbericht, std::string_view("statusbericht")},
        std::pair{DokumentArt::anhang, std::string_view("anhang")},
    };
};

} // namespace kx
