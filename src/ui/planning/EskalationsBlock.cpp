/*
 * Draws the red escalation box and reports threshold choices and the wish for measures to its
 * owner through two callbacks. It stores no threshold of its own: a menu choice only calls
 * onSchwelle, and the button text and check mark change when the owner calls zeigen() with the new
 * value. Each zeigen() also brings the AI button up to date, so the owner must call it after a
 * change of the AI settings too.
 */
#include "ui/planning/EskalationsBlock.h"

#include "ai/KI.h"
#include "ai/LLMEinstellungen.h"
#include "ui/kit/KIHinweis.h"
#include "ui/kit/KlappListe.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"
#include "base/ZahlText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace kx {

// The header layout starts without a parent and is adopted by addLayout() below. The menu belongs
// to its button, so m_schwelle must stay declared before m_menu.
EskalationsBlock::EskalationsBlock(Aktionen aktionen, QWidget* parent)
    : QWidget(parent)
    , m_aktionen(std::move(aktionen))
    , m_kopf(new QHBoxLayout)
    , m_schwelle(new QPushButton(this))
    , m_menu(new QMenu(m_schwelle))
    , m_saetze(new KlappListe({}, QStringLiteral("eskalationSatz"), this))
{
    setObjectName(QStringLiteral("eskalation"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(Kit::margins(Kit::space::large));
    v->setSpacing(Kit::space::stepGap);

    m_kopf->setSpacing(Kit::space::medium);
    auto* symbol = new QLabel(this);
    symbol->setPixmap(symbolPixmap(QStringLiteral("exclamationmark.triangle.fill"), Kit::symbolPixels(13),
                                   Kit::colour(Kit::Role::red, palette()), devicePixelRatioF()));
    auto* titel = Kit::textLabel(tr("Eskalation"), Kit::Text::headline, this);
    Kit::setTextRole(titel, Kit::Role::red);
    titel->setWordWrap(false);
    m_kopf->addWidget(symbol);
    m_kopf->addWidget(titel);
    m_kopf->addStretch(1);

    m_schwelle->setObjectName(QStringLiteral("schwelle"));
    m_schwelle->setFlat(true);
    m_schwelle->setFont(Kit::font(Kit::Text::caption));
    Kit::setTextRole(m_schwelle, Kit::Role::secondary);
    for (const double wert : schwellen) {
        QAction* a = m_menu->addAction(tr("ab Ratio < %1").arg(ZahlText::kurz(wert)));
        // The value travels with the action, so zeigen() can find the entry to tick without
        // parsing its label.
        a->setData(wert);
        connect(a, &QAction::triggered, this, [this, wert] {
            if (m_aktionen.onSchwelle)
                m_aktionen.onSchwelle(wert);
        });
    }
    m_menu->setObjectName(QStringLiteral("schwellenMenu"));
    m_schwelle->setMenu(m_menu);
    m_kopf->addWidget(m_schwelle);
    v->addLayout(m_kopf);

    m_saetze->setObjectName(QStringLiteral("eskalationSaetze"));
    v->addWidget(m_saetze);
}

void EskalationsBlock::zeigen(const QStringList& saetze, double schwelle)
{
    m_schwelle->setText(tr("Schwelle %1").arg(ZahlText::kurz(schwelle)));
    // An exact comparison: 1.2 ticks the third entry, while a stored threshold that the menu
    // doesn't offer, such as 1.1, ticks none.
    for (QAction* a : m_menu->actions())
        a->setIcon(symbolIcon(a->data().toDouble() == schwelle ? QStringLiteral("checkmark") : QStringLiteral("circle")));
    massnahmenFolgen();
    m_saetze->setZeilen(saetze);
}

// The AI button is made the first time AI functions are on, and hidden while they are off.
void EskalationsBlock::massnahmenFolgen()
{
    // Made at most once and then kept, so repeated calls add no second button. It is appended to
    // the header and therefore stands to the right of the threshold.
    if (!m_massnahmen && KI::aktiv()) {
        m_massnahmen = new QPushButton(symbolIcon(QStringLiteral("brain")), tr("Maßnahmen (KI)"), this);
        m_massnahmen->setObjectName(QStringLiteral("massnahmen"));
        m_massnahmen->setFont(Kit::font(Kit::Text::caption));
        Kit::setTextRole(m_massnahmen, Kit::Role::red);
        connect(m_massnahmen, &QPushButton::clicked, this, [this] {
            if (m_aktionen.onMassnahmen)
                m_aktionen.onMassnahmen();
        });
        m_kopf->addWidget(m_massnahmen);
    }
    // AI functions have not been on during any call so far, so there is nothing to show or hide.
    if (!m_massnahmen)
        return;
    m_massnahmen->setVisible(KI::aktiv());
    m_massnahmen->setEnabled(LLMEinstellungen::shared().konfiguriert());
    kiHinweis(m_massnahmen);
}

void EskalationsBlock::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor rot = Kit::colour(Kit::Role::red, palette());
    QPainterPath box;
    // Half a pixel inwards on each side, so the one pixel wide outline lies fully inside the
    // widget: at a width of 200 the path runs from 0.5 to 199.5 and the line covers 0 to 1 and 199
    // to 200. On the full rectangle half of the line would be cut off.
    box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Kit::radius::panel, Kit::radius::panel);
    painter.fillPath(box, Kit::withAlpha(rot, 0.07));
    painter.setPen(QPen(Kit::withAlpha(rot, 0.30), 1));
    painter.drawPath(box);
}

} // namespace kx
