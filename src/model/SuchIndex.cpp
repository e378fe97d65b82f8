/*
 * Builds and queries an inverted index from words to meetings. Each meeting's texts are first cut
 * into distinct words by woerter; aufbauen numbers the Latin-1 meetings as slots and gathers, per
 * text part, the words with the slots holding them. A query in suchen cuts the key at the same
 * separators, lets markieren find each piece inside the word lists, and combines the slots as bit
 * sets. The result's bits mean something only through slot, which maps a meeting to its number
 * while its record is still the indexed one.
 */
#include "model/SuchIndex.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>

namespace kx {

namespace {

// From the word's first eight bytes and its length: words are short, and
// the rare longer ones alike at the start are told apart by comparing them.
quint32 wortHash(const char* wort, std::size_t laenge)
{
    // Zeroed first, because a word under eight bytes fills just the front of it and the rest must
    // not vary between calls.
    quint64 kopf = 0;
    std::memcpy(&kopf, wort, std::min<std::size_t>(laenge, sizeof(kopf)));
    return quint32(((kopf ^ laenge) * 0x9e3779b97f4a7c15u) >> 32);
}

} // namespace

QByteArray SuchIndex::woerter(QByteArrayView text)
{
    // A transcript says its few hundred words thousands of times: each is
    // looked up in a table of those seen, open and sized to stay half empty.
    struct Platz {
        quint32 von = 0;
        quint32 laenge = 0; // 0: free
    };
    std::vector<Platz> tabelle(256);
    std::size_t belegt = 0;
    const char* d = text.data();
    const auto n = std::size_t(text.size());
    const auto einsetzen = [&](Platz platz, quint32 h) -> bool {
        // The table's size stays a power of two, so the mask wraps the probe. A free place is
        // always met, since the table grows before it could fill.
        const std::size_t maske = tabelle.size() - 1;
        for (std::size_t k = h & maske;; k = (k + 1) & maske) {
            Platz& p = tabelle[k];
            if (p.laenge == 0) {
                p = platz;
                return true;
            }
            if (p.laenge == platz.laenge && std::memcmp(d + p.von, d + platz.von, platz.laenge) == 0)
                return false;
        }
    };
    QByteArray out;
    for (std::size_t i = 0; i < n;) {
        while (i < n && trennt(d[i]))
            ++i;
        const std::size_t von = i;
        while (i < n && !trennt(d[i]))
            ++i;
        const Platz wort{quint32(von), quint32(i - von)};
        if (wort.laenge == 0 || !einsetzen(wort, wortHash(d + von, wort.laenge)))
            continue;
        out.append(d + von, qsizetype(wort.laenge));
        out.append('\0');
        // With 256 places the 129th distinct word doubles the table. The lambda refers to tabelle
        // itself, so after the swap it fills the larger one; the places must be found anew because
        // the mask has changed. The words are known to be distinct, so its answer is not needed.
        if (++belegt * 2 > tabelle.size()) {
            std::vector<Platz> alt(tabelle.size() * 2);
            alt.swap(tabelle);
            for (const Platz& p : alt)
                if (p.laenge != 0)
                    (void)einsetzen(p, wortHash(d + p.von, p.laenge));
        }
    }
    return out;
}

SuchIndex SuchIndex::aufbauen(const Eintraege& alle)
{
    QElapsedTimer uhr;
    uhr.start();
    std::vector<const Eintrag*> eintraege;
    eintraege.reserve(std::size_t(alle.size()));
    for (const auto& e : alle)
        if (e->latin1)
            eintraege.push_back(e.get());
    SuchIndex out;
    out.m_records.reserve(eintraege.size());
    out.m_slots.reserve(qsizetype(eintraege.size()));
    for (std::size_t i = 0; i < eintraege.size(); ++i) {
        out.m_records.push_back(eintraege[i]->record);
        out.m_slots.insert(eintraege[i]->record->id, quint32(i));
    }
    for (std::size_t t = 0; t < teile; ++t) {
        Woerterbuch& w = out.m_teile[t];
        // The keys view the entries' own lists, which alle keeps alive, and not w.woerter, whose
        // buffer moves as it grows.
        std::unordered_map<std::string_view, quint32> nummer;
        std::vector<std::vector<quint32>> posten;
        for (std::size_t slot = 0; slot < eintraege.size(); ++slot) {
            const QByteArray& liste = eintraege[slot]->woerter[t];
            for (qsizetype i = 0; i < liste.size();) {
                const auto laenge = qsizetype(std::strlen(liste.constData() + i));
                const auto [it, neu] = nummer.try_emplace(std::string_view(liste.constData() + i, std::size_t(laenge)),
                                                          quint32(posten.size()));
                if (neu) {
                    posten.emplace_back();
                    w.anfang.push_back(quint32(w.woerter.size()));
                    w.woerter.append(liste.constData() + i, laenge);
                    w.woerter.append('\0');
                }
                // Slots are visited in rising order and a meeting's list names a word once, so
                // each word's slots are ascending and without duplicates.
                posten[it->second].push_back(quint32(slot));
                for (qsizetype k = i; k < i + laenge; ++k) {
                    std::vector<quint64>& bits = out.m_einheiten[quint8(liste[k])];
                    if (bits.empty())
                        bits.resize((eintraege.size() + 63) / 64);
                    // Slot 70 is bit 6 of element 1. Both text parts set bits in the same sets, so
                    // a unit counts wherever in the meeting it occurs.
                    bits[slot >> 6] |= quint64(1) << (slot & 63u);
                }
                i += laenge + 1;
            }
        }
        w.postenAb.reserve(posten.size() + 1);
        // One more entry than words, so that word i's end can be read at i + 1 for the last word
        // too: words with 2 and 3 slots give 0, 2, 5.
        w.postenAb.push_back(0);
        for (const std::vector<quint32>& p : posten) {
            w.posten.insert(w.posten.end(), p.begin(), p.end());
            w.postenAb.push_back(quint32(w.posten.size()));
        }
    }
    out.m_aufbauMs = double(uhr.nsecsElapsed()) / 1e6;
    return out;
}

std::optional<quint32> SuchIndex::slot(const QString& id, const std::shared_ptr<const Session>& record) const
{
    const auto it = m_slots.constFind(id);
    if (it == m_slots.constEnd())
        return std::nullopt;
    // Compared by owner: a record made where a gone one lay is another record.
    const std::weak_ptr<const Session>& w = m_records[*it];
    // Neither ordered before the other means the same owner; this works even when the indexed
    // record has expired.
    if (w.owner_before(record) || record.owner_before(w))
        return std::nullopt;
    return *it;
}

// Searches the whole word list as one run of bytes. The piece must not be empty and holds no
// separator, so a hit cannot reach across a word's zero into the next word. On false, bits may be
// partly filled and is of no use.
bool SuchIndex::markieren(const Woerterbuch& w, QByteArrayView stueck, bool amAnfang, bool amEnde,
                          std::vector<quint64>& bits, std::size_t& budget) const
{
    const char* daten = w.woerter.constData();
    const auto groesse = std::size_t(w.woerter.size());
    std::size_t ab = 0;
    while (ab < groesse) {
        const void* treffer = memmem(daten + ab, groesse - ab, stueck.data(), std::size_t(stueck.size()));
        if (!treffer)
            return true;
        const auto stelle = std::size_t(static_cast<const char*>(treffer) - daten);
        // The last word starting at or before the hit. For "ab" and "cde", starting at 0 and 3, a
        // hit at 4 gives word 1, whose zero lies at 6.
        const auto wort = std::size_t(std::upper_bound(w.anfang.begin(), w.anfang.end(), quint32(stelle)) - w.anfang.begin()) - 1;
        const std::size_t ende = wort + 1 < w.anfang.size() ? w.anfang[wort + 1] - 1 : groesse - 1; // its zero
        const std::size_t kosten = 1 + (w.postenAb[wort + 1] - w.postenAb[wort]);
        if (kosten > budget)
            return false;
        // Hits that then fail the start or end test are paid for too, which bounds the scanning as
        // well as the marking.
        budget -= kosten;
        const bool passt = (!amAnfang || stelle == w.anfang[wort]) && (!amEnde || stelle + std::size_t(stueck.size()) == ende);
        if (!passt) {
            // A hit later in the word may still end where the word does.
            ab = amAnfang ? ende + 1 : stelle + 1;
            continue;
        }
        for (quint32 p = w.postenAb[wort]; p < w.postenAb[wort + 1]; ++p)
            bits[w.posten[p] >> 6] |= quint64(1) << (w.posten[p] & 63u);
        // One hit is enough for a word, so the search goes on behind its zero.
        ab = ende + 1;
    }
    return true;
}

// One budget is shared by all pieces and both text parts; 100 meetings allow 1824 steps for the
// whole key.
std::optional<SuchIndex::Treffer> SuchIndex::suchen(const QString& anfrage) const
{
    const std::size_t breite = (m_records.size() + 63) / 64;
    Treffer out{std::vector<quint64>(breite), true};
    // Texts in Latin-1 hold no unit beyond it.
    QByteArray bytes(anfrage.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < anfrage.size(); ++i) {
        if (anfrage[i].unicode() >= 0x100)
            return out;
        bytes[i] = char(anfrage[i].unicode());
    }
    std::vector<QByteArrayView> stuecke;
    // Runs one step past the end to close the last piece. A blank at either end gives an empty
    // piece there, so " ab" becomes "" and "ab", and the second is then bound to a word's start.
    for (qsizetype i = 0, von = 0; i <= bytes.size(); ++i)
        if (i == bytes.size() || trennt(bytes[i])) {
            stuecke.push_back(QByteArrayView(bytes).sliced(von, i - von));
            von = i + 1;
        }
    // A few slots a meeting: about what a key reads of each row's own units.
    std::size_t budget = 8 * m_records.size() + 1024;
    if (stuecke.size() == 1) {
        if (bytes.size() == 1) {
            // No set was made for a unit that occurs in no word; the zeroed bits are then the
            // answer.
            if (const std::vector<quint64>& einheit = m_einheiten[quint8(bytes[0])]; !einheit.empty())
                out.bits = einheit;
            return out;
        }
        if (!stuecke.front().isEmpty())
            for (const Woerterbuch& w : m_teile)
                if (!markieren(w, stuecke.front(), false, false, out.bits, budget))
                    return std::nullopt;
        return out;
    }
    // The pieces may lie apart in the text: "ab cd" also names a meeting with "xab y cdz".
    out.genau = false;
    // A hit lies in one text: every piece in the title, or every piece in the others.
    for (const Woerterbuch& w : m_teile) {
        // Starts with every bit set and is narrowed by each piece. A key of blanks alone narrows
        // nothing, so every meeting is left to be read.
        std::vector<quint64> alle(breite, ~quint64(0));
        for (std::size_t i = 0; i < stuecke.size(); ++i) {
            if (stuecke[i].isEmpty())
                continue;
            std::vector<quint64> teil(breite);
            // The first piece need not start a word and the last need not end one; those between
            // must be whole words.
            if (!markieren(w, stuecke[i], i > 0, i + 1 < stuecke.size(), teil, budget))
                return std::nullopt;
            for (std::size_t k = 0; k < breite; ++k)
                alle[k] &= teil[k];
        }
        for (std::size_t k = 0; k < breite; ++k)
            out.bits[k] |= alle[k];
    }
    return out;
}

std::size_t SuchIndex::bytes() const
{
    // An estimate: capacities rather than sizes, and a guessed cost for each place in the hash.
    std::size_t n = sizeof(*this) + m_records.capacity() * sizeof(m_records.front())
        + std::size_t(m_slots.capacity()) * (sizeof(QString) + sizeof(quint32) + sizeof(void*));
    for (const auto& [id, slot] : m_slots.asKeyValueRange())
        n += std::size_t(id.capacity()) * sizeof(QChar);
    for (const std::vector<quint64>& bits : m_einheiten)
        n += bits.capacity() * sizeof(quint64);
    for (const Woerterbuch& w : m_teile)
        n += std::size_t(w.woerter.capacity()) + (w.anfang.capacity() + w.postenAb.capacity() + w.posten.capacity()) * sizeof(quint32);
    return n;
}

} // namespace kx
