/*
 * Checks that text which a spreadsheet would run as a formula leaves the CSV exports with an
 * apostrophe in front of it. A helper puts one text into a to-do, a RACI row, a person's name and
 * an absence note and returns the four finished exports. The test runs a table of texts through
 * that helper and looks for the expected field in each result.
 */
#include "documents/Export.h"

#include "planning/Kalendertag.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
namespace Export = kx::Export;

class CsvFeldTest : public kx::test::IsolatedTest {};

// Each CSV export with the hostile text in one of its text fields.
QStringList exporteMit(const QString& text)
{
    kx::Session meeting;
    meeting.analysis = kx::Analysis{.todos = {kx::Todo{.aufgabe = text}}};
    kx::Project projekt;
    projekt.raci = {kx::RACIEintrag{.aufgabe = text}};
    const kx::Date tag = kx::Kalendertag::beginn(QDate(2026, 7, 6));
    kx::Person person{.id = QUuid::createUuid(), .name = text};
    person.verfuegbarkeit = {kx::Verfuegbarkeit{.von = tag, .bis = tag, .notiz = text}};
    const auto team = [](const std::optional<QUuid>&) { return u"Ohne Team"_s; };
    // The order here gives the number shown when a check fails: 0 tasks, 1 RACI, 2 workload, 3
    // absences.
    return {Export::aufgabenCSV(meeting), Export::raciCSV(projekt),
            Export::auslastungCSV({tag}, {{person, {1.0}, {4.0}, {1.0}}}, team), Export::abwesenheitCSV({person}, team)};
}

TEST_F(CsvFeldTest, FormulaSignsAfterBlanksAndLineBreaksAreDefusedInEveryExport)
{
    // The column feld holds the field as it stands in the file: wrapped in quotes, inner quotes
    // doubled, and the apostrophe before the leading blanks rather than before the sign.
    const struct {
        QString text;
        QString feld;
    } faelle[] = {
        {u" =1+1"_s, u"\"' =1+1\""_s},
        {u"\n=HYPERLINK(\"http://x\",\"klick\")"_s, u"\"'\n=HYPERLINK(\"\"http://x\"\",\"\"klick\"\")\""_s},
        {u"\r\n+cmd"_s, u"\"'\r\n+cmd\""_s},
        {u" \t @SUM(A1)"_s, u"\"' \t @SUM(A1)\""_s},
        {u"\u00A0\u3000-2+3"_s, u"\"'\u00A0\u3000-2+3\""_s},
        {u"\u0001=1"_s, u"\"'\u0001=1\""_s},
        {u"\t=1"_s, u"\"'\t=1\""_s},
        // Plain numbers and texts without a leading sign stay as they are.
        {u" -5"_s, u"\" -5\""_s},
        {u"\n+3.5"_s, u"\"\n+3.5\""_s},
        {u" a=b"_s, u"\" a=b\""_s},
        {u"\n"_s, u"\"\n\""_s},
    };
    for (const auto& f : faelle) {
        const QStringList exporte = exporteMit(f.text);
        for (qsizetype i = 0; i < exporte.size(); ++i)
            EXPECT_TRUE(exporte[i].contains(f.feld)) << "Export " << i << ": " << exporte[i].toStdString();
    }
}

} // namespace
