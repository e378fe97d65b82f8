#include "stores/BeiseiteKopie.h"

#include "base/Clock.h"
#include "base/SystemFehler.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kx {

namespace {

// One piece of a copy or a comparison: a stop waits for no more than that.
constexpr qint64 stueck = qint64(1) << 20;

enum class Durchgang { ganz, fehler, angehalten };

// Hands `groesse` bytes of the open file, from its start, piece by piece to
// `nimm`, which answers false to end. A file that ends early is a failure
// (EIO), as is one that cannot be read; errno tells which.
Durchgang durchlesen(int fd, qint64 groesse, std::stop_token halt, const std::function<bool(QByteArrayView)>& nimm)
{
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return Durchgang::fehler;
    QByteArray puffer(qsizetype(std::min(stueck, std::max<qint64>(groesse, 1))), Qt::Uninitialized);
    for (qint64 gelesen = 0; gelesen < groesse;) {
        if (halt.stop_requested())
            return Durchgang::angehalten;
        const ssize_t n = ::read(fd, puffer.data(), size_t(std::min<qint64>(puffer.size(), groesse - gelesen)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return Durchgang::fehler;
        }
        if (!nimm(QByteArrayView(puffer.constData(), n)))
            return Durchgang::fehler;
        gelesen += n;
    }
    return halt.stop_requested() ? Durchgang::angehalten : Durchgang::ganz;
}

// Reads exactly `laenge` bytes from the file's position.
bool genauLesen(int fd, char* ziel, qsizetype laenge)
{
    while (laenge > 0) {
        const ssize_t n = ::read(fd, ziel, size_t(laenge));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        ziel += n;
        laenge -= n;
    }
    return true;
}

// Whether the two open files hold the same `groesse` bytes, read side by
// side piece by piece up to the first difference; none after a stop.
std::optional<bool> gleich(int quelle, int kopie, qint64 groesse, std::stop_token halt)
{
    if (::lseek(kopie, 0, SEEK_SET) != 0)
        return false;
    QByteArray ihre(qsizetype(std::min(stueck, std::max<qint64>(groesse, 1))), Qt::Uninitialized);
    const Durchgang d = durchlesen(quelle, groesse, halt, [&](QByteArrayView teil) {
        return genauLesen(kopie, ihre.data(), teil.size()) && QByteArrayView(ihre.constData(), teil.size()) == teil;
    });
    if (d == Durchgang::angehalten)
        return std::nullopt;
    return d == Durchgang::ganz;
}

// A regular file of that size under the name itself, opened for reading:
// never a link's target, never a FIFO (opened without waiting for a writer).
int oeffnenWennGleichGross(const QString& pfad, qint64 groesse)
{
    const int fd = ::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || qint64(st.st_size) != groesse) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

BeiseiteKopie::BeiseiteKopie(QString folder, const QString& fileName, AtomicFile::Access access)
    : m_folder(std::move(folder))
    , m_stem(fileName.endsWith(QLatin1String(".json")) ? fileName.chopped(5) : fileName)
    , m_access(access)
{
}

QString BeiseiteKopie::pfad(const QString& name) const
{
    return QDir(m_folder).filePath(name);
}

bool BeiseiteKopie::istKopieName(const QString& name) const
{
    const QRegularExpression form(QLatin1Char('^') + QRegularExpression::escape(m_stem)
                                  + QLatin1String(R"(\.beschaedigt-[0-9]{1,19}(-[2-9])?\.json$)"));
    return form.match(name).hasMatch();
}

std::optional<QString> BeiseiteKopie::freierName() const
{
    const QString anfang = m_stem + QLatin1String(".beschaedigt-") + QString::number(Clock::now().toSecsSinceEpoch());
    for (int n = 1; n <= 9; ++n) {
        const QString name = anfang + (n == 1 ? QString() : QLatin1Char('-') + QString::number(n)) + QLatin1String(".json");
        struct stat st {};
        if (::lstat(QFile::encodeName(pfad(name)).constData(), &st) != 0 && errno == ENOENT)
            return name;
    }
    return std::nullopt;
}

BeiseiteKopie::Ergebnis BeiseiteKopie::behalten(int quelle, std::stop_token halt) const
{
    struct stat st {};
    if (::fstat(quelle, &st) != 0)
        return {.grund = systemFehlerText(errno)};
    if (!S_ISREG(st.st_mode))
        return {.grund = systemFehlerText(EINVAL)};
    const qint64 groesse = qint64(st.st_size);
    bool angehalten = false;
    if (auto gleiche = gleicheKopie(quelle, groesse, halt, &angehalten))
        return {.name = std::move(gleiche)};
    if (angehalten)
        return {.angehalten = true};
    return kopieren(quelle, groesse, halt);
}

std::optional<QString> BeiseiteKopie::gleicheKopie(int quelle, qint64 groesse, std::stop_token halt, bool* angehalten) const
{
    const QStringList namen = QDir(m_folder).entryList({m_stem + QLatin1String(".beschaedigt-*.json")},
                                                       QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    for (const QString& name : namen) {
        if (!istKopieName(name))
            continue;
        const int fd = oeffnenWennGleichGross(pfad(name), groesse);
        if (fd < 0)
            continue;
        const auto ergebnis = gleich(quelle, fd, groesse, halt);
        ::close(fd);
        if (!ergebnis) {
            *angehalten = true;
            return std::nullopt;
        }
        if (*ergebnis)
            return name;
    }
    return std::nullopt;
}

BeiseiteKopie::Ergebnis BeiseiteKopie::kopieren(int quelle, qint64 groesse, std::stop_token halt) const
{
    const auto name = freierName();
    if (!name)
        return {.grund = systemFehlerText(EEXIST)};
    // Written under a temporary name, which goes unless the copy is whole.
    AtomicFile kopie(pfad(*name), m_access);
    const Durchgang d = durchlesen(quelle, groesse, halt, [&](QByteArrayView teil) { return kopie.write(teil); });
    if (d == Durchgang::angehalten)
        return {.angehalten = true};
    if (d == Durchgang::fehler)
        return {.grund = kopie.failed() ? kopie.reason() : systemFehlerText(errno)};
    if (!kopie.commit(AtomicFile::Target::mustBeNew))
        return {.grund = kopie.reason()};
    return {.name = *name};
}

} // namespace kx
