#pragma once

#include "base/JsonCoding.h"
#include "model/Person.h"
#include "model/Project.h"
#include "model/Session.h"
#include "model/SuchIndex.h"
#include "model/Team.h"

#include <QCollator>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace kx {

// The order of the meetings inside each section of the meetings list,
// stored by raw value in the user default "sessionSort".
enum class SortOrder { dateDesc, dateAsc, title };

template<> struct EnumCoding<SortOrder> {
    static constexpr std::array values{
        std::pair{SortOrder::dateDesc, std::string_view("dateDesc")},
        std::pair{SortOrder::dateAsc, std::string_view("dateAsc")},
        std::pair{SortOrder::title, std::string_view("title")},
    };
};

// The case whose raw value equals the text exactly, else none.
std::optional<SortOrder> sortOrderFromRaw(const QString& raw);
QString label(SortOrder order);

// The orderings and groupings of the main window's lists. Names compare in
// the user's locale ignoring case, and every sort is stable, so names that
// compare equal keep their stored order.
namespace SidebarOrdnung {

// The collator of that text order.
QCollator textOrder();

// The meetings search: the typed text without blanks and tabs at both ends,
// lower-cased; empty keeps every meeting.
QString suchAnfrage(const QString& searchText);
// Title as shown, then notes, then each transcript segment, lower-cased;
// accents count.
bool passt(const Session& session, const QString& anfrage);

// Whether a comes before b in the stored sort order; a text that names no
// order sorts newest first. Equal keys answer false both ways.
bool vorher(const Session& a, const Session& b, const QString& sortRaw, const QCollator& order);

// The meetings (in store order) that pass the search, in the stored sort order.
std::vector<const Session*> displayedSessions(const std::vector<const Session*>& sessions, const QString& anfrage,
                                              const QString& sortRaw);

inline const QString ohneProjekt = QStringLiteral("ohne");

struct SessionGruppe {
    QString id; // "ohne" or the project's id
    QString name;
    std::vector<const Session*> sessions;
};

// "Neu / ohne Projekt" first (when not empty), then one section per project
// with meetings, the project with the newest meeting first.
std::vector<SessionGruppe> sessionGruppen(const std::vector<const Session*>& displayed,
                                          const std::vector<const Project*>& projects);
QString ohneProjektName();

inline const QString ohneGruppe = QStringLiteral("pg-ohne");

struct ProjektGruppe {
    QString id; // "pg-" and the group name, or "pg-ohne"
    QString name;
    std::vector<const Project*> projekte;
};

// The section id of a project's group text.
QString projektGruppenId(const QString& gruppe);
// Named groups in text order, then the projects without a group: "Ohne
// Gruppe", or "Projekte" when no named group exists.
std::vector<ProjektGruppe> projektGruppen(const std::vector<const Project*>& projects);
// The distinct group names in use, in text order.
QStringList alleGruppen(const std::vector<const Project*>& projects);

inline const QString ohneTeam = QStringLiteral("__ohne__");

struct TeamGruppe {
    QString schluessel; // the team id as upper-case UUID text, or "__ohne__"
    QString name;
    std::vector<const Person*> personen;
};

// Every team in text order with its members by name, then "Ohne Team" for
// persons without a known team, when there are any.
std::vector<TeamGruppe> teamGruppen(const std::vector<Team>& teams, const std::vector<Person>& personen);

// The collapsed section ids of a stored text ("\n"-separated).
QSet<QString> collapsed(const QString& raw);
// The stored text after toggling one id: sorted plainly, joined by "\n".
QString toggled(const QString& raw, const QString& id);

// A meeting's duration as whole minutes, ":", two-digit seconds and " min".
QString durationText(double seconds);

// A list of pointers into any container of records, for the functions above.
template<class Range> auto pointers(const Range& records)
{
    std::vector<const std::decay_t<decltype(*std::begin(records))>*> out;
    out.reserve(std::size(records));
    for (const auto& r : records)
        out.push_back(&r);
    return out;
}

// Which low bytes the UTF-16 units of a meeting's lower-cased texts have,
// and whether every unit was Latin-1. A search text with a unit none of them
// has cannot match, and in Latin-1 texts a search for one unit is answered
// by the units alone: the first key of a search reads no text. The pairs of
// neighbouring units, hashed, do the same for longer keys: a row without
// one of the key's pairs is passed over without reading its texts. The
// title's pairs are kept apart from the other texts': a hit lies in one
// text, so a key whose pairs only the title and the other texts hold
// between them (a title's word and number, the word in every transcript)
// is in neither.
class Suchschritt;

struct SuchEinheiten {
    // What a first key reads lies in the first cache line: bits and latin1.
    std::array<quint64, 4> bits{};
    bool latin1 = true;
    std::array<quint64, 4> titelPaare{};
    std::array<quint64, 32> paare{};
    // The answer when the units give it.
    std::optional<bool> entscheiden(const QString& anfrage) const;
    std::optional<bool> entscheiden(const Suchschritt& schritt) const;
    void paarMerken(char16_t a, char16_t b, bool imTitel);
    bool hatPaar(char16_t a, char16_t b, bool imTitel) const;
};

// Where a key's first hit lies in a meeting's Latin-1 block, and the bytes
// after it. A key that lengthens that key is confirmed there without reading
// the block, or else searched from there on: a longer key's first hit cannot
// lie before its prefix's. Other blocks keep nothing here.
struct Fundstelle {
    static constexpr quint8 offen = 0xff;  // not known: the block is searched from its start
    static constexpr quint8 keiner = 0xfe; // the key is in none of the texts
    static constexpr std::size_t behalten = 11;
    quint32 stelle = 0;
    std::array<char, behalten> danach{};
    quint8 anzahl = offen; // bytes kept in danach, or one of the two above
};
static_assert(sizeof(Fundstelle) == 16);

// One key of a search, and the key a row's kept hit was found for.
class Suchschritt {
public:
    explicit Suchschritt(const QString& anfrage, const QString& vorige = QString());
    const QString& anfrage() const { return m_anfrage; }
    // Units of the key the kept hits belong to when this key lengthens it, else 0.
    qsizetype vorige() const { return m_vorige; }
    // The key a byte a unit, or empty when a unit lies beyond Latin-1.
    QByteArrayView bytes() const { return m_bytes; }
    // The answer of a kept hit alone, kept then for this key; none when the
    // block must be read.
    std::optional<bool> ausFundstelle(Fundstelle& fund) const;
    // The low bytes of the key's units, and all its units or-ed: what
    // SuchEinheiten::entscheiden asks of every row, worked out once a key.
    const std::array<quint64, 4>& einheiten() const { return m_einheiten; }
    char16_t alleEinheiten() const { return m_alle; }

private:
    QString m_anfrage;
    QByteArray m_bytes;
    qsizetype m_vorige = 0;
    // Whether the bytes the key adds to the one the hits were kept for
    // hold no zero unit, which may be where a text ends.
    bool m_dazuPruefbar = false;
    std::array<quint64, 4> m_einheiten{};
    char16_t m_alle = 0;
};

// The texts the meetings search looks into, lower-cased once, so that a
// search need not fold every transcript again. The title, the notes and the
// segments lie one after another in one block, each ended by a zero unit: a
// key reads one meeting's texts front to back instead of chasing a string
// per segment through memory.
class Suchtext {
public:
    QString titel() const { return stueck(0); }
    QString notiz() const { return stueck(1); }
    std::size_t segmente() const { return m_enden.size() < 2 ? 0 : m_enden.size() - 2; }
    QString segment(std::size_t i) const { return stueck(i + 2); }
    const SuchEinheiten& einheiten() const { return m_einheiten; }
    // The distinct words of the title or of the other texts, for the
    // SuchIndex; empty for texts beyond Latin-1, which it leaves out.
    const QByteArray& woerter(SuchIndex::Teil teil) const { return m_woerter[teil]; }

private:
    friend Suchtext suchtext(const Session& session);
    friend bool imText(const Session& session, const Suchtext& klein, const Suchschritt& schritt, Fundstelle& fund);
    friend bool imLatin1(const Suchtext& klein, const Suchschritt& schritt, Fundstelle& fund);
    QString stueck(std::size_t i) const;
    // Where text i lies in the block and how long it is.
    std::pair<qsizetype, qsizetype> grenzen(std::size_t i) const;

    QString m_block;     // while made, and kept for texts beyond Latin-1
    QByteArray m_block8; // the block of texts all in Latin-1, a byte a unit
    std::vector<quint32> m_enden; // where each text ends in the block, its zero not counted
    // In Latin-1 lower case and case folding agree: a lower-cased hit there
    // needs no folding search to confirm it.
    SuchEinheiten m_einheiten;
    std::array<QByteArray, SuchIndex::teile> m_woerter;
};
Suchtext suchtext(const Session& session);
// The answer of passt(session, anfrage), with the session's Suchtext at hand.
bool passt(const Session& session, const Suchtext& klein, const QString& anfrage);
// The same, keeping the row's hit in fund for the next key, and starting
// from the one kept for the key before when this one lengthens it. fund
// must have been kept for this very Suchtext, or be new.
bool passt(const Session& session, const Suchtext& klein, const Suchschritt& schritt, Fundstelle& fund);
// The answer of the kept hit or of the units, when they give it, without
// reading the texts.
std::optional<bool> vorab(const SuchEinheiten& einheiten, const Suchschritt& schritt, Fundstelle& fund);
// The answer for a key vorab left open: reads the texts.
bool imText(const Session& session, const Suchtext& klein, const Suchschritt& schritt, Fundstelle& fund);
bool imLatin1(const Suchtext& klein, const Suchschritt& schritt, Fundstelle& fund);

// vorher with the order read once, for sorting many meetings.
bool vorher(const Session& a, const Session& b, SortOrder sort, const QCollator& order);

} // namespace SidebarOrdnung
} // namespace kx
