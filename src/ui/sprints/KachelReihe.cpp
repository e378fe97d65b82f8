#include "ui/sprints/KachelReihe.h"

#include "ui/kit/FlowLayout.h"
#include "ui/kit/Kit.h"
#include "ui/kit/KennzahlKachel.h"

#include <QHash>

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
    // A tile stays by its title and follows its figures; one whose note came or went is made anew.
    QHash<QString, KennzahlKachel*> da;
    for (int i = 0; i < m_reihe->count(); ++i)
        if (auto* t = qobject_cast<KennzahlKachel*>(m_reihe->itemAt(i)->widget()))
            da.insert(t->property("titel").toString(), t);
    m_kacheln = kacheln;
    std::vector<KennzahlKachel*> reihe;
    for (const Kachel& k : m_kacheln) {
        KennzahlKachel* kachel = da.take(k.titel);
        if (kachel && kachel->zeilen().size() != (k.sub ? 3 : 2)) {
            delete kachel;
            kachel = nullptr;
        }
        if (!kachel) {
            kachel = new KennzahlKachel(k.titel, k.wert, k.sub, this);
            kachel->setProperty("titel", k.titel);
        } else {
            kachel->setWert(k.wert);
            if (k.sub)
                kachel->setSub(*k.sub);
        }
        reihe.push_back(kachel);
    }
    for (KennzahlKachel* alt : std::as_const(da))
        delete alt;
    // The flow layout has no insertion: it is refilled in order, the tiles stay.
    while (QLayoutItem* item = m_reihe->takeAt(0))
        delete item;
    for (KennzahlKachel* kachel : reihe)
        m_reihe->addWidget(kachel);
}

std::optional<KachelReihe::Kachel> KachelReihe::kachel(const QString& titel) const
{
    for (const Kachel& k : m_kacheln)
        if (k.titel == titel)
            return k;
    return std::nullopt;
}

} // namespace kx
