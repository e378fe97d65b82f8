/*
 * Offers four report buttons and opens the report sheet in the mode of the one clicked. The
 * constructor creates the buttons once; anordnen() spreads them over one or two columns whenever
 * the width or the set of visible buttons changes, and kiFolgen() shows or hides the AI one.
 */
#include "ui/inspector/MeldenBlock.h"

#include "ai/KI.h"
#include "ai/LLMEinstellungen.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"

#include <QGridLayout>
#include <QPushButton>

#include <algorithm>

namespace kx {

using Modus = MeldenView::StartModus;

MeldenBlock::MeldenBlock(const InspektorPfad& pfad, QWidget* parent)
    : QWidget(parent)
    , m_pfad(pfad)
    , m_gitter(new QGridLayout(this))
{
    struct Knopf {
        QString text;
        const char* symbol;
        Modus modus;
    };
    const Knopf knoepfe[] = {
        {tr("Erledigt"), "checkmark", Modus::erledigt},
        {tr("Verzögerung"), "clock.badge.exclamationmark", Modus::verzoegerung},
        {tr("Thema"), "exclamationmark.bubble", Modus::thema},
        {tr("Freitext (KI)"), "brain", Modus::freitext},
    };
    m_gitter->setContentsMargins({});
    m_gitter->setSpacing(Kit::space::row);
    for (const Knopf& k : knoepfe) {
        auto* b = new QPushButton(symbolIcon(QString::fromLatin1(k.symbol)), k.text, this);
        b->setFont(Kit::font(Kit::Text::caption));
        const Modus modus = k.modus;
        connect(b, &QPushButton::clicked, this, [this, modus] { melden(modus); });
        m_knoepfe.emplace_back(modus, b);
    }
    m_gitter->setColumnStretch(0, 1);
    anordnen();
    connect(&LLMEinstellungen::shared(), &LLMEinstellungen::geaendert, this, &MeldenBlock::kiFolgen);
    kiFolgen();
}

void MeldenBlock::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    anordnen();
}

// Two buttons a row where both keep their whole text, else one: a narrow
// inspector would cut "Freitext (KI)" and "Verzögerung" at both ends.
void MeldenBlock::anordnen()
{
    int breitester = 0;
    for (const auto& [modus, b] : m_knoepfe)
        if (!b->isHidden())
            breitester = std::max(breitester, b->sizeHint().width());
    // With a widest button of 120 and a gap of 8, two columns need 248 pixels; at 247 there is
    // one.
    const int spalten = 2 * breitester + m_gitter->horizontalSpacing() <= width() ? 2 : 1;
    // Spares the rearranging on most resizes. m_spalten starts at 0, so the first call gets past
    // this.
    if (spalten == m_spalten)
        return;
    m_spalten = spalten;
    for (const auto& [modus, b] : m_knoepfe)
        m_gitter->removeWidget(b);
    int i = 0;
    for (const auto& [modus, b] : m_knoepfe) {
        m_gitter->addWidget(b, i / spalten, i % spalten);
        ++i;
    }
    // With one column, the empty second one must lose its stretch or it would keep half the width.
    m_gitter->setColumnStretch(1, spalten == 2 ? 1 : 0);
}

QPushButton* MeldenBlock::knopf(Modus modus) const
{
    for (const auto& [m, b] : m_knoepfe)
        if (m == modus)
            return b;
    return nullptr;
}

// knopf() is not tested for null here, because the constructor makes a button for this mode.
void MeldenBlock::kiFolgen()
{
    // Only the switch counts here: the sheet itself tells when no provider is set up.
    knopf(Modus::freitext)->setVisible(KI::aktiv());
    // The button shown or hidden may be the widest, which can change the column count.
    anordnen();
}

void MeldenBlock::melden(Modus modus)
{
    // If the task has gone, the sheet opens with an empty title.
    const ProjektAufgabe* a = m_pfad.liveAufgabe();
    m_sheet = MeldenView::oeffnen(m_pfad.projectId(), m_pfad.aufgabeId(), a ? a->titel : QString(), modus, m_pfad.store(),
                                  window());
}

} // namespace kx
