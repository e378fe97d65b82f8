#pragma once

#include "base/JsonCoding.h"

namespace kx {

// One item of a task's work context: a knowledge entry, a link, a passage of
// a meeting transcript or a person. Which optional fields matter depends on art.
struct KontextRef {
    enum class Art { wissen, link, snippet, person };
    enum class Quelle { manuell, ki, automatisch }; // "auto" is a keyword; stored as "auto"

    QUuid id;
    Art art = Art::link;
    QString titel;
    QString url; // link: web or mail address
    std::optional<QUuid> wissenId; // wissen: the project's knowledge entry
    std::optional<QUuid> personId; // person: the project participant
    std::optional<QString> sessionId; // snippet: the meeting
    std::optional<double> zeitmarke; // snippet: seconds from the start of the recording
    QString text; // snippet: the core statement; mail: origin and text
    Quelle quelle = Quelle::manuell;
    bool bestaetigt = true; // LLM proposals stay unconfirmed until accepted

    bool operator==(const KontextRef&) const = default;
};

template<> struct EnumCoding<KontextRef::Art> {
    static constexpr std::array values{
        std::pair{KontextRef::Art::wissen, std::string_view("wissen")},
        std::pair{KontextRef::Art::link, std::string_view("link")},
        std::pair{KontextRef::Art::snippet, std::string_view("snippet")},
        std::pair{KontextRef::Art::person, std::string_view("person")},
    };
};

template<> struct EnumCoding<KontextRef::Quelle> {
    static constexpr std::array values{
        std::pair{KontextRef::Quelle::manuell, std::string_view("manuell")},
        std::pair{KontextRef::Quelle::ki, std::string_view("ki")},
        std::pair{KontextRef::Quelle::automatisch, std::string_view("auto")},
    };
};

bool fromJson(const JsonValue& v, KontextRef& k);
void toJson(JsonWriter& w, const KontextRef& k);

} // namespace kx
