/*
 * Tests the box that puts a question about a project to the language model, from the typed text to
 * the shown answer or failure. The fixture starts a local test server, points the provider
 * settings at it and fills the stores with a project that knows about its façade and another whose
 * meeting mentions a roofer. Questions go through frage(), which types, presses Return and waits
 * for the end signal. The tests then compare the box's state, its visible parts and the requests
 * that reached the server.
 */
#include "ai/Config.h"
#include "ai/KI.h"
#include "ai/LLMSettingsStore.h"
#include "base/Clock.h"
#include "base/UserDefaults.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "support/AbgelehnterPort.h"
#include "support/LLMTestServer.h"
#include "support/TestEnvironment.h"
#include "support/OhneKIUmgebung.h"
#include "ui/review/FragDieKI.h"
#include "ui/review/KIFeedPanel.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace Qt::StringLiterals;

class FragDieKITest : public test::IsolatedTest {
protected:
    // The order matters: the settings point at the test server before the panel is built, and the
    // stores are filled before the panel reads them.
    void SetUp() override
    {
        IsolatedTest::SetUp();
        kx::test::ohneKIUmgebung();
        Clock::setFixed(QDateTime(QDate(2026, 3, 11), QTime(10, 0)));
        server = std::make_unique<test::LLMTestServer>();
        EXPECT_TRUE(LLMSettingsStore::save({ProviderPreset::openai, server->baseURL() + u"/v1"_s, u"m"_s, u"k"_s}));
        projects = std::make_unique<ProjectStore>();
        personen = std::make_unique<PersonStore>();
        sessions = std::make_unique<SessionStore>();

        Project p = projects->create(u"Neubau Nord"_s);
        // The text that questions about the façade find. Without a local hit the box ends in a
        // failure line and no request is sent.
        p.systemwissen = u"Die Fassade wird aus rotem Klinker gemauert."_s;
        projects->update(p);
        projektId = p.id;
        // Project ids come from the clock.
        Clock::advance(1000);
        const Project andere = projects->create(u"Altbau"_s);
        // Its words occur in the other project alone, so a question about the roofer must find
        // nothing from this one.
        Session fremd;
        fremd.id = u"20260301-090000"_s;
        fremd.title = u"Dachdecker-Termin"_s;
        fremd.notes = u"Dachdecker kommt am Montag."_s;
        fremd.projectId = andere.id;
        sessions->add(fremd);

        panel = std::make_unique<KIFeedPanel>(projektId, *projects, *personen, *sessions);
        panel->resize(320, 800);
        // The tests ask isVisible(), which is false for parts of a window that is not shown.
        panel->show();
        box = panel->frage();
    }
    void TearDown() override
    {
        // The panel was given references to the stores, so it goes before them. The box pointer is
        // not valid after this line.
        panel.reset();
        sessions.reset();
        personen.reset();
        projects.reset();
        server.reset();
        Clock::reset();
        IsolatedTest::TearDown();
    }

    // Types the question and presses Return; waits until the box is done.
    bool frage(const QString& text)
    {
        // The spy is connected before the key press, since a signal sent during it would otherwise
        // be lost. The result says that the question ended within ten seconds, not that it was
        // answered.
        QSignalSpy fertig(box, &FragDieKI::frageBeendet);
        box->frageFeld()->setText(text);
        QTest::keyClick(box->frageFeld(), Qt::Key_Return);
        // A search that is done at once may finish within the key press.
        return !fertig.isEmpty() || fertig.wait(10000);
    }

    std::unique_ptr<test::LLMTestServer> server;
    std::unique_ptr<ProjectStore> projects;
    std::unique_ptr<PersonStore> personen;
    std::unique_ptr<SessionStore> sessions;
    std::unique_ptr<KIFeedPanel> panel;
    // Borrowed from the panel, which owns it; the teardown must not delete it separately.
    FragDieKI* box = nullptr;
    QString projektId;
};

TEST_F(FragDieKITest, AsksTheLLMWithTheTrimmedQuestionAndTheProjectsContext)
{
    // The reply holds bold text and a link, so that the raw answer and its formatted display can
    // be told apart further down.
    server->antworten({test::LLMTestServer::openAI(u"Aus **rotem Klinker**, siehe [Plan](https://example.org/plan)."_s)});
    EXPECT_EQ(box->frageFeld()->placeholderText(), u"Frag die KI zu diesem Projekt …"_s);
    ASSERT_TRUE(frage(u" \tWoraus ist die Fassade?\t "_s));

    const auto anfragen = server->anfragen();
    ASSERT_EQ(anfragen.size(), 1);
    const QString body = QString::fromUtf8(anfragen[0].body);
    // The body is compared as raw JSON, where a line break is written as a backslash and an n,
    // hence the doubled backslashes. The question stands directly after its label, which shows
    // that the tab and spaces around it were removed.
    EXPECT_TRUE(body.contains(u"Frage: Woraus ist die Fassade?\\n\\n## Kontext"_s)) << body.toStdString();
    EXPECT_TRUE(body.contains(u"rotem Klinker gemauert"_s));
    // antwort() keeps the Markdown as received, while the label below holds it turned into HTML.
    EXPECT_EQ(box->antwort(), u"Aus **rotem Klinker**, siehe [Plan](https://example.org/plan)."_s);
    EXPECT_FALSE(box->frageFehler());
    EXPECT_FALSE(box->frageLaeuft());
    // The answer is shown formatted; the question stays in the field.
    EXPECT_TRUE(box->antwortBox()->isVisible());
    EXPECT_TRUE(box->antwortText()->text().contains(u"<b>rotem Klinker</b>"_s));
    EXPECT_TRUE(box->antwortText()->text().contains(u"<a href=\"https://example.org/plan\">Plan</a>"_s));
    EXPECT_EQ(box->frageFeld()->text(), u" \tWoraus ist die Fassade?\t "_s);
}

TEST_F(FragDieKITest, ARefusedConnectionEndsInTheFailureLine)
{
    // Stays in scope for the whole test, because its port is the address the first question goes
    // to.
    const test::AbgelehnterPort abgelehnt;
    ASSERT_NE(abgelehnt.port(), 0);
    EXPECT_TRUE(LLMSettingsStore::save({ProviderPreset::openai, u"http://127.0.0.1:%1/v1"_s.arg(abgelehnt.port()), u"m"_s, u"k"_s}));

    ASSERT_TRUE(frage(u"Woraus ist die Fassade?"_s));
    ASSERT_TRUE(box->frageFehler());
    EXPECT_TRUE(box->frageFehler()->startsWith(u"KI-Antwort fehlgeschlagen: "_s)) << box->frageFehler()->toStdString();
    EXPECT_FALSE(box->antwort());
    EXPECT_FALSE(box->frageLaeuft());
    // The box takes the next question afterwards.
    EXPECT_TRUE(LLMSettingsStore::save({ProviderPreset::openai, server->baseURL() + u"/v1"_s, u"m"_s, u"k"_s}));
    server->antworten({test::LLMTestServer::openAI(u"Klinker."_s)});
    ASSERT_TRUE(frage(u"Woraus ist die Fassade?"_s));
    EXPECT_EQ(box->antwort(), u"Klinker."_s);
}

TEST_F(FragDieKITest, WithoutLocalHitsTheLLMIsNeverAsked)
{
    server->antworten({test::LLMTestServer::openAI(u"Klinker."_s)});
    // A first answer is needed so that the failed searches below have something to remove.
    ASSERT_TRUE(frage(u"Fassade?"_s));
    ASSERT_TRUE(box->antwort());

    // Three letters with no match; then words only a meeting of another project holds.
    for (const QString& q : {u"xyz"_s, u"Wann kommt der Dachdecker?"_s}) {
        // "xyz" has just enough letters to be taken as a question, so it reaches the search and
        // fails there instead of being ignored.
        ASSERT_TRUE(frage(q));
        EXPECT_EQ(box->frageFehler(), u"Keine lokalen Treffer im Projekt — bitte anders formulieren."_s);
        EXPECT_TRUE(box->meldungText()->isVisible());
        EXPECT_FALSE(box->antwort()) << "the earlier answer is gone";
        EXPECT_FALSE(box->antwortBox()->isVisible());
        EXPECT_FALSE(box->frageLaeuft());
    }
    // The one request is from the first question; neither of the two without hits added another.
    EXPECT_EQ(server->anfragen().size(), 1);
}

TEST_F(FragDieKITest, ShortQuestionsAndASecondReturnWhilePendingDoNothing)
{
    QSignalSpy fertig(box, &FragDieKI::frageBeendet);
    // Six characters, but two after trimming, which is too short. The three letters of "xyz" are
    // accepted in the test above.
    box->frageFeld()->setText(u"  ab  "_s);
    EXPECT_FALSE(box->sendenKnopf()->isEnabled());
    QTest::keyClick(box->frageFeld(), Qt::Key_Return);
    EXPECT_FALSE(box->frageLaeuft());
    // Gives a question that was started after all the time to end and be counted.
    QTest::qWait(50);
    EXPECT_EQ(fertig.size(), 0);

    test::LLMTestServer::Antwort langsam = test::LLMTestServer::openAI(u"Klinker."_s);
    // Holds the reply back for 400 ms, so that the checks and the second attempt below happen
    // while the question is still pending.
    langsam.ersteVerzoegerungMs = 400;
    server->antworten({langsam});
    box->frageFeld()->setText(u"Fassade?"_s);
    EXPECT_TRUE(box->sendenKnopf()->isEnabled());
    QTest::keyClick(box->frageFeld(), Qt::Key_Return);
    EXPECT_TRUE(box->frageLaeuft());
    EXPECT_FALSE(box->frageFeld()->isEnabled());
    EXPECT_FALSE(box->sendenKnopf()->isVisible());
    // Called directly because the field is disabled by now and would not pass on a key press. This
    // shows that fragen() itself refuses a second question.
    box->fragen();
    ASSERT_TRUE(!fertig.isEmpty() || fertig.wait(10000));
    // A second run would send its signal a little later, so the count is taken after a short wait.
    QTest::qWait(50);
    EXPECT_EQ(fertig.size(), 1);
    EXPECT_EQ(server->anfragen().size(), 1);
    EXPECT_EQ(box->antwort(), u"Klinker."_s);
    EXPECT_TRUE(box->frageFeld()->isEnabled());
}

TEST_F(FragDieKITest, FailureShowsTheGermanReasonAndNoAnswer)
{
    server->antworten({test::LLMTestServer::fehler(500)});
    ASSERT_TRUE(frage(u"Fassade?"_s));
    ASSERT_TRUE(box->frageFehler());
    EXPECT_TRUE(box->frageFehler()->startsWith(u"KI-Antwort fehlgeschlagen: "_s)) << box->frageFehler()->toStdString();
    // Longer than the prefix means that a reason follows it, whatever its wording.
    EXPECT_GT(box->frageFehler()->size(), QStringLiteral("KI-Antwort fehlgeschlagen: ").size());
    EXPECT_FALSE(box->antwort());
    EXPECT_FALSE(box->frageLaeuft());

    // A provider removed meanwhile fails with the not-configured message.
    EXPECT_TRUE(LLMSettingsStore::save({ProviderPreset::openai, QString(), u"m"_s, u"k"_s}));
    // The box gets the removed provider through folgen(), and fragen() is then called directly,
    // because the input is hidden without a provider. The question is still in the field from
    // before.
    panel->frage()->folgen();
    QSignalSpy fertig(box, &FragDieKI::frageBeendet);
    box->fragen();
    ASSERT_TRUE(fertig.size() == 1 || fertig.wait(10000));
    EXPECT_EQ(box->frageFehler(),
              u"KI-Antwort fehlgeschlagen: KI-Anbieter nicht konfiguriert (Einstellungen → Anbieter/API-Key)."_s);
}

TEST_F(FragDieKITest, SwitchingAIOffHidesTheInputButKeepsTheAnswer)
{
    server->antworten({test::LLMTestServer::openAI(u"Klinker."_s)});
    ASSERT_TRUE(frage(u"Fassade?"_s));
    EXPECT_FALSE(box->hinweis()->isVisible());

    // No event loop runs between the switch and the checks, so the box has to follow it at once.
    KI::aktivDefault.write(UserDefaults::shared(), false);
    EXPECT_FALSE(box->frageFeld()->isVisible());
    EXPECT_TRUE(box->hinweis()->isVisible());
    EXPECT_TRUE(box->antwortBox()->isVisible());
    EXPECT_EQ(box->antwort(), u"Klinker."_s);
}

TEST_F(FragDieKITest, WithoutProviderTheHintReplacesTheInput)
{
    EXPECT_TRUE(LLMSettingsStore::save({ProviderPreset::openai, QString(), u"m"_s, QString()}));
    // A box of its own, made after the provider was removed, so it starts without one. The panel's
    // box was made while a provider was set.
    FragDieKI ohne(projektId, *projects, *sessions);
    ohne.show();
    EXPECT_FALSE(ohne.frageFeld()->isVisible());
    EXPECT_TRUE(ohne.hinweis()->isVisible());
    const auto texte = ohne.hinweis()->findChildren<QLabel*>();
    EXPECT_TRUE(std::ranges::any_of(texte, [](const QLabel* l) {
        return l->text() == u"KI optional — API-Key in den Einstellungen hinterlegen, um Fragen & Vorschläge zu nutzen."_s;
    }));
}

TEST_F(FragDieKITest, LongAnswerScrollsInsideABoxOfAtMost180)
{
    QString lang;
    for (int i = 0; i < 80; ++i)
        lang += u"Zeile %1 über die Fassade.\n"_s.arg(i);
    server->antworten({test::LLMTestServer::openAI(lang)});
    ASSERT_TRUE(frage(u"Fassade?"_s));
    // Lets the layout settle, since the heights below are not final until the new text has been
    // laid out.
    QTest::qWait(20);
    EXPECT_LE(box->antwortBox()->height(), FragDieKI::maxAntwortHoehe);
    // The lower bound rules out a collapsed box, and the scroll range below shows that the text is
    // taller than the box and can be reached.
    EXPECT_GT(box->antwortBox()->height(), 40);
    EXPECT_GT(box->antwortBox()->verticalScrollBar()->maximum(), 0);
}

} // namespace
} // namespace kx
