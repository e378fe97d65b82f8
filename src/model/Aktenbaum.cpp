/*
 * Answers tree questions over a flat folder list by following parent ids. The private helpers hand
 * out pointers into m_ordner, and the public methods turn them into copies, ids or text, so no
 * pointer leaves the class. The file-plan code combines both walks: up for the path, then across
 * for each folder's place among its siblings.
 */
#include "model/Aktenbaum.h"

#include <QChar>
#include <QSet>

#include <algorithm>
#include <string>

namespace kx {

namespace {
// Plain string order: code points after canonical composition, no locale.
std::u32string sortKey(const QString& name)
{
    // Composing first makes an umlaut stored as letter plus mark sort like the single character.
    // UTF-32 then compares by code point, which UTF-16 units would not do for surrogate pairs.
    const QList<uint> ucs4 = name.normalized(QString::NormalizationForm_C).toUcs4();
    return std::u32string(ucs4.begin(), ucs4.end());
}

// The characters of an own sign that count as numbers in the Unicode sense.
std::u32string numericPart(const QString& sign)
{
    std::u32string digits;
    for (const uint c : sign.toUcs4())
        if (QChar::isNumber(char32_t(c)))
            digits.push_back(char32_t(c));
    return digits;
}
} // namespace

const Aktenordner* Aktenbaum::find(const QUuid& id) const
{
    const auto it = std::find_if(m_ordner.begin(), m_ordner.end(), [&](const Aktenordner& o) { return o.id == id; });
    return it == m_ordner.end() ? nullptr : &*it;
}

Aktenbaum::Folders Aktenbaum::childrenOf(const std::optional<QUuid>& parent) const
{
    struct Entry {
        const Aktenordner* folder;
        std::u32string key;
    };
    std::vector<Entry> entries;
    for (const auto& o : m_ordner)
        if (o.elternId == parent)
            entries.push_back({&o, sortKey(o.name)});
    // Folders equal in both position and name keep their list order, so their computed codes do
    // not swap between calls.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.folder->sortierung != b.folder->sortierung)
            return a.folder->sortierung < b.folder->sortierung;
        return a.key < b.key;
    });
    Folders out;
    out.reserve(entries.size());
    for (const auto& e : entries)
        out.push_back(e.folder);
    return out;
}

Aktenbaum::Folders Aktenbaum::pathTo(const QUuid& id) const
{
    Folders path;
    QSet<QUuid> visited;
    std::optional<QUuid> current = id;
    // A dangling parent ends the walk, and the last folder found acts as the root; a repeated id
    // ends a cycle.
    while (current && !visited.contains(*current)) {
        const Aktenordner* folder = find(*current);
        if (!folder)
            break;
        visited.insert(*current);
        path.insert(path.begin(), folder);
        current = folder->elternId;
    }
    return path;
}

std::vector<Aktenordner> Aktenbaum::copies(const Folders& folders)
{
    std::vector<Aktenordner> out;
    out.reserve(folders.size());
    for (const Aktenordner* f : folders)
        out.push_back(*f);
    return out;
}

std::vector<Aktenordner> Aktenbaum::kinder(const std::optional<QUuid>& von) const
{
    return copies(childrenOf(von));
}

std::vector<Aktenordner> Aktenbaum::pfad(const QUuid& zu) const
{
    return copies(pathTo(zu));
}

QString Aktenbaum::zeichen(const QUuid& id) const
{
    const Aktenordner* folder = find(id);
    if (!folder)
        return {};
    if (!folder->eigenesZeichen.isEmpty())
        return folder->eigenesZeichen;

    std::u32string code;
    // Places 2, 0 and 3 from the top give 203, returned as 20.3. An own sign "A12" midway discards
    // the digits so far and leaves 12, so a child in place 4 below it gets 12.4.
    for (const Aktenordner* step : pathTo(id)) {
        if (!step->eigenesZeichen.isEmpty()) {
            code = numericPart(step->eigenesZeichen);
            continue;
        }
        const Folders siblings = childrenOf(step->elternId);
        // Comparing pointers works because both walks point into m_ordner; places count from 0.
        const auto position = std::find(siblings.begin(), siblings.end(), step) - siblings.begin();
        if (position > 9)
            return {}; // one digit per level: a place beyond the tenth has no code
        code.push_back(U'0' + char32_t(position));
    }
    if (code.size() >= 3)
        code.insert(2, 1, U'.');
    return QString::fromUcs4(code.data(), qsizetype(code.size()));
}

std::vector<QUuid> Aktenbaum::nachfahren(const QUuid& von) const
{
    std::vector<QUuid> result;
    std::vector<QUuid> stack{von};
    QSet<QUuid> visited;
    while (!stack.empty()) {
        const QUuid id = stack.back();
        stack.pop_back();
        if (visited.contains(id))
            continue;
        visited.insert(id);
        // All children of a folder are listed before the walk goes down, beginning with the last
        // of them.
        for (const Aktenordner* child : childrenOf(id)) {
            result.push_back(child->id);
            stack.push_back(child->id);
        }
    }
    return result;
}

} // namespace kx
