/*
 * Checks the texts made from a single meeting: the full minutes, the action plan and the task
 * checklist. workshop() supplies a meeting with content for the sections, meeting() one with title
 * and date alone. The tests compare whole outputs or their ends literally, so section order, blank
 * lines and the final line feed are fixed as well. The dates come from the meeting itself, so no
 * clock is set here.
 */
#include "documents/Export.h"

#include "support/TestEnvironment.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using kx::Analysis;
using kx::Session;
using kx::Thema;
using kx::Todo;
namespace Export = kx::Export;

class ExportTest : public kx::test::IsolatedTest {
protected:
    // 5 March 2026, 14:30 in Berlin.
    static Session meeting(const QString& title)
    {
        Session s;
        s.id = u"20260305-143000"_s;
        s.title = title;
        s.createdAt = kx::Date::fromDateTime(
            QDateTime(QDate(2026, 3, 5), QTime(14, 30), QTimeZone(QByteArrayLiteral("Europe/Berlin"))));
        return s;
    }

    // owner, frist and zeitmarke have no defaults, so a caller has to choose between no value and
    // an empty text, which the exports can treat differently.
    static Todo todo(const QString& aufgabe, std::optional<QString> owner, std::optional<QString> frist,
                     std::optional<QString> zeitmarke, bool done = false)
    {
        Todo t;
        t.id = QUuid::createUuid();
        t.aufgabe = aufgabe;
        t.owner = std::move(owner);
        t.frist = std::move(frist);
        t.zeitmarke = std::move(zeitmarke);
        t.done = done;
        return t;
    }

    // Every section filled; Markdown characters in the texts must pass through.
    static Session workshop()
    {
        Session s = meeting(u"Workshop *Archiv*"_s);
        // The second line reads as a heading and still has to come out as it is.
        s.notes = u"Raum 2\n# kein Titel"_s;
        Analysis a;
        // Appears in none of the expected texts: their headings use the session title, unlike the
        // subject of a mail.
        a.titel = u"Nicht verwendet"_s;
        a.summary = u"Wir haben [viel] besprochen."_s;
        a.teilnehmer = {u"Eva Roth"_s, u"Jan Berg"_s};
        // Three forms of a topic: complete, without result and zeitmarke, and without points but
        // with a blank result and an empty zeitmarke.
        a.themen = {Thema{.titel = u"Zielarchitektur"_s,
                          .punkte = {u"Zwei Archive"_s, u"Migration offen"_s},
                          .ergebnis = u"Ein Zielarchiv"_s,
                          .zeitmarke = u"01:12"_s},
                    Thema{.titel = u"Offener Punkt"_s, .punkte = {u"Kein Beschluss"_s}},
                    Thema{.titel = u"Ohne Punkte"_s, .ergebnis = u" "_s, .zeitmarke = u""_s}};
        a.entscheidungen = {u"DMS wird eingeführt"_s};
        a.todos = {todo(u"Angebot einholen"_s, u"Eva Roth"_s, u"Freitag"_s, u"03:10"_s),
                   todo(u"Protokoll verschicken"_s, std::nullopt, std::nullopt, std::nullopt, true)};
        a.offeneFragen = {u"Wer zahlt?"_s};
        a.empfehlungen = {u"**Früh** testen"_s};
        s.analysis = a;
        return s;
    }
};

TEST_F(ExportTest, MinutesOfAFullMeetingInSectionOrder)
{
    // The summary has no heading of its own, and the participants come after the topics. The third
    // topic prints empty parentheses and a blank result, because here it matters whether a text is
    // present and not what it holds.
    EXPECT_EQ(Export::markdown(workshop()),
              u"# Workshop *Archiv*\n"
               "\n"
               "_5. März 2026 um 14:30_\n"
               "\n"
               "## Notizen\n"
               "Raum 2\n"
               "# kein Titel\n"
               "\n"
               "Wir haben [viel] besprochen.\n"
               "\n"
               "## Verlauf\n"
               "### Zielarchitektur (01:12)\n"
               "- Zwei Archive\n"
               "- Migration offen\n"
               "**Ergebnis:** Ein Zielarchiv\n"
               "\n"
               "### Offener Punkt\n"
               "- Kein Beschluss\n"
               "\n"
               "### Ohne Punkte ()\n"
               "**Ergebnis:**  \n"
               "\n"
               "**Teilnehmer:** Eva Roth, Jan Berg\n"
               "\n"
               "## Entscheidungen\n"
               "- DMS wird eingeführt\n"
               "\n"
               "## ToDos\n"
               "- [ ] Angebot einholen  (Eva Roth · Freitag · 03:10)\n"
               "- [x] Protokoll verschicken\n"
               "\n"
               "## Offene Fragen\n"
               "- Wer zahlt?\n"
               "\n"
               "## Empfehlungen\n"
               "- **Früh** testen\n"_s);
}

TEST_F(ExportTest, MinutesWithoutAnalysisAreTitleAndDateOnly)
{
    EXPECT_EQ(Export::markdown(meeting(u"Kurz"_s)), u"# Kurz\n\n_5. März 2026 um 14:30_\n"_s);
    // An empty analysis reads the same; notes of blanks are still notes.
    Session leer = meeting(u"Kurz"_s);
    leer.analysis = Analysis{};
    leer.notes = u"  "_s;
    EXPECT_EQ(Export::markdown(leer), u"# Kurz\n\n_5. März 2026 um 14:30_\n\n## Notizen\n  \n"_s);
}

TEST_F(ExportTest, ActionPlanKeepsTasksOpenPointsAndRecommendationsOnly)
{
    // Notes, summary, topics and decisions are left out, and a task shows its owner and frist with
    // labels but not its zeitmarke. The date after "Stand" is that of the meeting, not the time of
    // export.
    EXPECT_EQ(Export::aktionsplan(workshop()),
              u"# Aktionsplan – Workshop *Archiv*\n"
               "\n"
               "_Stand: 5. März 2026 um 14:30_\n"
               "\n"
               "## Aufgaben\n"
               "- [ ] Angebot einholen  (Verantwortlich: Eva Roth, Frist: Freitag)\n"
               "- [x] Protokoll verschicken\n"
               "\n"
               "## Offene Punkte\n"
               "- Wer zahlt?\n"
               "\n"
               "## Empfehlungen\n"
               "- **Früh** testen\n"_s);
    EXPECT_EQ(Export::aktionsplan(meeting(u"Kurz"_s)), u"# Aktionsplan – Kurz\n\n_Stand: 5. März 2026 um 14:30_\n"_s);
}

TEST_F(ExportTest, ChecklistEndsWithoutLineFeed)
{
    // Without to-dos a note takes the place of the list.
    EXPECT_EQ(Export::aufgaben(meeting(u"Kurz"_s)), u"# Aufgaben – Kurz\n\n_Keine Aufgaben._"_s);
    EXPECT_EQ(Export::aufgaben(workshop()),
              u"# Aufgaben – Workshop *Archiv*\n"
               "\n"
               "- [ ] Angebot einholen  (Eva Roth · Freitag · 03:10)\n"
               "- [x] Protokoll verschicken"_s);
}

// A present but empty text counts as present; the joined text decides the parentheses.
TEST_F(ExportTest, ToDoLineInChecklistAndActionPlan)
{
    struct Case {
        std::optional<QString> owner, frist, zeitmarke;
        QString checklist, actionPlan;
    };
    // The checklist joins the present texts with " · " and adds parentheses only if the result is
    // not empty: an empty owner alone gives nothing, with Freitag it gives "( · Freitag)". The
    // action plan puts a label before each text, so an empty owner alone already gives
    // "(Verantwortlich: )". It ignores the zeitmarke, so the last case has no parentheses there.
    const Case cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, u"- [ ] X"_s, u"- [ ] X"_s},
        {u""_s, std::nullopt, std::nullopt, u"- [ ] X"_s, u"- [ ] X  (Verantwortlich: )"_s},
        {u""_s, u"Freitag"_s, std::nullopt, u"- [ ] X  ( · Freitag)"_s, u"- [ ] X  (Verantwortlich: , Frist: Freitag)"_s},
        {std::nullopt, u"KW 12"_s, u"03:10"_s, u"- [ ] X  (KW 12 · 03:10)"_s, u"- [ ] X  (Frist: KW 12)"_s},
        {std::nullopt, std::nullopt, u"03:10"_s, u"- [ ] X  (03:10)"_s, u"- [ ] X"_s},
    };
    for (const Case& c : cases) {
        Session s = meeting(u"T"_s);
        // To-dos are the only content, which puts their section last in the minutes and the action
        // plan, so endsWith can check it.
        s.analysis = Analysis{.todos = {todo(u"X"_s, c.owner, c.frist, c.zeitmarke)}};
        EXPECT_EQ(Export::aufgaben(s), u"# Aufgaben – T\n\n"_s + c.checklist);
        // The minutes reuse the checklist's form of the line but, unlike the checklist, end in a
        // line feed.
        EXPECT_TRUE(Export::markdown(s).endsWith(u"## ToDos\n"_s + c.checklist + u"\n"_s)) << c.checklist.toStdString();
        EXPECT_TRUE(Export::aktionsplan(s).endsWith(u"## Aufgaben\n"_s + c.actionPlan + u"\n"_s))
            << c.actionPlan.toStdString();
    }
}

} // namespace
