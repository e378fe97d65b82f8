#pragma once

#include "base/JsonCoding.h"
#include "model/ProjektAufgabeStatus.h"

namespace kx {

// One entry of the feedback and audit history of a task, kept in the
// project's list and tied to its task by aufgabeId. An entry read without a
// readable aufgabeId gets a fresh id and so belongs to no task.
struct Rueckmeldung {
    enum class Typ { erledigt, verzoegerung, thema, statuswechsel };

    QUuid id;
    QUuid aufgabeId;
    Typ typ = Typ::statuswechsel;
    QString text;
    std::optional<double> restaufwandPT; // person-days
    std::optional<ProjektAufgabeStatus> statusAlt;
    std::optional<ProjektAufgabeStatus> statusNeu;
    Date datum; // reading default: now
    QString quelle = QStringLiteral("manuell"); // operations write their own origin

    // An entry of now with a fresh id and no status change.
    static Rueckmeldung neu(const QUuid& aufgabeId, Typ typ, const QString& text, const QString& quelle,
                            std::optional<double> restaufwandPT = std::nullopt);

    // The notes the program's own operations write. The history is project
    // data, so they are stored German; textAnzeige() shows them (and the
    // texts a suggestion brings along) in the interface language, and a text
    // a user typed as it is. quelleAnzeige() does the same for the origin.
    enum class Vermerk { zugewiesen, zuweisungEntfernt, abnahmeBestaetigt, abnahmeAbgelehnt, fertigGemeldet };
    static QString vermerk(Vermerk v);
    static QString zusammengefuehrt(const QString& titel);
    static QString textAnzeige(const QString& gespeichert);
    static QString quelleAnzeige(const QString& gespeichert);

    bool operator==(const Rueckmeldung&) const = default;
};

template<> struct EnumCoding<Rueckmeldung::Typ> {
    static constexpr std::array values{
        std::pair{Rueckmeldung::Typ::erledigt, std::string_view("erledigt")},
        std::pair{Rueckmeldung::Typ::verzoegerung, std::string_view("verzoegerung")},
        std::pair{Rueckmeldung::Typ::thema, std::string_view("thema")},
        std::pair{Rueckmeldung::Typ::statuswechsel, std::string_view("statuswechsel")},
    };
};

bool fromJson(const JsonValue& v, Rueckmeldung& m);
void toJson(JsonWriter& w, const Rueckmeldung& m);

} // namespace kx
