/*
 * Paints two thin level bars and feeds them from a level meter. A reading arrives by signal, is
 * scaled by balken, clamped by setWert and kept for the next repaint, where it sets both the
 * length and the tint of the filled part. The recording flag changes nothing but the opacity, so
 * levels go on being stored while the bars are dimmed.
 */
#include "ui/meeting/MeterBars.h"

#include "meetings/LevelMeter.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolBild.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace kx {

Pegel::Pegel(QWidget* parent)
    : QWidget(parent)
{
    setMinimumHeight(6);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// The limits are exclusive: 0.85 itself is still yellow and 0.55 still green. MeterBars passes
// scaled values, so a meter level of 0.3 arrives as 0.66 and shows yellow.
int Pegel::farbe(double wert)
{
    if (wert > 0.85)
        return int(Kit::Role::red);
    if (wert > 0.55)
        return int(Kit::Role::yellow);
    return int(Kit::Role::green);
}

void Pegel::setWert(double wert)
{
    m_wert = std::clamp(wert, 0.0, 1.0);
    update();
}

void Pegel::setAktiv(bool aktiv)
{
    m_aktiv = aktiv;
    update();
}

void Pegel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(m_aktiv ? 1.0 : 0.25);
    // Centres a strip 6 high in whatever height the widget has: at the hinted height of 8 it is
    // inset by 1 above and below.
    const QRectF r = QRectF(rect()).adjusted(0, (height() - 6) / 2.0, 0, -(height() - 6) / 2.0);
    p.setPen(Qt::NoPen);
    p.setBrush(Kit::colour(Kit::Role::quaternary, palette()));
    p.drawRoundedRect(r, 3, 3);
    if (m_wert > 0) {
        p.setBrush(Kit::colour(Kit::Role(farbe(m_wert)), palette()));
        p.drawRoundedRect(QRectF(r.left(), r.top(), r.width() * m_wert, r.height()), 3, 3);
    }
}

MeterBars::MeterBars(LevelMeter& meter, QWidget* parent)
    : QWidget(parent), m_mikro(new Pegel(this)), m_system(new Pegel(this))
{
    auto* raster = new QGridLayout(this);
    raster->setContentsMargins(0, 0, 0, 0);
    raster->setHorizontalSpacing(Kit::space::medium);
    raster->setVerticalSpacing(Kit::space::small);
    const auto zeile = [&](int row, const QString& symbol, const QString& titel, Pegel* bar) {
        auto* icon = new SymbolBild(symbol, Kit::symbolPixels(11), Kit::colour(Kit::Role::secondary, palette()), this);
        icon->setFixedWidth(16);
        auto* text = new QLabel(titel, this);
        text->setFont(Kit::font(Kit::Text::caption, font()));
        Kit::setTextRole(text, Kit::Role::secondary);
        text->setFixedWidth(52);
        bar->setAccessibleName(titel);
        raster->addWidget(icon, row, 0);
        raster->addWidget(text, row, 1);
        raster->addWidget(bar, row, 2);
    };
    zeile(0, QStringLiteral("mic"), tr("Mikro"), m_mikro);
    zeile(1, QStringLiteral("speaker.wave.2"), tr("System"), m_system);

    // The signals below report later changes, so the bars start from the meter's present levels.
    m_mikro->setWert(balken(meter.levelMic()));
    m_system->setWert(balken(meter.levelSystem()));
    connect(&meter, &LevelMeter::levelMicChanged, m_mikro, [this](double v) { m_mikro->setWert(balken(v)); });
    connect(&meter, &LevelMeter::levelSystemChanged, m_system, [this](double v) { m_system->setWert(balken(v)); });
}

void MeterBars::setRecording(bool isRecording)
{
    m_mikro->setAktiv(isRecording);
    m_system->setAktiv(isRecording);
}

} // namespace kx
