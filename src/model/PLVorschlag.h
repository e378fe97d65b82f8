#pragma once

#include "base/JsonCoding.h"
#include "model/ProjektAufgabeStatus.h"

namespace kx {

// A change to a project proposed to the project lead; it waits in the
// project's list until the lead decides it, and is never applied on creation.
struct PLVorschlag {
    enum class Typ { statusaenderung, verzoegerung, neuerTask, externRueckmeldung, duplikat, vermutlichErledigt, thema };
    enum class Zustand { offen, uebernommen, angepasst, abgelehnt, quelleZurueckgezogen };

    QUuid id;
    QString quelle;      // origin key: "ki", "hygiene", "meeting:<id>", "notiz:<UUID>", "statuslink:<id>"
    QString quelleLabel; // the inbox groups by it
    Typ typ = Typ::thema;
    QString beschreibung;
    QString belegText;
    std::optional<QString> belegSessionId;
    std::optional<double> belegZeitmarke; // seconds from the start of the recording
    std::optional<QUuid> belegNotizId;
    std::optional<qint64> belegFassung;
    std::optional<QUuid> aufgabeId;
    std::optional<QUuid> duplikatVonId; // the task that goes into aufgabeId on a merge
    std::optional<ProjektAufgabeStatus> zielStatus;
    std::optional<double> restaufwandPT;
    QString neuerTitel;
    std::optional<QUuid> gateId;
    QString neueArt; // raw text of a task kind
    std::optional<Date> faellig;
    QString ownerName;
    std::optional<qint64> score; // similarity of a duplicate pair in percent
    Zustand zustand = Zustand::offen;
    Date erstelltAm;
    std::optional<Date> entschiedenAm;

    bool operator==(const PLVorschlag&) const = default;
};

template<> struct EnumCoding<PLVorschlag::Typ> {
    using Typ = PLVorschlag::Typ;
    static constexpr std::array values{
        std::pair{Typ::statusaenderung, std::string_view("statusaenderung")},
        std::pair{Typ::verzoegerung, std::string_view("verzoegerung")},
        std::pair{Typ::neuerTask, std::string_view("neuerTask")},
        std::pair{Typ::externRueckmeldung, std::string_view("externRueckmeldung")},
        std::pair{Typ::duplikat, std::string_view("duplikat")},
        std::pair{Typ::vermutlichErledigt, std::string_view("vermutlichErledigt")},
        std::pair{Typ::thema, std::string_view("thema")},
    };
};

template<> struct EnumCoding<PLVorschlag::Zustand> {
    using Zustand = PLVorschlag::Zustand;
    static constexpr std::array values{
        std::pair{Zustand::offen, std::string_view("offen")},
        std::pair{Zustand::uebernommen, std::string_view("uebernommen")},
        std::pair{Zustand::angepasst, std::string_view("angepasst")},
        std::pair{Zustand::abgelehnt, std::string_view("abgelehnt")},
        std::pair{Zustand::quelleZurueckgezogen, std::string_view("quelleZurueckgezogen")},
    };
};

bool fromJson(const JsonValue& v, PLVorschlag& s);
void toJson(JsonWriter& w, const PLVorschlag& s);

} // namespace kx
