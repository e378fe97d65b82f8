#pragma once

#include "ai/LLMSettingsStore.h"
#include "meetings/RecordingController.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "support/LLMTestServer.h"
#include "support/OhneKIUmgebung.h"
#include "support/TestEnvironment.h"
#include "ui/kit/ModalQuestion.h"
#include "ui/meeting/SessionDetail.h"

#include <memory>

namespace kx::ui_test {

// The stores and the recording controller a meeting page works on, the page
// itself, and a loopback LLM service where a test asks for one. The page goes
// before the objects it shows.
class MeetingFixture : public test::IsolatedTest {
protected:
    void TearDown() override
    {
        seite.reset();
        controller.reset();
        personen.reset();
        projects.reset();
        sessions.reset();
        server.reset();
        ModalQuestion::reset();
        IsolatedTest::TearDown();
    }

    // The loopback service as the configured provider, none from the environment.
    void mitKI()
    {
        test::ohneKIUmgebung();
        server = std::make_unique<test::LLMTestServer>();
        EXPECT_TRUE(LLMSettingsStore::save({ProviderPreset::openai, server->baseURL() + QStringLiteral("/v1"), QStringLiteral("m"),
                                            QStringLiteral("k")}));
    }

    // Made after the settings they read at the start.
    void stores()
    {
        sessions = std::make_unique<SessionStore>();
        projects = std::make_unique<ProjectStore>();
        personen = std::make_unique<PersonStore>();
        controller = std::make_unique<RecordingController>();
    }

    std::unique_ptr<test::LLMTestServer> server;
    std::unique_ptr<SessionStore> sessions;
    std::unique_ptr<ProjectStore> projects;
    std::unique_ptr<PersonStore> personen;
    std::unique_ptr<RecordingController> controller;
    std::unique_ptr<SessionDetail> seite;
};

} // namespace kx::ui_test
