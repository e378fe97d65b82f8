#include "ui/kit/ModalQuestion.h"
#include "ui/kit/SectionCard.h"
#include "ui/overview/EntscheidungsLog.h"
#include "ui/overview/GovernanceSection.h"
#include "ui/overview/ProjektRollup.h"
#include "ui/overview/ProjektStatusView.h"
#include "ui/people/PersonQuickView.h"
#include "ui/people/VerlinkterText.h"
#include "ui/project/ProjectDetail.h"
#include "sync/ServerKonto.h"

#include "UebersichtFixture.h"

#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kx::test {
namespace {

using namespace Qt::StringLiterals;
using Status = ProjektAufgabeStatus;

class StatusUndTeamTest : public UebersichtFixture {
protected:
    void TearDown() override
    {
        ModalQuestion::reset();
        UebersichtFixture::TearDown();
    }
};

TEST_F(StatusUndTeamTest, RollupCountsOnlyAcceptedAsGreenAndNeverTopics)
{
    ProjektAufgabe topic = aufgabe(u"Thema"_s, Status::abgenommen);
    topic.art = ProjektAufgabe::Art::topic;
    const QString id = projekt([&](Project& p) {
        p.planungAktiv = true;
        p.aufgaben = {topic};
    });
    ProjektRollup rollup(umgebung(id));
    const auto text = [&] { return rollup.findChild<QLabel*>(u"abnahmeText"_s)->text(); };
    EXPECT_EQ(text(), u"0/0 abgenommen"_s);
    EXPECT_EQ(rollup.findChild<QProgressBar*>(u"abnahmeBalken"_s)->value(), 0);
    EXPECT_FALSE(rollup.findChild<QLabel*>(u"wartend"_s));
    EXPECT_EQ(rollup.karte()->titel(), u"Projekt-Rollup"_s);

    ProjektAufgabe meilenstein = aufgabe(u"M"_s, Status::abgenommen);
    meilenstein.art = ProjektAufgabe::Art::milestone;
    projects->aendern(id, [&](Project& p) {
        p.aufgaben = {topic, meilenstein, aufgabe(u"a"_s, Status::zurAbnahme), aufgabe(u"b"_s, Status::inTest)};
        p.zeitEingang = {Taetigkeit{.stunden = 1.5}, Taetigkeit{.stunden = 2.0}};
    });
    EXPECT_EQ(text(), u"1/3 abgenommen"_s);
    EXPECT_EQ(rollup.findChild<QLabel*>(u"wartend"_s)->text(), u"2 Aufgabe(n) warten auf Test/Abnahme."_s);
    EXPECT_EQ(rollup.findChild<QToolButton*>(u"zeitOhneAufgabe"_s)->text(),
              u"3.5 h erfasste Zeit ohne Aufgabe — zählt noch nicht in die Planung"_s);
}

TEST_F(StatusUndTeamTest, StatusTabShowsItsBlocksInOrderAndLeavesEmptyOnesOut)
{
    const Beteiligter eva{.id = QUuid::createUuid(), .name = u"Eva Berg"_s};
    const QString id = projekt([&](Project& p) {
        p.planungAktiv = false;
        p.beteiligte = {eva};
        p.analysis = ProjectAnalysis{.status = u"Eva Berg hält den Termin."_s, .summary = u"Alles gut."_s,
                                     .offeneTopics = {u"nie gezeigt"_s}, .struktur = {u"AP 1"_s, u"AP 2"_s}};
    });
    ProjectDetail& s = oeffnen(*projects->project(id));
    s.setTab(ProjectTab::status);
    auto* view = s.tabInhalt()->findChild<ProjektStatusView*>();
    ASSERT_TRUE(view);
    EXPECT_FALSE(s.tabInhalt()->findChild<ProjektRollup*>()) << "planning is off";
    EXPECT_EQ(view->bloecke(), (QStringList{u"statusBox"_s, u"struktur"_s, u"zusammenfassung"_s}));
    QStringList zeilen;
    for (const VerlinkterText* t : view->findChildren<VerlinkterText*>())
        zeilen.append(t->text());
    EXPECT_EQ(zeilen, (QStringList{u"Eva Berg hält den Termin."_s, u"• AP 1"_s, u"• AP 2"_s, u"Alles gut."_s}));
    EXPECT_FALSE(view->findChild<VerlinkterText*>()->verweise().empty()) << "the participant is a link";

    projects->aendern(id, [](Project& p) {
        p.analysis->status.clear();
        p.analysis->summary.clear();
    });
    EXPECT_EQ(view->bloecke(), QStringList{u"struktur"_s});
    projects->aendern(id, [](Project& p) { p.analysis->struktur.clear(); });
    EXPECT_TRUE(view->bloecke().isEmpty());
    EXPECT_FALSE(s.tabInhalt()->findChild<EntscheidungsLog*>()->isVisibleTo(s.tabInhalt())) << "no decisions, no card";
}

TEST_F(StatusUndTeamTest, DecisionLogNewestFirstEqualDatesInMeetingOrder)
{
    const QString id = projekt([](Project&) {});
    const QDateTime gleich(QDate(2025, 3, 4), QTime(9, 0));
    const auto mitEntscheidungen = [&](const QString& sid, const QDateTime& start, std::vector<QString> e) {
        meeting(sid, id, start);
        sessions->aendern(sid, [&](Session& x) {
            x.analysis.emplace();
            x.analysis->entscheidungen = e;
        });
    };
    mitEntscheidungen(u"a"_s, gleich, {u"A1"_s, u"A2"_s});
    mitEntscheidungen(u"alt"_s, QDateTime(QDate(2025, 2, 1), QTime(9, 0)), {u"Alt"_s});
    mitEntscheidungen(u"b"_s, gleich, {u"B1"_s});
    meeting(u"ohne"_s, id, QDateTime(QDate(2025, 3, 9), QTime(9, 0)));
    mitEntscheidungen(u"fremd"_s, QDateTime(QDate(2025, 3, 9), QTime(9, 0)), {u"Fremd"_s});
    sessions->aendern(u"fremd"_s, [](Session& x) { x.projectId = u"anderes"_s; });

    EntscheidungsLog log(umgebung(id));
    EXPECT_FALSE(log.isHidden());
    const auto zeilen = log.sichtbareZeilen();
    // Equal starts keep the meeting list's order (the store's: the later added first), then the stored order.
    ASSERT_EQ(sessions->sessions()[0].id, u"fremd"_s);
    EXPECT_EQ(zeilen, (QList<std::pair<QString, QString>>{{u"04.03."_s, u"B1"_s}, {u"04.03."_s, u"A1"_s},
                                                         {u"04.03."_s, u"A2"_s}, {u"01.02."_s, u"Alt"_s}}));
    EXPECT_EQ(log.findChild<SectionCard*>()->untertitel(), u"Aus allen Meetings · neueste zuerst"_s);
}

TEST_F(StatusUndTeamTest, TemplateReplacesOnlyAfterConfirmationThatNamesTheHistory)
{
    const QString id = projekt([](Project& p) { p.governance = u"  \n "_s; });
    GovernanceSection g(umgebung(id));

    // A blank text takes the template at once, without a question.
    const qint64 vorher = projects->changeCounter();
    g.vorlageKnopf()->click();
    EXPECT_FALSE(ModalQuestion::lastQuestion());
    EXPECT_EQ(projects->project(id)->governance, GovernanceSection::standardVorlage());
    EXPECT_EQ(g.editor()->toPlainText(), GovernanceSection::standardVorlage());
    EXPECT_EQ(projects->changeCounter(), vorher + 1);

    g.editor()->setPlainText(u"Eigene Regeln"_s);
    EXPECT_EQ(projects->project(id)->governance, u"Eigene Regeln"_s) << "every change is written at once";

    ModalQuestion::setNextAnswer(ModalQuestion::Answer::cancel);
    g.vorlageKnopf()->click();
    ASSERT_TRUE(ModalQuestion::lastQuestion());
    EXPECT_EQ(ModalQuestion::lastQuestion()->title, u"Governance ersetzen?"_s);
    EXPECT_EQ(ModalQuestion::lastQuestion()->confirmText, u"Durch Vorlage ersetzen"_s);
    EXPECT_TRUE(ModalQuestion::lastQuestion()->destructive);
    EXPECT_EQ(ModalQuestion::lastQuestion()->text,
              u"Der vorhandene Governance-Text wird durch die Standard-Vorlage ersetzt. "
              u"Ohne Server-Anmeldung gibt es keinen Verlauf — der bisherige Stand ist danach weg."_s);
    EXPECT_EQ(projects->project(id)->governance, u"Eigene Regeln"_s);

    // Signed in and on the server: the old text stays in the history.
    sync->setKonto(ServerKonto{.url = u"http://127.0.0.1:1"_s, .tenant = u"t"_s, .username = u"anna"_s, .token = u"x"_s});
    projects->aendern(id, [](Project& p) {
        p.serverVersion = 3;
        p.syncDirty = false;
    });
    const qint64 vorErsetzen = projects->changeCounter();
    ModalQuestion::setNextAnswer(ModalQuestion::Answer::confirm);
    g.vorlageKnopf()->click();
    sync->setKonto(std::nullopt);
    EXPECT_EQ(ModalQuestion::lastQuestion()->text,
              u"Der vorhandene Governance-Text wird durch die Standard-Vorlage ersetzt. "
              u"Der bisherige Stand bleibt im Verlauf und lässt sich wiederherstellen."_s);
    EXPECT_EQ(projects->project(id)->governance, GovernanceSection::standardVorlage());
    EXPECT_TRUE(projects->project(id)->syncDirty);
    EXPECT_EQ(projects->changeCounter(), vorErsetzen + 1);
}

} // namespace
} // namespace kx::test
