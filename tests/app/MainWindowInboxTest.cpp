/*
 * Drives the main window from a project's suggestions into the inbox and out again through the
 * links on its cards. Each test puts a project with hand-made suggestions into the store, shows
 * the window and clicks its buttons. One path starts at the project page's button, the other opens
 * the inbox while the meetings area is showing. Both end with the inbox closed and its widget
 * deleted.
 */
#include "base/UserDefaults.h"
#include "meetings/RecordingController.h"
#include "stores/BenutzerStore.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "support/AppFixture.h"
#include "support/TestEnvironment.h"
#include "sync/SyncEngine.h"
#include "ui/inspector/AufgabenInspektor.h"
#include "ui/main/MainWindow.h"
#include "ui/project/ProjectDetail.h"
#include "ui/review/PLDialogView.h"
#include "ui/review/PLVorschlagKarte.h"

#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace Qt::StringLiterals;

class MainWindowInboxTest : public test::AppFixture {
protected:
    // The base runs first, as the window is built over what it sets up; the tests can use the
    // window from their first line.
    void SetUp() override
    {
        AppFixture::SetUp();
        fenster();
    }
};

TEST_F(MainWindowInboxTest, ProjectPageButtonCountsOpenSuggestionsAndOpensTheInbox)
{
    Project p = projects->create(u"Neubau"_s);
    PLVorschlag v;
    v.id = QUuid::createUuid();
    v.quelleLabel = u"Jour fixe"_s;
    v.typ = PLVorschlag::Typ::thema;
    v.beschreibung = u"Kran klären"_s;
    v.belegSessionId = u"20260301-100000"_s;
    // Two copies with the same content, told apart by the new id the second gets below: two open
    // suggestions, hence the 2 on the button.
    p.vorschlaege = {v, v};
    p.vorschlaege[1].id = QUuid::createUuid();
    projects->update(p);
    window->show();
    window->openProject(p.id);

    ProjectDetail* seite = window->projectDetail();
    ASSERT_TRUE(seite);
    auto* knopf = seite->findChild<QPushButton*>(u"plDialogKnopf"_s);
    ASSERT_TRUE(knopf);
    EXPECT_EQ(knopf->text(), u"PL-Dialog (2 offen)"_s);

    knopf->click();
    auto* inbox = window->findChild<PLDialogView*>();
    ASSERT_TRUE(inbox);
    EXPECT_TRUE(inbox->isVisible());
    ASSERT_EQ(inbox->karten().size(), 2);
    // Rejecting one of the two leaves one open, and the same button must then read 1 without the
    // page being opened again.
    inbox->karten().front()->knopf(PLDialogInhalt::Aktion::ablehnen)->click();
    EXPECT_EQ(knopf->text(), u"PL-Dialog (1 offen)"_s);

    // The meeting link closes the inbox and shows the meeting in its area.
    inbox->karten().front()->meetingLink()->click();
    EXPECT_EQ(window->currentArea(), SidebarMode::meetings);
    EXPECT_EQ(window->selection(), u"20260301-100000"_s);
    // A widget given to deleteLater lives on until its deferred delete is handled. Sending those
    // events by hand keeps findChild from still finding the closed view.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window->findChild<PLDialogView*>()) << "the closed inbox is gone";
}

TEST_F(MainWindowInboxTest, TaskLinkClosesTheInboxAndOpensTheTaskInTheInspector)
{
    Project p = projects->create(u"Neubau"_s);
    ProjektAufgabe a;
    a.id = QUuid::createUuid();
    a.titel = u"Kran bestellen"_s;
    p.aufgaben = {a};
    PLVorschlag v;
    v.id = QUuid::createUuid();
    v.quelleLabel = u"Jour fixe"_s;
    v.typ = PLVorschlag::Typ::thema;
    v.beschreibung = u"Kran klären"_s;
    // Ties the suggestion to the task above; the inspector must end up showing this same id.
    v.aufgabeId = a.id;
    p.vorschlaege = {v};
    projects->update(p);
    window->show();
    // Opened from another area: the link takes the window to the project.
    window->showArea(SidebarMode::meetings);
    window->openInbox(p.id);

    auto* inbox = window->findChild<PLDialogView*>();
    ASSERT_TRUE(inbox);
    ASSERT_EQ(inbox->karten().size(), 1);
    QPushButton* oeffnen = inbox->karten().front()->knopf(PLDialogInhalt::Aktion::aufgabeOeffnen);
    ASSERT_TRUE(oeffnen);
    oeffnen->click();
    EXPECT_EQ(window->currentArea(), SidebarMode::projects);
    ProjectDetail* seite = window->projectDetail();
    ASSERT_TRUE(seite);
    EXPECT_EQ(seite->projectId(), p.id);
    EXPECT_EQ(seite->inspectorAufgabeId(), std::optional<QUuid>(a.id));
    EXPECT_TRUE(seite->findChild<AufgabenInspektor*>());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window->findChild<PLDialogView*>()) << "the inbox closed";
}

} // namespace
} // namespace kx
