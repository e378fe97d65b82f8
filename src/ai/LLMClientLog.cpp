#include "ai/LLMClient.h"

#include "base/Clock.h"
#include "base/Graphemes.h"
#include "base/Paths.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace kx {

// The log of answers that could not be decoded, so the raw text can be
// looked at later. It holds what the model sent, which may quote meeting
// content, so it is owner-only and lives only in the data folder.
bool LLMClient::logBadResponse(const QString& label, const QString& raw)
{
    const QString zeit = Clock::now().toUTC().toString(Qt::ISODate);
    const QByteArray eintrag = (QStringLiteral("\n===== [") + zeit + QStringLiteral("] ") + label + QStringLiteral(" (")
                                + QString::number(Graphemes::count(raw)) + QStringLiteral(" Zeichen) =====\n") + raw
                                + QLatin1Char('\n'))
                                   .toUtf8();
    const QString ordner = Paths::dataFolder();
    if (!QDir().mkpath(ordner))
        return false;
    const QByteArray pfad = QFile::encodeName(ordner + QStringLiteral("/ai-error.log"));
    const int fd = ::open(pfad.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    // One write per entry: two tasks failing at once each append whole.
    qsizetype geschrieben = 0;
    bool ok = true;
    while (ok && geschrieben < eintrag.size()) {
        const ssize_t n = ::write(fd, eintrag.constData() + geschrieben, size_t(eintrag.size() - geschrieben));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            geschrieben += n;
    }
    ::close(fd);
    return ok;
}

} // namespace kx
