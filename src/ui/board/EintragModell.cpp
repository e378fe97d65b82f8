/*
 * Presents one group as flat rows: the open entries, then a header if there are done ones, then
 * those if unfolded. setzen splits the entries, rebuilds rows and prepared texts, and reports
 * either a reset or the single rows that changed; data answers from these without asking the
 * project. A null pointer among the rows stands for the header. The other rows point at entries
 * the model does not own, so new pointers must be set before the old record goes.
 */
#include "ui/board/EintragModell.h"

#include "planning/Aufwand.h"
#include "ui/kit/FristChip.h"

#include <utility>

namespace kx {

EintragModell::EintragModell(Projekt projekt, QObject* parent)
    : QAbstractListModel(parent)
    , m_projekt(std::move(projekt))
{
}

// Without a project, identifier, person and effort stay empty; the other texts need only the
// entry. Effort is worked out for tasks alone.
EintragModell::Texte EintragModell::texte(const Project* p, const ProjektAufgabe& e)
{
    Texte t;
    t.status = uiLabel(e.status);
    t.art = artText(e.art);
    if (e.prueftFuerId)
        t.pruefung = tr("Prüfaufgabe");
    t.titel = e.titel.isEmpty() ? tr("Ohne Titel") : e.titel;
    if (!e.notizen.isEmpty())
        t.notizen = tr("Mit Notizen");
    if (e.faellig)
        t.frist = FristChip::text(e.faellig->toDateTime());
    if (p) {
        t.kennung = p->kennung(e);
        t.person = Board::person(*p, e);
        if (e.art == ProjektAufgabe::Art::task)
            t.rest = Aufwand::restText(e, *p);
    }
    return t;
}

QString EintragModell::Texte::vorlesen() const
{
    QStringList teile{kennung, status, art, pruefung, titel, notizen, person ? person->name : QString(), frist, rest};
    // Empty parts go, so an entry with only identifier, status and title is read as three parts
    // with no stray commas.
    teile.removeAll(QString());
    return teile.join(QStringLiteral(", "));
}

QString EintragModell::artText(ProjektAufgabe::Art art)
{
    switch (art) {
    case ProjektAufgabe::Art::task: return {};
    case ProjektAufgabe::Art::milestone: return tr("Milestone");
    case ProjektAufgabe::Art::topic: return tr("Topic");
    case ProjektAufgabe::Art::termin: return tr("Termin");
    }
    return {};
}

std::vector<EintragModell::Texte> EintragModell::alleTexte() const
{
    const Project* p = m_projekt ? m_projekt() : nullptr;
    // One slot per row keeps the indices in step with m_zeilen; the header's slot stays empty.
    std::vector<Texte> r(m_zeilen.size());
    for (std::size_t i = 0; i < m_zeilen.size(); ++i)
        if (const ProjektAufgabe* e = m_zeilen[i])
            r[i] = texte(p, *e);
    return r;
}

// With 3 open and 2 done entries this gives 4 rows when folded, the header being row 3, and 6 when
// unfolded.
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
    // Rows and done count are noted before the split is replaced, as both are compared below.
    const std::vector<const ProjektAufgabe*> alt = m_zeilen;
    const qint64 alteErledigte = erledigte();
    m_teilung = Board::teilen(eintraege);
    m_erledigteOffen = erledigteOffen;
    std::vector<const ProjektAufgabe*> neu = zeilen();
    // The same ids in the same order, with the header in the same place, count as unchanged rows.
    // No reset is sent then, so the view keeps its current row.
    const bool gleicheZeilen = alt.size() == neu.size() && std::equal(alt.begin(), alt.end(), neu.begin(), [](auto* a, auto* b) {
        return (a == nullptr) == (b == nullptr) && (!a || a->id == b->id);
    });
    if (!gleicheZeilen) {
        beginResetModel();
        m_zeilen = std::move(neu);
        // The texts must be ready before the reset ends, because views read the rows from then on.
        m_texte = alleTexte();
        endResetModel();
        return;
    }
    // The old pointers still live: the Board drops the old record only after this.
    const std::vector<Texte> alteTexte = std::exchange(m_texte, {});
    m_zeilen = neu;
    m_texte = alleTexte();
    for (std::size_t i = 0; i < neu.size(); ++i) {
        // The texts are compared too, as they can change while the entry does not, for example
        // through the project's data on the person. The header depends on the done count: going
        // from 2 to 3 while folded leaves the rows alike but alters its label.
        const bool anders = neu[i] ? !(*neu[i] == *alt[i]) || i >= alteTexte.size() || m_texte[i] != alteTexte[i]
                                   : alteErledigte != erledigte();
        if (anders)
            Q_EMIT dataChanged(index(int(i)), index(int(i)));
    }
}

// Swaps in the pointers of another record without a signal and keeps the prepared texts. The
// entries must therefore give the same rows as before; changes to show go through setzen.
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

// Null means the header or a row out of range; istKopf tells the two apart.
const ProjektAufgabe* EintragModell::eintrag(int row) const
{
    return row >= 0 && row < int(m_zeilen.size()) ? m_zeilen[std::size_t(row)] : nullptr;
}

bool EintragModell::istKopf(int row) const
{
    return row >= 0 && row < int(m_zeilen.size()) && !m_zeilen[std::size_t(row)];
}

QVariant EintragModell::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const ProjektAufgabe* e = eintrag(index.row());
    const Texte* t = e && std::size_t(index.row()) < m_texte.size() ? &m_texte[std::size_t(index.row())] : nullptr;
    switch (role) {
    case Qt::DisplayRole:
        if (!t)
            return tr("Abgeschlossen (%1)").arg(erledigte());
        return t->titel;
    case Qt::ToolTipRole: return e ? tr("Klick öffnet den Aufgaben-Inspektor") : QVariant();
    case EintragRolle: return e ? QVariant::fromValue(e->id) : QVariant();
    case KopfRolle: return !e;
    case ErledigtRolle: return m_erledigteOffen;
    case Qt::AccessibleTextRole: return t ? t->vorlesen() : data(index, Qt::DisplayRole);
    case KennungRolle: return t ? t->kennung : QString();
    // An invalid value, not an empty name, marks a row without a person; the delegate tests for
    // it.
    case PersonRolle: return t && t->person ? QVariant(t->person->name) : QVariant();
    case PersonExternRolle: return t && t->person && t->person->extern_;
    case RestRolle: return t ? t->rest : QString();
    case TexteRolle: return t ? QVariant::fromValue(*t) : QVariant();
    default: return {};
    }
}

} // namespace kx
