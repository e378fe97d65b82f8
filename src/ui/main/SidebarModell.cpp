/*
 * Presents sections and their record rows as a two-level Qt model, with a null internal pointer
 * marking a section index and a pointer to the owning Gruppe marking a row. m_gruppen owns the
 * sections in display order, and m_zeileIn finds the section of a record by id; the two must be
 * changed in step. setzeGruppen replaces everything by a reset, while the other changing methods
 * announce one section or row at a time. A row's position is searched in its section's zeilen
 * whenever it is needed.
 */
#include "ui/main/SidebarModell.h"

#include <algorithm>

namespace kx {

SidebarModell::SidebarModell(QObject* parent)
    : QAbstractItemModel(parent)
{
}

SidebarModell::~SidebarModell() = default;

QModelIndex SidebarModell::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    if (!parent.isValid())
        return row < int(m_gruppen.size()) ? createIndex(row, 0, nullptr) : QModelIndex();
    if (parent.internalPointer() != nullptr || parent.row() >= int(m_gruppen.size()))
        return {};
    Gruppe* g = m_gruppen[std::size_t(parent.row())].get();
    // The owning section travels in the index, which lets parent() and data() find it without a
    // search by id.
    return row < g->zeilen.size() ? createIndex(row, 0, g) : QModelIndex();
}

QModelIndex SidebarModell::parent(const QModelIndex& child) const
{
    if (!child.isValid() || child.internalPointer() == nullptr)
        return {};
    const auto* g = static_cast<const Gruppe*>(child.internalPointer());
    // Sections do not know their own place, so it is searched by address; after a move the answer
    // is right at once.
    return createIndex(positionVon(g), 0, nullptr);
}

int SidebarModell::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return int(m_gruppen.size());
    // By Qt's custom only column 0 has children, and rows have none at all.
    if (parent.internalPointer() != nullptr || parent.column() != 0)
        return 0;
    return int(m_gruppen[std::size_t(parent.row())]->zeilen.size());
}

int SidebarModell::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant SidebarModell::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (index.internalPointer() == nullptr) {
        const Gruppe& g = *m_gruppen[std::size_t(index.row())];
        switch (role) {
        case IstGruppeRolle: return true;
        case IdRolle: return g.id;
        case AnzahlRolle: return int(g.zeilen.size());
        case SchlichtRolle: return schlichteGruppen();
        case KlappbarRolle: return klappbareGruppen();
        // Only roles that the structure itself does not answer reach the subclass; by default a
        // section then gives its name and nothing else.
        default: return gruppenDaten(g, role);
        }
    }
    const auto* g = static_cast<const Gruppe*>(index.internalPointer());
    const QString& id = g->zeilen[index.row()];
    switch (role) {
    case IstGruppeRolle: return false;
    case IdRolle: return id;
    case FettRolle: return fetteZeilen();
    default: return zeilenDaten(id, role);
    }
}

QVariant SidebarModell::gruppenDaten(const Gruppe& gruppe, int role) const
{
    if (role == Qt::DisplayRole)
        return gruppe.name;
    return {};
}

Qt::ItemFlags SidebarModell::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Leaving out ItemIsSelectable keeps section headers out of the selection while they still
    // react to the mouse.
    if (index.internalPointer() == nullptr)
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QModelIndex SidebarModell::indexFuer(const QString& id) const
{
    Gruppe* g = m_zeileIn.value(id);
    if (!g)
        return {};
    // Two steps: the map names the section, then a linear search gives the row, so the cost grows
    // with the length of that section.
    return createIndex(int(g->zeilen.indexOf(id)), 0, g);
}

QModelIndex SidebarModell::gruppenIndex(const QString& gruppenId) const
{
    const int pos = gruppenPosition(gruppenId);
    return pos < 0 ? QModelIndex() : createIndex(pos, 0, nullptr);
}

bool SidebarModell::istGruppe(const QModelIndex& index) const
{
    return index.isValid() && index.internalPointer() == nullptr;
}

QString SidebarModell::idVon(const QModelIndex& index) const
{
    return index.data(IdRolle).toString();
}

std::vector<SidebarModell::Gruppe> SidebarModell::gruppen() const
{
    std::vector<Gruppe> out;
    for (const auto& g : m_gruppen)
        out.push_back(*g);
    return out;
}

// Always a full reset, even for an equal list: views drop their selection and persistent indexes
// become invalid. The methods for single rows and sections avoid that.
void SidebarModell::setzeGruppen(std::vector<Gruppe> gruppen)
{
    beginResetModel();
    m_gruppen.clear();
    // The map holds plain pointers into the sections just deleted, so it is emptied with them
    // before the reset ends.
    m_zeileIn.clear();
    for (auto& g : gruppen) {
        auto eigen = std::make_unique<Gruppe>(std::move(g));
        // The map takes the address of the heap object, which stays the same when the unique_ptr
        // moves into the vector below. An id listed twice ends up with the last section that names
        // it.
        for (const QString& id : eigen->zeilen)
            m_zeileIn.insert(id, eigen.get());
        m_gruppen.push_back(std::move(eigen));
    }
    endResetModel();
}

int SidebarModell::gruppenPosition(const QString& gruppenId) const
{
    for (std::size_t i = 0; i < m_gruppen.size(); ++i)
        if (m_gruppen[i]->id == gruppenId)
            return int(i);
    return -1;
}

const SidebarModell::Gruppe* SidebarModell::gruppe(const QString& gruppenId) const
{
    return gruppeMitId(gruppenId);
}

SidebarModell::Gruppe* SidebarModell::gruppeMitId(const QString& gruppenId) const
{
    const int pos = gruppenPosition(gruppenId);
    return pos < 0 ? nullptr : m_gruppen[std::size_t(pos)].get();
}

const SidebarModell::Gruppe* SidebarModell::gruppeVon(const QString& id) const
{
    return m_zeileIn.value(id);
}

int SidebarModell::positionVon(const Gruppe* g) const
{
    for (std::size_t i = 0; i < m_gruppen.size(); ++i)
        if (m_gruppen[i].get() == g)
            return int(i);
    return -1;
}

void SidebarModell::gruppeEinfuegen(int position, const QString& id, const QString& name)
{
    beginInsertRows({}, position, position);
    // A new section starts without rows, so m_zeileIn needs no entry; position may equal the
    // number of sections, which appends.
    m_gruppen.insert(m_gruppen.begin() + position, std::make_unique<Gruppe>(Gruppe{id, name, {}}));
    endInsertRows();
}

void SidebarModell::gruppeEntfernen(int position)
{
    beginRemoveRows({}, position, position);
    // The rows go with their section, so their ids must leave the map before erase deletes the
    // Gruppe they point to.
    for (const QString& id : m_gruppen[std::size_t(position)]->zeilen)
        m_zeileIn.remove(id);
    m_gruppen.erase(m_gruppen.begin() + position);
    endRemoveRows();
}

// nach counts in the finished list: taking 0 to 2 in A, B, C gives B, C, A, while Qt is told 3,
// the place after C before A is taken out.
void SidebarModell::gruppeVerschieben(int von, int nach)
{
    if (von == nach)
        return;
    // Qt counts the destination before the move takes the row out.
    beginMoveRows({}, von, von, {}, nach > von ? nach + 1 : nach);
    auto g = std::move(m_gruppen[std::size_t(von)]);
    m_gruppen.erase(m_gruppen.begin() + von);
    // With the section already out, nach can be used as it is, in either direction.
    m_gruppen.insert(m_gruppen.begin() + nach, std::move(g));
    endMoveRows();
}

void SidebarModell::gruppeUmbenennen(int position, const QString& name)
{
    // An unchanged name sends no signal, so the view has nothing to repaint.
    if (m_gruppen[std::size_t(position)]->name == name)
        return;
    m_gruppen[std::size_t(position)]->name = name;
    gruppeGeaendert(position);
}

void SidebarModell::gruppeGeaendert(int position)
{
    const QModelIndex i = createIndex(position, 0, nullptr);
    // No roles are named, which tells views that any of them may have changed.
    Q_EMIT dataChanged(i, i);
}

// Needs a listed section, an id not yet listed, and a position from 0 to the section's row count.
// List and map both change between the begin and end calls, so a view asking at endInsertRows
// finds them in agreement.
void SidebarModell::zeileEinfuegen(const QString& gruppenId, int position, const QString& id)
{
    Gruppe* g = gruppeMitId(gruppenId);
    const int gp = positionVon(g);
    beginInsertRows(createIndex(gp, 0, nullptr), position, position);
    g->zeilen.insert(position, id);
    m_zeileIn.insert(id, g);
    endInsertRows();
    gruppeGeaendert(gp); // its count
}

void SidebarModell::zeileEntfernen(const QString& id)
{
    Gruppe* g = m_zeileIn.value(id);
    if (!g)
        return;
    const int gp = positionVon(g);
    // Searched while the row is still in the list; beginRemoveRows needs the old number, and
    // removeAt uses the same one.
    const int row = int(g->zeilen.indexOf(id));
    beginRemoveRows(createIndex(gp, 0, nullptr), row, row);
    g->zeilen.removeAt(row);
    m_zeileIn.remove(id);
    endRemoveRows();
    gruppeGeaendert(gp);
}

void SidebarModell::zeileGeaendert(const QString& id)
{
    const QModelIndex i = indexFuer(id);
    // A record that is not listed gives an invalid index and is passed over without a signal.
    if (i.isValid())
        Q_EMIT dataChanged(i, i);
}

void SidebarModell::alleZeilenGeaendert()
{
    for (std::size_t gp = 0; gp < m_gruppen.size(); ++gp) {
        const int n = int(m_gruppen[gp]->zeilen.size());
        gruppeGeaendert(int(gp));
        // Row indexes carry their section's pointer, so each section gets its own range: five rows
        // are sent as 0 to 4, no rows as nothing.
        if (n > 0)
            Q_EMIT dataChanged(createIndex(0, 0, m_gruppen[gp].get()), createIndex(n - 1, 0, m_gruppen[gp].get()));
    }
}

} // namespace kx
