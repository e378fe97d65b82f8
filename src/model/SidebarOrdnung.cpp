/*
 * Puts the sidebar's meetings, projects and people in order and decides which meetings a search
 * shows. suchAnfrage() makes the key, displayedSessions() filters and sorts with it, and
 * sessionGruppen() splits that list while keeping its order. For repeated searches suchtext()
 * prepares a meeting once: its lower-cased texts in one block, plus bit sets of their units and
 * unit pairs. passt() then asks in rising cost: the hit kept from the previous key, the bit sets,
 * and last the text itself. A Fundstelle carries that hit from key to key and must stay with the
 * same meeting and search text.
 */
#include "model/SidebarOrdnung.h"

#include "model/TextMatch.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace kx {

std::optional<SortOrder> sortOrderFromRaw(const QString& raw)
{
    return enumFromText<SortOrder>(raw.toStdString());
}

QString label(SortOrder order)
{
    switch (order) {
    case SortOrder::dateDesc: return QCoreApplication::translate("SortOrder", "Neueste zuerst");
    case SortOrder::dateAsc: return QCoreApplication::translate("SortOrder", "Älteste zuerst");
    case SortOrder::title: return QCoreApplication::translate("SortOrder", "Titel A–Z");
    }
    return {};
}

namespace SidebarOrdnung {

QCollator textOrder()
{
    // Default-constructed, the collator follows the default locale, so names sort by language
    // rules and not by code unit.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

// Callers of passt() must hand over a key made here: enthaelt() compares it with lower-cased text,
// so a capital left in the key would never be found.
QString suchAnfrage(const QString& searchText)
{
    return TextMatch::horizontalGetrimmt(searchText).toLower();
}

namespace {

bool enthaelt(const QString& text, const QString& anfrage)
{
    // Lower-cased both ways, as the search promises; the case-insensitive
    // search of Qt folds a few letters more (ß, final sigma).
    return text.contains(anfrage, Qt::CaseInsensitive) && text.toLower().contains(anfrage);
}

} // namespace

bool passt(const Session& session, const QString& anfrage)
{
    if (anfrage.isEmpty())
        return true;
    if (enthaelt(session.titelAnzeige(), anfrage) || enthaelt(session.notes, anfrage))
        return true;
    return std::any_of(session.segments.begin(), session.segments.end(),
                       [&](const Segment& s) { return enthaelt(s.text, anfrage); });
}

// A sort setting that cannot be read counts as newest first, as it does in displayedSessions().
bool vorher(const Session& a, const Session& b, const QString& sortRaw, const QCollator& order)
{
    return vorher(a, b, sortOrderFromRaw(sortRaw).value_or(SortOrder::dateDesc), order);
}

// Strictly less in each branch, so two equal dates or titles come before each other in neither
// direction and a stable sort keeps their incoming order.
bool vorher(const Session& a, const Session& b, SortOrder sort, const QCollator& order)
{
    switch (sort) {
    case SortOrder::dateAsc: return a.createdAt < b.createdAt;
    case SortOrder::title: return order.compare(a.titelAnzeige(), b.titelAnzeige()) < 0;
    case SortOrder::dateDesc: break;
    }
    return a.createdAt > b.createdAt;
}

std::vector<const Session*> displayedSessions(const std::vector<const Session*>& sessions, const QString& anfrage,
                                              const QString& sortRaw)
{
    std::vector<const Session*> out;
    out.reserve(sessions.size());
    for (const Session* s : sessions)
        if (passt(*s, anfrage))
            out.push_back(s);
    // No collation set up for nothing to order: an empty folder's start sorts nothing.
    if (out.size() < 2)
        return out;
    const QCollator order = textOrder();
    const SortOrder sort = sortOrderFromRaw(sortRaw).value_or(SortOrder::dateDesc);
    if (sort != SortOrder::title) {
        std::stable_sort(out.begin(), out.end(),
                         [&](const Session* a, const Session* b) { return vorher(*a, *b, sort, order); });
        return out;
    }
    // Each shown title made once, not once per comparison.
    std::vector<std::pair<QString, const Session*>> titel;
    titel.reserve(out.size());
    for (const Session* s : out)
        titel.emplace_back(s->titelAnzeige(), s);
    std::stable_sort(titel.begin(), titel.end(),
                     [&](const auto& a, const auto& b) { return order.compare(a.first, b.first) < 0; });
    // Writes the pointers back over out, which has as many places as titel has entries.
    std::ranges::transform(titel, out.begin(), &std::pair<QString, const Session*>::second);
    return out;
}

QString ohneProjektName()
{
    return QCoreApplication::translate("SidebarOrdnung", "Neu / ohne Projekt");
}

// Meetings keep the order of displayed inside their group. The group without a project comes
// first, the others follow by their newest meeting, and a group without meetings does not appear.
std::vector<SessionGruppe> sessionGruppen(const std::vector<const Session*>& displayed,
                                          const std::vector<const Project*>& projects)
{
    QHash<QString, std::size_t> projektIndex;
    for (std::size_t i = 0; i < projects.size(); ++i)
        projektIndex.insert(projects[i]->id, i);

    SessionGruppe ohne{ohneProjekt, ohneProjektName(), {}};
    // Keyed by the project's position, so the loop below meets the groups in the order of
    // projects; the stable sort keeps that order where two newest dates are equal.
    std::map<std::size_t, SessionGruppe> proProjekt;
    for (const Session* s : displayed) {
        const auto it = s->projectId ? projektIndex.constFind(*s->projectId) : projektIndex.cend();
        // A projectId that names no project in the list also lands here, so the meeting stays
        // visible.
        if (it == projektIndex.cend()) {
            ohne.sessions.push_back(s);
            continue;
        }
        auto& gruppe = proProjekt[*it];
        if (gruppe.sessions.empty()) {
            gruppe.id = projects[*it]->id;
            gruppe.name = projects[*it]->name;
        }
        gruppe.sessions.push_back(s);
    }

    std::vector<std::pair<Date, SessionGruppe>> gruppen; // in project store order
    for (auto& [index, gruppe] : proProjekt) {
        // The displayed order may be by title or oldest first, so the newest date has to be looked
        // for and is not simply that of the first meeting.
        Date neueste = gruppe.sessions.front()->createdAt;
        for (const Session* s : gruppe.sessions)
            neueste = std::max(neueste, s->createdAt);
        gruppen.emplace_back(neueste, std::move(gruppe));
    }
    std::stable_sort(gruppen.begin(), gruppen.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

    std::vector<SessionGruppe> out;
    if (!ohne.sessions.empty())
        out.push_back(std::move(ohne));
    for (auto& g : gruppen)
        out.push_back(std::move(g.second));
    return out;
}

QString projektGruppenId(const QString& gruppe)
{
    if (gruppe.isEmpty())
        return ohneGruppe;
    // A group really named "ohne" must not share the section of the ungrouped projects.
    if (gruppe == QStringLiteral("ohne"))
        return QStringLiteral("pg:ohne");
    return QStringLiteral("pg-") + gruppe;
}

// Each non-empty group name once, however many projects share it. The names are collected from the
// projects themselves, so a group vanishes with its last project.
QStringList alleGruppen(const std::vector<const Project*>& projects)
{
    QStringList namen;
    QSet<QString> gesehen;
    for (const Project* p : projects)
        if (!p->gruppe.isEmpty() && !gesehen.contains(p->gruppe)) {
            gesehen.insert(p->gruppe);
            namen << p->gruppe;
        }
    if (namen.size() < 2)
        return namen;
    const QCollator order = textOrder();
    std::stable_sort(namen.begin(), namen.end(),
                     [&](const QString& a, const QString& b) { return order.compare(a, b) < 0; });
    return namen;
}

std::vector<ProjektGruppe> projektGruppen(const std::vector<const Project*>& projects)
{
    std::vector<ProjektGruppe> out;
    for (const QString& name : alleGruppen(projects)) {
        ProjektGruppe g{projektGruppenId(name), name, {}};
        for (const Project* p : projects)
            if (p->gruppe == name)
                g.projekte.push_back(p);
        out.push_back(std::move(g));
    }
    // Without a named group this is the only section and is headed "Projekte"; beside named groups
    // the same section, with the same id, is headed "Ohne Gruppe" and comes last.
    ProjektGruppe ohne{ohneGruppe,
                       out.empty() ? QCoreApplication::translate("SidebarOrdnung", "Projekte")
                                   : QCoreApplication::translate("SidebarOrdnung", "Ohne Gruppe"),
                       {}};
    for (const Project* p : projects)
        if (p->gruppe.isEmpty())
            ohne.projekte.push_back(p);
    if (!ohne.projekte.empty())
        out.push_back(std::move(ohne));
    return out;
}

namespace {

void nachNamen(std::vector<const Person*>& personen, const QCollator& order)
{
    std::stable_sort(personen.begin(), personen.end(),
                     [&](const Person* a, const Person* b) { return order.compare(a->name, b->name) < 0; });
}

} // namespace

// The groups hold pointers into personen, so the result is valid only while that vector lives and
// is not changed. A team without people still gets its section; the one for people without a team
// appears only if it is needed.
std::vector<TeamGruppe> teamGruppen(const std::vector<Team>& teams, const std::vector<Person>& personen)
{
    if (teams.empty() && personen.empty())
        return {};
    const QCollator order = textOrder();
    auto sortiert = pointers(teams);
    std::stable_sort(sortiert.begin(), sortiert.end(),
                     [&](const Team* a, const Team* b) { return order.compare(a->name, b->name) < 0; });
    QSet<QUuid> bekannt;
    for (const Team& t : teams)
        bekannt.insert(t.id);

    std::vector<TeamGruppe> out;
    for (const Team* t : sortiert) {
        TeamGruppe g{t->id.toString(QUuid::WithoutBraces).toUpper(), t->name, {}};
        for (const Person& p : personen)
            if (p.teamId == t->id)
                g.personen.push_back(&p);
        nachNamen(g.personen, order);
        out.push_back(std::move(g));
    }
    TeamGruppe ohne{ohneTeam, QCoreApplication::translate("SidebarOrdnung", "Ohne Team"), {}};
    // Someone whose team is no longer in the list is shown here and not dropped.
    for (const Person& p : personen)
        if (!p.teamId || !bekannt.contains(*p.teamId))
            ohne.personen.push_back(&p);
    nachNamen(ohne.personen, order);
    if (!ohne.personen.empty())
        out.push_back(std::move(ohne));
    return out;
}

QSet<QString> collapsed(const QString& raw)
{
    QSet<QString> ids;
    for (const QString& id : raw.split(u'\n', Qt::SkipEmptyParts))
        ids.insert(id);
    return ids;
}

// Switches one id in the newline-separated list: remove() tells whether it was there, and if not
// it is added. "b\na" toggled with "c" gives "a\nb\nc", and toggled with "c" again "a\nb".
QString toggled(const QString& raw, const QString& id)
{
    QSet<QString> ids = collapsed(raw);
    if (!ids.remove(id))
        ids.insert(id);
    // A QSet has no fixed order; sorting makes equal sets give equal strings.
    QStringList sorted(ids.begin(), ids.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted.join(u'\n');
}

QString durationText(double seconds)
{
    // Converting infinity or NaN to an integer is undefined, so such a length shows as 0:00.
    // Fractions are cut and hours stay in the minutes: 125.9 gives "2:05 min", 3725 gives "62:05
    // min".
    const qint64 ganz = std::isfinite(seconds) ? qint64(seconds) : 0;
    return QStringLiteral("%1:%2 min").arg(ganz / 60).arg(ganz % 60, 2, 10, QLatin1Char('0'));
}

namespace {

void einheitenMerken(std::array<quint64, 4>& einheiten, const QString& text)
{
    for (const QChar c : text) {
        const unsigned byte = c.unicode() & 0xffu;
        // One bit per low byte, spread over four words: "a" is 97, so word 97 >> 6 = 1 and bit 97
        // & 63 = 33.
        einheiten[byte >> 6] |= quint64(1) << (byte & 63u);
    }
}

// Latin-1's capitals, as QString::toLower sees them: A–Z and À–Þ but ×;
// their small letters lie 32 further on.
constexpr bool grossLatin1(char16_t u)
{
    // The cast back to char16_t makes a unit below the start wrap to a large number, so one
    // comparison checks both ends of a range. ß (0xdf) gives 31 and stays out.
    return char16_t(u - u'A') < 26 || (char16_t(u - 0xc0) < 31 && u != 0xd7);
}

constexpr char16_t kleinLatin1(char16_t u)
{
    return grossLatin1(u) ? char16_t(u + 32) : u;
}

void einheitMerken(std::array<quint64, 4>& einheiten, unsigned byte)
{
    einheiten[byte >> 6] |= quint64(1) << (byte & 63u);
}

// The texts of one meeting lower-cased as QString::toLower does, and the
// units they hold then. Transcripts are nearly all Latin-1, which
// lower-cases unit by unit: Qt's general case mapping, looked up for every
// unit, took most of the time of making the search texts. A text that needs
// more (a capital beyond Latin-1, a surrogate) goes to Qt's.
class KleinSchreiber {
public:
    // Appends text to block in lower case and notes its units, but not the zero unit between
    // texts; that is left to suchtext().
    void anhaengen(QString& block, const QString& text)
    {
        const char16_t* quelle = reinterpret_cast<const char16_t*>(text.utf16());
        const qsizetype n = text.size();
        // Collected apart from m_latin1, because only after the loop is it known whether the text
        // is all Latin-1. If not, these low bytes must not count and einzeln() notes its own.
        std::array<unsigned char, 256> da{};
        char16_t alle = 0;
        for (qsizetype i = 0; i < n; ++i) {
            alle |= quelle[i];
            da[quelle[i] & 0xffu] = 1;
        }
        // The units are joined by OR, so a single one beyond Latin-1 is enough to set a high bit
        // in alle.
        if (alle >= 0x100) {
            m_nurLatin1 = false;
            block += einzeln(text);
            return;
        }
        for (unsigned byte = 0; byte < 256; ++byte)
            m_latin1[byte] |= da[byte];
        const qsizetype von = block.size();
        block.append(text);
        // Fetched only after append(), which may move the block's memory.
        char16_t* ziel = reinterpret_cast<char16_t*>(block.data()) + von;
        for (qsizetype i = 0; i < n; ++i)
            ziel[i] = kleinLatin1(ziel[i]);
    }

    bool nurLatin1() const { return m_nurLatin1; }

    std::array<quint64, 4> einheiten() const
    {
        // Lower-casing is done here once for the 256 possible bytes instead of for every unit of
        // every text.
        std::array<quint64, 4> out = m_einheiten;
        for (unsigned byte = 0; byte < 256; ++byte)
            if (m_latin1[byte])
                einheitMerken(out, kleinLatin1(char16_t(byte)));
        return out;
    }

private:
    // A text with units beyond Latin-1, unit by unit.
    QString einzeln(const QString& text)
    {
        // Shares the data of text until a unit changes. Units before that one are the same in
        // both, so writing can start in the middle.
        QString klein = text;
        char16_t* ziel = nullptr;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t u = text[i].unicode();
            char16_t k = u;
            if (u < 0x100) {
                k = kleinLatin1(u);
            } else if (QChar::isSurrogate(u) || u == 0x130 || QChar::toLower(char32_t(u)) != u) {
                // İ (U+0130) lower-cases to two units, which QChar::toLower does not tell.
                klein = text.toLower();
                // Some of these units may have been noted before the loop reached this point;
                // setting a bit twice does no harm.
                einheitenMerken(m_einheiten, klein);
                return klein;
            }
            if (k != u && !ziel)
                ziel = reinterpret_cast<char16_t*>(klein.data()); // the copy, made once
            if (ziel)
                ziel[i] = k;
            einheitMerken(m_einheiten, k & 0xffu);
        }
        return klein;
    }

    std::array<unsigned char, 256> m_latin1{};  // units of the texts all in Latin-1, before lower-casing
    std::array<quint64, 4> m_einheiten{};       // of the others, lower-cased
    bool m_nurLatin1 = true;
};

} // namespace

namespace {

// Fibonacci hashing of the two units onto the bits of SuchEinheiten::paare
// (2 048) or titelPaare (256: titles are short).
constexpr unsigned paarBit(char16_t a, char16_t b, bool imTitel)
{
    // The top 11 bits of the product give a number from 0 to 2047, the top 8 one from 0 to 255.
    // Different pairs can share a bit, so a set bit means only that the pair may be there, while a
    // clear one proves it is not.
    return unsigned((quint32(a) << 16 | b) * 0x9e3779b1u) >> (imTitel ? 32 - 8 : 32 - 11);
}

} // namespace

void SuchEinheiten::paarMerken(char16_t a, char16_t b, bool imTitel)
{
    const unsigned bit = paarBit(a, b, imTitel);
    (imTitel ? titelPaare.data() : paare.data())[bit >> 6] |= quint64(1) << (bit & 63u);
}

bool SuchEinheiten::hatPaar(char16_t a, char16_t b, bool imTitel) const
{
    const unsigned bit = paarBit(a, b, imTitel);
    return (imTitel ? titelPaare.data() : paare.data())[bit >> 6] >> (bit & 63u) & 1u;
}

std::optional<bool> SuchEinheiten::entscheiden(const QString& anfrage) const
{
    return entscheiden(Suchschritt(anfrage));
}

// False is certain, and so is true, which is given only for a single unit in a Latin-1 meeting. An
// empty optional means that the text itself has to be searched.
std::optional<bool> SuchEinheiten::entscheiden(const Suchschritt& schritt) const
{
    const std::array<quint64, 4>& gesucht = schritt.einheiten();
    // Each low byte of the key must occur among the texts. Units beyond Latin-1 share bits with
    // others (U+0141 counts as 0x41), so this can rule a key out but not confirm it.
    for (std::size_t i = 0; i < gesucht.size(); ++i)
        if ((gesucht[i] & bits[i]) != gesucht[i])
            return false;
    if (latin1 && schritt.alleEinheiten() >= 0x100)
        return false;
    const QString& anfrage = schritt.anfrage();
    // With Latin-1 texts the bits stand for exactly one unit each, and the test above found this
    // one.
    if (latin1 && anfrage.size() == 1)
        return true;
    // A hit lies whole in one text, so every pair of the key is one of the
    // title's pairs, or every pair is one of the other texts'.
    const char16_t* u = reinterpret_cast<const char16_t*>(anfrage.utf16());
    const auto alleDa = [&](bool imTitel) {
        for (qsizetype i = 1; i < anfrage.size(); ++i)
            if (!hatPaar(u[i - 1], u[i], imTitel))
                return false;
        return true;
    };
    if (!alleDa(false) && !alleDa(true))
        return false;
    return std::nullopt;
}

// Lays title, notes and segments end to end, each closed by a zero unit, and keeps the position of
// each zero in m_enden. Title "ab", notes "c" and one segment "d" give "ab0c0d0", with 0 for the
// zero unit, and the ends 2, 4 and 6. The result is a snapshot, so a changed text or another
// interface language, which changes a default title, needs a new one.
Suchtext suchtext(const Session& session)
{
    const QString titel = session.titelAnzeige();
    qsizetype laenge = titel.size() + session.notes.size() + 2;
    for (const Segment& s : session.segments)
        laenge += s.text.size() + 1;
    Suchtext out;
    out.m_block.reserve(laenge);
    out.m_enden.reserve(session.segments.size() + 2);
    KleinSchreiber schreiber;
    const auto anhaengen = [&](const QString& text) {
        schreiber.anhaengen(out.m_block, text);
        // Taken before the zero unit is added, so the end is the position of that zero.
        out.m_enden.push_back(quint32(out.m_block.size()));
        out.m_block += QChar(0);
    };
    anhaengen(titel);
    anhaengen(session.notes);
    for (const Segment& s : session.segments)
        anhaengen(s.text);
    out.m_einheiten.bits = schreiber.einheiten();
    out.m_einheiten.latin1 = schreiber.nurLatin1();
    // Pairs over the zero units too: a key that holds one finds them noted.
    const char16_t* u = reinterpret_cast<const char16_t*>(out.m_block.utf16());
    const qsizetype titelEnde = out.m_enden.front();
    // A pair counts for the title only if both units lie in it: with the title "ab" that is i = 1
    // alone, and the pair of "b" and the zero goes to the rest.
    for (qsizetype i = 1; i < out.m_block.size(); ++i)
        out.m_einheiten.paarMerken(u[i - 1], u[i], i < titelEnde);
    // Latin-1 texts, nearly all, in half the memory and half the bytes a key reads.
    if (out.m_einheiten.latin1) {
        // From here on the latin1 flag tells which of the two blocks holds the texts; every reader
        // has to ask it first.
        out.m_block8 = out.m_block.toLatin1();
        out.m_block = QString();
        const QByteArrayView block(out.m_block8);
        out.m_woerter[SuchIndex::titel] = SuchIndex::woerter(block.first(titelEnde));
        out.m_woerter[SuchIndex::rest] = SuchIndex::woerter(block.sliced(titelEnde));
    }
    return out;
}

QString Suchtext::stueck(std::size_t i) const
{
    const auto [von, laenge] = grenzen(i);
    if (m_einheiten.latin1)
        return QString::fromLatin1(QByteArrayView(m_block8).sliced(von, laenge));
    return QStringView(m_block).sliced(von, laenge).toString();
}

std::pair<qsizetype, qsizetype> Suchtext::grenzen(std::size_t i) const
{
    if (i >= m_enden.size())
        return {0, 0};
    // Starts one past the zero unit of the piece before: with the ends 2, 4 and 6, piece 1 starts
    // at 3 and is 1 long.
    const qsizetype von = i == 0 ? 0 : qsizetype(m_enden[i - 1]) + 1;
    return {von, qsizetype(m_enden[i]) - von};
}

namespace {

// The text of the meeting the search text's piece i was made from.
QString urtext(const Session& session, std::size_t i)
{
    // The numbering must match the order in which suchtext() appends, or imText() would confirm a
    // hit in the wrong text.
    if (i == 0)
        return session.titelAnzeige();
    if (i == 1)
        return session.notes;
    return i - 2 < session.segments.size() ? session.segments[i - 2].text : QString();
}

} // namespace

// Prepares a key once for all meetings. If it extends the key before it, m_vorige holds the length
// of that one: "be" followed by "ber" gives 2, and only the "r" is new.
Suchschritt::Suchschritt(const QString& anfrage, const QString& vorige)
    : m_anfrage(anfrage)
{
    for (const QChar c : anfrage) {
        m_alle |= c.unicode();
        einheitMerken(m_einheiten, c.unicode() & 0xffu);
    }
    m_bytes.resize(anfrage.size());
    for (qsizetype i = 0; i < anfrage.size(); ++i) {
        const char16_t u = anfrage[i].unicode();
        if (u >= 0x100) {
            // A key beyond Latin-1 keeps no bytes, which imLatin1() takes as no hit, and the early
            // return skips the link to the previous key.
            m_bytes.clear();
            return;
        }
        m_bytes[i] = char(u);
    }
    if (!vorige.isEmpty() && anfrage.size() > vorige.size() && anfrage.startsWith(vorige))
        m_vorige = vorige.size();
    m_dazuPruefbar = m_vorige > 0 && !QByteArrayView(m_bytes).sliced(m_vorige).contains('\0');
}

// Tries to answer from the hit of the previous key, so fund must be what that key left for this
// meeting. If "be" was found in "bericht", danach begins with "richt"; for "ber" the "r" fits,
// danach moves up to "icht" and stelle stays. An empty optional means only that this hit does not
// settle it, as a later one may still fit.
std::optional<bool> Suchschritt::ausFundstelle(Fundstelle& fund) const
{
    if (m_vorige == 0 || fund.anzahl == Fundstelle::offen)
        return std::nullopt;
    // Where the shorter key was not found, a longer one starting with it cannot be either.
    if (fund.anzahl == Fundstelle::keiner)
        return false;
    const QByteArrayView dazu = QByteArrayView(m_bytes).sliced(m_vorige);
    const auto n = std::size_t(dazu.size());
    // A zero unit after the hit may be where its text ends: the longer key
    // would reach into the next text.
    if (n > fund.anzahl || !m_dazuPruefbar || std::memcmp(fund.danach.data(), dazu.data(), n) != 0)
        return std::nullopt;
    // Source and target overlap, which memcpy does not allow.
    std::memmove(fund.danach.data(), fund.danach.data() + n, fund.anzahl - n);
    fund.anzahl = quint8(fund.anzahl - n);
    return true;
}

bool passt(const Session& session, const Suchtext& klein, const QString& anfrage)
{
    Fundstelle fund;
    return passt(session, klein, Suchschritt(anfrage), fund);
}

bool passt(const Session& session, const Suchtext& klein, const Suchschritt& schritt, Fundstelle& fund)
{
    if (schritt.anfrage().isEmpty()) {
        fund = {};
        return true;
    }
    // An answer from here has already brought fund up to date; without one, imText() does so.
    if (const auto antwort = vorab(klein.einheiten(), schritt, fund))
        return *antwort;
    return imText(session, klein, schritt, fund);
}

// Answers without reading the text where it can. For a meeting that is not all Latin-1 no hit is
// kept, so fund is cleared and each key starts afresh.
std::optional<bool> vorab(const SuchEinheiten& einheiten, const Suchschritt& schritt, Fundstelle& fund)
{
    if (!einheiten.latin1) {
        fund = {};
        return einheiten.entscheiden(schritt);
    }
    if (const auto antwort = schritt.ausFundstelle(fund))
        return antwort;
    const auto antwort = einheiten.entscheiden(schritt);
    // The bit sets give no position, so a yes is noted as offen and the next key searches from the
    // start. With no answer fund stays untouched, because imLatin1() still needs the old hit.
    if (antwort)
        fund.anzahl = *antwort ? Fundstelle::offen : Fundstelle::keiner;
    return antwort;
}

bool imText(const Session& session, const Suchtext& klein, const Suchschritt& schritt, Fundstelle& fund)
{
    if (klein.m_einheiten.latin1)
        return imLatin1(klein, schritt, fund);
    fund = {};
    // The plain search in the lower-cased text rules out most texts cheaply;
    // the folding search then confirms, so the answer is that of enthaelt.
    const QString& anfrage = schritt.anfrage();
    // Piece by piece, so that no hit runs from one text into the next.
    for (std::size_t i = 0; i < klein.m_enden.size(); ++i) {
        const auto [von, laenge] = klein.grenzen(i);
        if (QStringView(klein.m_block).sliced(von, laenge).contains(anfrage)
            && urtext(session, i).contains(anfrage, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

namespace {

// Searches from ab on, but returns the position counted from the start of text, or -1. ab must not
// exceed the size of text, or the remaining length would wrap to a huge number.
qsizetype ersterTreffer(QByteArrayView text, QByteArrayView gesucht, qsizetype ab)
{
    const void* treffer = memmem(text.data() + ab, std::size_t(text.size() - ab), gesucht.data(), std::size_t(gesucht.size()));
    return treffer ? static_cast<const char*>(treffer) - text.data() : -1;
}

} // namespace

// In Latin-1 lower case and case folding agree: a hit in the lower-cased
// bytes is the answer.
bool imLatin1(const Suchtext& klein, const Suchschritt& schritt, Fundstelle& fund)
{
    const QByteArrayView gesucht = schritt.bytes();
    // The first hit of a longer key cannot lie before the first hit of the key it extends, so the
    // search may go on from there. This holds because stelle is always the first hit, also after
    // ausFundstelle() has lengthened it.
    const bool weiter = schritt.vorige() > 0 && fund.anzahl != Fundstelle::offen;
    if (gesucht.isEmpty() || (weiter && fund.anzahl == Fundstelle::keiner)) {
        fund.anzahl = Fundstelle::keiner;
        return false;
    }
    const QByteArrayView block(klein.m_block8);
    const qsizetype ab = weiter ? std::min(qsizetype(fund.stelle), block.size()) : 0;
    qsizetype stelle = -1;
    // Without a zero unit in the search text no hit spans two texts.
    if (!gesucht.contains('\0')) {
        stelle = ersterTreffer(block, gesucht, ab);
    } else {
        for (std::size_t i = 0; i < klein.m_enden.size() && stelle < 0; ++i) {
            const auto [von, laenge] = klein.grenzen(i);
            // A text that ends before the old hit cannot hold the new one; skipping it also keeps
            // the start below within the piece.
            if (von + laenge < ab)
                continue;
            // The view ends with this text, so a key holding a zero unit cannot match across the
            // border to the next.
            stelle = ersterTreffer(block.first(von + laenge), gesucht, std::max(von, ab));
        }
    }
    if (stelle < 0) {
        fund.anzahl = Fundstelle::keiner;
        return false;
    }
    fund.stelle = quint32(stelle);
    const qsizetype nach = stelle + gesucht.size();
    // Keeps the bytes after the hit for ausFundstelle(), fewer near the end of the block. They may
    // include zero units and the start of the next text, which is why added units holding a zero
    // are not checked against them.
    const auto n = std::size_t(std::min(qsizetype(Fundstelle::behalten), block.size() - nach));
    std::memcpy(fund.danach.data(), block.data() + nach, n);
    fund.anzahl = quint8(n);
    return true;
}

} // namespace SidebarOrdnung
} // namespace kx
