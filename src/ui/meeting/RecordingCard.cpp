/*
 * Shows a running recording as a red tinted card and lets the user stop it. Two separate paths
 * keep it current: a timer calls ticken() once a second for the clock text and the dot, and the
 * controller's signals call folgen() for the stop button and the level bars. The timer runs
 * between showEvent() and hideEvent(), so a hidden card costs nothing. The clock counts from the
 * time handed to setStart().
 */
#include "ui/meeting/RecordingCard.h"

#include "base/Clock.h"
#include "meetings/RecordingController.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/meeting/MeterBars.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kx {

RecordingCard::RecordingCard(RecordingController& controller, SessionStore& store, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_store(store), m_punkt(new QLabel(this)), m_uhr(new QLabel(this)),
      m_pegel(new MeterBars(controller.meter(), this)), m_stop(new QPushButton(symbolIcon(QStringLiteral("stop.fill")), tr("Aufnahme stoppen"), this)),
      m_takt(new QTimer(this))
{
    m_uhr->setObjectName(QStringLiteral("uhr"));
    m_stop->setObjectName(QStringLiteral("stopKnopf"));
    m_pegel->setObjectName(QStringLiteral("pegel"));
    auto* titel = new QLabel(tr("Aufnahme läuft"), this);
    titel->setFont(Kit::font(Kit::Text::headline, font()));
    m_uhr->setFont(Kit::bold(Kit::monospaced(Kit::font(Kit::Text::title3, font()))));
    Kit::setTextRole(m_uhr, Kit::Role::red);
    auto* uhrZeile = new QHBoxLayout;
    uhrZeile->setSpacing(Kit::space::large);
    uhrZeile->addStretch(1);
    uhrZeile->addWidget(m_punkt);
    uhrZeile->addWidget(titel);
    uhrZeile->addWidget(m_uhr);
    uhrZeile->addStretch(1);

    auto* hinweis = new QLabel(
        tr("Das Transkript entsteht nach dem Stopp automatisch. Die KI-Auswertung startest du danach selbst."), this);
    hinweis->setWordWrap(true);
    Kit::setTextRole(hinweis, Kit::Role::secondary);
    // Prominent and tinted red: a red fill with light text while it can be pressed.
    QPalette rot = m_stop->palette();
    // The Disabled group keeps its own colours, so the button loses the red while folgen() has it
    // disabled.
    for (const auto gruppe : {QPalette::Active, QPalette::Inactive}) {
        rot.setColor(gruppe, QPalette::Button, Kit::colour(Kit::Role::red, rot));
        rot.setColor(gruppe, QPalette::ButtonText, Qt::white);
    }
    m_stop->setPalette(rot);
    auto* unten = new QHBoxLayout;
    unten->addWidget(hinweis, 1);
    unten->addWidget(m_stop);

    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(Kit::margins(Kit::space::panel));
    spalte->setSpacing(Kit::space::card);
    spalte->addLayout(uhrZeile);
    spalte->addWidget(m_pegel);
    spalte->addLayout(unten);

    m_takt->setInterval(1000);
    connect(m_takt, &QTimer::timeout, this, &RecordingCard::ticken);
    connect(m_stop, &QPushButton::clicked, this, [this] {
        if (m_controller.isRecording())
            m_controller.stop(m_store);
        else
            m_controller.start(m_store);
    });
    // The button depends on both states, so both signals end in the same slot. The two direct
    // calls below fill the card once, since signals report later changes alone.
    connect(&m_controller, &RecordingController::busyChanged, this, &RecordingCard::folgen);
    connect(&m_controller, &RecordingController::isRecordingChanged, this, &RecordingCard::folgen);
    folgen();
    ticken();
}

QString RecordingCard::laufzeit(const Date& start, const QDateTime& jetzt)
{
    const double diff = Date::fromDateTime(jetzt).secondsSince2001 - start.secondsSince2001;
    // A start in the future gives 0 and fractions are cut off: 3725.9 seconds become 3725, shown
    // as 1:02:05.
    const qint64 s = diff > 0 ? qint64(diff) : 0;
    // Hours are neither padded nor wrapped at a day: 90061 seconds read 25:01:01.
    return QString::asprintf("%lld:%02lld:%02lld", s / 3600, (s / 60) % 60, s % 60);
}

void RecordingCard::setStart(const Date& createdAt)
{
    m_start = createdAt;
    ticken();
}

void RecordingCard::folgen()
{
    m_stop->setEnabled(!m_controller.busy() && m_controller.isRecording());
    m_pegel->setRecording(m_controller.isRecording());
}

void RecordingCard::ticken()
{
    const QDateTime jetzt = Clock::now();
    m_uhr->setText(laufzeit(m_start, jetzt));
    // The blink comes from the clock's second and needs no state of its own: full red on even
    // seconds, faded on odd ones.
    const bool gerade = (jetzt.toSecsSinceEpoch() % 2) == 0;
    const int px = 12;
    // Sized in device pixels, 24 by 24 at a ratio of 2. Setting the ratio on the pixmap lets the
    // painter go on in 12 logical units.
    QPixmap punkt(px * devicePixelRatio(), px * devicePixelRatio());
    punkt.setDevicePixelRatio(devicePixelRatio());
    // A new pixmap has undefined content, which would show around the circle.
    punkt.fill(Qt::transparent);
    QPainter p(&punkt);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Kit::withAlpha(Kit::colour(Kit::Role::red, palette()), gerade ? 1.0 : 0.35));
    p.drawEllipse(QRectF(0, 0, px, px));
    p.end();
    m_punkt->setPixmap(punkt);
}

void RecordingCard::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The text is stale after a hidden spell, and the first timeout comes a second after the
    // start.
    ticken();
    m_takt->start();
}

void RecordingCard::hideEvent(QHideEvent* event)
{
    m_takt->stop();
    QWidget::hideEvent(event);
}

void RecordingCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath pfad;
    // Inset by half the pen's width: the line is centred on the path and would otherwise be cut at
    // the widget's edge.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    pfad.addRoundedRect(r, Kit::radius::card, Kit::radius::card);
    const QColor rot = Kit::colour(Kit::Role::red, palette());
    p.fillPath(pfad, Kit::withAlpha(rot, 0.06));
    p.setPen(QPen(Kit::withAlpha(rot, 0.25), 1));
    p.drawPath(pfad);
}

} // namespace kx
