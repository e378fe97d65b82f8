/*
 * Keeps a page number and an entry count and turns them into a range text, button states and
 * visibility. A click on a button only emits the wanted page; the page shown changes when the
 * owner answers with setStand(), which also clamps it.
 */
#include "ui/admin/SeitenLeiste.h"

#include "ui/admin/ServerBlatt.h"
#include "ui/kit/SymbolIcon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

#include <algorithm>

namespace kx {

// The page size is raised to at least 1 because seiten() divides by it.
SeitenLeiste::SeitenLeiste(int groesse, QWidget* parent)
    : QWidget(parent)
    , m_groesse(std::max(groesse, 1))
    , m_zurueck(new QPushButton(symbolIcon(QStringLiteral("chevron.left")), tr("Zurück"), this))
    , m_text(ServerBlatt::textZeile(QString(), Kit::Text::caption, Kit::Role::secondary, this))
    , m_weiter(new QPushButton(symbolIcon(QStringLiteral("chevron.right")), tr("Weiter"), this))
{
    auto* zeile = new QHBoxLayout(this);
    zeile->setContentsMargins(0, 0, 0, 0);
    m_text->setAlignment(Qt::AlignCenter);
    m_weiter->setLayoutDirection(Qt::RightToLeft);
    for (QPushButton* k : {m_zurueck, m_weiter})
        k->setAutoDefault(false);
    connect(m_zurueck, &QPushButton::clicked, this, [this] { Q_EMIT seiteGewaehlt(m_seite - 1); });
    connect(m_weiter, &QPushButton::clicked, this, [this] { Q_EMIT seiteGewaehlt(m_seite + 1); });
    zeile->addWidget(m_zurueck);
    zeile->addWidget(m_text, 1);
    zeile->addWidget(m_weiter);
    hide();
}

// Rounds up: 101 entries at 50 a page give (101 + 49) / 50 = 3. No entries still count as one
// page, so the clamp in setStand() keeps a valid range.
int SeitenLeiste::seiten() const
{
    return std::max(1, int((m_anzahl + m_groesse - 1) / m_groesse));
}

void SeitenLeiste::setStand(int seite, qsizetype anzahl)
{
    // The count is stored first, since seiten() and bis() read it below.
    m_anzahl = anzahl;
    m_seite = std::clamp(seite, 0, seiten() - 1);
    const QLocale ort;
    m_text->setText(tr("%1–%2 von %3")
                        .arg(ort.toString(qlonglong(von() + 1)), ort.toString(qlonglong(bis())), ort.toString(qlonglong(anzahl))));
    m_zurueck->setEnabled(m_seite > 0);
    m_weiter->setEnabled(m_seite + 1 < seiten());
    setVisible(anzahl > m_groesse);
}

} // namespace kx
