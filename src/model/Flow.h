#pragma once

#include "base/JsonCoding.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace kx {

// One rule of a project: it watches a trigger and, when that fires, runs an
// action directly or offers it to the project lead.
struct Flow {
    // Declared in the order offered for choice.
    enum class Trigger {
        zurAbnahmeOhnePruefTask,
        fristUeberschritten,
        externStill,
        taskOhneOwner,
        gateKriterienErfuellt,
        ratioUnterSchwelle,
    };
    enum class Aktion {
        benachrichtigung,
        nachfassEntwurf,
        kiAnalyse,
        wizardVorschlagen,
        pruefTaskErzeugen,
        taskErzeugen,
        statusVorschlag,
    };
    enum class Modus { direkt, viaPLDialog };

    QUuid id;
    QString name;
    bool aktiv = true;
    Trigger trigger = Trigger::fristUeberschritten;
    Aktion aktion = Aktion::benachrichtigung;
    Modus modus = Modus::viaPLDialog;
    // None: the rule engine's default for the trigger.
    std::optional<double> schwelle;

    bool operator==(const Flow&) const = default;

    // The translated label; the German text is the translation key.
    static QString uiLabel(Aktion aktion);
    static QString uiLabel(Trigger trigger);
    // The German label itself, for texts that are stored or printed
    // ("Benachrichtigung"): a history entry reads the same in every language.
    static QString text(Aktion aktion);
    static QString text(Trigger trigger);
    // The actions that would set a status or create tasks; they only ever
    // land as proposals for the project lead.
    static bool statuswirksam(Aktion aktion);
};

template<> struct EnumCoding<Flow::Trigger> {
    using T = Flow::Trigger;
    static constexpr std::array values{
        std::pair{T::zurAbnahmeOhnePruefTask, std::string_view("zurAbnahmeOhnePruefTask")},
        std::pair{T::fristUeberschritten, std::string_view("fristUeberschritten")},
        std::pair{T::externStill, std::string_view("externStill")},
        std::pair{T::taskOhneOwner, std::string_view("taskOhneOwner")},
        std::pair{T::gateKriterienErfuellt, std::string_view("gateKriterienErfuellt")},
        std::pair{T::ratioUnterSchwelle, std::string_view("ratioUnterSchwelle")},
    };
};

template<> struct EnumCoding<Flow::Aktion> {
    using A = Flow::Aktion;
    static constexpr std::array values{
        std::pair{A::benachrichtigung, std::string_view("benachrichtigung")},
        std::pair{A::nachfassEntwurf, std::string_view("nachfassEntwurf")},
        std::pair{A::kiAnalyse, std::string_view("kiAnalyse")},
        std::pair{A::wizardVorschlagen, std::string_view("wizardVorschlagen")},
        std::pair{A::pruefTaskErzeugen, std::string_view("pruefTaskErzeugen")},
        std::pair{A::taskErzeugen, std::string_view("taskErzeugen")},
        std::pair{A::statusVorschlag, std::string_view("statusVorschlag")},
    };
};

template<> struct EnumCoding<Flow::Modus> {
    static constexpr std::array values{
        std::pair{Flow::Modus::direkt, std::string_view("direkt")},
        std::pair{Flow::Modus::viaPLDialog, std::string_view("viaPLDialog")},
    };
};

bool fromJson(const JsonValue& v, Flow& f);
void toJson(JsonWriter& w, const Flow& f);

} // namespace kx
