/*
 * Stores each level and then signals it, but only on a change, so a repeated value such as 0
 * during silence notifies nobody.
 */
#include "meetings/LevelMeter.h"

namespace kx {

void LevelMeter::setLevel(double v)
{
    if (m_level == v)
        return;
    m_level = v;
    Q_EMIT levelChanged(v);
}

void LevelMeter::setLevelMic(double v)
{
    if (m_levelMic == v)
        return;
    m_levelMic = v;
    Q_EMIT levelMicChanged(v);
}

void LevelMeter::setLevelSystem(double v)
{
    if (m_levelSystem == v)
        return;
    m_levelSystem = v;
    Q_EMIT levelSystemChanged(v);
}

} // namespace kx
