#pragma once

#include <QCoroTask>
#include <QString>

#include <vector>

namespace kx {

// The inputs the microphone can be recorded from, for the record bar's picker.
// A device's id is the sound server's source name, which survives restarts
// and re-plugging; the picker stores it in the user default "micDeviceID".
namespace AudioInputs {

struct Device {
    QString id;
    QString name;
    // Not a hardware input: a monitor, a null sink, a remap, a loop-back.
    bool isVirtual = false;
    // An echo canceller of the sound server serves this device, so the
    // recording uses voice processing; otherwise the plain input.
    bool voiceProcessing = false;

    bool operator==(const Device&) const = default;
};

// The inputs in display order; empty without a sound server or inputs.
// Asks the sound server and waits for it: call it off the main thread, or use laden().
std::vector<Device> available();
// available() on the thread pool, for the record bar's picker.
QCoro::Task<std::vector<Device>> laden();
// Real devices first, then virtual ones, each by name (case-insensitive,
// localized); equal names keep their order.
void sortieren(std::vector<Device>& devices);

} // namespace AudioInputs

} // namespace kx
