#pragma once

// A loopback LLM service configured as the provider, with what each task sent
// read back from the recorded request in either wire format.

#include "ai/AIError.h"
#include "ai/Config.h"
#include "ai/LLMClient.h"
#include "ai/LLMSettingsStore.h"
#include "base/Clock.h"
#include "base/JsonValue.h"
#include "base/Paths.h"
#include "support/LLMTestServer.h"
#include "support/TestEnvironment.h"
#include "support/Warten.h"
#include "support/OhneKIUmgebung.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

namespace kx::test {

class LLMAufgabenTest : public IsolatedTest {
protected:
    // What one request carried.
    struct Gesendet {
        QString system;
        QString user;
        qint64 maxTokens = 0;
    };

    void SetUp() override
    {
        IsolatedTest::SetUp();
        kx::test::ohneKIUmgebung();
        // A Friday; the meetings of the fixtures lie a day before.
        Clock::setFixed(QDateTime(QDate(2026, 3, 6), QTime(10, 0)));
        openAI();
    }

    void openAI()
    {
        EXPECT_TRUE(LLMSettingsStore::save({ProviderPreset::openai, server.baseURL() + QStringLiteral("/v1"), QStringLiteral("m"), QStringLiteral("k")}));
    }
    void anthropic() { EXPECT_TRUE(LLMSettingsStore::save({ProviderPreset::anthropic, server.baseURL(), QStringLiteral("m"), QStringLiteral("k")})); }

    // The next answer, in the configured wire format.
    void antwort(const QString& text, bool anthropisch = false)
    {
        server.antworten({anthropisch ? LLMTestServer::anthropic(text) : LLMTestServer::openAI(text)});
    }

    Gesendet gesendet(int i = -1) const
    {
        const auto anfragen = server.anfragen();
        const auto anfrage = anfragen.value(i < 0 ? anfragen.size() - 1 : i);
        auto doc = JsonDocument::parse(anfrage.body);
        if (!doc) {
            ADD_FAILURE() << "kein JSON im Request";
            return {};
        }
        const JsonValue root = doc->root();
        const auto nachrichten = root["messages"].elements().toVector();
        const auto inhalt = [&](std::size_t n) {
            return n < nachrichten.size() ? nachrichten[n]["content"].toString().value_or(QString()) : QString();
        };
        Gesendet g;
        g.maxTokens = root["max_tokens"].toWholeNumber().value_or(-1);
        if (root["system"].isMissing()) {
            g.system = inhalt(0);
            g.user = inhalt(1);
        } else {
            g.system = root["system"].toString().value_or(QString());
            g.user = inhalt(0);
        }
        return g;
    }

    QString fehlerLog() const
    {
        QFile log(Paths::dataFolder() + QStringLiteral("/ai-error.log"));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }
    // Whether the log holds an entry with this label for this raw answer.
    bool geloggt(const QString& label, const QString& roh) const
    {
        const QString log = fehlerLog();
        return log.contains(QStringLiteral("] ") + label + QStringLiteral(" (")) && log.contains(roh);
    }

    static Date tag(int jahr, int monat, int tagImMonat)
    {
        return Date::fromDateTime(QDateTime(QDate(jahr, monat, tagImMonat), QTime(0, 0)));
    }

    LLMTestServer server;
};

} // namespace kx::test
