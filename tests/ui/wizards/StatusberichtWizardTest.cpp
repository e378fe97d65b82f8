/*
 * Walks the status report wizard with simulated clicks and keys: scope, then participants and
 * audience, then the editable draft, then the release step that files the text. Expected drafts
 * come from the same rule function, called directly, so the checks cover which scope and day the
 * wizard hands on, not the report's wording. A local server plays the AI provider with answers set
 * per test, and the pinned clock fixes file names and periods. Several tests circle one rule: a
 * draft follows its inputs until it is edited, and then stays until the user agrees to replace it.
 */
#include "ui/wizards/StatusberichtWizard.h"

#include "ai/Config.h"
#include "ai/KI.h"
#include "ai/LLMSettingsStore.h"
#include "base/Tageswechsel.h"
#include "base/UserDefaults.h"
#include "rules/Statusbericht.h"
#include "stores/SessionStore.h"
#include "support/LLMTestServer.h"
#include "support/Warten.h"
#include "support/OhneKIUmgebung.h"
#include "support/SichtbareTexte.h"
#include "ui/kit/ModalQuestion.h"
#include "ui/wizards/WizardUmgebung.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace kx {
namespace {

using namespace Qt::StringLiterals;

class StatusberichtWizardTest : public test::WizardUmgebung {
protected:
    void SetUp() override
    {
        // The base goes first because it creates the stores that anlegen() writes to below.
        WizardUmgebung::SetUp();
        kx::test::ohneKIUmgebung();
        server = std::make_unique<test::LLMTestServer>();
        // The address is known once the server exists, so the settings are saved after it; the AI
        // requests then end at the local server.
        EXPECT_TRUE(LLMSettingsStore::save({ProviderPreset::openai, server->baseURL() + u"/v1"_s, u"m"_s, u"k"_s}));
        sessions = std::make_unique<SessionStore>();
        // Preset answer and last question sit behind static calls and would carry over into the
        // next test, hence the reset here and in TearDown().
        ModalQuestion::reset();
        Project p;
        p.name = u"Brücke Ost"_s;
        // Fifteen is more than the twelve the participants step shows, and the first one has no
        // organisation, so one list covers the cut-off and the line with a name alone.
        for (int i = 0; i < 15; ++i) {
            Beteiligter b;
            b.id = QUuid::createUuid();
            b.name = u"Person %1"_s.arg(i + 1);
            b.organisation = i == 0 ? QString() : u"Firma"_s;
            p.beteiligte.push_back(b);
        }
        id = anlegen(p).id;
    }
    void TearDown() override
    {
        ModalQuestion::reset();
        // Session store and server go before the base class takes away the project and person
        // stores.
        sessions.reset();
        server.reset();
        WizardUmgebung::TearDown();
    }

    std::unique_ptr<StatusberichtWizard> oeffnen()
    {
        auto w = std::make_unique<StatusberichtWizard>(*projects, *personen, *sessions, id);
        zeigen(*w);
        return w;
    }
    // On the draft step, with the AI button usable.
    std::unique_ptr<StatusberichtWizard> amEntwurf()
    {
        auto w = oeffnen();
        weiter(*w);
        weiter(*w);
        // The button need not be usable the moment the step appears, so its state is polled for up
        // to five seconds.
        EXPECT_TRUE(test::warteBis([&] { return w->kiKnopf()->isEnabled(); }, 5000));
        return w;
    }
    static void tippen(StatusberichtWizard& w, const QString& text)
    {
        // Without this the text would land wherever the cursor stands; tests rely on it being the
        // end of the draft.
        w.editor()->moveCursor(QTextCursor::End);
        WizardUmgebung::tippen(w.editor(), text);
    }
    QString berechnet(const Statusbericht::Umfang& umfang)
    {
        // Reads the store and the date at the moment of the call, so a test that moves the clock
        // gets the new day's text by calling it afterwards.
        return Statusbericht::erzeugen(*projects->project(id), personen->personen(), umfang, Date::now());
    }

    std::unique_ptr<test::LLMTestServer> server;
    std::unique_ptr<SessionStore> sessions;
    QString id;
};

TEST_F(StatusberichtWizardTest, DraftFollowsTheScopeUntilEditedAndIsFiledAsMarkdownDocument)
{
    auto w = oeffnen();
    EXPECT_EQ(w->kopfZeilen(), (QStringList{u"Statusbericht"_s, u"Brücke Ost"_s}));
    EXPECT_EQ(w->umfang(), Statusbericht::Umfang{});
    for (const QString& a : {u"Gates"_s, u"Überfällige Aufgaben"_s, u"Risiken / Abstimmungsbedarfe"_s, u"Nächste Schritte"_s})
        EXPECT_TRUE(finde<QCheckBox>(*w, a)->isChecked());
    // The draft is still empty on the first step; it is there once the draft step has been
    // reached.
    EXPECT_TRUE(w->entwurf().isEmpty());
    finde<QCheckBox>(*w, u"Risiken / Abstimmungsbedarfe"_s)->click();
    weiter(*w);
    // The first twelve participants; one without organisation shows its name alone.
    QStringList zeilen;
    // findChildren() also returns hidden labels, so the rows past the twelfth have to be filtered
    // out by visibility.
    for (QLabel* l : w->findChildren<QLabel*>(u"beteiligter"_s))
        if (l->isVisibleTo(w.get()))
            zeilen.append(l->text());
    ASSERT_EQ(zeilen.size(), 12);
    EXPECT_EQ(zeilen[0], u"Person 1"_s);
    EXPECT_EQ(zeilen[11], u"Person 12 · Firma"_s);
    // Groups are addressed by their position among the wizard's children: [0] picks the period,
    // [1] the audience, whose button 0 means external.
    QTest::mouseClick(w->findChildren<QButtonGroup*>()[1]->button(0), Qt::LeftButton);
    EXPECT_TRUE(hinweise(*w)[0].startsWith(u"Für Kunden und Stakeholder"_s));
    weiter(*w);
    // Mirrors the clicks so far: risks unticked, audience external, period left alone. Fields not
    // named here keep their defaults.
    Statusbericht::Umfang umfang{.tage = 7, .intern = false, .risiken = false};
    EXPECT_EQ(w->entwurf(), berechnet(umfang));
    EXPECT_EQ(w->editor()->toPlainText(), w->entwurf());

    // A typed draft survives a scope change; "Neu aus Daten" computes afresh.
    tippen(*w, u"\nNotiz von Hand"_s);
    zurueck(*w);
    zurueck(*w);
    // In the period group the button id is the number of days, so this changes 7 to 30.
    QTest::mouseClick(w->findChildren<QButtonGroup*>()[0]->button(30), Qt::LeftButton);
    weiter(*w);
    weiter(*w);
    EXPECT_TRUE(w->entwurf().endsWith(u"Notiz von Hand"_s));
    QTest::mouseClick(w->neuKnopf(), Qt::LeftButton);
    // The typed note is gone and the period picked meanwhile takes effect, though the draft
    // ignored it until this click.
    umfang.tage = 30;
    EXPECT_EQ(w->entwurf(), berechnet(umfang));

    w->editor()->selectAll();
    // Replaces the selection in one insertion; the outer blanks and the line break are there to be
    // trimmed on filing.
    WizardUmgebung::tippen(w->editor(), u"  Stand: Brücke fertig, Übergabe läuft \n"_s);
    weiter(*w);
    EXPECT_EQ(wirkung(*w), (QStringList{u"Bericht wird als Projektdokument „statusbericht-extern-2026-03-11.md“ abgelegt"_s,
                                        u"Abschluss wird im Projektverlauf vermerkt"_s}));
    const qint64 zaehler = projects->changeCounter();
    abschliessen(*w);
    // One step of the counter means that document and history entry are stored in a single change.
    EXPECT_EQ(projects->changeCounter(), zaehler + 1);

    const Project s = gespeichert(id);
    ASSERT_EQ(s.dokumente.size(), 1u);
    const ProjektDokument& d = s.dokumente[0];
    const QString text = u"Stand: Brücke fertig, Übergabe läuft"_s;
    EXPECT_EQ(d.name, u"statusbericht-extern-2026-03-11.md"_s);
    EXPECT_EQ(d.text, text);
    EXPECT_EQ(d.mimeTyp, u"text/markdown"_s);
    EXPECT_EQ(d.art, DokumentArt::anhang);
    // The size counts UTF-8 bytes, not characters: 36 characters, of which ü, Ü and ä take two
    // bytes, make 39.
    EXPECT_EQ(d.groesse, text.size() + 3) << "three umlauts, two bytes each";
    EXPECT_EQ(QByteArray::fromBase64(d.dateiBase64.value_or(QByteArray())), text.toUtf8());
    EXPECT_FALSE(d.ordnerId.has_value());
    EXPECT_EQ(d.fassung, 1);
    ASSERT_EQ(s.flowLaeufe.size(), 1u);
    EXPECT_EQ(s.flowLaeufe[0].flowName, u"Statusbericht"_s);
    EXPECT_EQ(s.flowLaeufe[0].ausloeser, u"30 Tage · extern"_s);
    // The history keeps the two preview lines of the release step, joined by " · ".
    EXPECT_EQ(s.flowLaeufe[0].ergebnis, u"Bericht wird als Projektdokument „statusbericht-extern-2026-03-11.md“ abgelegt · Abschluss "
                                         u"wird im Projektverlauf vermerkt"_s);
    EXPECT_TRUE(s.syncDirty);
}

// Open over midnight, the release step shows what a wizard opened on the new
// day shows: its period and the file it names; a typed draft stays.
TEST_F(StatusberichtWizardTest, AnUntypedDraftAndItsFileFollowTheNewDay)
{
    // The day check runs once on the evening side, so that the call after midnight has a change of
    // day to find.
    Clock::setFixed(QDateTime(jetzt.date(), QTime(23, 59, 57)));
    Tageswechsel::programm().pruefen();
    auto gefolgt = oeffnen();
    auto getippt = amEntwurf();
    tippen(*getippt, u"\nNotiz von Hand"_s);
    const QString vonHand = getippt->entwurf();
    for (int i = 0; i < 3; ++i)
        weiter(*gefolgt);
    const QStringList abends = test::sichtbareTexte(*gefolgt);

    // The pinned clock does not run by itself: the jump of five seconds over midnight and the
    // check that notices it are both made by hand.
    Clock::setFixed(QDateTime(jetzt.date().addDays(1), QTime(0, 0, 2)));
    Tageswechsel::programm().pruefen();
    QApplication::processEvents();
    auto frisch = oeffnen();
    for (int i = 0; i < 3; ++i)
        weiter(*frisch);
    const QString neu = test::sichtbareTexte(*frisch).join(u'\n');
    // Guards the next comparison: if evening and morning looked the same, a wizard that never
    // followed the day would pass too.
    EXPECT_NE(neu, abends.join(u'\n'));
    EXPECT_EQ(test::sichtbareTexte(*gefolgt).join(u'\n').toStdString(), neu.toStdString());
    EXPECT_EQ(getippt->entwurf(), vonHand);
    EXPECT_EQ(getippt->editor()->toPlainText(), vonHand);

    // Filed on the new day, under the new day's name, with what the screen shows.
    abschliessen(*gefolgt);
    const Project p = gespeichert(id);
    ASSERT_FALSE(p.dokumente.empty());
    EXPECT_TRUE(p.dokumente.back().name.contains(u"2026-03-12"_s)) << p.dokumente.back().name.toStdString();
    // Computed after the jump, so for the new day, and trimmed because filing trims the text.
    EXPECT_EQ(p.dokumente.back().text, berechnet({}).trimmed());
}

// The new day's draft waits while the user is in the editor: shown once it is
// left untouched, dropped for what was typed meanwhile.
TEST_F(StatusberichtWizardTest, ANewDaysDraftWaitsForTheEditorInUse)
{
    // Each pass turns the clock back to the evening first, as the pass before left it on the next
    // day.
    for (const bool tippt : {false, true}) {
        SCOPED_TRACE(tippt);
        Clock::setFixed(QDateTime(jetzt.date(), QTime(23, 59, 57)));
        Tageswechsel::programm().pruefen();
        auto w = amEntwurf();
        w->activateWindow();
        // A widget gets the keyboard focus only in an active window; without it the editor would
        // not count as in use and the new draft would not wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        w->editor()->setFocus();
        const QString abends = w->editor()->toPlainText();
        Clock::setFixed(QDateTime(jetzt.date().addDays(1), QTime(0, 0, 2)));
        Tageswechsel::programm().pruefen();
        EXPECT_EQ(w->editor()->toPlainText(), abends);
        if (tippt)
            tippen(*w, u"\nvon Hand"_s);
        // Moving the focus away ends the use of the editor, and that is when the waiting draft is
        // shown or dropped.
        w->neuKnopf()->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(w->editor()->toPlainText(), tippt ? abends + u"\nvon Hand"_s : berechnet({}));
        EXPECT_EQ(w->entwurf(), w->editor()->toPlainText());
    }
}

TEST_F(StatusberichtWizardTest, BlankDraftCannotBeFiledButCanBeSmoothed)
{
    auto w = amEntwurf();
    w->editor()->selectAll();
    // Typed over the selection, so the whole draft is three blanks. The release step can still be
    // reached; its final button is what stays off.
    QTest::keyClicks(w->editor(), u"   "_s);
    EXPECT_TRUE(w->kiKnopf()->isEnabled());
    weiter(*w);
    EXPECT_FALSE(w->abschlussKnopf()->isEnabled());
}

TEST_F(StatusberichtWizardTest, AIAnswerReplacesTheDraftAndAFailureKeepsIt)
{
    // Answers are served in order: the first click meets the error 500, the second gets the text.
    server->antworten({test::LLMTestServer::fehler(500), test::LLMTestServer::openAI(u"# Bericht der KI\n\nAlles im Plan.\n"_s)});
    auto w = amEntwurf();
    const QString entwurf = w->entwurf();
    QTest::mouseClick(w->kiKnopf(), Qt::LeftButton);
    ASSERT_TRUE(test::warteBis([&] { return !w->kiLaeuft(); }, 10000));
    EXPECT_TRUE(w->fehlerZeile()->isVisibleTo(w.get()));
    EXPECT_TRUE(w->fehlerZeile()->text().startsWith(u"KI-Entwurf fehlgeschlagen: "_s));
    EXPECT_TRUE(w->fehlerZeile()->text().endsWith(u" — der berechnete Entwurf bleibt erhalten."_s));
    EXPECT_EQ(w->entwurf(), entwurf);
    EXPECT_FALSE(w->handverlesen());

    // A new run clears the line at once.
    QTest::mouseClick(w->kiKnopf(), Qt::LeftButton);
    // Checked without waiting, so the line has to go when the run starts, not when its answer
    // arrives.
    EXPECT_FALSE(w->fehlerZeile()->isVisibleTo(w.get()));
    ASSERT_TRUE(test::warteBis([&] { return !w->kiLaeuft(); }, 10000));
    // The line feed at the end of the answer is trimmed.
    EXPECT_EQ(w->entwurf(), u"# Bericht der KI\n\nAlles im Plan."_s);
    EXPECT_FALSE(ModalQuestion::lastQuestion().has_value()) << "nothing was edited meanwhile";
    weiter(*w);
    zurueck(*w);
    EXPECT_EQ(w->entwurf(), u"# Bericht der KI\n\nAlles im Plan."_s) << "step changes keep the AI text";
    // JSON may carry the ü as an escape or as plain UTF-8, and both are accepted.
    const QByteArray anfrage = server->anfragen().last().body;
    EXPECT_TRUE(anfrage.contains("Br\\u00fccke Ost") || anfrage.contains("Brücke Ost"));
}

TEST_F(StatusberichtWizardTest, SlowAnswerKeepsTheSheetUsableAndAsksBeforeReplacingAnEdit)
{
    test::LLMTestServer::Antwort langsam = test::LLMTestServer::openAI(u"KI-Text"_s);
    // The delay leaves time to type into the draft before the answer comes.
    langsam.ersteVerzoegerungMs = 600;
    server->antworten({langsam});
    for (const auto antwort : {ModalQuestion::Answer::cancel, ModalQuestion::Answer::confirm}) {
        auto w = amEntwurf();
        QTest::mouseClick(w->kiKnopf(), Qt::LeftButton);
        EXPECT_TRUE(w->kiLaeuft());
        EXPECT_FALSE(w->kiKnopf()->isEnabled());
        EXPECT_EQ(w->kiKnopf()->text(), u"KI formuliert …"_s);
        // The sheet answers while the AI writes.
        tippen(*w, u"\nmeine Ergänzung"_s);
        // The question comes up while the wait below is polling, so its answer has to be set
        // beforehand.
        ModalQuestion::setNextAnswer(antwort);
        ASSERT_TRUE(test::warteBis([&] { return !w->kiLaeuft(); }, 10000));
        ASSERT_TRUE(ModalQuestion::lastQuestion().has_value());
        if (antwort == ModalQuestion::Answer::cancel)
            EXPECT_TRUE(w->entwurf().endsWith(u"meine Ergänzung"_s));
        else
            EXPECT_EQ(w->entwurf(), u"KI-Text"_s);
        // Otherwise the second pass could find the first pass's question and take it for its own.
        ModalQuestion::reset();
    }
}

TEST_F(StatusberichtWizardTest, ClosingDuringTheRunStoresNothing)
{
    test::LLMTestServer::Antwort langsam = test::LLMTestServer::openAI(u"KI-Text"_s);
    langsam.ersteVerzoegerungMs = 400;
    server->antworten({langsam});
    const Project vorher = gespeichert(id);
    const qint64 zaehler = projects->changeCounter();
    {
        auto w = amEntwurf();
        QTest::mouseClick(w->kiKnopf(), Qt::LeftButton);
        QTest::keyClick(w.get(), Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
        // Makes sure the request went out; without it the next check would also pass when no
        // answer was ever on its way.
        ASSERT_TRUE(test::warteBis([&] { return server->anfragen().size() == 1; }, 5000));
        // Watches for 1200 ms, well past the 400 ms delay, so a late answer would show up here.
        EXPECT_TRUE(test::bleibt([&] { return w->entwurf() != u"KI-Text"_s; }, 1200)) << "a closed sheet drops the answer";
    }
    // The sheet itself is gone while the request still runs.
    {
        // The wizard is destroyed at the end of this block with its request open; the answer then
        // has no sheet left to go to.
        auto w = amEntwurf();
        QTest::mouseClick(w->kiKnopf(), Qt::LeftButton);
    }
    ASSERT_TRUE(test::warteBis([&] { return server->anfragen().size() == 2; }, 5000));
    EXPECT_TRUE(test::bleibt([&] { return projects->changeCounter() == zaehler; }, 800));
    EXPECT_EQ(gespeichert(id), vorher);
}

TEST_F(StatusberichtWizardTest, AIButtonFollowsTheSwitchAndTheProvider)
{
    auto w = amEntwurf();
    EXPECT_TRUE(w->kiKnopf()->toolTip().isEmpty());
    // An empty address makes the provider unusable: the button stays in place, disabled, and its
    // tooltip says what is needed.
    EXPECT_TRUE(LLMSettingsStore::save({ProviderPreset::openai, QString(), u"m"_s, u"k"_s}));
    ASSERT_TRUE(test::warteBis([&] { return !w->kiKnopf()->isEnabled(); }, 5000));
    EXPECT_TRUE(w->kiKnopf()->isVisibleTo(w.get()));
    EXPECT_EQ(w->kiKnopf()->toolTip(), u"Braucht einen LLM-Zugang — in den Einstellungen hinterlegen (optional)."_s);
    // Switching the AI off goes further than a missing provider: button and hint disappear, while
    // recomputing from data stays available.
    KI::aktivDefault.write(UserDefaults::shared(), false);
    ASSERT_TRUE(test::warteBis([&] { return !w->kiKnopf()->isVisibleTo(w.get()); }, 5000));
    const QWidget* hinweis = w->findChild<QWidget*>(u"kiHinweis"_s);
    ASSERT_NE(hinweis, nullptr);
    EXPECT_FALSE(hinweis->isVisibleTo(w.get()));
    EXPECT_TRUE(w->neuKnopf()->isVisibleTo(w.get()));
}

} // namespace
} // namespace kx
