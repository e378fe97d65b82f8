/*
 * Builds a titled panel whose constructor puts a heading above an initially empty column, which
 * callers fill through inhalt().
 */
#include "ui/inspector/InspektorSektion.h"

#include "ui/kit/Kit.h"
#include "ui/kit/VersalKopf.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kx {

InspektorSektion::InspektorSektion(const QString& titel, int abstand, QWidget* parent)
    : RundeFlaeche(0.35, Kit::radius::panel, parent)
    , m_titelText(titel)
    , m_inhalt(new QVBoxLayout)
{
    setAccessibleName(titel);
    auto* kopf = new VersalKopf(titel, this);
    kopf->setWordWrap(true);
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(Kit::margins(Kit::space::large));
    spalte->setSpacing(Kit::space::row);
    spalte->addWidget(kopf);
    m_inhalt->setContentsMargins({});
    // The caller's abstand spaces the content alone; the gap under the heading stays
    // Kit::space::row.
    m_inhalt->setSpacing(abstand);
    spalte->addLayout(m_inhalt);
}

} // namespace kx
