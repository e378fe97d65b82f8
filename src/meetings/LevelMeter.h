#pragma once

#include <QObject>

namespace kx {

// The live input levels of a recording: linear sample peaks per 0.1 s, 0 for
// silence and 1 for full scale. Observed by the level bars; only the
// recording controller writes it, so level updates do not notify observers
// of the controller itself.
class LevelMeter : public QObject {
    Q_OBJECT
    Q_PROPERTY(double level READ level NOTIFY levelChanged)
    Q_PROPERTY(double levelMic READ levelMic NOTIFY levelMicChanged)
    Q_PROPERTY(double levelSystem READ levelSystem NOTIFY levelSystemChanged)
public:
    using QObject::QObject;

    double level() const { return m_level; }
    double levelMic() const { return m_levelMic; }
    double levelSystem() const { return m_levelSystem; }

    void setLevel(double v);
    void setLevelMic(double v);
    void setLevelSystem(double v);

Q_SIGNALS:
    void levelChanged(double level);
    void levelMicChanged(double levelMic);
    void levelSystemChanged(double levelSystem);

private:
    double m_level = 0.0;
    double m_levelMic = 0.0;
    double m_levelSystem = 0.0;
};

} // namespace kx
