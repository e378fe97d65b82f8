#pragma once

#include <QByteArray>

#include <functional>

namespace kx::bench {

// Median wall time of `runs` calls of `work` in milliseconds; `tidy` (freeing
// what the work built) runs after each call and is not timed.
double medianMs(int runs, const std::function<void()>& work, const std::function<void()>& tidy = [] {});

// Processor time in milliseconds: of the calling thread, of the whole process.
double threadCpuMs();
double processCpuMs();
// The process's peak resident memory (VmHWM) in MB; -1 when unknown.
double peakMemoryMb();
// Resident memory now (VmRSS), in MB.
double residentMemoryMb();
// Resident memory now, its peak and the part of it in huge pages, as one
// line for a trace: "rss 120.5 hwm 130.2 huge 64.0" (MB).
QByteArray speicherZeile();

} // namespace kx::bench
