/*
 * Draws one team's demand against its capacity as text, a bar and a shortfall line on a rounded
 * background. The constructor builds the widgets once and ends with zeigen(), which derives a
 * Forecast and pushes it into them; later calls only change contents and visibility. The text
 * getters read the labels back, so they report what the row shows.
 */
#include "ui/steering/ForecastZeile.h"

#include "base/ZahlText.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kx {

namespace {

// The capsule bar: a faint track and the quota in the row colour.
class ForecastBalken : public QWidget {
public:
    explicit ForecastBalken(QWidget* parent)
        : QWidget(parent)
    {
        setFixedHeight(8);
    }

    // The bar is at most full: a quota of 1.2 is cut to 1.0, and only the colour passed in can
    // tell it from exactly 1.0.
    void setAnteil(double anteil, Kit::Role farbe)
    {
        m_anteil = std::clamp(anteil, 0.0, 1.0);
        m_farbe = farbe;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = rect();
        QPainterPath spur;
        // Half the height as radius gives round ends: 4 at the fixed height of 8.
        spur.addRoundedRect(r, r.height() / 2, r.height() / 2);
        p.fillPath(spur, Kit::withAlpha(Kit::colour(Kit::Role::secondary, palette()), 0.15));
        if (m_anteil <= 0)
            return;
        QPainterPath voll;
        // The filled part starts at the left edge: a share of 0.25 on a width of 200 fills 50.
        voll.addRoundedRect(QRectF(r.left(), r.top(), r.width() * m_anteil, r.height()), r.height() / 2, r.height() / 2);
        p.fillPath(voll, Kit::withAlpha(Kit::colour(m_farbe, palette()), 0.7));
    }

private:
    double m_anteil = 0;
    Kit::Role m_farbe = Kit::Role::secondary;
};

} // namespace

ForecastZeile::ForecastZeile(const Arbeitspool::TeamAuslastungsZeile& team, QWidget* parent)
    : QWidget(parent)
    , m_name(Kit::textLabel({}, Kit::Text::callout, this))
    , m_zahlen(Kit::textLabel({}, Kit::Text::caption, this))
    , m_prozent(Kit::textLabel({}, Kit::Text::caption, this))
    , m_balken(new ForecastBalken(this))
    , m_warnung(new QLabel(this))
    , m_unterdeckung(Kit::textLabel({}, Kit::Text::caption2, this))
{
    m_name->setFont(Kit::bold(m_name->font()));
    m_name->setWordWrap(false);
    m_zahlen->setFont(Kit::monospaced(m_zahlen->font()));
    m_zahlen->setWordWrap(false);
    Kit::setTextRole(m_zahlen, Kit::Role::secondary);
    m_prozent->setFont(Kit::bold(m_prozent->font()));
    m_prozent->setWordWrap(false);

    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(Kit::margins(Kit::space::medium));
    spalte->setSpacing(3);
    auto* kopf = new QHBoxLayout;
    kopf->addWidget(m_name);
    kopf->addStretch(1);
    kopf->addWidget(m_zahlen);
    kopf->addWidget(m_prozent);
    spalte->addLayout(kopf);
    spalte->addWidget(m_balken);

    auto* unten = new QHBoxLayout;
    unten->setSpacing(Kit::space::small);
    m_warnung->setPixmap(symbolPixmap(QStringLiteral("exclamationmark.triangle.fill"), Kit::symbolPixels(10),
                                      Kit::colour(Kit::Role::red, palette()), devicePixelRatioF()));
    unten->addWidget(m_warnung);
    Kit::setTextRole(m_unterdeckung, Kit::Role::red);
    // The stretch gives the text all the remaining width, so the symbol stays at the left edge.
    unten->addWidget(m_unterdeckung, 1);
    spalte->addLayout(unten);
    // Last, because it writes to all the labels and the bar created above.
    zeigen(team);
}

// Example: a demand of 12 against a capacity of 10 gives a quota of 1.2, so the percentage is 120
// in red, the bar is full and the shortfall is 2.
void ForecastZeile::zeigen(const Arbeitspool::TeamAuslastungsZeile& team)
{
    m_forecast = Forecast::von(team);
    const QString teamName = team.team ? team.team->name : tr("Ohne Team");
    m_name->setText(teamName + QStringLiteral(" (%1)").arg(team.mitglieder));
    m_zahlen->setText(tr("%1 / %2 PT").arg(ZahlText::pt(m_forecast.bedarf), ZahlText::pt(m_forecast.kapazitaet)));
    Kit::setTextRole(m_prozent, m_forecast.farbe());
    // Without capacity the quota is set to 0, which would read as a real 0 percent; the label is
    // emptied and hidden instead.
    m_prozent->setText(m_forecast.kapazitaet > 0 ? ZahlText::prozent(m_forecast.quote * 100) : QString());
    m_prozent->setVisible(m_forecast.kapazitaet > 0);
    // The member is a plain QWidget because the bar's class is local to this source file; the
    // constructor assigns nothing else to it.
    static_cast<ForecastBalken*>(m_balken)->setAnteil(m_forecast.quote, m_forecast.farbe());
    const bool fehlt = m_forecast.kapazitaet > 0 && m_forecast.bedarf > m_forecast.kapazitaet;
    m_unterdeckung->setText(
        fehlt ? tr("Unterdeckung um %1 PT").arg(ZahlText::pt(m_forecast.bedarf - m_forecast.kapazitaet)) : QString());
    m_warnung->setVisible(fehlt);
    m_unterdeckung->setVisible(fehlt);
}

QString ForecastZeile::name() const
{
    return m_name->text();
}

QString ForecastZeile::zahlen() const
{
    return m_zahlen->text();
}

// isHidden() reports only an explicit hide, so the text is also available while the window itself
// is not shown yet; isVisible() would be false then.
QString ForecastZeile::prozent() const
{
    return m_prozent->isHidden() ? QString() : m_prozent->text();
}

QString ForecastZeile::unterdeckung() const
{
    return m_unterdeckung->isHidden() ? QString() : m_unterdeckung->text();
}

// Qt paints a parent before its children, so this background lies beneath the labels and the bar.
void ForecastZeile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath pfad;
    pfad.addRoundedRect(QRectF(rect()), Kit::radius::row, Kit::radius::row);
    p.fillPath(pfad, Kit::withAlpha(Kit::colour(Kit::Role::quaternary, palette()), 0.4));
}

} // namespace kx
