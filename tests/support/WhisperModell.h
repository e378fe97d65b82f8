#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace kx::test {

// Bytes that pass for a Whisper model: the ggml magic number and 1 MiB in all.
inline QByteArray whisperModellInhalt(char fuellung = '\0')
{
    QByteArray inhalt("lmgg");
    inhalt.append(QByteArray((1 << 20) - inhalt.size(), fuellung));
    return inhalt;
}

// Puts such a model file at `pfad` (folders created).
inline bool whisperModell(const QString& pfad)
{
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly) && f.write(whisperModellInhalt()) > 0;
}

} // namespace kx::test
