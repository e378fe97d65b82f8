#pragma once

#include "ai/Config.h"
#include "ai/LLMSettingsStore.h"
#include "base/Clock.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "support/LLMTestServer.h"
#include "support/TestEnvironment.h"
#include "support/OhneKIUmgebung.h"

#include <QLabel>
#include <QStringList>
#include <QWidget>

#include <memory>

namespace kx::test {

// A review sheet's world: private folders, the stores, and the LLM provider
// pointed at a loopback server.
class BlattUmgebung : public IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        kx::test::ohneKIUmgebung();
        Clock::setFixed(QDateTime(QDate(2026, 3, 6), QTime(10, 0)));
        server = std::make_unique<LLMTestServer>();
        EXPECT_TRUE(LLMSettingsStore::save({ProviderPreset::openai, server->baseURL() + QStringLiteral("/v1"), QStringLiteral("m"),
                                            QStringLiteral("k")}));
        projects = std::make_unique<ProjectStore>();
        personen = std::make_unique<PersonStore>();
    }
    void TearDown() override
    {
        personen.reset();
        projects.reset();
        server.reset();
        Clock::reset();
        IsolatedTest::TearDown();
    }

    // The project as projects.json holds it after a fresh read.
    Project gespeichert(const QString& id)
    {
        projects->flush();
        ProjectStore neu;
        const Project* p = neu.project(id);
        EXPECT_NE(p, nullptr) << "nicht in projects.json";
        return p ? *p : Project{};
    }

    // The texts of the visible labels below a widget, in creation order.
    static QStringList sichtbareTexte(const QWidget& unter)
    {
        QStringList texte;
        for (const QLabel* l : unter.findChildren<QLabel*>())
            if (l->isVisible() && !l->text().isEmpty())
                texte.append(l->text());
        return texte;
    }

    std::unique_ptr<LLMTestServer> server;
    std::unique_ptr<ProjectStore> projects;
    std::unique_ptr<PersonStore> personen;
};

} // namespace kx::test
