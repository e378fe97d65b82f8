#pragma once

#include "sync/QStringDruck.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// Independent readers of the files the exports write: the Debian Python
// with python-docx, icalendar and the email module, and Info-ZIP's unzip.
namespace kx::test {

struct Ausgabe {
    int exitCode = -1;
    QString out;
    QString err;
};

inline Ausgabe starte(const QString& programm, const QStringList& argumente, const QByteArray& eingabe = {})
{
    QProcess p;
    p.start(programm, argumente);
    if (!p.waitForStarted(10000))
        return {};
    p.write(eingabe);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Runs a Python script (the Debian interpreter, whose packages scripts/setup
// installs) with the arguments; its standard output in UTF-8.
inline Ausgabe python(const QString& skript, const QStringList& argumente = {})
{
    QStringList alle{QStringLiteral("-c"), skript};
    alle.append(argumente);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QProcess p;
    env.insert(QStringLiteral("PYTHONIOENCODING"), QStringLiteral("utf-8"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("/usr/bin/python3"), alle);
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

inline bool schreibe(const QString& pfad, const QByteArray& bytes)
{
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray lies(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace kx::test
