#include "ui/steering/AgentenSektion.h"

#include "ui/steering/RasterModell.h"
#include "ui/steering/RasterTabelle.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kx {

AgentenSektion::AgentenSektion(QWidget* parent)
    : SectionCard(tr("KI-Agenten"), QStringLiteral("cpu"), tr("Agenten arbeiten gegen ein Wochen-Budget, nicht gegen Stunden."),
                  parent)
    , m_tabelle(new RasterTabelle(new RasterModell(tr("Agent"), tr("Budget/Wo")), true, this))
{
    m_tabelle->setAccessibleName(tr("KI-Agenten"));
    // The grid is as wide as its columns; only a window too narrow for it scrolls it sideways.
    auto* zeile = new QHBoxLayout;
    zeile->addWidget(m_tabelle, 1);
    zeile->addStretch(0);
    inhalt()->addLayout(zeile);
}

bool AgentenSektion::zeigen(const SteuerungsStand& stand)
{
    auto zeilen = Raster::agenten(stand);
    const bool da = !zeilen.empty();
    QStringList wochen;
    for (const Date& d : stand.auslastung.wochenStart)
        wochen << Raster::kwLabel(d);
    m_tabelle->modell()->setZeilen(std::move(zeilen), wochen);
    setVisible(da);
    return da;
}

} // namespace kx
