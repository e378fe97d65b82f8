/*
 * Gives the rendering probes an offscreen application and a fixed light palette, then turns their
 * picture into a file and an exit code. An Anwendung has to exist first, because hell() asks the
 * application for its style.
 */
#include "selftest/Probenbild.h"

#include "base/AtomicFile.h"
#include "base/SystemFehler.h"

#include <QApplication>
#include <QBuffer>
#include <QStyle>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace kx::Probenbild {

namespace {

[[noreturn]] void ende(const QString& zeile, int code)
{
    const QByteArray bytes = (zeile + u'\n').toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    // _Exit does not flush the C streams, so without this the line could be lost.
    std::fflush(stdout);
    // Qt's painting may leave pool threads behind: no static destructor runs under them.
    std::_Exit(code);
}

} // namespace

QPalette hell()
{
    QPalette p = QApplication::style()->standardPalette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::Base, Qt::white);
    return p;
}

Anwendung::Anwendung()
{
    // Qt reads the platform while the application is constructed, so this must come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    m_app = std::make_unique<QApplication>(m_argc, m_argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    // Set after the style, because hell() starts from the palette of the current style.
    QApplication::setPalette(hell());
}

// Defined here, where QApplication is a complete type that unique_ptr can delete.
Anwendung::~Anwendung() = default;

void schreibenUndBeenden(const QString& name, const std::optional<QImage>& bild, const QString& pfad)
{
    const QString vorne = name + QStringLiteral(": ");
    QByteArray png;
    QBuffer puffer(&png);
    if (!bild || bild->isNull() || !puffer.open(QIODevice::WriteOnly) || !bild->save(&puffer, "PNG") || png.isEmpty())
        ende(vorne + QStringLiteral("Rendern fehlgeschlagen"), 1);
    QString grund;
    if (!AtomicFile::write(pfad, png, AtomicFile::Access::standard, &grund))
        ende(vorne + grund, 1);
    ende(vorne + QStringLiteral("geschrieben -> ") + pfad, 0);
}

} // namespace kx::Probenbild
