#pragma once

#include "model/Project.h"
#include "ui/kit/Kit.h"

#include <QCoreApplication>

#include <optional>
#include <vector>

namespace kx {

// What the suggestion inbox shows, derived from the project on every redraw
// and never cached: open and decided suggestions, the groups by origin, the
// card texts and the buttons of each card. Nothing here changes a project.
class PLDialogInhalt {
    Q_DECLARE_TR_FUNCTIONS(PLDialogInhalt)
public:
    struct Gruppe {
        QString label;
        std::vector<PLVorschlag> vorschlaege;
    };
    // The translated label and colour of a kind.
    struct Art {
        QString label;
        Kit::Role farbe;
    };
    // Symbol, colour and translated label of a decision state.
    struct Zustand {
        QString symbol;
        Kit::Role farbe;
        QString label;
    };

    enum class Aktion {
        zusammenfuehren,
        verknuepfen,
        keinDuplikat,
        zurAbnahme,
        bleibtOffen,
        aufgabeOeffnen,
        uebernehmen,
        anpassen,
        ablehnen,
        angepasstUebernehmen,
        abbrechen,
    };
    struct Knopf {
        Aktion aktion;
        QString text;
        QString symbol;
        std::optional<Kit::Role> tint;
        QString hilfe;
    };

    // Open suggestions in stored order.
    static std::vector<PLVorschlag> offene(const Project* p);
    // Decided suggestions, newest decision first; undated ones last, in stored order.
    static std::vector<PLVorschlag> entschiedene(const Project* p);
    // Groups by origin label ("Sonstige" for none) in the order of their first suggestion.
    static std::vector<Gruppe> gruppen(const std::vector<PLVorschlag>& offene);

    static std::optional<QString> aufgabenTitel(const Project* p, const std::optional<QUuid>& id);
    static QString beschreibungText(const Project* p, const PLVorschlag& v);
    // What accepting will do, or none.
    static std::optional<QString> wirkung(const PLVorschlag& v);
    // The evidence: its text, else the origin label.
    static QString beleg(const PLVorschlag& v);

    static Art art(PLVorschlag::Typ typ);
    static Zustand zustand(PLVorschlag::Zustand zustand);
    // Whether the adapt editor shows the title field, the remaining-effort field.
    static bool zeigtTitel(PLVorschlag::Typ typ) { return typ == PLVorschlag::Typ::neuerTask; }
    static bool zeigtRest(PLVorschlag::Typ typ) { return typ == PLVorschlag::Typ::verzoegerung; }

    // The action row of an open suggestion, left to right.
    static std::vector<Knopf> knoepfe(const PLVorschlag& v, bool wirdAngepasst);

    // The suggestion's line in the decided list: its text, else the new title.
    static QString entschiedenText(const PLVorschlag& v);
    static QString anzahlOffen(qsizetype n);
    static QString anzahlEntschieden(qsizetype n);
};

} // namespace kx
