#include "ui/board/EintragModell.h"

#include "planning/Aufwand.h"
#include "ui/board/EintragDelegate.h"

#include <utility>

namespace kx {

EintragModell::EintragModell(Projekt projekt, QObject* parent)
    : QAbstractListModel(parent)
    , m_projekt(std::move(projekt))
{
}

std::vector<EintragModell::Umfeld> EintragModell::umfelder() const
{
    const Project* p = m_projekt ? m_projekt() : nullptr;
    std::vector<Umfeld> r(m_zeilen.size());
    if (!p)
        return r;
    for (std::size_t i = 0; i < m_zeilen.size(); ++i)
        if (const ProjektAufgabe* e = m_zeilen[i])
            r[i] = {p->kennung(*e), Board::person(*p, *e),
                    e->art == ProjektAufgabe::Art::task ? Aufwand::restText(*e, *p) : QString()};
    return r;
}

std::vector<const ProjektAufgabe*> EintragModell::zeilen() const
{
    std::vector<const ProjektAufgabe*> r = m_teilung.offen;
    if (!m_teilung.erledigt.empty()) {
        r.push_back(nullptr);
        if (m_erledigteOffen)
            r.insert(r.end(), m_teilung.erledigt.begin(), m_teilung.erledigt.end());
    }
    return r;
}

void EintragModell::setzen(const Board::Eintraege& eintraege, bool erledigteOffen)
{
    const std::vector<const ProjektAufgabe*> alt = m_zeilen;
    const qint64 alteErledigte = erledigte();
    m_teilung = Board::teilen(eintraege);
    m_erledigteOffen = erledigteOffen;
    std::vector<const ProjektAufgabe*> neu = zeilen();
    const bool gleicheZeilen = alt.size() == neu.size() && std::equal(alt.begin(), alt.end(), neu.begin(), [](auto* a, auto* b) {
        return (a == nullptr) == (b == nullptr) && (!a || a->id == b->id);
    });
    if (!gleicheZeilen) {
        beginResetModel();
        m_zeilen = std::move(neu);
        m_umfelder = umfelder();
        endResetModel();
        return;
    }
    // The old pointers still live: the Board drops the old record only after this.
    const std::vector<Umfeld> alteUmfelder = std::exchange(m_umfelder, {});
    m_zeilen = neu;
    m_umfelder = umfelder();
    for (std::size_t i = 0; i < neu.size(); ++i) {
        const bool anders = neu[i] ? !(*neu[i] == *alt[i]) || i >= alteUmfelder.size() || m_umfelder[i] != alteUmfelder[i]
                                   : alteErledigte != erledigte();
        if (anders)
            Q_EMIT dataChanged(index(int(i)), index(int(i)));
    }
}

void EintragModell::umhaengen(const Board::Eintraege& eintraege)
{
    if (m_zeilen.empty())
        return; // a folded list shows none
    m_teilung = Board::teilen(eintraege);
    m_zeilen = zeilen();
}

int EintragModell::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_zeilen.size());
}

const ProjektAufgabe* EintragModell::eintrag(int row) const
{
    return row >= 0 && row < int(m_zeilen.size()) ? m_zeilen[std::size_t(row)] : nullptr;
}

bool EintragModell::istKopf(int row) const
{
    return row >= 0 && row < int(m_zeilen.size()) && !m_zeilen[std::size_t(row)];
}

QString EintragModell::titel(const ProjektAufgabe& e)
{
    return e.titel.isEmpty() ? tr("Ohne Titel") : e.titel;
}

QVariant EintragModell::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const ProjektAufgabe* e = eintrag(index.row());
    const Umfeld* u = e && std::size_t(index.row()) < m_umfelder.size() ? &m_umfelder[std::size_t(index.row())] : nullptr;
    switch (role) {
    case Qt::DisplayRole:
        if (!e)
            return tr("Abgeschlossen (%1)").arg(erledigte());
        return titel(*e);
    case Qt::ToolTipRole: return e ? tr("Klick öffnet den Aufgaben-Inspektor") : QVariant();
    case EintragRolle: return e ? QVariant::fromValue(e->id) : QVariant();
    case KopfRolle: return !e;
    case ErledigtRolle: return m_erledigteOffen;
    case Qt::AccessibleTextRole:
        return e ? EintragDelegate::vorlesen(index, *e) : data(index, Qt::DisplayRole);
    case KennungRolle: return u ? u->kennung : QString();
    case PersonRolle: return u && u->person ? QVariant(u->person->name) : QVariant();
    case PersonExternRolle: return u && u->person && u->person->extern_;
    case RestRolle: return u ? u->rest : QString();
    default: return {};
    }
}

} // namespace kx
