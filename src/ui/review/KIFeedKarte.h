#pragma once

#include "base/Date.h"
#include "model/Person.h"
#include "model/Project.h"
#include "model/Session.h"
#include "model/Skill.h"
#include "stores/RecordList.h"
#include "ui/kit/Kit.h"

#include <QCoreApplication>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace kx {

// One hint card of the AI feed, computed from the project and the stores
// as they are now: what it says, its rows and its buttons. Nothing here is
// kept or saved; the panel computes the cards anew on every change.
struct KIFeedKarte {
    Q_DECLARE_TR_FUNCTIONS(KIFeedKarte)

public:
    enum class Art { eskalation, fristen, abnahme, regeln, meetings, orchestrierung, ruhig };
    // What a button asks for.
    enum class Ziel { orchestrierung, pool, regeln, gate };

    struct Zeile {
        enum class Art { aufgabe, meeting, treffer };
        Art art = Art::aufgabe;
        QString text;                     // task or meeting title, rule trigger; shown literally
        std::optional<QUuid> aufgabeId;   // task rows
        QString sessionId;                // meeting rows
        std::optional<Date> faellig;      // task rows

        bool operator==(const Zeile&) const = default;
    };
    struct Knopf {
        QString titel;
        QString symbol;
        Ziel ziel = Ziel::pool;
        std::optional<QUuid> gateId;      // gate button

        bool operator==(const Knopf&) const = default;
    };

    Art art = Art::ruhig;
    QString typ;          // upper-case kind label
    Kit::Role farbe = Kit::Role::accent;
    QString icon;
    QString inhalt;       // the content text
    bool verbatim = false; // content from data, never looked up
    std::vector<Zeile> zeilen;
    std::vector<Knopf> knoepfe;

    bool operator==(const KIFeedKarte&) const = default;

    // What the cards are computed from.
    struct Lage {
        const Project& projekt;
        const std::vector<Person>& personen;
        const std::vector<Skill>& skills;
        const RecordList<Session>& sessions;
        Date jetzt;
        bool kiAktiv = true;
    };

    // The cards in display order, the quiet note last when it applies.
    static std::vector<KIFeedKarte> karten(const Lage& lage);

    // Rows a card shows at most, whatever its count.
    static constexpr std::size_t maxZeilen = 3;
};

} // namespace kx
