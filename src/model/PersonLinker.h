#pragma once

#include "model/Beteiligter.h"
#include "model/Person.h"

#include <QRegularExpression>
#include <QString>
#include <QUuid>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace kx::PersonLinker {

// One name variant to look for in a text, and whom it names.
struct Kandidat {
    QString variante;                    // the name as stored, or its first word
    std::optional<QUuid> beteiligterId; // none for a pool person
    std::optional<QUuid> mitarbeiterId; // the pool person, also of a linked participant

    bool operator==(const Kandidat&) const = default;
};

// The project's participants, then the pool persons not already named by a
// participant, then unique first names; longest variant first, stable.
// Names shorter than four characters are never looked for.
std::vector<Kandidat> kandidaten(const std::vector<Beteiligter>& beteiligte, const std::vector<Person>& mitarbeiter);

// One linked mention: a range of the text (UTF-16 offsets on grapheme
// boundaries) and the position of its candidate in the list, the number of
// its link "person://match/N".
struct Verweis {
    qsizetype start = 0;
    qsizetype laenge = 0;
    int nummer = 0;

    bool operator==(const Verweis&) const = default;
};

// A candidate list with its patterns compiled once: built at each change of
// the participants or the pool and shared by every text of a screen, which
// keeps it to resolve the numbers of its links.
class Muster {
public:
    Muster() = default;
    explicit Muster(std::vector<Kandidat> kandidaten);

    // The patterns of this candidate list as compiled before, while one of
    // the last few lists asked for: a screen opened again, or a text linked
    // on its own, compiles nothing anew. Safe from any thread.
    static std::shared_ptr<const Muster> geteilt(std::vector<Kandidat> kandidaten);

    const std::vector<Kandidat>& kandidaten() const { return m_kandidaten; }
    // The candidate of a link number; none for a number outside the list.
    std::optional<Kandidat> kandidat(qint64 nummer) const;

    // Every accepted mention in text order: candidates longest first claim
    // their ranges; a later overlapping match is dropped whole.
    std::vector<Verweis> verweise(const QString& text) const;
    // The first candidate of the list mentioned anywhere in the text.
    std::optional<Kandidat> erster(const QString& text) const;

private:
    // Per candidate: whether its start occurs in the text at all.
    std::vector<bool> moeglich(const QString& text) const;
    // Per candidate, the places where its whole variant occurs, case ignored,
    // in text order; none for a text with surrogates, where that is inexact.
    std::optional<std::vector<std::vector<qsizetype>>> stellen(const QString& text) const;

    // The candidate's pattern compiled, or null when it is invalid.
    const QRegularExpression* muster(std::size_t i) const;

    std::vector<Kandidat> m_kandidaten;
    std::vector<QRegularExpression> m_muster; // one per candidate; an invalid one is skipped
    std::unique_ptr<std::atomic<bool>[]> m_kompiliert; // per candidate: compiled already
    std::vector<std::optional<quint64>> m_anfang; // folded first three units
    std::vector<std::u16string> m_gefaltet; // the variant folded unit by unit; empty with a surrogate
};

// Name patterns compiled in this process so far: each is compiled once
// per candidate list, at its first use.
qint64 kompilierungen();

// The mentions of a text, with the shared patterns of the list.
std::vector<Verweis> attributed(const QString& text, const std::vector<Kandidat>& kandidaten);

// The first candidate of the list mentioned in the text as a whole word
// (no letter directly before or after), ignoring case.
std::optional<Kandidat> erwaehnt(const QString& text, const std::vector<Kandidat>& kandidaten);

} // namespace kx::PersonLinker
