#pragma once

#include "support/SyncTestServer.h"
#include "support/TestEnvironment.h"
#include "support/Warten.h"
#include "sync/ServerClient.h"
#include "sync/ServerFehler.h"

#include <gtest/gtest.h>

#include "QStringDruck.h"

#include <memory>

namespace kx::test {

inline const QString GET = QStringLiteral("GET");
inline const QString PUT = QStringLiteral("PUT");
inline const QString POST = QStringLiteral("POST");

// A test server with one signed-in user ("anna") and a client with her token.
class SyncClientTest : public IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        server = std::make_unique<SyncTestServer>();
        server->benutzerAnlegen(QStringLiteral("anna"));
        client.emplace(*ServerClient::erstellen(server->url(), server->tokenFuer(QStringLiteral("anna"))));
    }
    void TearDown() override
    {
        client.reset();
        server.reset();
        IsolatedTest::TearDown();
    }

    // The server answers the next matching request with this status and body.
    void antwortet(const QString& methode, const QString& pfad, int status, const QByteArray& body)
    {
        server->vorgabe({.methode = methode, .pfad = pfad, .status = status, .body = body, .anzahl = 1});
    }

    const SyncTestServer::Anfrage& letzte() const { return server->anfragen().back(); }

    std::unique_ptr<SyncTestServer> server;
    std::optional<ServerClient> client;
};

} // namespace kx::test
