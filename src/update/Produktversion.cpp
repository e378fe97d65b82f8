/*
 * Works out the short version, build number and system name of the running program and joins them
 * into one line of text. The compiled-in version texts become optionals in which an empty text
 * counts as absent, and the functions without arguments feed them into the overloads that hold the
 * rules.
 */
#include "update/Produktversion.h"

#include "sync/SyncVertrag.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>

namespace kx::Produktversion {

namespace {

std::optional<QString> nichtLeer(const char* text)
{
    const QString value = QString::fromUtf8(text);
    if (value.isEmpty())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<QString> kurz()
{
    return nichtLeer(KX_VERSION);
}

std::optional<QString> bau()
{
    return bauNeben(kurz(), nichtLeer(KX_BUILD_NUMBER));
}

std::optional<QString> bauNeben(const std::optional<QString>& kurz, const std::optional<QString>& bau)
{
    // A build number equal to the short version adds nothing: 1.2 with build 1.2 gives none, 1.2
    // with build 345 gives 345.
    if (!bau || bau->isEmpty() || (kurz && *kurz == *bau))
        return std::nullopt;
    return bau;
}

std::optional<QString> prettyName(const QString& osRelease)
{
    static const QRegularExpression line(QStringLiteral(R"(^PRETTY_NAME=(.*)$)"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(osRelease);
    if (!match.hasMatch())
        return std::nullopt;
    QString value = match.captured(1).trimmed();
    // One matching pair of quotes is removed. The size check keeps a single quote character from
    // counting as both ends.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    if (value.isEmpty())
        return std::nullopt;
    return value;
}

QString system()
{
    QFile file(QStringLiteral("/etc/os-release"));
    if (file.open(QIODevice::ReadOnly)) {
        // A file that opens but names no system falls through to Qt's own name, just like one that
        // cannot be opened.
        if (auto name = prettyName(QString::fromUtf8(file.readAll())))
            return *name;
    }
    return QSysInfo::prettyProductName();
}

QString kennzeile(const std::optional<QString>& kurz, const std::optional<QString>& bau, const QString& system)
{
    QString zeile = QStringLiteral("Kontorix ")
        + kurz.value_or(QCoreApplication::translate("Produktversion", "Entwicklungsstand"));
    if (bau)
        zeile += QStringLiteral(" (") + *bau + QLatin1Char(')');
    return zeile + QStringLiteral(" · Protokoll ") + QString::number(SyncVertrag::clientProtokoll)
        + QStringLiteral(" · ") + system;
}

QString kennzeile()
{
    return kennzeile(kurz(), bau(), system());
}

} // namespace kx::Produktversion
