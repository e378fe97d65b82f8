/*
 * Covers when the two AI buttons of a project page exist, show and are enabled, and that a click
 * opens a sheet for the project on display. Each test writes its project through the store, opens
 * it in the main window and looks the buttons up by label. Store updates have to reach the open
 * page, so the first test keeps one page pointer throughout, while the second opens the project
 * again after switching the AI functions off.
 */
#include "ai/LLMSettingsStore.h"
#include "base/UserDefaults.h"
#include "meetings/RecordingController.h"
#include "stores/BenutzerStore.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "sync/SyncEngine.h"
#include "ui/kit/KIStart.h"
#include "ui/main/MainWindow.h"
#include "ui/main/ProjektSeite.h"
#include "ui/review/OrchestrierungView.h"
#include "ui/review/RaciConsolidateView.h"

#include "support/AppFixture.h"
#include "support/TestEnvironment.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace Qt::StringLiterals;

// The project page opens the staffing and RACI review sheets for its project.
class ProjektSeiteBlaetterTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        stores();
    }
    // Null unless the window holds exactly one page, so opening a project a second time must not
    // leave the earlier page behind.
    ProjektSeite* seiteFuer(const QString& id)
    {
        fenster();
        window->openProject(id);
        const auto seiten = window->findChildren<ProjektSeite*>();
        return seiten.size() == 1 ? seiten.front() : nullptr;
    }
    // Matches the exact label and also finds hidden buttons, so null means that the button does
    // not exist on the page.
    static QPushButton* knopf(const ProjektSeite& seite, const QString& text)
    {
        for (auto* k : seite.findChildren<QPushButton*>())
            if (k->text() == text)
                return k;
        return nullptr;
    }
};

TEST_F(ProjektSeiteBlaetterTest, ButtonsOpenTheSheetsOfTheShownProject)
{
    LLMSettingsStore::save({ProviderPreset::openai, u"http://127.0.0.1:9/v1"_s, u"m"_s, u"k"_s});
    Project p = projects->create(u"Neubau"_s);
    p.raci = {{.id = QUuid::createUuid(), .aufgabe = u"Konzept"_s}};
    // p is a local copy: its changes reach the page only through update().
    projects->update(p);
    ProjektSeite* seite = seiteFuer(p.id);
    ASSERT_NE(seite, nullptr);
    QPushButton* staffing = knopf(*seite, u"KI-Orchestrierung"_s);
    QPushButton* raci = knopf(*seite, u"Konsolidieren (KI)"_s);
    ASSERT_NE(staffing, nullptr);
    ASSERT_NE(raci, nullptr);
    // isVisibleTo() asks whether the button would show if the page did, whatever the state of the
    // window.
    EXPECT_FALSE(staffing->isVisibleTo(seite)) << "staffing belongs to the planning module";
    EXPECT_FALSE(raci->isEnabled()) << "one RACI row has nothing to consolidate";

    // The page follows the project: planning on, a second row.
    p.planungAktiv = true;
    p.raci.push_back({.id = QUuid::createUuid(), .aufgabe = u"Test"_s});
    projects->update(p);
    EXPECT_TRUE(staffing->isVisibleTo(seite));
    EXPECT_TRUE(staffing->isEnabled());
    EXPECT_TRUE(raci->isEnabled());

    staffing->click();
    const auto orchestrierung = window->findChildren<OrchestrierungView*>();
    ASSERT_EQ(orchestrierung.size(), 1);
    EXPECT_TRUE(orchestrierung.front()->isVisible());
    EXPECT_EQ(orchestrierung.front()->project()->id, p.id);
    orchestrierung.front()->abbrechenKnopf()->click();

    raci->click();
    const auto konsolidierung = window->findChildren<RaciConsolidateView*>();
    ASSERT_EQ(konsolidierung.size(), 1);
    EXPECT_EQ(konsolidierung.front()->project()->id, p.id);
    EXPECT_TRUE(konsolidierung.front()->startZeile()->knopf()->isEnabled());
}

TEST_F(ProjektSeiteBlaetterTest, DisabledWithoutProviderAndGoneWhileAIFunctionsAreOff)
{
    Project p = projects->create(u"Altbau"_s);
    p.planungAktiv = true;
    // Planning on and two rows are what enables both buttons in the first test; here no provider
    // is saved, and that alone must disable them.
    p.raci = {{.id = QUuid::createUuid(), .aufgabe = u"A"_s}, {.id = QUuid::createUuid(), .aufgabe = u"B"_s}};
    projects->update(p);
    ProjektSeite* seite = seiteFuer(p.id);
    ASSERT_NE(seite, nullptr);
    ASSERT_NE(knopf(*seite, u"KI-Orchestrierung"_s), nullptr);
    EXPECT_FALSE(knopf(*seite, u"KI-Orchestrierung"_s)->isEnabled());
    EXPECT_FALSE(knopf(*seite, u"Konsolidieren (KI)"_s)->isEnabled());

    UserDefaults::shared().setBool(u"kiFunktionenAktiv"_s, false);
    seite = seiteFuer(p.id);
    ASSERT_NE(seite, nullptr);
    EXPECT_EQ(knopf(*seite, u"KI-Orchestrierung"_s), nullptr);
    EXPECT_EQ(knopf(*seite, u"Konsolidieren (KI)"_s), nullptr);
}

} // namespace
} // namespace kx
