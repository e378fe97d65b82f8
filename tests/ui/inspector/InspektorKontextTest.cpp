/*
 * Drives the context section of a task inspector and checks both what the panel shows and what the
 * project store holds afterwards. The fixture points the LLM settings at a local test server, so a
 * search sends a real request and gets a scripted answer. Tests fill the project first and then
 * open the inspector; later changes go through the stores, and the event loop has to turn before
 * the panel reflects them. Beyond the search itself, they cover searches that outlive their panel,
 * task or project, and how each kind of link is opened.
 */
#include "InspektorFixture.h"
#include "support/UrlSammler.h"

#include "ai/Config.h"
#include "ai/KI.h"
#include "ai/LLMEinstellungen.h"
#include "base/UserDefaults.h"
#include "support/LLMTestServer.h"
#include "support/Warten.h"
#include "support/OhneKIUmgebung.h"
#include "support/Sprache.h"
#include "ui/inspector/KontextBlock.h"
#include "ui/inspector/PlanungsBlock.h"
#include "ui/kit/AktionsChip.h"

#include <QDesktopServices>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace kx::test {
namespace {

using namespace Qt::StringLiterals;

// Extends the inspector fixture with a scripted LLM server and helpers for dated meetings, canned
// answers and a complete search. A test calls antwort() before it clicks the AI chip, because the
// reply has to be waiting when the request arrives.
class InspektorKontextTest : public InspektorFixture {
protected:
    void SetUp() override
    {
        kx::test::ohneKIUmgebung();
        InspektorFixture::SetUp();
        // The server must exist before the settings are saved, since its base URL becomes part of
        // them. From then on the inspector finds a configured provider and its requests end up
        // here.
        server = std::make_unique<LLMTestServer>();
        ASSERT_TRUE(LLMEinstellungen::shared().speichern(
            {ProviderPreset::openai, server->baseURL() + u"/v1"_s, u"m"_s, u"k"_s}));
    }
    void TearDown() override
    {
        // One test turns the AI switch off in the shared defaults, which outlast the fixture
        // object. Writing true here keeps that from reaching the next test.
        KI::aktivDefault.write(UserDefaults::shared(), true);
        InspektorFixture::TearDown();
        // The server goes last, after the fixture's own tear-down, so a request still under way
        // then has an endpoint until the end.
        server.reset();
    }

    // A meeting of the project started `tag` days into March.
    Session meeting(const QString& id, int tag, bool transkript = true)
    {
        Session s;
        s.id = id;
        s.title = u"Runde "_s + id;
        // The day decides the order of the meetings: a higher `tag` is a newer meeting, and all of
        // them start at 9:00.
        s.createdAt = Date::fromDateTime(QDateTime(QDate(2026, 3, tag), QTime(9, 0)));
        s.projectId = projekt.id;
        // Without a segment the meeting has no transcript and must not count for the search. With
        // one, the spoken text carries the meeting's id, so a test can tell from the request body
        // which transcripts were sent.
        if (transkript)
            s.segments.push_back(Segment{.start = 0, .end = 4, .text = u"Gesagt in "_s + id});
        sessions->add(s);
        return s;
    }
    void antwort(const QString& snippets, int verzoegerungMs = 0)
    {
        // `snippets` is the inside of the JSON array: zero or more objects separated by commas,
        // without the brackets. The delay keeps the search open long enough for a test to act
        // while it runs.
        LLMTestServer::Antwort a = LLMTestServer::openAI(u"{\"snippets\": ["_s + snippets + u"]}"_s);
        a.ersteVerzoegerungMs = verzoegerungMs;
        server->antworten({a});
    }
    static KontextRef ref(KontextRef::Art art, const QString& titel, const QString& url = {})
    {
        KontextRef k;
        // Each reference gets a fresh id, because the block's open, confirm and remove buttons are
        // looked up by it.
        k.id = QUuid::createUuid();
        k.art = art;
        k.titel = titel;
        k.url = url;
        return k;
    }
    bool suchen(KontextBlock* k)
    {
        // Runs one search from click to result. The return value is false when the search is still
        // running as the wait gives up, so callers assert on it before they read the outcome line.
        k->kiChip()->click();
        const bool fertig = warteBis([&] { return !k->sucht(); });
        // The panel shows the saved passages on its next turn.
        QCoreApplication::processEvents();
        return fertig;
    }

    std::unique_ptr<LLMTestServer> server;
};

TEST_F(InspektorKontextTest, SnippetSearchSendsTheSixNewestMeetingsAndKeepsOnlyNewValidPassages)
{
    // Ten meetings, eight of them with a transcript. The two without are the newest by date, so
    // they would take two of the six places if the selection looked at the date alone. Expected
    // are m8 down to m3, numbered 0 to 5 in the request.
    for (int tag = 1; tag <= 8; ++tag)
        meeting(u"m"_s + QString::number(tag), tag);
    meeting(u"leer1"_s, 20, false);
    meeting(u"leer2"_s, 21, false);
    ProjektAufgabe a = neueAufgabe(u"Statik"_s);
    // A passage the task already holds, at 120 seconds in m8. It is the yardstick for what counts
    // as known among the proposals below.
    KontextRef alt = ref(KontextRef::Art::snippet, u"alt"_s);
    alt.sessionId = u"m8"_s;
    alt.zeitmarke = 120;
    projekt.aufgaben.back().kontext.push_back(alt);
    AufgabenInspektor& i = oeffnen(a.id);
    KontextBlock* k = i.kontext();
    EXPECT_TRUE(k->kiChip()->isEnabled());
    EXPECT_EQ(k->kiChip()->toolTip(), u"Relevante Transkript-Stellen vorschlagen (unbestätigt — du hakst ab)"_s);

    // Meeting 0 is m8. The passage at 124.9 lies less than five seconds from the stored 120 and is
    // dropped as known; the one at 125 is exactly five away and stays. Meeting 6 is outside 0 to
    // 5, and an empty quote is worthless. The two identical passages without a time both stay, as
    // there is no time to compare. That leaves three.
    antwort(u"{\"meeting\": 0, \"zeitmarke\": 124.9, \"titel\": \"bekannt\", \"zitat\": \"a\"},"
            u"{\"meeting\": 0, \"zeitmarke\": 125, \"titel\": \"neu\", \"zitat\": \"b\"},"
            u"{\"meeting\": 6, \"zeitmarke\": 5, \"titel\": \"zu weit\", \"zitat\": \"c\"},"
            u"{\"meeting\": 2, \"zeitmarke\": 5, \"titel\": \"leer\", \"zitat\": \"\"},"
            u"{\"meeting\": 1, \"zitat\": \"d\"},"
            u"{\"meeting\": 1, \"zitat\": \"d\"}"_s,
            600);
    // The timer ticks only while the event loop runs. At 20 ms a tick, the 600 ms delay leaves
    // room for about 30 ticks; a search that blocked the thread would leave the count near zero.
    // The limit of 10 further down allows for a slow machine.
    int takte = 0;
    QTimer takt;
    QObject::connect(&takt, &QTimer::timeout, [&] { ++takte; });
    takt.start(20);
    k->kiChip()->click();
    EXPECT_TRUE(k->sucht());
    EXPECT_FALSE(k->kiChip()->isEnabled());
    EXPECT_EQ(k->kiChip()->teile()[1].text, u"KI sucht …"_s);
    ASSERT_TRUE(warteBis([&] { return !k->sucht(); }));
    // The inspector follows the stored proposals on the next turn of the event loop.
    QCoreApplication::processEvents();
    EXPECT_GE(takte, 10) << "the panel went on processing events during the slow answer";
    EXPECT_EQ(k->kiChip()->teile()[1].text, u"KI-Snippets"_s);

    ASSERT_EQ(server->anfragen().size(), 1);
    const QByteArray body = server->anfragen()[0].body;
    for (int tag = 3; tag <= 8; ++tag)
        EXPECT_TRUE(body.contains("Gesagt in m" + QByteArray::number(tag))) << tag;
    // m1 and m2 have transcripts but are the two oldest, leer1 has none, and a heading with index
    // 6 would mean a seventh meeting was sent.
    for (const char* nie : {"Gesagt in m1", "Gesagt in m2", "leer1", "MEETING [6]"})
        EXPECT_FALSE(body.contains(nie)) << nie;

    EXPECT_EQ(k->hinweisZeile()->text(), u"3 Vorschläge — mit ✓ bestätigen oder ✕ verwerfen."_s);
    // The old passage keeps place 0 and the new ones follow in the order of the answer: "neu" from
    // m8, then the two untitled ones from m7, which is meeting 1. A missing title is replaced by a
    // stock one, and a missing time stays unset instead of becoming 0.
    const auto kontext = gespeichert(a.id).kontext;
    ASSERT_EQ(kontext.size(), 4u);
    EXPECT_EQ(kontext[1].titel, u"neu"_s);
    EXPECT_EQ(kontext[1].sessionId, u"m8"_s);
    EXPECT_EQ(kontext[1].zeitmarke, 125);
    EXPECT_EQ(kontext[2].titel, u"Transkript-Stelle"_s);
    EXPECT_EQ(kontext[2].sessionId, u"m7"_s);
    EXPECT_FALSE(kontext[2].zeitmarke);
    EXPECT_EQ(kontext[3].text, u"d"_s);
    EXPECT_FALSE(kontext[1].bestaetigt);
    EXPECT_EQ(kontext[1].quelle, KontextRef::Quelle::ki);

    // The rows of the proposals: orange until ticked, with their quote and source.
    const auto zeilen = k->zeilen();
    ASSERT_EQ(zeilen.size(), 4u);
    EXPECT_EQ(zeilen[1].zitat, u"„b“"_s);
    EXPECT_EQ(zeilen[1].quelle, u"KI-Vorschlag — bestätigen?"_s);
    EXPECT_TRUE(zeilen[1].bestaetigen);
    EXPECT_TRUE(zeilen[1].meeting);
    // Confirming changes the stored reference, and the row follows on the next turn: its source
    // line gets the tick and the confirm button is gone, so the lookup returns null.
    k->bestaetigenKnopf(kontext[1].id)->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(gespeichert(a.id).kontext[1].bestaetigt);
    EXPECT_EQ(k->zeilen()[1].quelle, u"KI-Vorschlag ✓"_s);
    EXPECT_FALSE(k->bestaetigenKnopf(kontext[1].id));
    k->oeffnenKnopf(kontext[1].id)->click();
    EXPECT_EQ(meetings, QStringList{u"m8"_s});
    // `kontext` is the copy read before the confirmation, yet its ids still fit, because buttons
    // are found by id and not by position. Four references less this one leave three.
    k->entfernenKnopf(kontext[2].id)->click();
    EXPECT_EQ(gespeichert(a.id).kontext.size(), 3u);
}

// English counts the new suggestions and the dependencies as one or many.
TEST_F(InspektorKontextTest, CountsReadAsOneOrManyInEnglish)
{
    // Set before the inspector is opened, so the panel builds its texts in English from the start.
    const Englisch englisch;
    meeting(u"m1"_s, 1);
    const ProjektAufgabe fundament = neueAufgabe(u"Fundament"_s);
    const ProjektAufgabe dach = neueAufgabe(u"Dach"_s);
    const ProjektAufgabe a = neueAufgabe(u"Statik"_s);
    projekt.aufgaben.back().abhaengigkeiten = {fundament.id};
    AufgabenInspektor& i = oeffnen(a.id);
    EXPECT_EQ(i.planung()->abhaengigkeiten()->sichtbarerText(), u"1 task"_s);
    // Statik was added last, so back() is the task on show. Its second dependency arrives through
    // the store while the panel is open, which tests the plural and the refresh together.
    EXPECT_TRUE(projects->aendern(projekt.id, [&](Project& p) { p.aufgaben.back().abhaengigkeiten = {fundament.id, dach.id}; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(i.planung()->abhaengigkeiten()->sichtbarerText(), u"2 tasks"_s);

    KontextBlock* k = i.kontext();
    antwort(u"{\"meeting\": 0, \"zeitmarke\": 3, \"titel\": \"x\", \"zitat\": \"q\"}"_s);
    ASSERT_TRUE(suchen(k));
    EXPECT_EQ(k->hinweisZeile()->text(), u"1 suggestion — confirm with ✓ or discard with ✕."_s);
    // Both passages are new: 10 and 20 seconds lie well clear of the stored one at 3 and of each
    // other.
    antwort(u"{\"meeting\": 0, \"zeitmarke\": 10, \"titel\": \"y\", \"zitat\": \"r\"},"
            u"{\"meeting\": 0, \"zeitmarke\": 20, \"titel\": \"z\", \"zitat\": \"s\"}"_s);
    ASSERT_TRUE(suchen(k));
    EXPECT_EQ(k->hinweisZeile()->text(), u"2 suggestions — confirm with ✓ or discard with ✕."_s);
}

TEST_F(InspektorKontextTest, TheThreeOutcomeLinesAndAFailureSavesNothing)
{
    meeting(u"m1"_s, 1);
    const ProjektAufgabe a = neueAufgabe(u"Statik"_s);
    AufgabenInspektor& i = oeffnen(a.id);
    KontextBlock* k = i.kontext();

    antwort(u"{\"meeting\": 0, \"zeitmarke\": 3, \"titel\": \"x\", \"zitat\": \"q\"}"_s);
    ASSERT_TRUE(suchen(k));
    EXPECT_EQ(k->hinweisZeile()->text(), u"1 Vorschlag — mit ✓ bestätigen oder ✕ verwerfen."_s);

    // Nothing of this answer survives. The passage at 4 seconds is one second from the stored one
    // at 3, and the second object names no meeting. The line therefore reports no new finds, which
    // is a different outcome from an error.
    antwort(u"{\"meeting\": 0, \"zeitmarke\": 4, \"titel\": \"x\", \"zitat\": \"q\"}, {\"zitat\": \"ohne Meeting\"}"_s);
    ASSERT_TRUE(suchen(k));
    EXPECT_EQ(k->hinweisZeile()->text(), u"Keine (neuen) relevanten Stellen gefunden."_s);

    server->antworten({LLMTestServer::fehler(500)});
    // Taken just before the failing search, so an equal counter afterwards proves that the failure
    // wrote nothing to the store.
    const qint64 vorher = projects->changeCounter();
    ASSERT_TRUE(suchen(k));
    EXPECT_TRUE(k->hinweisZeile()->text().startsWith(u"KI-Suche fehlgeschlagen: "_s)) << k->hinweisZeile()->text().toStdString();
    // The prefix checked above is 25 characters long including its trailing blank, so a longer
    // text means that a reason follows it.
    EXPECT_GT(k->hinweisZeile()->text().size(), 25);
    EXPECT_EQ(projects->changeCounter(), vorher);
    EXPECT_EQ(gespeichert(a.id).kontext.size(), 1u);
}

TEST_F(InspektorKontextTest, ProposalsLandOnTheSearchedTaskAfterThePanelClosed)
{
    meeting(u"m1"_s, 1);
    const ProjektAufgabe a = neueAufgabe(u"Statik"_s);
    antwort(u"{\"meeting\": 0, \"zeitmarke\": 3, \"titel\": \"x\", \"zitat\": \"q\"}"_s, 300);
    // The 300 ms delay keeps the answer outstanding while the panel is destroyed. The result must
    // then reach the task through the store, because no widget is left to carry it.
    oeffnen(a.id).kontext()->kiChip()->click();
    panel.reset();
    ASSERT_TRUE(warteBis([&] { return projects->project(projekt.id)->aufgabeMitId(a.id)->kontext.size() == 1; }));
    EXPECT_EQ(gespeichert(a.id).kontext[0].titel, u"x"_s);
}

// Proposals for a task deleted during the search are dropped, and the line
// says so instead of asking to confirm what was never stored.
TEST_F(InspektorKontextTest, ProposalsForATaskDeletedMeanwhileAreDroppedAndSaidSo)
{
    meeting(u"m1"_s, 1);
    const ProjektAufgabe a = neueAufgabe(u"Statik"_s);
    antwort(u"{\"meeting\": 0, \"zeitmarke\": 3, \"titel\": \"x\", \"zitat\": \"q\"}"_s, 400);
    KontextBlock* k = oeffnen(a.id).kontext();
    k->kiChip()->click();
    ASSERT_TRUE(k->sucht());
    // The task goes while the search is still running, as the line above asserts. The panel stays
    // alive here, so it can show the outcome that the next test has nobody to show to.
    ASSERT_TRUE(projects->aendern(projekt.id, [&](Project& p) { std::erase_if(p.aufgaben, [&](const ProjektAufgabe& x) { return x.id == a.id; }); }));
    ASSERT_TRUE(warteBis([&] { return !k->sucht(); }));
    EXPECT_EQ(k->hinweisZeile()->text(), u"Nicht gespeichert — der Eintrag wurde inzwischen entfernt."_s);
    EXPECT_EQ(projects->project(projekt.id)->aufgabeMitId(a.id), nullptr);
}

// A search that outlives its panel reports to nothing: the panel's own
// hook is not carried into the run, even when the project goes meanwhile.
TEST_F(InspektorKontextTest, ASearchWhosePanelAndProjectWentEndsQuietly)
{
    meeting(u"m1"_s, 1);
    const ProjektAufgabe a = neueAufgabe(u"Statik"_s);
    antwort(u"{\"meeting\": 0, \"zeitmarke\": 3, \"titel\": \"x\", \"zitat\": \"q\"}"_s, 300);
    oeffnen(a.id).kontext()->kiChip()->click();
    panel.reset();
    // Order matters: the search starts, then its panel goes, then the project. Waiting for the
    // request proves that the search did run, and the 800 ms watch outlasts the 300 ms answer, so
    // a late write would be noticed.
    projects->remove(*projects->project(projekt.id), *sessions);
    ASSERT_TRUE(warteBis([&] { return server->anfragen().size() == 1; }));
    EXPECT_TRUE(bleibt([&] { return projects->project(projekt.id) == nullptr; }, 800)) << "the late answer re-created nothing";
}

TEST_F(InspektorKontextTest, TheAIButtonFollowsTheSwitchTheProviderAndTheMeetings)
{
    const ProjektAufgabe a = neueAufgabe(u"Statik"_s);
    AufgabenInspektor& i = oeffnen(a.id);
    KontextBlock* k = i.kontext();
    EXPECT_FALSE(k->kiChip()->isHidden());
    EXPECT_FALSE(k->kiChip()->isEnabled()) << "no meeting with a transcript";
    EXPECT_EQ(k->kiChip()->toolTip(), u"Keine Meetings mit Transkript in diesem Projekt"_s);
    // The inspector is already open, so the chip has to notice the new meeting by itself. The
    // change may take some turns of the event loop, hence the wait instead of an immediate check.
    meeting(u"m1"_s, 1);
    EXPECT_TRUE(warteBis([&] { return k->kiChip()->isEnabled(); }));

    // Emptying the provider settings disables the chip but leaves it visible, with a tooltip
    // naming what is needed. Turning AI off altogether, further down, hides it, while the
    // knowledge and link chips stay.
    ASSERT_TRUE(LLMEinstellungen::shared().speichern({ProviderPreset::openai, QString(), QString(), QString()}));
    EXPECT_TRUE(warteBis([&] { return !k->kiChip()->isEnabled(); })) << "no provider";
    EXPECT_TRUE(k->kiChip()->toolTip().startsWith(u"Braucht einen LLM-Zugang"_s));

    KI::aktivDefault.write(UserDefaults::shared(), false);
    EXPECT_TRUE(warteBis([&] { return k->kiChip()->isHidden(); }));
    EXPECT_FALSE(k->wissenChip()->isHidden());
    EXPECT_FALSE(k->linkChip()->isHidden());
}

TEST_F(InspektorKontextTest, KnowledgeAndLinksAreAddedAsTypedAndOpenOnlyTheSafeWay)
{
    const ProjektAufgabe a = neueAufgabe(u"Statik"_s);
    AufgabenInspektor& i = oeffnen(a.id);
    KontextBlock* k = i.kontext();
    EXPECT_FALSE(k->leerText()->isHidden());
    EXPECT_EQ(texte(k->wissenMenu()), QStringList{u"Wissensbasis ist leer (Tab „Wissen“)"_s});

    WissensEintrag wiki;
    wiki.id = QUuid::createUuid();
    wiki.name = u"Wiki & Doku"_s;
    wiki.url = u"https://wiki.example/start"_s;
    EXPECT_TRUE(projects->aendern(projekt.id, [&](Project& p) { p.wissen.push_back(wiki); }));
    QCoreApplication::processEvents();
    // The menu is asked for its entry anew each time. Choosing the same entry again is allowed and
    // adds a second reference.
    eintrag(k->wissenMenu(), u"Wiki & Doku"_s)->trigger();
    eintrag(k->wissenMenu(), u"Wiki & Doku"_s)->trigger();
    ASSERT_EQ(gespeichert(a.id).kontext.size(), 2u) << "the same entry twice";

    k->linkDialogOeffnen();
    ASSERT_TRUE(k->linkDialog());
    // Blanks and tabs alone do not count as an address. Blanks around a real one do not block the
    // button, and they are stored untouched in both title and address.
    k->linkAdresseFeld()->setText(u" \t "_s);
    EXPECT_FALSE(k->linkHinzufuegenKnopf()->isEnabled());
    k->linkAdresseFeld()->setText(u" https://a.example/x "_s);
    EXPECT_TRUE(k->linkHinzufuegenKnopf()->isEnabled());
    k->linkHinzufuegenKnopf()->click();
    QCoreApplication::processEvents();
    const auto kontext = gespeichert(a.id).kontext;
    ASSERT_EQ(kontext.size(), 3u);
    EXPECT_EQ(kontext[2].titel, u" https://a.example/x "_s);
    EXPECT_EQ(kontext[2].url, u" https://a.example/x "_s);
    EXPECT_EQ(kontext[0].titel, u"Wiki & Doku"_s);
    EXPECT_EQ(k->zeilen()[0].quelle, u"Wissensbasis"_s);
    EXPECT_EQ(k->zeilen()[0].icon, u"display"_s);

    KontextRef mail = ref(KontextRef::Art::link, u"Mail: Angebot"_s, u"mid:abc%40host.example"_s);
    mail.text = u"Aus Mail von Anna\n\nBitte prüfen."_s;
    const KontextRef datei = ref(KontextRef::Art::link, u"Plan"_s, u"file:///home/anna/plan.pdf"_s);
    const KontextRef skript = ref(KontextRef::Art::link, u"<b>böse</b>"_s, u"javascript:alert(1)"_s);
    const KontextRef ohne = ref(KontextRef::Art::snippet, u"ohne"_s);
    EXPECT_TRUE(projects->aendern(projekt.id, [&](Project& p) {
        auto& kx = p.aufgabeMitId(a.id)->kontext;
        // Appended behind the two wiki references and the typed link, so these four take rows 3 to
        // 6. The script link is therefore row 5, which the last check reads.
        kx.insert(kx.end(), {mail, datei, skript, ohne});
    }));
    QCoreApplication::processEvents();

    UrlSammler sammler;
    // Qt calls the named slot with the URL instead of handing it to the desktop. The handler is
    // removed right after the click, so later https links take the normal path again.
    QDesktopServices::setUrlHandler(u"https"_s, &sammler, "oeffnen");
    k->oeffnenKnopf(kontext[0].id)->click();
    QDesktopServices::unsetUrlHandler(u"https"_s);
    EXPECT_EQ(sammler.urls, QList<QUrl>{QUrl(u"https://wiki.example/start"_s)}) << "the entry's own address";

    // Local files and mail take other routes than web addresses. A file URL is recorded in the
    // fixture's `gezeigt`, and a mail reference opens a window with its stored text, line breaks
    // included.
    k->oeffnenKnopf(datei.id)->click();
    EXPECT_EQ(gezeigt, QList<QUrl>{QUrl(u"file:///home/anna/plan.pdf"_s)});
    k->oeffnenKnopf(mail.id)->click();
    ASSERT_TRUE(k->mailFenster());
    EXPECT_EQ(k->mailFenster()->findChild<QPlainTextEdit*>()->toPlainText(), mail.text);
    k->mailFenster()->close();
    EXPECT_FALSE(k->oeffnenKnopf(skript.id)) << "other schemes are not opened";
    EXPECT_FALSE(k->oeffnenKnopf(ohne.id)) << "no meeting and no address";
    // The markup in the title has to arrive as plain characters in the row data.
    EXPECT_EQ(k->zeilen()[5].titel, u"<b>böse</b>"_s);
}

// An address the desktop does not open is named below the links, and the
// next one that opens takes the line away.
TEST_F(InspektorKontextTest, ALinkTheDesktopCannotOpenIsNamedUntilOneOpens)
{
    const ProjektAufgabe a = neueAufgabe(u"Statik"_s);
    KontextBlock* k = oeffnen(a.id).kontext();
    const KontextRef link = ref(KontextRef::Art::link, u"Plan"_s, u"https://plan.example/a"_s);
    EXPECT_TRUE(projects->aendern(projekt.id, [&](Project& p) { p.aufgabeMitId(a.id)->kontext.push_back(link); }));
    QCoreApplication::processEvents();

    // No handler for https: the offscreen desktop opens nothing.
    k->oeffnenKnopf(link.id)->click();
    EXPECT_FALSE(k->fehlerZeile()->isHidden());
    // The address may break after each "/" in the line.
    const QString text = k->fehlerZeile()->text().remove(QChar(0x200B));
    EXPECT_TRUE(text.contains(u"https://plan.example/a"_s)) << text.toStdString();

    UrlSammler sammler;
    // The same link now finds a handler, so the second click succeeds and must also clear the line
    // left by the first.
    QDesktopServices::setUrlHandler(u"https"_s, &sammler, "oeffnen");
    k->oeffnenKnopf(link.id)->click();
    QDesktopServices::unsetUrlHandler(u"https"_s);
    EXPECT_EQ(sammler.urls.size(), 1);
    EXPECT_TRUE(k->fehlerZeile()->isHidden());
}

} // namespace
} // namespace kx::test
