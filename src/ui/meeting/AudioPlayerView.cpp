/*
 * Joins a play button, a seek slider and a time label to one AudioPlayer, which is held by
 * reference and so must outlive the view's use of it. User input goes straight to the player; the
 * player's change signals come back through folgen, which reads the controls' state from the
 * player instead of keeping a copy. A new file is loaded first and the controls are refreshed
 * after that.
 */
#include "ui/meeting/AudioPlayerView.h"

#include "meetings/AudioPlayer.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/meeting/TranscriptView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>

namespace kx {

namespace {

// The slider counts milliseconds.
constexpr double proSekunde = 1000.0;

} // namespace

AudioPlayerView::AudioPlayerView(AudioPlayer& audio, QWidget* parent)
    : QWidget(parent), m_audio(audio), m_knopf(new QToolButton(this)), m_regler(new QSlider(Qt::Horizontal, this)),
      m_zeit(new QLabel(this))
{
    m_knopf->setObjectName(QStringLiteral("knopf"));
    m_regler->setObjectName(QStringLiteral("regler"));
    m_zeit->setObjectName(QStringLiteral("zeit"));
    m_knopf->setAutoRaise(true);
    m_knopf->setIconSize(QSize(28, 28));
    m_regler->setAccessibleName(tr("Position"));
    m_zeit->setFont(Kit::monospaced(Kit::font(Kit::Text::caption, font())));
    Kit::setTextRole(m_zeit, Kit::Role::secondary);
    auto* reihe = new QHBoxLayout(this);
    reihe->setContentsMargins(Kit::margins(Kit::space::card));
    reihe->setSpacing(Kit::space::card);
    reihe->addWidget(m_knopf);
    reihe->addWidget(m_regler, 1);
    reihe->addWidget(m_zeit);

    connect(m_knopf, &QToolButton::clicked, this, [this] { m_audio.toggle(m_datei); });
    // sliderMoved comes from the user's dragging and not from setValue, so the updates in folgen
    // never turn into seeks. A slider value of 2500 seeks to 2.5 s.
    connect(m_regler, &QSlider::sliderMoved, this, [this](int wert) { m_audio.setCurrentTime(wert / proSekunde); });
    connect(&m_audio, &AudioPlayer::isPlayingChanged, this, &AudioPlayerView::folgen);
    connect(&m_audio, &AudioPlayer::currentTimeChanged, this, &AudioPlayerView::folgen);
    connect(&m_audio, &AudioPlayer::durationChanged, this, &AudioPlayerView::folgen);
    folgen();
}

void AudioPlayerView::setDatei(const QString& path)
{
    // The same path again is not loaded a second time, so the page may call this at every refresh.
    if (path == m_datei)
        return;
    m_datei = path;
    m_audio.load(path);
    folgen();
}

void AudioPlayerView::folgen()
{
    const bool spielt = m_audio.isPlaying();
    m_knopf->setIcon(symbolIcon(spielt ? QStringLiteral("pause.circle.fill") : QStringLiteral("play.circle.fill")));
    m_knopf->setToolTip(spielt ? tr("Pause") : tr("Abspielen"));
    m_knopf->setAccessibleName(m_knopf->toolTip());
    // With no length known yet the floor of 0.01 s gives the slider the range 0 to 10 instead of
    // an empty one.
    const double dauer = m_audio.duration() > 0.01 ? m_audio.duration() : 0.01;
    const QSignalBlocker sperre(m_regler);
    m_regler->setRange(0, int(dauer * proSekunde));
    // During a drag the handle belongs to the user; the player's position would pull it away. The
    // time label still follows the player.
    if (!m_regler->isSliderDown())
        m_regler->setValue(int(m_audio.currentTime() * proSekunde));
    m_zeit->setText(TranscriptView::timecode(m_audio.currentTime()) + QStringLiteral(" / ")
                    + TranscriptView::timecode(m_audio.duration()));
}

void AudioPlayerView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath pfad;
    pfad.addRoundedRect(QRectF(rect()), Kit::radius::panel, Kit::radius::panel);
    p.fillPath(pfad, Kit::colour(Kit::Role::quaternary, palette()));
}

} // namespace kx
