#include "ui/sprints/KachelReihe.h"

#include "ui/kit/FlowLayout.h"
#include "ui/kit/Kit.h"
#include "ui/kit/KennzahlKachel.h"


namespace kx {

KachelReihe::KachelReihe(QWidget* parent)
    : QWidget(parent)
    , m_reihe(new FlowLayout(this, Kit::space::page))
{
    // A narrow column puts the further tiles on a new line.
    m_reihe->setContentsMargins({});
}

void KachelReihe::setzen(const std::vector<Kachel>& kacheln)
{
    if (kacheln == m_kacheln)
        return;
    m_kacheln = kacheln;
    while (QLayoutItem* item = m_reihe->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const Kachel& k : m_kacheln)
        m_reihe->addWidget(new KennzahlKachel(k.titel, k.wert, k.sub, this));
}

std::optional<KachelReihe::Kachel> KachelReihe::kachel(const QString& titel) const
{
    for (const Kachel& k : m_kacheln)
        if (k.titel == titel)
            return k;
    return std::nullopt;
}

} // namespace kx
