#pragma once

#include <QWidget>

class QLabel;
class QSlider;
class QToolButton;

namespace kx {

class AudioPlayer;

// Play and pause, the position slider and the time labels of the meeting's recording.
class AudioPlayerView : public QWidget {
    Q_OBJECT
public:
    explicit AudioPlayerView(AudioPlayer& audio, QWidget* parent = nullptr);

    // The file the view plays; loading it never starts playback.
    void setDatei(const QString& path);


protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void folgen();

    AudioPlayer& m_audio;
    QString m_datei;
    QToolButton* m_knopf;
    QSlider* m_regler;
    QLabel* m_zeit;
};

} // namespace kx
