/*
 * Clicks through the update window and checks its texts, its button and the path it hands on,
 * without replacing a program. The window gets its steps as a set of functions: checking,
 * downloading and handing over run the real updater against a test host, while swapping and
 * showing a folder merely record their arguments. The signal fertig marks the end of a check or a
 * download, and the tests wait for it before they read the result.
 */
#include "UpdateFixture.h"

#include "app/UpdateView.h"
#include "update/Updater.h"
#include "support/TestEnvironment.h"
#include "support/Warten.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace kx;
using namespace kx::test;

namespace {

class UpdateViewTest : public IsolatedTest {
protected:
    void SetUp() override
    {
        // The base class has to go first: the installation below is created in the root folder of
        // its environment.
        IsolatedTest::SetUp();
        inst.emplace(env().root());
    }

    // The source is copied into the functions, so a view keeps the one it was built with. The
    // recording functions hold a pointer to the fixture and write into its lists.
    UpdateView::Ablauf ablauf(Updater::Quelle quelle)
    {
        UpdateView::Ablauf a;
        a.nachsehen = [quelle] { return Updater::nachsehen(quelle); };
        a.herunterladen = [quelle](UpdateManifest m) { return Updater::herunterladen(std::move(m), quelle); };
        // Reads the member at the time of the call, so a test can change the answer while the
        // window is already open.
        a.tauschMoeglich = [this] { return tauschbar; };
        // One swap adds two entries, path and build, so a size of 2 means exactly one call.
        a.einspielen = [this](const QString& neu, const QString& build) { eingespielt << neu << build; };
        a.bereitstellen = [](const QString& programm, const QString& build) { return Updater::bereitstellen(programm, build); };
        a.zeigen = [this](const QString& pfad, const FehlerZeile::Melder&) { gezeigt << pfad; };
        a.installiert = QStringLiteral("0.1.0");
        a.eigenerOrdner = inst->alt;
        return a;
    }

    // The texts a user sees in the window, in no particular order.
    static QStringList sichtbareTexte(const UpdateView& view)
    {
        // isVisibleTo asks whether a label would be visible if the window were, so this also works
        // for the views that are never shown.
        QStringList texte;
        for (const QLabel* label : view.findChildren<QLabel*>())
            if (label->isVisibleTo(&view) && !label->text().isEmpty())
                texte << label->text();
        return texte;
    }

    static void klicken(UpdateView& view)
    {
        // The spy has to exist before the click, because fertig may be sent during click() itself.
        // wait() sees only later signals, so it is used only while the spy is still empty.
        QSignalSpy fertig(&view, &UpdateView::fertig);
        view.aktionsKnopf()->click();
        ASSERT_TRUE(!fertig.isEmpty() || fertig.wait(30000));
    }

    TestFreigabe freigabe;
    // Optional because it can be created only in SetUp, once the environment has a root folder.
    std::optional<TestInstallation> inst;
    // False means a locked install folder, so an installation is handed over unless the test
    // changes this.
    bool tauschbar = false;
    QStringList eingespielt;
    QStringList gezeigt;
};

} // namespace

TEST_F(UpdateViewTest, OpensWithNothingCheckedAndChecksOnlyOnClick)
{
    // Older than the installed 0.1.0, so the check succeeds and still finds nothing to offer.
    freigabe.anbieten(QStringLiteral("0.0.9"), zipVon(programmPaket(QStringLiteral("0.0.9"))));
    UpdateView view(ablauf(freigabe.quelle()), nullptr);
    view.show();
    EXPECT_EQ(view.size(), QSize(460, 360));
    EXPECT_EQ(view.windowTitle(), "Programm-Aktualisierung");
    EXPECT_TRUE(sichtbareTexte(view).contains(QStringLiteral("0.1.0")));
    EXPECT_TRUE(sichtbareTexte(view).contains(QStringLiteral(
        "Es wird nur nachgesehen, wenn Sie es verlangen — und nur eingespielt, wenn Sie es danach bestätigen.")));
    EXPECT_EQ(view.aktionsKnopf()->text(), "Nach Updates suchen");
    EXPECT_TRUE(view.aktionsKnopf()->isEnabled());
    EXPECT_TRUE(bleibt([&] { return freigabe.host.anfragen().isEmpty(); }, 100)) << "nothing is asked unasked";

    // Done by hand instead of through klicken, because the state between click and result is
    // examined here.
    QSignalSpy fertig(&view, &UpdateView::fertig);
    view.aktionsKnopf()->click();
    EXPECT_EQ(view.aktionsKnopf()->text(), "Wird gesucht …");
    EXPECT_FALSE(view.aktionsKnopf()->isEnabled());
    EXPECT_TRUE(sichtbareTexte(view).contains(QStringLiteral(
        "Es wird nur nachgesehen, wenn Sie es verlangen — und nur eingespielt, wenn Sie es danach bestätigen.")))
        << "the previous content stays while checking";
    // The signal cannot have been missed: no event loop ran since the click, and the button still
    // showed the running check.
    ASSERT_TRUE(fertig.wait(30000));
    EXPECT_TRUE(sichtbareTexte(view).contains(QStringLiteral("Sie haben die neueste freigegebene Fassung.")));
    EXPECT_EQ(view.aktionsKnopf()->text(), "Nach Updates suchen");
    EXPECT_TRUE(view.aktionsKnopf()->isEnabled());
}

TEST_F(UpdateViewTest, SwitchedOffAndFailedChecks)
{
    // A changed copy of the source; the host of the fixture stays as it is for the second view.
    Updater::Quelle ohneSchluessel = freigabe.quelle();
    ohneSchluessel.schluessel.clear();
    UpdateView aus(ablauf(ohneSchluessel), nullptr);
    klicken(aus);
    EXPECT_TRUE(sichtbareTexte(aus).contains(QStringLiteral(
        "In dieser Fassung ist kein Freigabe-Schlüssel hinterlegt. Updates sind deshalb abgeschaltet.")));
    // A missing key cannot be cured by trying again, so the button stays off. After the failed
    // request below it is enabled for another attempt.
    EXPECT_FALSE(aus.aktionsKnopf()->isEnabled());

    UpdateView fehlt(ablauf(freigabe.quelle()), nullptr); // nothing on the host: 404
    klicken(fehlt);
    EXPECT_TRUE(sichtbareTexte(fehlt).contains(QStringLiteral("Server nicht erreichbar.")));
    EXPECT_TRUE(fehlt.aktionsKnopf()->isEnabled());
}

TEST_F(UpdateViewTest, OfferShowsBuildDateAndNotes)
{
    const UpdateManifest m = freigabe.anbieten(QStringLiteral("0.2.0"), zipVon(programmPaket(QStringLiteral("0.2.0"))));
    UpdateView view(ablauf(freigabe.quelle()), nullptr);
    klicken(view);
    const QStringList texte = sichtbareTexte(view);
    EXPECT_TRUE(texte.contains(QStringLiteral("Neue Fassung verfügbar")));
    EXPECT_TRUE(texte.contains(QStringLiteral("0.2.0  ·  13.12.2026")));
    EXPECT_TRUE(texte.contains(m.notizen));
    EXPECT_EQ(view.aktionsKnopf()->text(), "Jetzt installieren");

    // Without date and notes the line is the build alone and the notes area is gone.
    UpdateManifest schlicht = m;
    schlicht.datum.clear();
    schlicht.notizen.clear();
    freigabe.manifestAnbieten(schlicht.json(), schlicht.json());
    // A new window is needed, because the first one has already loaded the fuller manifest.
    UpdateView zweit(ablauf(freigabe.quelle()), nullptr);
    klicken(zweit);
    EXPECT_TRUE(sichtbareTexte(zweit).contains(QStringLiteral("0.2.0")));
    // The area must not exist at all; a hidden widget would still be found under its name.
    EXPECT_EQ(zweit.findChild<QScrollArea*>(QStringLiteral("notizen")), nullptr);
}

// One window goes through three attempts after a single check: handed over, failed, swapped. The
// offer stays valid in between, so each further click installs again without a new search.
TEST_F(UpdateViewTest, InstallSwapsWhereItCanAndHandsOverWhereItCannot)
{
    const QByteArray paket = zipVon(programmPaket(QStringLiteral("0.2.0")));
    const UpdateManifest m = freigabe.anbieten(QStringLiteral("0.2.0"), paket);
    UpdateView view(ablauf(freigabe.quelle()), nullptr);
    klicken(view);

    // A locked install folder: the verified copy is handed over.
    QSignalSpy fertig(&view, &UpdateView::fertig);
    view.aktionsKnopf()->click();
    EXPECT_TRUE(view.laedt());
    EXPECT_FALSE(view.aktionsKnopf()->isEnabled());
    EXPECT_TRUE(sichtbareTexte(view).contains(QStringLiteral("Wird geladen und geprüft — die App startet danach neu.")));
    ASSERT_TRUE(fertig.wait(30000));
    // Asserted, because the lines below dereference the value.
    ASSERT_TRUE(view.handweg().has_value());
    EXPECT_EQ(*view.handweg(), env().homeDir() + QStringLiteral("/Downloads/Kontorix 0.2.0"));
    // Exactly one folder was shown, and it is the one the window names.
    EXPECT_EQ(gezeigt, QStringList{*view.handweg()});
    EXPECT_TRUE(sichtbareTexte(view).contains(
        QStringLiteral("Der Installationsordner dieses Rechners ist gesperrt — vermutlich ein verwalteter Rechner.")));
    EXPECT_TRUE(view.aktionsKnopf()->isEnabled());
    EXPECT_TRUE(eingespielt.isEmpty());

    // A failing second attempt: the hand-over box goes at once, the orange message comes.
    freigabe.host.anbieten(QStringLiteral("/update/linux-x86_64/") + m.datei, {"", 500});
    view.aktionsKnopf()->click();
    // Checked before the event loop runs again, so the old box has to go within the click and not
    // with the answer.
    EXPECT_FALSE(view.handweg().has_value());
    EXPECT_EQ(view.findChild<QWidget*>(QStringLiteral("handweg")), nullptr);
    ASSERT_TRUE(fertig.wait(30000));
    EXPECT_EQ(view.fehler(), QStringLiteral("Unerwartete Server-Antwort."));
    EXPECT_TRUE(sichtbareTexte(view).contains(QStringLiteral("Unerwartete Server-Antwort.")));
    EXPECT_TRUE(view.aktionsKnopf()->isEnabled());

    // A writable installation: the window hands the verified program to the swap.
    freigabe.host.anbieten(QStringLiteral("/update/linux-x86_64/") + m.datei, {paket});
    tauschbar = true;
    view.aktionsKnopf()->click();
    // Success is recognised by the recorded swap, not by fertig, so the wait is for the list to
    // fill.
    ASSERT_TRUE(warteBis([&] { return !eingespielt.isEmpty(); }, 10000));
    ASSERT_EQ(eingespielt.size(), 2) << view.fehler().value_or(QString()).toStdString();
    // Only the end is compared, since the folder above it depends on the environment. It is the
    // unpacked program, not the zip file.
    EXPECT_TRUE(eingespielt[0].endsWith(QStringLiteral("/kontx-update-0.2.0/entpackt/kontorix")));
    EXPECT_EQ(eingespielt[1], "0.2.0");
    // The message of the failed attempt must not survive a successful one.
    EXPECT_FALSE(view.fehler().has_value());
}
