#include "ui/steering/EngpassSektion.h"

#include "base/NumberText.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/steering/ProjektBadge.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace kx {

namespace {

class EngpassPunkt : public QWidget {
public:
    EngpassPunkt(Kit::Role farbe, QWidget* parent)
        : QWidget(parent)
        , m_farbe(farbe)
    {
        setFixedSize(8, 8);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Kit::colour(m_farbe, palette()));
        p.drawEllipse(rect());
    }

private:
    Kit::Role m_farbe;
};

} // namespace

EngpassSektion::EngpassSektion(QWidget* parent)
    : SectionCard(tr("Skill-Engpässe"), QStringLiteral("wrench.and.screwdriver"), tr("Bedarf ÷ interne Kapazität bis zum nächsten Gate."),
                  parent)
    , m_liste(new QVBoxLayout)
{
    m_liste->setSpacing(Kit::space::small);
    inhalt()->addLayout(m_liste);
}

QString EngpassSektion::text(const Arbeitspool::SkillEngpass& e)
{
    if (e.traeger == 0)
        return e.name + tr(": kein Träger im Team");
    return e.name + tr(": ×") + NumberText::fixed(e.nachfragePT / e.kapazitaetPT, 1) + tr(" überbucht");
}

bool EngpassSektion::zeigen(const SteuerungsStand& stand)
{
    const bool gleich = std::ranges::equal(stand.engpaesse, m_gezeigt, [](const auto& a, const auto& b) {
        return a.projekt == b.projekt && a.engpass == b.engpass;
    });
    if (gleich) {
        setVisible(!m_zeilen.empty());
        return !m_zeilen.empty();
    }
    m_gezeigt = stand.engpaesse;
    for (const Zeile& z : m_zeilen)
        delete z.widget;
    m_zeilen.clear();
    for (const auto& eintrag : stand.engpaesse) {
        const bool ohneTraeger = eintrag.engpass.traeger == 0;
        const Kit::Role farbe = ohneTraeger ? Kit::Role::red : Kit::Role::orange;
        const QString symbol = ohneTraeger ? QStringLiteral("person.slash") : QStringLiteral("exclamationmark.circle");
        auto* w = new QWidget(this);
        auto* zeile = new QHBoxLayout(w);
        zeile->setContentsMargins(0, 0, 0, 0);
        zeile->setSpacing(Kit::space::row);
        zeile->addWidget(new EngpassPunkt(farbe, w));
        auto* bild = new QLabel(w);
        bild->setPixmap(symbolPixmap(symbol, Kit::symbolPixels(9), Kit::colour(farbe, palette()), devicePixelRatioF()));
        zeile->addWidget(bild);
        QLabel* text = Kit::textLabel(EngpassSektion::text(eintrag.engpass), Kit::Text::caption, w);
        text->setWordWrap(false);
        zeile->addWidget(text);
        auto* badge = new ProjektBadge(eintrag.projekt->name, w);
        zeile->addWidget(badge);
        zeile->addStretch(1);
        m_liste->addWidget(w);
        m_zeilen.push_back({w, farbe, symbol, text, badge});
    }
    setVisible(!m_zeilen.empty());
    return !m_zeilen.empty();
}

} // namespace kx
