#include "ui/sprints/KachelReihe.h"

#include "ui/kit/Kit.h"
#include "ui/kit/KennzahlKachel.h"

#include <QHBoxLayout>

namespace kx {

KachelReihe::KachelReihe(QWidget* parent)
    : QWidget(parent)
    , m_reihe(new QHBoxLayout(this))
{
    m_reihe->setContentsMargins({});
    m_reihe->setSpacing(Kit::space::page);
    m_reihe->addStretch(1);
}

void KachelReihe::setzen(const std::vector<Kachel>& kacheln)
{
    if (kacheln == m_kacheln)
        return;
    m_kacheln = kacheln;
    while (m_reihe->count() > 1) {
        QLayoutItem* item = m_reihe->takeAt(0);
        delete item->widget();
        delete item;
    }
    int i = 0;
    for (const Kachel& k : m_kacheln)
        m_reihe->insertWidget(i++, new KennzahlKachel(k.titel, k.wert, k.sub, this));
}

std::optional<KachelReihe::Kachel> KachelReihe::kachel(const QString& titel) const
{
    for (const Kachel& k : m_kacheln)
        if (k.titel == titel)
            return k;
    return std::nullopt;
}

} // namespace kx
