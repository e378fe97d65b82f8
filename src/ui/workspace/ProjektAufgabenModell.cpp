/*
 * Turns the stores' projects into a flat list of task rows and keeps it current. berechnen()
 * selects the tasks and copies out their display values; neuBerechnen() compares that result with
 * m_zeilen and reports either a reset or single changed rows. Changes in the stores, the account
 * and the settings lead there, but no signal here follows the clock, so the passing of time shows
 * only at the next call.
 */
#include "ui/workspace/ProjektAufgabenModell.h"

#include "base/Clock.h"
#include "model/SidebarOrdnung.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "sync/SyncEngine.h"
#include "ui/workspace/EigeneAufgaben.h"

namespace kx {

// m_zeilen is the last member declared, so berechnen() already finds the references and the filter
// set when it runs in the initialiser list.
ProjektAufgabenModell::ProjektAufgabenModell(ProjectStore& projects, PersonStore& personen, SyncEngine& sync,
                                             UserDefaults& defaults, const TodoFilter& filter, QObject* parent)
    : QAbstractListModel(parent)
    , m_projects(projects)
    , m_personen(personen)
    , m_sync(sync)
    , m_defaults(defaults)
    , m_filter(filter)
    , m_zeilen(berechnen())
{
    connect(&m_projects, &ProjectStore::projectsChanged, this, &ProjektAufgabenModell::neuBerechnen);
    connect(&m_projects, &Store::geladen, this, &ProjektAufgabenModell::neuBerechnen);
    connect(&m_sync, &SyncEngine::kontoChanged, this, &ProjektAufgabenModell::neuBerechnen);
    connect(&m_defaults, &UserDefaults::changed, this, [this](const QString& key) {
        if (key == EigeneAufgaben::nurMeine.key)
            neuBerechnen();
    });
    // The people pool decides whose tasks are the user's; its to-dos do not matter here.
    connect(&m_personen, &PersonStore::poolChanged, this, [this] {
        if (EigeneAufgaben::nurMeine.read(m_defaults))
            neuBerechnen();
    });
}

int ProjektAufgabenModell::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_zeilen.size());
}

QVariant ProjektAufgabenModell::data(const QModelIndex& index, int role) const
{
    // zeile() does not check its row, so the range has to be checked before it is called.
    if (!index.isValid() || index.row() >= rowCount() || role != Qt::DisplayRole)
        return {};
    return zeile(index.row()).titel;
}

std::vector<ProjektAufgabenModell::Zeile> ProjektAufgabenModell::berechnen() const
{
    const auto treffer = DailyTodoLogic::projektGefiltert(SidebarOrdnung::pointers(m_projects.projects()), m_filter,
                                                          EigeneAufgaben::einschraenkung(m_sync, m_personen, m_defaults),
                                                          Clock::now());
    std::vector<Zeile> out;
    out.reserve(treffer.size());
    for (const ProjektTreffer& t : treffer)
        out.push_back({t.projekt->id, t.projekt->name, t.aufgabe->id, t.aufgabe->titel, t.aufgabe->status,
                       t.aufgabe->faellig});
    return out;
}

void ProjektAufgabenModell::neuBerechnen()
{
    auto neu = berechnen();
    // Rows are matched by position and ids: tasks A, B turning into B, A cause a reset, while a
    // new title for A only updates its row.
    bool gleicheZeilen = neu.size() == m_zeilen.size();
    for (std::size_t i = 0; gleicheZeilen && i < neu.size(); ++i)
        gleicheZeilen = neu[i].aufgabeId == m_zeilen[i].aufgabeId && neu[i].projektId == m_zeilen[i].projektId;
    if (!gleicheZeilen) {
        beginResetModel();
        m_zeilen = std::move(neu);
        endResetModel();
        return;
    }
    for (std::size_t i = 0; i < neu.size(); ++i) {
        if (neu[i] == m_zeilen[i])
            continue;
        // The row is replaced before the signal, because receivers read the new values back
        // through zeile().
        m_zeilen[i] = std::move(neu[i]);
        Q_EMIT dataChanged(index(int(i)), index(int(i)));
    }
}

} // namespace kx
