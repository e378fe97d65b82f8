/*
 * Keeps copies of the filtered to-dos and serves them as list rows. The constructor and
 * neuBerechnen run the same filter over the store with the time of that moment; neuBerechnen then
 * compares the result with the copies and signals either single rows or a reset. The copies are
 * what makes this comparison possible: they still hold the old values after the store has changed.
 */
#include "ui/workspace/LoseAufgabenModell.h"

#include "base/Clock.h"
#include "stores/PersonStore.h"

namespace kx {

LoseAufgabenModell::LoseAufgabenModell(PersonStore& personen, const TodoFilter& filter, QObject* parent)
    : QAbstractListModel(parent), m_personen(personen), m_filter(filter)
{
    for (const LoseAufgabe* a : DailyTodoLogic::loseGefiltert(m_personen.loseAufgaben(), m_filter, Clock::now()))
        m_zeilen.push_back(*a);
    connect(&m_personen, &PersonStore::poolChanged, this, &LoseAufgabenModell::neuBerechnen);
    connect(&m_personen, &Store::geladen, this, &LoseAufgabenModell::neuBerechnen);
}

int LoseAufgabenModell::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_zeilen.size());
}

QVariant LoseAufgabenModell::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const LoseAufgabe& a = aufgabe(index.row());
    switch (role) {
    case Qt::DisplayRole: return a.titel;
    case IdRolle: return a.id;
    default: return {};
    }
}

int LoseAufgabenModell::zeileVon(const QUuid& id) const
{
    for (std::size_t i = 0; i < m_zeilen.size(); ++i)
        if (m_zeilen[i].id == id)
            return int(i);
    return -1;
}

void LoseAufgabenModell::neuBerechnen()
{
    const auto neu = DailyTodoLogic::loseGefiltert(m_personen.loseAufgaben(), m_filter, Clock::now());
    // Equal ids in equal places leave only the contents to differ. Shown A, B and now B, A fails
    // at i = 0 and resets; A, B with a new title for B passes, and only row 1 is signalled.
    bool gleicheZeilen = neu.size() == m_zeilen.size();
    for (std::size_t i = 0; gleicheZeilen && i < neu.size(); ++i)
        gleicheZeilen = neu[i]->id == m_zeilen[i].id;
    if (!gleicheZeilen) {
        beginResetModel();
        m_zeilen.clear();
        for (const LoseAufgabe* a : neu)
            m_zeilen.push_back(*a);
        endResetModel();
        return;
    }
    for (std::size_t i = 0; i < neu.size(); ++i) {
        if (*neu[i] == m_zeilen[i])
            continue;
        m_zeilen[i] = *neu[i];
        Q_EMIT dataChanged(index(int(i)), index(int(i)));
    }
}

} // namespace kx
