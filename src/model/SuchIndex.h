#pragma once

#include "model/Session.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace kx {

// The words of the meetings' lower-cased Latin-1 search texts, each with the
// meetings that hold it: a key is answered from the words that hold it, not
// by reading every transcript, which at thousands of meetings no longer
// fits the caches. A word is a run of units between blanks, line ends and
// the ends of the texts. A key without such a unit lies in one word, so the
// meetings with a word holding it are exactly those whose texts hold it. A
// key with blanks names the meetings that hold each of its pieces in one
// text (the title, or the notes and transcript), a piece after a blank at
// a word's start and one before a blank at a word's end: only those need
// their texts read. Made once off the UI thread, never changed after:
// meetings changed since answer from their texts, not from here.
class SuchIndex {
public:
    enum Teil { titel, rest, teile };

    // A meeting's distinct words of each text part, each ended by a zero, as
    // woerter() makes them. Texts beyond Latin-1 are left out.
    struct Eintrag {
        std::shared_ptr<const Session> record;
        std::array<QByteArray, teile> woerter;
        bool latin1 = true;
    };
    using Eintraege = QHash<QString, std::shared_ptr<const Eintrag>>;

    // The distinct words of a lower-cased Latin-1 text, each ended by a zero.
    static QByteArray woerter(QByteArrayView text);
    // Whether the unit ends a word.
    static constexpr bool trennt(char c) { return c == 0 || c == ' ' || (c >= '\t' && c <= '\r'); }

    static SuchIndex aufbauen(const Eintraege& eintraege);

    // The meeting's slot when the index was made from that very record.
    std::optional<quint32> slot(const QString& id, const std::shared_ptr<const Session>& record) const;

    // The meetings a lower-cased key may match, by slot. genau: exactly those
    // match; else each of them must still be read, and the others do not match.
    // None when the key is in so many words that their meetings are more to
    // read than a few bits of each meeting's own: the meetings' kept units
    // and pairs answer it then.
    struct Treffer {
        std::vector<quint64> bits;
        bool genau = false;
        bool hat(quint32 slot) const { return bits[slot >> 6] >> (slot & 63u) & 1u; }
    };
    std::optional<Treffer> suchen(const QString& anfrage) const;

    std::size_t meetings() const { return m_records.size(); }
    std::size_t bytes() const;
    // How long the making took on its thread.
    double aufbauMs() const { return m_aufbauMs; }

private:
    // Every word of one text part once, and the slots of the meetings it is in.
    struct Woerterbuch {
        QByteArray woerter;           // each ended by a zero
        std::vector<quint32> anfang;  // where word i starts in woerter
        std::vector<quint32> postenAb; // slots of word i: posten[postenAb[i]] up to postenAb[i + 1]
        std::vector<quint32> posten;
    };
    // ORs the slots of every word holding stueck into bits: only hits at a
    // word's start (amAnfang) or at its end (amEnde) where asked. Each word
    // and slot read is taken from budget; false when it runs out.
    bool markieren(const Woerterbuch& w, QByteArrayView stueck, bool amAnfang, bool amEnde,
                   std::vector<quint64>& bits, std::size_t& budget) const;

    std::vector<std::weak_ptr<const Session>> m_records;
    QHash<QString, quint32> m_slots;
    std::array<Woerterbuch, teile> m_teile;
    // By unit, the slots of the meetings with a word that holds it: a key of
    // one unit, held by nearly every word, reads one of these.
    std::array<std::vector<quint64>, 256> m_einheiten;
    double m_aufbauMs = 0;
};

} // namespace kx
