/*
 * Turns the computed work pool into rows ready to paint and serves them to a list view.
 * PoolZeile::von settles the name, number and effort text of one entry; setZeilen compares
 * incoming rows with the held ones by task id and announces either a reset or one changed span.
 * Views read through zeile(), which checks the index first. ZeileRolle hands out a pointer into
 * m_zeilen, not a copy, so it must not be kept across a setZeilen call.
 */
#include "ui/planning/PoolModell.h"

#include "planning/Aufwand.h"
#include "ui/kit/FristChip.h"

#include <algorithm>

namespace kx {

PoolZeile PoolZeile::von(const Arbeitspool::PoolEintrag& eintrag, const Project& projekt)
{
    const ProjektAufgabe& a = eintrag.aufgabe;
    PoolZeile z{.eintrag = eintrag, .kennung = projekt.kennung(a), .person = a.verantwortlich};
    // An id that matches no participant leaves the free text as the name and extern_ false.
    const std::optional<QUuid> wer = a.zugewiesenId ? a.zugewiesenId : a.verantwortlichId;
    if (wer) {
        const auto b = std::ranges::find(projekt.beteiligte, *wer, &Beteiligter::id);
        if (b != projekt.beteiligte.end()) {
            z.person = b->name;
            z.extern_ = !b->personId.has_value();
        }
    }
    z.rest = Aufwand::restText(a, projekt);
    return z;
}

QString PoolModell::vorlesen(const PoolZeile& z)
{
    const ProjektAufgabe& a = z.eintrag.aufgabe;
    QStringList teile{z.kennung, uiLabel(a.status), a.titel};
    if (z.pruefTask())
        teile << tr("Prüfaufgabe");
    else
        teile << z.person;
    if (a.faellig)
        teile << FristChip::text(a.faellig->toDateTime());
    teile << z.rest << z.eintrag.gruendeText.join(QStringLiteral(" · "));
    // Without this, a row with no number or no remaining effort would be read with stray commas.
    teile.removeAll(QString());
    return teile.join(QStringLiteral(", "));
}

PoolModell::PoolModell(QObject* parent)
    : QAbstractListModel(parent)
{
}

void PoolModell::setZeilen(std::vector<PoolZeile> zeilen)
{
    // Lists of different length compare unequal, so past this test one index serves both.
    const bool gleicheFolge = std::ranges::equal(m_zeilen, zeilen, {}, &PoolZeile::id, &PoolZeile::id);
    if (!gleicheFolge) {
        beginResetModel();
        m_zeilen = std::move(zeilen);
        endResetModel();
        return;
    }
    // One signal over the changed span, so the view lays out once.
    std::optional<int> erste;
    // If rows 1 and 4 differ, the signal covers 1 to 4, including the unchanged 2 and 3; if none
    // differs, no signal is sent.
    int letzte = 0;
    for (std::size_t i = 0; i < zeilen.size(); ++i) {
        if (m_zeilen[i] == zeilen[i])
            continue;
        m_zeilen[i] = std::move(zeilen[i]);
        erste = erste.value_or(int(i));
        letzte = int(i);
    }
    if (erste)
        Q_EMIT dataChanged(index(*erste), index(letzte));
}

const PoolZeile* PoolModell::zeile(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() < 0 || std::size_t(index.row()) >= m_zeilen.size())
        return nullptr;
    return &m_zeilen[std::size_t(index.row())];
}

QModelIndex PoolModell::indexVon(const QUuid& aufgabeId) const
{
    const auto it = std::ranges::find(m_zeilen, aufgabeId, &PoolZeile::id);
    return it == m_zeilen.end() ? QModelIndex() : index(int(it - m_zeilen.begin()));
}

int PoolModell::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_zeilen.size());
}

QVariant PoolModell::data(const QModelIndex& index, int role) const
{
    const PoolZeile* z = zeile(index);
    if (!z)
        return {};
    switch (role) {
    case Qt::DisplayRole: return z->eintrag.aufgabe.titel;
    case Qt::AccessibleTextRole: return vorlesen(*z);
    case Qt::ToolTipRole: return tr("Klick öffnet den Aufgaben-Inspektor");
    case ZeileRolle: return QVariant::fromValue(z);
    case IdRolle: return z->id();
    default: return {};
    }
}

} // namespace kx
