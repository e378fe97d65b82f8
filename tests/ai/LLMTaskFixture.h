#pragma once

// A fixture for the tests of LLM tasks: a loopback LLM service configured as
// the provider, and readers for what a task sent and logged.

#include "ai/Config.h"
#include "ai/LLMSettingsStore.h"
#include "base/JsonValue.h"
#include "base/Paths.h"
#include "support/LLMTestServer.h"
#include "support/TestEnvironment.h"
#include "support/OhneKIUmgebung.h"

#include <QFile>

namespace kx::test {

class LLMTaskTest : public IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        kx::test::ohneKIUmgebung();
        EXPECT_TRUE(LLMSettingsStore::save({ProviderPreset::openai, server.baseURL(), QStringLiteral("m"), QStringLiteral("k")}));
    }

    // The next answers, each streamed whole.
    void antworten(const QStringList& texte)
    {
        QList<LLMTestServer::Antwort> liste;
        for (const QString& t : texte)
            liste.append(LLMTestServer::openAI(t));
        server.antworten(liste);
    }

    struct Gesendet {
        QString system;
        QString user;
        qint64 maxTokens = 0;
    };
    // What the last request carried.
    Gesendet gesendet() const
    {
        const auto anfragen = server.anfragen();
        EXPECT_FALSE(anfragen.isEmpty());
        if (anfragen.isEmpty())
            return {};
        const auto doc = JsonDocument::parse(anfragen.last().body);
        EXPECT_TRUE(doc);
        if (!doc)
            return {};
        const JsonValue root = doc->root();
        const auto nachrichten = root["messages"].elements().toVector();
        EXPECT_EQ(nachrichten.size(), 2u);
        if (nachrichten.size() != 2u)
            return {};
        return {nachrichten[0]["content"].toString().value_or(QString()),
                nachrichten[1]["content"].toString().value_or(QString()), root["max_tokens"].toWholeNumber().value_or(0)};
    }

    // The bad-answer log; empty when nothing was logged.
    static QString log()
    {
        QFile f(Paths::dataFolder() + QStringLiteral("/ai-error.log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    LLMTestServer server;
};

} // namespace kx::test
