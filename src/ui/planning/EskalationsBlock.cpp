#include "ui/planning/EskalationsBlock.h"

#include "ai/KI.h"
#include "ai/LLMEinstellungen.h"
#include "ui/kit/KIHinweis.h"
#include "ui/kit/KlappListe.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/ZahlText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace kx {

EskalationsBlock::EskalationsBlock(const QStringList& saetze, double schwelle, Aktionen aktionen, QWidget* parent)
    : QWidget(parent)
    , m_schwelle(new QPushButton(tr("Schwelle %1").arg(ZahlText::kurz(schwelle)), this))
    , m_menu(new QMenu(m_schwelle))
{
    setObjectName(QStringLiteral("eskalation"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(Kit::margins(Kit::space::large));
    v->setSpacing(Kit::space::stepGap);

    auto* kopf = new QHBoxLayout;
    kopf->setSpacing(Kit::space::medium);
    auto* symbol = new QLabel(this);
    symbol->setPixmap(symbolPixmap(QStringLiteral("exclamationmark.triangle.fill"), Kit::symbolPixels(13),
                                   Kit::colour(Kit::Role::red, palette()), devicePixelRatioF()));
    auto* titel = Kit::textLabel(tr("Eskalation"), Kit::Text::headline, this);
    Kit::setTextRole(titel, Kit::Role::red);
    titel->setWordWrap(false);
    kopf->addWidget(symbol);
    kopf->addWidget(titel);
    kopf->addStretch(1);

    m_schwelle->setObjectName(QStringLiteral("schwelle"));
    m_schwelle->setFlat(true);
    m_schwelle->setFont(Kit::font(Kit::Text::caption));
    Kit::setTextRole(m_schwelle, Kit::Role::secondary);
    for (const double wert : schwellen) {
        QAction* a = m_menu->addAction(symbolIcon(schwelle == wert ? QStringLiteral("checkmark") : QStringLiteral("circle")),
                                       tr("ab Ratio < %1").arg(ZahlText::kurz(wert)));
        a->setData(wert);
        connect(a, &QAction::triggered, this, [on = aktionen.onSchwelle, wert] {
            if (on)
                on(wert);
        });
    }
    m_schwelle->setMenu(m_menu);
    kopf->addWidget(m_schwelle);

    if (KI::aktiv()) {
        m_massnahmen = new QPushButton(symbolIcon(QStringLiteral("brain")), tr("Maßnahmen (KI)"), this);
        m_massnahmen->setObjectName(QStringLiteral("massnahmen"));
        m_massnahmen->setFont(Kit::font(Kit::Text::caption));
        Kit::setTextRole(m_massnahmen, Kit::Role::red);
        m_massnahmen->setEnabled(LLMEinstellungen::shared().konfiguriert());
        kiHinweis(m_massnahmen);
        connect(m_massnahmen, &QPushButton::clicked, this, [on = aktionen.onMassnahmen] {
            if (on)
                on();
        });
        kopf->addWidget(m_massnahmen);
    }
    v->addLayout(kopf);

    m_saetze = new KlappListe(saetze, QStringLiteral("eskalationSatz"), this);
    v->addWidget(m_saetze);
}

void EskalationsBlock::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor rot = Kit::colour(Kit::Role::red, palette());
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Kit::radius::panel, Kit::radius::panel);
    painter.fillPath(box, Kit::withAlpha(rot, 0.07));
    painter.setPen(QPen(Kit::withAlpha(rot, 0.30), 1));
    painter.drawPath(box);
}

} // namespace kx
