/*
 * Shows one task as a clickable row and reports what the user wants opened. setZeile() copies the
 * task's values into the child widgets and can be called again on the same row; it ends in
 * chipsAnordnen(), which places the chips beside or under the title according to the current
 * width. Every resize repeats that choice. Mouse and keyboard both end in oeffnen, the project
 * chip in projektOeffnen, and each signal carries the ids held in m_zeile.
 */
#include "ui/workspace/ProjektZeile.h"

#include "ui/kit/KlickFlaeche.h"
#include "ui/kit/FristChip.h"
#include "ui/kit/GekuerzteZeile.h"
#include "ui/kit/Kit.h"
#include "ui/kit/StatusKapsel.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/workspace/ChipReihe.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace kx {

ProjektZeile::ProjektZeile(const ProjektAufgabenModell::Zeile& zeile, QWidget* parent)
    : QWidget(parent)
    , m_reihe(new QHBoxLayout(this))
    , m_status(new StatusKapsel(zeile.status, true, {}, this))
    , m_titel(new GekuerzteZeile(this))
    , m_projekt(new Kapsel(this))
    , m_chevron(new QLabel(this))
{
    m_status->setObjectName(QStringLiteral("statusKapsel"));
    m_titel->setObjectName(QStringLiteral("titelText"));
    m_projekt->setObjectName(QStringLiteral("projektChip"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setToolTip(tr("Klick öffnet die Aufgabe"));
    m_reihe->setContentsMargins(Kit::margins(Kit::space::large, 7));
    m_reihe->setSpacing(Kit::space::large);
    m_reihe->addWidget(m_status);
    m_titel->setFont(Kit::font(Kit::Text::callout, font()));
    m_titel->setMinimumWidth(60);
    m_block = new QVBoxLayout;
    m_block->setSpacing(Kit::space::tiny);
    m_block->addWidget(m_titel);
    m_reihe->addLayout(m_block, 1);
    m_chevron->setPixmap(symbolPixmap(QStringLiteral("chevron.right"), Kit::symbol::small,
                                      Kit::colour(Kit::Role::tertiary, palette()), devicePixelRatioF()));
    m_reihe->addWidget(m_chevron);

    m_chips = new ChipReihe(m_reihe, m_chevron, m_block, this);
    m_projekt->setInsets(6, 1);
    m_projekt->setInteraktiv(true);
    m_projekt->setCursor(Qt::ArrowCursor);
    m_projekt->setToolTip(tr("Zum Projekt springen"));
    m_projekt->setFuellung(Kapsel::Fuellung{Kit::Role::purple, Kit::alpha::chip});
    // A long project name is cut, so the row never gets wider than the list.
    m_projekt->setKuerzbar(true);
    // The id is read from m_zeile at the time of the click, so the chip follows later setZeile()
    // calls without a new connection.
    connect(m_projekt, &Kapsel::clicked, this, [this] { Q_EMIT projektOeffnen(m_zeile.projektId); });
    m_chips->chips()->addWidget(m_projekt);
    // This comes last because setZeile() uses the chip row and the project chip set up above.
    setZeile(zeile);
}

void ProjektZeile::setZeile(const ProjektAufgabenModell::Zeile& zeile)
{
    m_zeile = zeile;
    m_status->setStatus(zeile.status);
    m_titel->setVoll(zeile.titel);
    m_projekt->setTeile(
        {{.text = zeile.projektName, .style = Kit::Text::caption2, .bold = true, .role = Kit::Role::purple}});
    m_projekt->setAccessibleName(zeile.projektName);
    // The due date may come, go or change with each call, so its chip is made anew. Deleting the
    // widget also takes it out of its layout, and the null pointer tells chipsAnordnen() that
    // there is none.
    delete m_frist;
    m_frist = nullptr;
    if (zeile.faellig) {
        m_frist = new FristChip(zeile.faellig->toDateTime(), this);
        m_frist->setObjectName(QStringLiteral("fristChip"));
        m_chips->chips()->addWidget(m_frist);
    }
    chipsAnordnen();
}

void ProjektZeile::chipsAnordnen()
{
    // The task's title comes first: beside it a long project name gets a
    // third of the row and ends in "…", however short the title is.
    const int anteil = std::max(m_projekt->minimumSizeHint().width(), width() / projektAnteil);
    // What the row takes with the chips beside a title shown whole (as far
    // as the title asks for room at all).
    const int luecke = m_reihe->spacing();
    const QMargins rand = m_reihe->contentsMargins();
    // The name counts with its own width up to the share. In a row 600 wide the share is 200,
    // provided the chip's minimum is not larger: a name of 320 counts as 200, one of 90 as 90. The
    // due chip adds its width and one gap.
    const int chips = std::min(m_projekt->sizeHint().width(), anteil) + (m_frist ? luecke + m_frist->sizeHint().width() : 0);
    const int nebeneinander = rand.left() + m_status->sizeHint().width() + luecke + m_titel->sizeHint().width() + luecke
                              + chips + luecke + m_chevron->sizeHint().width() + rand.right();
    // An exact fit still stays beside the title; one pixel more moves the chips below.
    const bool darunter = nebeneinander > width();
    // Under the title the name has the line to itself.
    m_projekt->setMaximumWidth(darunter ? QWIDGETSIZE_MAX : anteil);
    m_chips->anordnen(darunter);
}

void ProjektZeile::resizeEvent(QResizeEvent* event)
{
    // The constructor lays out the chips before the row has its final size, so the choice is made
    // again here with the real width.
    QWidget::resizeEvent(event);
    chipsAnordnen();
}

void ProjektZeile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath pfad;
    pfad.addRoundedRect(QRectF(rect()), Kit::radius::row, Kit::radius::row);
    p.fillPath(pfad, Kit::withAlpha(Kit::colour(Kit::Role::quaternary, palette()), 0.4));
    KlickFlaeche::fokusRing(p, this, Kit::radius::row);
}

void ProjektZeile::mousePressEvent(QMouseEvent* event)
{
    // Any other button clears the flag, so a right press while the left button is held cancels the
    // click. Accepting the event keeps it from going on to the parent.
    m_gedrueckt = event->button() == Qt::LeftButton;
    event->accept();
}

void ProjektZeile::mouseReleaseEvent(QMouseEvent* event)
{
    // A click needs both press and release of the left button on the row; dragging out before
    // letting go cancels it.
    const bool klick = m_gedrueckt && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_gedrueckt = false;
    if (klick)
        Q_EMIT oeffnen(m_zeile.projektId, m_zeile.aufgabeId);
}

void ProjektZeile::keyPressEvent(QKeyEvent* event)
{
    if (!KlickFlaeche::istAusloeser(event)) {
        // The base class leaves keys it does not use to the parent, so they still work while the
        // row has the focus.
        QWidget::keyPressEvent(event);
        return;
    }
    Q_EMIT oeffnen(m_zeile.projektId, m_zeile.aufgabeId);
}

} // namespace kx
