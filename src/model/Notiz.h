#pragma once

#include "base/JsonCoding.h"
#include "model/NotizFassung.h"
#include "model/ProtokollDoc.h"

#include <QString>
#include <QUuid>

#include <functional>
#include <optional>
#include <vector>

namespace kx {

// A free note from a chat, a call or a conversation. It starts as a private
// draft; once released its text changes only through new versions, so that
// suggestions drawn from an earlier wording keep pointing at that wording.
struct Notiz {
    // Where the content came from, in the order offered for choice.
    enum class Herkunft { chat, telefonat, gespraech, sonstiges };
    enum class Zustand { entwurf, offen, ausgewertet, abgelegt };

    static constexpr int maxFassungen = 50;

    QUuid id;
    QString projektId; // "" when none was chosen
    QString titel;     // usually "", then anzeigeTitel() is derived from the text
    Herkunft herkunft = Herkunft::chat;
    Zustand zustand = Zustand::entwurf;
    Date erstelltAm;
    std::optional<QUuid> autorId; // a pool person
    std::vector<NotizFassung> fassungen; // in the order added; never empty after reading
    std::optional<ProtokollDoc> protokoll;

    // Whether a note in this state may be evaluated by the LLM.
    static bool auswertbar(Zustand zustand);
    static QString herkunftLabel(Herkunft herkunft);

    // The version with the highest number (the first of equals); a fresh,
    // unstored version 1 when there is none.
    NotizFassung aktuelleFassung() const;
    bool istLeer() const;
    QString anzeigeTitel() const;
    // How suggestions drawn from this note name their origin.
    QString quelleLabel() const;

    // Overwrites the text of a draft; does nothing once the note is released.
    void setzeEntwurfstext(const QString& text);
    // Adds a corrected version to a released note and returns its number;
    // nothing for a draft, an empty text or an unchanged text.
    std::optional<qint64> neueFassung(const QString& text, std::optional<QUuid> autorId);
    // Whether one of the versions reads as this text, as neueFassung() compares them.
    bool hatWortlaut(const QString& text) const;

    bool operator==(const Notiz&) const = default;

private:
    qint64 hoechsteNummer() const;
};

template<> struct EnumCoding<Notiz::Herkunft> {
    static constexpr std::array values{
        std::pair{Notiz::Herkunft::chat, std::string_view("chat")},
        std::pair{Notiz::Herkunft::telefonat, std::string_view("telefonat")},
        std::pair{Notiz::Herkunft::gespraech, std::string_view("gespraech")},
        std::pair{Notiz::Herkunft::sonstiges, std::string_view("sonstiges")},
    };
};

template<> struct EnumCoding<Notiz::Zustand> {
    static constexpr std::array values{
        std::pair{Notiz::Zustand::entwurf, std::string_view("entwurf")},
        std::pair{Notiz::Zustand::offen, std::string_view("offen")},
        std::pair{Notiz::Zustand::ausgewertet, std::string_view("ausgewertet")},
        std::pair{Notiz::Zustand::abgelegt, std::string_view("abgelegt")},
    };
};

bool fromJson(const JsonValue& v, Notiz& out);
void toJson(JsonWriter& w, const Notiz& in);

struct Project;

// Edits of the notes a project holds, found by id: false when the note is gone.
// A new version of the text; false also when the text is that of the current one.
bool notizNeueFassung(Project& projekt, const QUuid& notizId, const QString& text, std::optional<QUuid> autorId);
bool notizAblegen(Project& projekt, const QUuid& notizId);
bool notizProtokollSetzen(Project& projekt, const QUuid& notizId, const ProtokollDoc& protokoll);
// A draft released into the project: open, first in the list. A note of
// its id still there (its withdrawal not yet done) stays the one note and
// takes the draft's text as its current version and what the user set in
// the draft (title, origin, author, minutes).
void notizFreigeben(Project& projekt, Notiz entwurf);
// Withdraws the note's open suggestions and takes the note out.
void notizHerausnehmen(Project& projekt, const QUuid& notizId);
// A draft released into `nach` while `von` still holds the note of its id
// (a withdrawal not yet done there, or a draft whose project a sync
// changed): the note leaves `von` as in a withdrawal and, with all its
// versions, becomes the one note in `nach`, taking the draft's content as
// notizFreigeben() does. False when `von` does not hold it. Both projects
// mark the move until the sync has sent them (Project::notizenWeg, notizenHer).
bool notizUmziehen(Project& von, Project& nach, const Notiz& entwurf);
// What redoing a machine's moves on a server's state did: whether it
// changed that state, and the titles of the conflict copies it left there.
struct UmzuegeNachgeholt {
    bool geaendert = false;
    std::vector<QString> konfliktkopien;
};
// Where a note given away is now: the note in another project here (none
// when no other holds it), and whether that project vouches for it, being
// no older than the server's state of it.
struct NotizAnderswo {
    const Notiz* notiz = nullptr;
    bool verlaesslich = true;
};
// A sync conflict takes the server's state of a project over `lokal`, the
// state here: the moves of notes it has not seen are redone on it. A note
// `lokal` gave away leaves it again while another project here holds the
// note (`anderswo` finds it). What the server's copy holds beyond both the
// note as it left and the note where it is now (typed on another device
// meanwhile) stays in the project as a conflict copy under a new id; so
// does the whole copy when the project holding the note here is behind the
// server, which may have moved it away there. A note `lokal` took in comes
// along when the server's state lacks it. The markers of the moves redone
// stay with the server's state, to be sent; the others end.
UmzuegeNachgeholt notizUmzuegeNachholen(Project& vomServer, const Project& lokal,
                                        const std::function<NotizAnderswo(const QUuid&)>& anderswo);
// A write of the project reached the server as `gesendet`: the moves that
// state held are on the server now, and their markers end.
void notizUmzuegeAngekommen(Project& projekt, const Project& gesendet);
// Whether a draft is only a copy of the released note of its id: its text
// is one of the note's versions and what the user sets besides the text is
// the note's.
bool notizKopieVon(const Notiz& entwurf, const Notiz& freigegeben);
// Before a withdrawal puts the note among the drafts: a draft of its id that
// holds more than a copy of it (worked on elsewhere and brought by the sync)
// keeps what it holds under a new id. True when the drafts changed.
bool notizEntwurfBeiseite(std::vector<Notiz>& entwuerfe, const Notiz& freigegeben);

// Drafts that share their id with a released note (looked up by id) or with
// an earlier draft: a move between the drafts and a project cut short
// between the two files. A draft whose text is one of the released note's
// versions and whose other fields the user sets are the note's, or that
// equals the earlier draft, is a leftover copy and goes; any other keeps
// what it holds under a new id, so no two records share an id
// and nothing typed is lost. True when the drafts changed.
bool notizDoppelteAufloesen(std::vector<Notiz>& entwuerfe, const std::function<const Notiz*(const QUuid&)>& freigegeben);

} // namespace kx
