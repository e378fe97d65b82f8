#pragma once

// Fixture data folders for the planning self-test modes: the hand-written
// files of data/planung, or records written through the real coding layer.

#include "base/JsonCoding.h"
#include "selftest/DiagnoseDaten.h"
#include "TestOrte.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sstream>

namespace kx::planung_test {

inline void schreibe(const QString& pfad, const QByteArray& inhalt)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(pfad).path()));
    QFile file(pfad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(inhalt);
}

inline QByteArray fixtureDatei(const QString& name)
{
    QFile file(QStringLiteral(KX_TEST_DATA_DIR "/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// Copies data/planung/projects.json and personen.json into the data folder.
inline void legePlanungsFixture(const QString& datenOrdner)
{
    for (const QString& name : {QStringLiteral("projects.json"), QStringLiteral("personen.json")})
        schreibe(datenOrdner + u'/' + name, fixtureDatei(QStringLiteral("planung/") + name));
}

template<class T> void speichere(const QString& pfad, const T& wert)
{
    const auto bytes = encodeJson(wert);
    ASSERT_TRUE(bytes.has_value());
    schreibe(pfad, *bytes);
}

// The text a mode writes when its body runs in this process.
struct Lauf {
    int exitCode = -1;
    QString out;
};

template<class Body> Lauf laufe(Body body)
{
    std::ostringstream out;
    const int code = body(out);
    return {code, QString::fromStdString(out.str())};
}

} // namespace kx::planung_test
