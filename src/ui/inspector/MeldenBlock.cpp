#include "ui/inspector/MeldenBlock.h"

#include "ai/KI.h"
#include "ai/LLMEinstellungen.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"

#include <QGridLayout>
#include <QPushButton>

namespace kx {

using Modus = MeldenView::StartModus;

MeldenBlock::MeldenBlock(const InspektorPfad& pfad, QWidget* parent)
    : QWidget(parent)
    , m_pfad(pfad)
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
    auto* gitter = new QGridLayout(this);
    gitter->setContentsMargins({});
    gitter->setSpacing(Kit::space::row);
    int i = 0;
    for (const Knopf& k : knoepfe) {
        auto* b = new QPushButton(symbolIcon(QString::fromLatin1(k.symbol)), k.text, this);
        b->setFont(Kit::font(Kit::Text::caption));
        const Modus modus = k.modus;
        connect(b, &QPushButton::clicked, this, [this, modus] { melden(modus); });
        gitter->addWidget(b, i / 2, i % 2);
        m_knoepfe.emplace_back(modus, b);
        ++i;
    }
    gitter->setColumnStretch(0, 1);
    gitter->setColumnStretch(1, 1);
    connect(&LLMEinstellungen::shared(), &LLMEinstellungen::geaendert, this, &MeldenBlock::kiFolgen);
    kiFolgen();
}

QPushButton* MeldenBlock::knopf(Modus modus) const
{
    for (const auto& [m, b] : m_knoepfe)
        if (m == modus)
            return b;
    return nullptr;
}

void MeldenBlock::kiFolgen()
{
    // Only the switch counts here: the sheet itself tells when no provider is set up.
    knopf(Modus::freitext)->setVisible(KI::aktiv());
}

void MeldenBlock::melden(Modus modus)
{
    const ProjektAufgabe* a = m_pfad.liveAufgabe();
    m_sheet = MeldenView::oeffnen(m_pfad.projectId(), m_pfad.aufgabeId(), a ? a->titel : QString(), modus, m_pfad.store(),
                                  window());
}

} // namespace kx
