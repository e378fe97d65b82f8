/*
 * Lays out two fixed parts, symbol and title, above two changing labels for value and hint, and
 * paints a rounded background behind them. setWert is the one entry for new content: it stores the
 * colour role, fills the labels, recolours the value and schedules a repaint. Value text and fill
 * both read m_farbe, so they stay in step.
 */
#include "ui/steering/KpiKachel.h"

#include "ui/kit/SymbolIcon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kx {

KpiKachel::KpiKachel(const QString& titel, const QString& symbol, QWidget* parent)
    : QWidget(parent)
    , m_wert(Kit::textLabel({}, Kit::Text::title2, this))
    , m_hinweis(Kit::textLabel({}, Kit::Text::caption2, this))
{
    setMinimumWidth(170);
    setAccessibleName(titel);
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(Kit::margins(Kit::space::card));
    spalte->setSpacing(Kit::space::small);
    auto* kopf = new QHBoxLayout;
    kopf->setSpacing(Kit::space::small);
    auto* bild = new QLabel(this);
    bild->setPixmap(symbolPixmap(symbol, Kit::symbolPixels(11), Kit::colour(Kit::Role::secondary, palette()),
                                 devicePixelRatioF()));
    kopf->addWidget(bild);
    QLabel* titelText = Kit::textLabel(titel, Kit::Text::caption, this);
    titelText->setWordWrap(false);
    Kit::setTextRole(titelText, Kit::Role::secondary);
    kopf->addWidget(titelText, 1);
    spalte->addLayout(kopf);
    m_wert->setFont(Kit::monospaced(Kit::bold(m_wert->font())));
    m_wert->setWordWrap(false);
    spalte->addWidget(m_wert);
    Kit::setTextRole(m_hinweis, Kit::Role::tertiary);
    m_hinweis->hide();
    spalte->addWidget(m_hinweis);
    spalte->addStretch(1);
}

void KpiKachel::setWert(const QString& wert, Kit::Role farbe, const std::optional<QString>& hinweis)
{
    m_wert->setText(wert);
    m_farbe = farbe;
    // A missing hint empties and hides the label, while a present but empty string leaves it shown
    // and comes back from hinweis() as a value.
    m_hinweis->setText(hinweis.value_or(QString()));
    m_hinweis->setVisible(hinweis.has_value());
    faerben();
    // The labels repaint themselves, but the fill comes from paintEvent and needs its own request.
    update();
}

QString KpiKachel::wert() const
{
    return m_wert->text();
}

std::optional<QString> KpiKachel::hinweis() const
{
    // isHidden looks at the label's own flag. isVisible would also be false while the tile's
    // window is not yet shown, and a hint already set would read as absent.
    if (m_hinweis->isHidden())
        return std::nullopt;
    return m_hinweis->text();
}

void KpiKachel::faerben()
{
    Kit::setTextRole(m_wert, m_farbe);
}

void KpiKachel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath pfad;
    pfad.addRoundedRect(QRectF(rect()), Kit::radius::panel, Kit::radius::panel);
    p.fillPath(pfad, Kit::withAlpha(Kit::colour(m_farbe, palette()), 0.08));
}

} // namespace kx
