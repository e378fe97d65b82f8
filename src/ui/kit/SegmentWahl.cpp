/*
 * Lines up one checkable button per segment without gaps and puts them in a button group. The
 * group's ids are the positions in the list passed in, so a caller's index, a button's id and the
 * signal's argument are the same number.
 */
#include "ui/kit/SegmentWahl.h"

#include "ui/kit/Eingabeschutz.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>

namespace kx {

SegmentWahl::SegmentWahl(const std::vector<Segment>& segmente, QWidget* parent)
    : QWidget(parent)
    , m_gruppe(new QButtonGroup(this))
{
    auto* reihe = new QHBoxLayout(this);
    reihe->setContentsMargins(0, 0, 0, 0);
    reihe->setSpacing(0);
    for (int i = 0; i < int(segmente.size()); ++i) {
        const Segment& s = segmente[std::size_t(i)];
        auto* knopf = new QPushButton(Kit::woertlich(s.text), this);
        if (!s.symbol.isEmpty())
            knopf->setIcon(symbolIcon(s.symbol));
        knopf->setAccessibleName(s.text);
        knopf->setCheckable(true);
        knopf->setAutoDefault(false);
        // The first segment starts out chosen.
        knopf->setChecked(i == 0);
        m_gruppe->addButton(knopf, i);
        reihe->addWidget(knopf);
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // idClicked follows clicks, not setChecked(), so a choice made by code does not come back as
    // the user's.
    connect(m_gruppe, &QButtonGroup::idClicked, this, &SegmentWahl::gewaehltGeaendert);
}

int SegmentWahl::gewaehlt() const
{
    // Gives -1 while no button is checked, as with an empty list.
    return m_gruppe->checkedId();
}

void SegmentWahl::setGewaehlt(int index)
{
    Eingabeschutz::zeige(m_gruppe, index);
}

QAbstractButton* SegmentWahl::knopf(int index) const
{
    return m_gruppe->button(index);
}

int SegmentWahl::anzahl() const
{
    return int(m_gruppe->buttons().size());
}

} // namespace kx
