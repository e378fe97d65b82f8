/*
 * Lays out a project's placeholder page: a centred column with the title block and a row of action
 * buttons, and beside it an optional side panel. The constructor builds the empty frame; the
 * setters fill it later.
 */
#include "ui/main/ProjektSeite.h"

#include "ui/kit/EmptyState.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace kx {

ProjektSeite::ProjektSeite(QString projektId, QWidget* parent)
    : QWidget(parent)
    , m_projektId(std::move(projektId))
    , m_kopf(new EmptyState)
    , m_aktionen(new QHBoxLayout)
    , m_zeile(new QHBoxLayout(this))
{
    m_aktionen->setSpacing(Kit::space::medium);
    auto* aktionsZeile = new QHBoxLayout;
    aktionsZeile->addStretch(1);
    aktionsZeile->addLayout(m_aktionen);
    aktionsZeile->addStretch(1);

    auto* spalte = new QVBoxLayout;
    spalte->addStretch(1);
    spalte->addWidget(m_kopf);
    spalte->addLayout(aktionsZeile);
    // One part of the spare height goes above and two below, so 300 spare pixels put the block 100
    // from the top.
    spalte->addStretch(2);

    m_zeile->setContentsMargins({});
    m_zeile->setSpacing(0);
    m_zeile->addLayout(spalte, 1);
}

void ProjektSeite::setTitel(const QString& name)
{
    m_kopf->setContent(QStringLiteral("folder.fill"), name, tr("Diese Ansicht folgt in einer späteren Version."));
}

QPushButton* ProjektSeite::addAktion(const QString& symbol, const QString& text)
{
    auto* knopf = new QPushButton(symbolIcon(symbol), text);
    m_aktionen->addWidget(knopf);
    return knopf;
}

void ProjektSeite::setSeitenpanel(QWidget* panel)
{
    // Deleting the old panel also takes it out of the layout; null leaves the page without one.
    delete m_panel;
    m_panel = panel;
    if (panel)
        m_zeile->addWidget(panel);
}

} // namespace kx
