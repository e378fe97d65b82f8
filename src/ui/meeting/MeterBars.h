#pragma once

#include <QWidget>

#include <algorithm>

namespace kx {

class LevelMeter;

// One level bar: red above 0.85, yellow above 0.55, green below.
class Pegel : public QWidget {
    Q_OBJECT
public:
    explicit Pegel(QWidget* parent = nullptr);
    void setWert(double wert);
    void setAktiv(bool aktiv);
    double wert() const { return m_wert; }
    bool aktiv() const { return m_aktiv; }
    // The tint of a value, as a kit role.
    static int farbe(double wert);
    QSize sizeHint() const override { return {120, 8}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double m_wert = 0;
    bool m_aktiv = false;
};

// The two live level bars of a recording, microphone and system audio, as
// the record bar and the recording card show them. Only the bars follow
// the meter's ten updates a second; dimmed while nothing records.
class MeterBars : public QWidget {
    Q_OBJECT
public:
    explicit MeterBars(LevelMeter& meter, QWidget* parent = nullptr);

    void setRecording(bool isRecording);
    // A level as the bar shows it: full from a level of 1/2.2 upwards.
    static double balken(double level) { return std::min(level * 2.2, 1.0); }

    Pegel* mikro() const { return m_mikro; }
    Pegel* system() const { return m_system; }

private:
    Pegel* m_mikro;
    Pegel* m_system;
};

} // namespace kx
