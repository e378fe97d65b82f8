/*
 * Puts the version card into a scroll area whose page follows the window's width; a stretch below
 * the card keeps it at the top.
 */
#include "app/UeberFenster.h"

#include "app/VersionsInfoView.h"
#include "ui/kit/Kit.h"

#include <QVBoxLayout>

namespace kx {

UeberFenster::UeberFenster(SyncEngine& sync, QWidget* parent)
    : QScrollArea(parent)
{
    setWindowTitle(tr("Über Kontorix"));
    setMinimumSize(460, 320);
    resize(520, 420);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* seite = new QWidget;
    auto* stack = new QVBoxLayout(seite);
    stack->setContentsMargins(Kit::margins(Kit::space::window));
    m_karte = new VersionsInfoView(sync, seite);
    stack->addWidget(m_karte);
    stack->addStretch();
    // The scroll area owns the page from here on, and with it the card.
    setWidget(seite);
}

} // namespace kx
