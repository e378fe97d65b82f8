/*
 * Follows the paths from the program's own windows to the server screens: the button in the
 * settings that opens the user administration, and the banner signal that opens the conflict
 * sheet. The first runs against a test server with the account of a tenant administrator; the
 * second sets up no account.
 */
#include "app/KontorixApp.h"
#include "base/UserDefaults.h"
#include "support/AppFixture.h"
#include "support/Kind.h"
#include "support/SyncTestServer.h"
#include "support/TestEnvironment.h"
#include "support/Warten.h"
#include "sync/SyncEngine.h"
#include "ui/admin/BenutzerVerwaltungView.h"
#include "ui/admin/SyncKonfliktView.h"
#include "ui/kit/EmptyState.h"
#include "ui/main/BannerStapel.h"
#include "ui/settings/ServerKontoSection.h"
#include "ui/settings/SettingsView.h"

#include <QApplication>
#include <QPushButton>

#include <gtest/gtest.h>

namespace kx {
namespace {

// The two ways into the server screens that this program's frame offers.
class AdminEinstiegTest : public test::AppFixture {};

TEST_F(AdminEinstiegTest, SettingsOpenTheUserAdministrationForATenantAdministrator)
{
    // Declared before the app, so it is destroyed after it and is still there while the app shuts
    // down.
    test::SyncTestServer server;
    server.benutzerAnlegen(QStringLiteral("eva")); // the first user is tenant administrator
    KontorixApp app(UserDefaults::shared());
    app.sync().setKonto(ServerKonto{.url = server.url(), .tenant = server.tenant(), .username = QStringLiteral("eva"),
                                    .token = server.tokenFuer(QStringLiteral("eva")), .anzeigeName = QString(),
                                    .benutzerId = server.benutzer(QStringLiteral("eva"))->id,
                                    .istTenantAdmin = true, .darfProjekteAnlegen = true});
    SettingsView& einstellungen = app.openEinstellungen();
    einstellungen.show();
    QPushButton* verwalten = test::kind<QPushButton>(test::kind<ServerKontoSection>(einstellungen, "serverKonto"), "verwaltenKnopf");
    ASSERT_TRUE(verwalten->isVisible());
    verwalten->click();
    // The sheet is a top-level window and fills itself after opening, so the test waits until it
    // is visible and no longer loading. The single row expected is the user created above.
    BenutzerVerwaltungView* blatt = nullptr;
    ASSERT_TRUE(test::warteBis([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* b = qobject_cast<BenutzerVerwaltungView*>(w); b && b->isVisible())
                blatt = b;
        return blatt && !blatt->laedt();
    }));
    EXPECT_EQ(blatt->zeilen().size(), 1);
    blatt->close();
}

TEST_F(AdminEinstiegTest, TheConflictBannerOpensTheConflictSheet)
{
    MainWindow& w = fenster();
    w.show();
    // Emitting the signal directly spares the test a real conflict; the sheet then shows its empty
    // state.
    Q_EMIT w.banner()->konflikteOeffnen();
    auto* blatt = w.findChild<SyncKonfliktView*>();
    ASSERT_NE(blatt, nullptr);
    EXPECT_TRUE(blatt->isVisible());
    EXPECT_EQ(blatt->findChild<EmptyState*>(QStringLiteral("keineKonflikte"))->title(), QStringLiteral("Keine offenen Konflikte"));
}

} // namespace
} // namespace kx
