/*
 * Holds a row's chips in one widget that moves between two layouts. The widget's parent stays the
 * same; only its place changes.
 */
#include "ui/workspace/ChipReihe.h"

#include "ui/kit/Kit.h"

#include <QBoxLayout>

namespace kx {

ChipReihe::ChipReihe(QBoxLayout* reihe, QWidget* danach, QBoxLayout* block, QWidget* parent)
    : QWidget(parent)
    , m_chips(new QHBoxLayout(this))
    , m_reihe(reihe)
    , m_danach(danach)
    , m_block(block)
{
    setObjectName(QStringLiteral("chipReihe"));
    m_chips->setContentsMargins({});
    m_chips->setSpacing(Kit::space::large);
    m_reihe->insertWidget(m_reihe->indexOf(m_danach), this);
}

void ChipReihe::anordnen(bool darunter)
{
    // Without a change the layouts stay untouched, so repeated calls cost nothing.
    if (darunter == m_darunter)
        return;
    m_darunter = darunter;
    if (darunter) {
        m_reihe->removeWidget(this);
        m_block->addWidget(this, 0, Qt::AlignLeft);
    } else {
        m_block->removeWidget(this);
        m_reihe->insertWidget(m_reihe->indexOf(m_danach), this);
    }
}

} // namespace kx
