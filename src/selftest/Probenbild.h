#pragma once

#include <QImage>
#include <QPalette>
#include <QString>

#include <memory>
#include <optional>

class QApplication;

namespace kx::Probenbild {

// What the rendering probes draw with: the light palette of the kit's
// standard style on white.
QPalette hell();

// The offscreen application a probe draws in: the kit's standard style and
// the light palette. Lives as long as the probe runs.
class Anwendung {
public:
    Anwendung();
    ~Anwendung();

private:
    int m_argc = 1;
    char m_name[9] = "kontorix";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_app;
};

// Writes the picture as a PNG file in one step (a half-written file is never
// left at the path) and ends the process with the probe's line: "<name>:
// geschrieben -> <pfad>" and 0, or "<name>: " and the German reason and 1.
[[noreturn]] void schreibenUndBeenden(const QString& name, const std::optional<QImage>& bild, const QString& pfad);

} // namespace kx::Probenbild
