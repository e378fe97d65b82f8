/*
 * Looks up configuration values by name, in the process environment and in a map parsed from an
 * env file. The map is loaded on first use and kept behind a mutex until forgetFileEnv() drops it.
 * Callers receive a copy, so no reference to the cache leaves the lock.
 */
#include "ai/Config.h"

#include "base/Paths.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QStringDecoder>

#include <memory>

namespace kx::Config {

namespace {

QString trimmedBlanks(QStringView text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && (text[start] == u' ' || text[start] == u'\t'))
        ++start;
    while (end > start && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
        --end;
    return text.mid(start, end - start).toString();
}

// A file that is missing, unreadable or not UTF-8 counts as not read.
std::optional<QString> readUtf8(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // readAll() reports no failure itself and may return part of the file, so the error state is
    // checked afterwards.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8);
    // Decoding happens in this conversion to QString, so hasError() means something only after it.
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QMutex fileEnvMutex;
std::shared_ptr<const EnvMap> cachedFileEnv;

} // namespace

QString env(std::initializer_list<QString> names, const EnvMap& fileEnv)
{
    // The order of names outranks the source: for names A and B, A from the file wins over B from
    // the process.
    for (const QString& name : names) {
        const QString fromProcess = qEnvironmentVariable(name.toLocal8Bit().constData());
        if (!fromProcess.isEmpty())
            return fromProcess;
        const auto it = fileEnv.find(name);
        if (it != fileEnv.end() && !it->second.isEmpty())
            return it->second;
    }
    return {};
}

QString env(std::initializer_list<QString> names)
{
    return env(names, fileEnv());
}

EnvMap fileEnv()
{
    // Several tasks may ask first at the same time; the file is read once.
    QMutexLocker lock(&fileEnvMutex);
    if (!cachedFileEnv)
        cachedFileEnv = std::make_shared<const EnvMap>(loadEnvFile());
    return *cachedFileEnv;
}

void forgetFileEnv()
{
    QMutexLocker lock(&fileEnvMutex);
    cachedFileEnv.reset();
}

EnvMap loadEnvFile()
{
    const QString candidates[] = {Paths::dataFolder() + QStringLiteral("/ai.env"),
                                  QDir::homePath() + QStringLiteral("/.kontorix.env")};
    // The first file that can be read is used alone, even when it is empty; the two are not
    // merged.
    for (const QString& path : candidates)
        if (const auto text = readUtf8(path))
            return parseEnvText(*text);
    return {};
}

EnvMap parseEnvText(const QString& text)
{
    EnvMap map;
    for (const QStringView rawLine : QStringView(text).split(u'\n', Qt::SkipEmptyParts)) {
        const QString line = trimmedBlanks(rawLine);
        if (line.startsWith(u'#'))
            continue;
        // Split at the first "=", so "A=b=c" gives the key "A" and the value "b=c".
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString key = trimmedBlanks(QStringView(line).left(eq));
        if (key.isEmpty())
            continue;
        // A repeated key keeps its last value.
        map.insert_or_assign(key, trimmedBlanks(QStringView(line).mid(eq + 1)));
    }
    return map;
}

} // namespace kx::Config
