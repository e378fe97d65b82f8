/*
 * Collects the trimmed texts of two fixed note files in a folder; missing, unreadable or blank
 * ones are skipped.
 */
#include "meetings/AufnahmeHinweise.h"

#include <QDir>
#include <QFile>

namespace kx::AufnahmeHinweise {

QStringList lesen(const QString& ordner)
{
    QStringList hinweise;
    for (const char* name : {"aufnahme-fehler.txt", "mic-error.txt"}) {
        QFile datei(QDir(ordner).filePath(QString::fromLatin1(name)));
        if (!datei.open(QIODevice::ReadOnly))
            continue;
        // Caps each note at 4096 bytes, however large the file is.
        const QString text = QString::fromUtf8(datei.read(4096)).trimmed();
        if (!text.isEmpty())
            hinweise.append(text);
    }
    return hinweise;
}

} // namespace kx::AufnahmeHinweise
