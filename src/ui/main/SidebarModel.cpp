/*
 * Serves a two-level list, sections with the rows of records under them, to Qt views. An index
 * tells its level by its internal pointer: null for a section, the owning Gruppe for a row. Each
 * Gruppe sits behind a unique_ptr, so that pointer holds while the vector of sections shifts.
 * m_zeileIn maps a record's id to its Gruppe and must change together with the zeilen lists. A
 * whole new list enters through setzeGruppen, which compares, resets or reorders; single changes
 * go through the insert, remove, move and rename methods, which tell the views themselves. What a
 * row paints comes from the subclass through zeilenDaten.
 */
#include "ui/main/SidebarModel.h"

#include <QSet>

#include <algorithm>

namespace kx {

SidebarModel::SidebarModel(QObject* parent)
    : QAbstractItemModel(parent)
{
}

SidebarModel::~SidebarModel() = default;

QModelIndex SidebarModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    if (!parent.isValid())
        return row < int(m_gruppen.size()) ? createIndex(row, 0, nullptr) : QModelIndex();
    // The tree ends at the second level: a parent that is itself a row has no children.
    if (parent.internalPointer() != nullptr || parent.row() >= int(m_gruppen.size()))
        return {};
    Gruppe* g = m_gruppen[std::size_t(parent.row())].get();
    return row < g->zeilen.size() ? createIndex(row, 0, g) : QModelIndex();
}

QModelIndex SidebarModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || child.internalPointer() == nullptr)
        return {};
    const auto* g = static_cast<const Gruppe*>(child.internalPointer());
    // The section's row is looked up afresh instead of being stored in the Gruppe, so moving
    // sections leaves nothing to correct here.
    return createIndex(positionVon(g), 0, nullptr);
}

int SidebarModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return int(m_gruppen.size());
    if (parent.internalPointer() != nullptr || parent.column() != 0)
        return 0;
    return int(m_gruppen[std::size_t(parent.row())]->zeilen.size());
}

int SidebarModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant SidebarModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    // The roles that follow from the structure are answered before the subclass is asked, so
    // gruppenDaten and zeilenDaten never see them.
    if (index.internalPointer() == nullptr) {
        const Gruppe& g = *m_gruppen[std::size_t(index.row())];
        switch (role) {
        case IstGruppeRolle: return true;
        case IdRolle: return g.id;
        case AnzahlRolle: return int(g.zeilen.size());
        case SchlichtRolle: return schlichteGruppen();
        case KlappbarRolle: return klappbareGruppen();
        default: return gruppenDaten(g, role);
        }
    }
    const auto* g = static_cast<const Gruppe*>(index.internalPointer());
    const QString& id = g->zeilen[index.row()];
    switch (role) {
    case IstGruppeRolle: return false;
    case IdRolle: return id;
    case FettRolle: return fetteZeilen();
    case Qt::AccessibleTextRole: {
        // What the row paints, for a screen reader: title, caption, capsule, count.
        QStringList teile;
        for (const int r : {int(Qt::DisplayRole), int(UntertitelRolle), int(KapselTextRolle), int(RechtsTextRolle)})
            teile << zeilenDaten(id, r).toString();
        // A part without data turns into an empty string and is dropped here, so no stray comma is
        // read out: title "Anna", no caption, no capsule and count "3" give "Anna, 3".
        teile.removeAll(QString());
        return teile.join(QStringLiteral(", "));
    }
    default: return zeilenDaten(id, role);
    }
}

QVariant SidebarModel::gruppenDaten(const Gruppe& gruppe, int role) const
{
    if (role == Qt::DisplayRole)
        return gruppe.name;
    return {};
}

Qt::ItemFlags SidebarModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // A section can be clicked but not selected, so a selection holds records only.
    if (index.internalPointer() == nullptr)
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QModelIndex SidebarModel::indexFuer(const QString& id) const
{
    Gruppe* g = m_zeileIn.value(id);
    if (!g)
        return {};
    return createIndex(zeileIn(*g, id), 0, g);
}

int SidebarModel::zeileIn(const Gruppe& g, const QString& id) const
{
    // A regrouping or a new order moves rows in the order of the list: the
    // next row sought is mostly at or just after the last one found.
    const qsizetype n = g.zeilen.size();
    // The hint counts only for the section it was taken in, and is capped because rows may have
    // gone since. In a, b, c, d with the last find at 2, "d" is found at 3 after two comparisons.
    const qsizetype ab = m_zuletzt.first == &g ? std::min(m_zuletzt.second, n) : 0;
    qsizetype k = g.zeilen.indexOf(id, ab);
    // Nothing from the hint on, so the part before it is searched; together the two passes cover
    // the whole list. With the hint at 0 that part is empty and the answer stays -1.
    if (k < 0)
        k = g.zeilen.first(ab).indexOf(id);
    // A miss is stored as 0, since a negative start would make the next indexOf count from the
    // end.
    m_zuletzt = {&g, std::max<qsizetype>(k, 0)};
    return int(k);
}

QModelIndex SidebarModel::gruppenIndex(const QString& gruppenId) const
{
    const int pos = gruppenPosition(gruppenId);
    return pos < 0 ? QModelIndex() : createIndex(pos, 0, nullptr);
}

bool SidebarModel::istGruppe(const QModelIndex& index) const
{
    return index.isValid() && index.internalPointer() == nullptr;
}

QString SidebarModel::idVon(const QModelIndex& index) const
{
    return index.data(IdRolle).toString();
}

std::vector<SidebarModel::Gruppe> SidebarModel::gruppen() const
{
    std::vector<Gruppe> out;
    for (const auto& g : m_gruppen)
        out.push_back(*g);
    return out;
}

// Order counts: the same rows in another sequence are a different list.
bool SidebarModel::wieGezeigt(const std::vector<Gruppe>& gruppen) const
{
    if (gruppen.size() != m_gruppen.size())
        return false;
    for (std::size_t i = 0; i < gruppen.size(); ++i)
        if (gruppen[i].id != m_gruppen[i]->id || gruppen[i].name != m_gruppen[i]->name
            || gruppen[i].zeilen != m_gruppen[i]->zeilen)
            return false;
    return true;
}

// Takes one of three ways: an equal list changes no structure, a first filling or doubled ids
// reset the model, and anything else goes through umordnen. An empty model takes the reset even
// for an empty new list.
void SidebarModel::setzeGruppen(std::vector<Gruppe> gruppen, Zeilen zeilen)
{
    // A search that hides nothing more leaves the list as it is: one pass
    // over the rows instead of a set of all of them.
    if (!m_gruppen.empty() && wieGezeigt(gruppen)) {
        // Equal lists: keeping the caller's lets its next equal list (a
        // section's whole, shared) compare by its data, not row by row.
        for (std::size_t i = 0; i < gruppen.size(); ++i)
            m_gruppen[i]->zeilen = std::move(gruppen[i].zeilen);
        if (zeilen == Zeilen::geaendert)
            alleZeilenGeaendert();
        return;
    }
    const bool ersteFuellung = m_gruppen.empty();
    Aufbau neu = aufbauen(std::move(gruppen));
    if (ersteFuellung || !neu.eindeutig) {
        // Only rows listed once can be kept by id.
        beginResetModel();
        uebernehmen(std::move(neu));
        endResetModel();
        return;
    }
    umordnen(std::move(neu));
    // The layout signal says where rows stand, not that their content differs, so the rows that
    // stayed need dataChanged as well.
    if (zeilen == Zeilen::geaendert)
        alleZeilenGeaendert();
}

// Prepares the new list without touching the model, so views can go on reading the old one until
// uebernehmen swaps it.
SidebarModel::Aufbau SidebarModel::aufbauen(std::vector<Gruppe> gruppen)
{
    Aufbau neu;
    qsizetype anzahl = 0;
    for (const auto& g : gruppen)
        anzahl += g.zeilen.size();
    neu.zeileIn.reserve(anzahl);
    QSet<QString> gruppenIds;
    for (auto& g : gruppen) {
        auto eigen = std::make_unique<Gruppe>(std::move(g));
        if (gruppenIds.contains(eigen->id))
            neu.eindeutig = false;
        gruppenIds.insert(eigen->id);
        for (const QString& id : std::as_const(eigen->zeilen)) {
            const qsizetype vorher = neu.zeileIn.size();
            // Inserting a known key overwrites its value and leaves the size as it was, which is
            // how a doubled row shows without a second lookup. The last section listing it wins.
            neu.zeileIn.insert(id, eigen.get());
            if (neu.zeileIn.size() == vorher)
                neu.eindeutig = false;
        }
        neu.gruppen.push_back(std::move(eigen));
    }
    return neu;
}

// Deletes the old sections, so it may run only inside a reset or after umordnen has noted the
// names it needs. The hint is cleared because it points to one of them.
void SidebarModel::uebernehmen(Aufbau neu)
{
    m_gruppen = std::move(neu.gruppen);
    m_zeileIn = std::move(neu.zeileIn);
    m_zuletzt = {nullptr, 0};
}

// However many rows come, go and move, the view hears of one change: a
// signal for each run of rows made the view and every persistent index
// follow each run, thousands of times for one key. What the view holds
// (its selection, open sections, the row under the mouse) follows by id.
void SidebarModel::umordnen(Aufbau neu)
{
    // The signal goes out before the list is read: views may answer it by saving their state in
    // persistent indexes, and those must be carried over too.
    Q_EMIT layoutAboutToBeChanged();
    const QModelIndexList vorher = persistentIndexList();
    // What each held index names: a section by its id, a row by its record's.
    std::vector<std::pair<bool, QString>> namen;
    // The ids are noted now because the held indexes point into sections that uebernehmen deletes.
    namen.reserve(std::size_t(vorher.size()));
    for (const QModelIndex& i : vorher) {
        if (i.internalPointer() == nullptr)
            namen.emplace_back(true, m_gruppen[std::size_t(i.row())]->id);
        else
            namen.emplace_back(false, static_cast<const Gruppe*>(i.internalPointer())->zeilen[i.row()]);
    }
    uebernehmen(std::move(neu));
    QHash<QString, int> gruppenPos;
    gruppenPos.reserve(qsizetype(m_gruppen.size()));
    for (std::size_t i = 0; i < m_gruppen.size(); ++i)
        gruppenPos.insert(m_gruppen[i]->id, int(i));
    QModelIndexList nachher;
    nachher.reserve(vorher.size());
    for (const auto& [istGruppe, id] : namen) {
        const int pos = istGruppe ? gruppenPos.value(id, -1) : -1;
        // Old and new indexes are paired by position, so a vanished row or section adds an invalid
        // index instead of being skipped. A record held at row 1 of one section and now first in
        // another becomes row 0 with the new section's pointer.
        nachher.append(!istGruppe ? indexFuer(id) : pos < 0 ? QModelIndex() : createIndex(pos, 0, nullptr));
    }
    changePersistentIndexList(vorher, nachher);
    Q_EMIT layoutChanged();
}

void SidebarModel::zeilenEinfuegen(Gruppe* g, int position, const QStringList& ids)
{
    const int gp = positionVon(g);
    // Qt wants the last row included: three ids at position 2 announce rows 2 to 4. So ids must
    // not be empty, and position runs from 0 to the row count.
    beginInsertRows(createIndex(gp, 0, nullptr), position, position + int(ids.size()) - 1);
    g->zeilen = g->zeilen.first(position) + ids + g->zeilen.sliced(position);
    for (const QString& id : ids)
        m_zeileIn.insert(id, g);
    endInsertRows();
    gruppeGeaendert(gp); // its count
}

int SidebarModel::gruppenPosition(const QString& gruppenId) const
{
    for (std::size_t i = 0; i < m_gruppen.size(); ++i)
        if (m_gruppen[i]->id == gruppenId)
            return int(i);
    return -1;
}

const SidebarModel::Gruppe* SidebarModel::gruppe(const QString& gruppenId) const
{
    return gruppeMitId(gruppenId);
}

SidebarModel::Gruppe* SidebarModel::gruppeMitId(const QString& gruppenId) const
{
    const int pos = gruppenPosition(gruppenId);
    return pos < 0 ? nullptr : m_gruppen[std::size_t(pos)].get();
}

const SidebarModel::Gruppe* SidebarModel::gruppeVon(const QString& id) const
{
    return m_zeileIn.value(id);
}

// Compares addresses, not ids; -1 means the Gruppe is not part of the current list.
int SidebarModel::positionVon(const Gruppe* g) const
{
    for (std::size_t i = 0; i < m_gruppen.size(); ++i)
        if (m_gruppen[i].get() == g)
            return int(i);
    return -1;
}

void SidebarModel::gruppeEinfuegen(int position, const QString& id, const QString& name)
{
    beginInsertRows({}, position, position);
    m_gruppen.insert(m_gruppen.begin() + position, std::make_unique<Gruppe>(Gruppe{id, name, {}}));
    endInsertRows();
}

void SidebarModel::gruppeEntfernen(int position)
{
    beginRemoveRows({}, position, position);
    // The ids leave the map and the hint is dropped while the Gruppe still exists, as erase
    // deletes it.
    for (const QString& id : m_gruppen[std::size_t(position)]->zeilen)
        m_zeileIn.remove(id);
    if (m_zuletzt.first == m_gruppen[std::size_t(position)].get())
        m_zuletzt = {nullptr, 0};
    m_gruppen.erase(m_gruppen.begin() + position);
    endRemoveRows();
}

// nach is the position the section has afterwards. Moving 1 to 3 in A, B, C, D gives A, C, D, B
// and tells Qt 4; moving 3 to 1 tells Qt 1. Only the unique_ptr moves, so row indexes and
// m_zeileIn keep pointing to the same Gruppe.
void SidebarModel::gruppeVerschieben(int von, int nach)
{
    if (von == nach)
        return;
    // Qt counts the destination before the move takes the row out.
    beginMoveRows({}, von, von, {}, nach > von ? nach + 1 : nach);
    auto g = std::move(m_gruppen[std::size_t(von)]);
    m_gruppen.erase(m_gruppen.begin() + von);
    m_gruppen.insert(m_gruppen.begin() + nach, std::move(g));
    endMoveRows();
}

void SidebarModel::gruppeUmbenennen(int position, const QString& name)
{
    if (m_gruppen[std::size_t(position)]->name == name)
        return;
    m_gruppen[std::size_t(position)]->name = name;
    gruppeGeaendert(position);
}

void SidebarModel::gruppeGeaendert(int position)
{
    const QModelIndex i = createIndex(position, 0, nullptr);
    Q_EMIT dataChanged(i, i);
}

// The section must already be listed, and the id must not be, since m_zeileIn holds one section
// per id.
void SidebarModel::zeileEinfuegen(const QString& gruppenId, int position, const QString& id)
{
    zeilenEinfuegen(gruppeMitId(gruppenId), position, {id});
}

void SidebarModel::zeileEntfernen(const QString& id)
{
    Gruppe* g = m_zeileIn.value(id);
    if (!g)
        return;
    // Both positions are taken before anything changes, because Qt must be told the row as it
    // still stands.
    const int gp = positionVon(g);
    const int row = zeileIn(*g, id);
    beginRemoveRows(createIndex(gp, 0, nullptr), row, row);
    g->zeilen.removeAt(row);
    m_zeileIn.remove(id);
    endRemoveRows();
    // The section's count is part of its own data, so its header needs a signal besides the
    // removal.
    gruppeGeaendert(gp);
}

void SidebarModel::zeileGeaendert(const QString& id)
{
    const QModelIndex i = indexFuer(id);
    if (i.isValid())
        Q_EMIT dataChanged(i, i);
}

void SidebarModel::alleZeilenGeaendert()
{
    for (std::size_t gp = 0; gp < m_gruppen.size(); ++gp) {
        const int n = int(m_gruppen[gp]->zeilen.size());
        gruppeGeaendert(int(gp));
        // One signal can span only rows of the same parent, hence one range per section; an empty
        // section has no last row and is left out.
        if (n > 0)
            Q_EMIT dataChanged(createIndex(0, 0, m_gruppen[gp].get()), createIndex(n - 1, 0, m_gruppen[gp].get()));
    }
}

} // namespace kx
