/*
 * Checks what a single meeting becomes as CSV, iCalendar and mail, and how the export files reach
 * the disk. The tests build a Session from literal to-dos, pass it to the Export functions and
 * compare the text; some also hand it to Python parsers, to see that no input text turns into
 * structure of its own. The fixture fixes the clock before each test, because calendar entries
 * carry the time of export. The write test also relies on this, as it compares files with a second
 * run of the same exports.
 */
#include "documents/Export.h"

#include "Leser.h"
#include "base/Clock.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace Qt::StringLiterals;
using kx::Analysis;
using kx::Session;
using kx::Todo;
namespace Export = kx::Export;

Todo todo(const QString& aufgabe, std::optional<QString> owner = {}, std::optional<QString> frist = {},
          std::optional<QString> zeitmarke = {}, bool done = false)
{
    return Todo{.id = QUuid::createUuid(), .aufgabe = aufgabe, .owner = owner, .frist = frist, .zeitmarke = zeitmarke, .done = done};
}

// The analysis is set even for an empty list, so a test that needs a meeting without one resets
// it. The id reappears in the calendar UIDs.
Session meeting(std::vector<Todo> todos, const QString& titel = u"Jour fixe"_s, const QString& analyseTitel = QString())
{
    Session s;
    s.id = u"20260305-143000"_s;
    s.title = titel;
    s.createdAt = kx::Date::fromDateTime(QDateTime(QDate(2026, 3, 5), QTime(14, 30), QTimeZone(QByteArrayLiteral("Europe/Berlin"))));
    s.analysis = Analysis{.titel = analyseTitel, .todos = std::move(todos)};
    return s;
}

class ExportMeetingTest : public kx::test::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        // Berlin is one hour ahead of UTC on this date, so 15:00:07 becomes the 140007Z expected
        // in DTSTAMP.
        kx::Clock::setFixed(QDateTime(QDate(2026, 3, 5), QTime(15, 0, 7), QTimeZone(QByteArrayLiteral("Europe/Berlin"))));
    }

    QString datei(const QString& name, const QString& text)
    {
        const QString pfad = QDir(env().root()).filePath(name);
        // EXPECT, because gtest's ASSERT macros need a function that returns void. After a failed
        // write the path is still returned.
        EXPECT_TRUE(kx::test::schreibe(pfad, text.toUtf8()));
        return pfad;
    }
};

TEST_F(ExportMeetingTest, CsvQuotesTextFieldsAndDefusesFormulas)
{
    Session ohne = meeting({});
    ohne.analysis.reset();
    // The header alone has no line feed at its end; the line feed comes before a row, not after
    // it.
    EXPECT_EQ(Export::aufgabenCSV(ohne), u"Aufgabe,Verantwortlich,Frist,Zeitmarke,Erledigt"_s);

    // Text fields get quotes, with inner quotes doubled, while the last column is a bare ja or
    // nein. A leading =, @, tab or carriage return gets an apostrophe, so a spreadsheet takes the
    // cell as text. A leading + or - gets it only if the field is not a number: "+49 30 1234" and
    // a lone "-" do, "-5", "+3.5" and "-,5" do not. The = in "a=b" is not leading and changes
    // nothing.
    const struct {
        Todo todo;
        QString zeile;
    } faelle[] = {
        {todo(u"Angebot, \"schnell\""_s, u"Eva"_s, u"Freitag"_s, u"03:10"_s, true), u"\"Angebot, \"\"schnell\"\"\",\"Eva\",\"Freitag\",\"03:10\",ja"_s},
        {todo(u"Zwei\nZeilen; mit Semikolon"_s), u"\"Zwei\nZeilen; mit Semikolon\",\"\",\"\",\"\",nein"_s},
        {todo(u"=HYPERLINK(\"http://x\")"_s, u"+49 30 1234"_s, u"-5"_s, u"@SUM(A1)"_s),
         u"\"'=HYPERLINK(\"\"http://x\"\")\",\"'+49 30 1234\",\"-5\",\"'@SUM(A1)\",nein"_s},
        {todo(u"\tTab"_s, u"\rCR"_s, u"+3.5"_s, u"-"_s), u"\"'\tTab\",\"'\rCR\",\"+3.5\",\"'-\",nein"_s},
        {todo(u"a=b"_s, u"-,5"_s), u"\"a=b\",\"-,5\",\"\",\"\",nein"_s},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(Export::aufgabenCSV(meeting({f.todo})), u"Aufgabe,Verantwortlich,Frist,Zeitmarke,Erledigt\n"_s + f.zeile)
            << f.zeile.toStdString();
}

TEST_F(ExportMeetingTest, CalendarOfAMeetingWithoutToDos)
{
    Session ohne = meeting({});
    ohne.analysis.reset();
    // The calendar frame is written even without entries, and its last line ends in CRLF too.
    EXPECT_EQ(Export::ics(ohne), u"BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//kontorix//DE\r\nCALSCALE:GREGORIAN\r\nEND:VCALENDAR\r\n"_s);
}

TEST_F(ExportMeetingTest, CalendarToDosInOrderWithEscapedTexts)
{
    const Session s = meeting({todo(u"Angebot, \"schnell\"; heute"_s, u"Eva"_s, u"Fr"_s, u"03:10"_s, true),
                               todo(u"Nur Zeit"_s, {}, {}, u"12:00"_s), todo(u"Zwei\nZeilen \\ Pfad"_s)});
    // The UID is the meeting id plus the to-do's position counted from 1, not the to-do's own
    // random id. Comma, semicolon and backslash get a backslash and a line feed becomes the two
    // characters \n, but double quotes stay. A to-do with no owner, Zeitmarke or Frist has no
    // DESCRIPTION line at all.
    EXPECT_EQ(Export::ics(s),
              u"BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//kontorix//DE\r\nCALSCALE:GREGORIAN\r\n"
               "BEGIN:VTODO\r\nUID:20260305-143000-1@kontorix\r\nDTSTAMP:20260305T140007Z\r\n"
               "SUMMARY:Angebot\\, \"schnell\"\\; heute\r\nDESCRIPTION:Owner: Eva · Gesprächsstelle: 03:10 · Frist: Fr\r\n"
               "STATUS:COMPLETED\r\nEND:VTODO\r\n"
               "BEGIN:VTODO\r\nUID:20260305-143000-2@kontorix\r\nDTSTAMP:20260305T140007Z\r\nSUMMARY:Nur Zeit\r\n"
               "DESCRIPTION:Gesprächsstelle: 12:00\r\nSTATUS:NEEDS-ACTION\r\nEND:VTODO\r\n"
               "BEGIN:VTODO\r\nUID:20260305-143000-3@kontorix\r\nDTSTAMP:20260305T140007Z\r\nSUMMARY:Zwei\\nZeilen \\\\ Pfad\r\n"
               "STATUS:NEEDS-ACTION\r\nEND:VTODO\r\n"
               "END:VCALENDAR\r\n"_s);
}

// Line breaks of every kind in a to-do never start a property of their own,
// and an independent parser reads the texts back as they were.
TEST_F(ExportMeetingTest, CalendarReadBackByIcalendar)
{
    // The CRLF counts as one break and the lone carriage return as another, so the summary is read
    // back with two line feeds.
    const Session s = meeting({todo(u"Teil 1\r\nSTATUS:COMPLETED\rUID:böse"_s, u"Eva, Jan"_s), todo(u"Zweites; \\ Ende"_s, {}, {}, {}, true)});
    const QString pfad = datei(u"a.ics"_s, Export::ics(s));
    const auto a = kx::test::python(uR"(
import sys, icalendar
cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())
for t in cal.walk('VTODO'):
    print(repr(str(t['SUMMARY'])), t['UID'], t['STATUS'], repr(str(t.get('DESCRIPTION', ''))), len(t.property_items()))
)"_s, {pfad});
    ASSERT_EQ(a.exitCode, 0) << a.err.toStdString();
    // The last number counts the properties with BEGIN and END: UID, DTSTAMP, SUMMARY, DESCRIPTION
    // and STATUS make 7, and the second to-do has no DESCRIPTION, so 6. A property created by a
    // text would raise it.
    EXPECT_EQ(a.out, u"'Teil 1\\nSTATUS:COMPLETED\\nUID:böse' 20260305-143000-1@kontorix NEEDS-ACTION 'Owner: Eva, Jan' 7\n"
                      "'Zweites; \\\\ Ende' 20260305-143000-2@kontorix COMPLETED '' 6\n"_s);
}

// Control characters other than line breaks are dropped: a reader that
// splits lines at a form feed, vertical tab or file separator finds no
// property of its own inside a text.
TEST_F(ExportMeetingTest, CalendarDropsControlCharacters)
{
    // The literal is split after \x1c because a hex escape takes in all hex digits that follow,
    // and the B would become part of it.
    const Session s = meeting({todo(u"A\fATTACH:http://x.example\x1c" u"B\vC\x1d\x1e\x01\x7f\u0085D\u2028E"_s, u"Eva\fATTACH:y"_s)});
    const QString text = Export::ics(s);
    // U+0085 and U+2028 count as line breaks and become \n; the dropped characters leave their
    // neighbours joined, as in "exampleBC".
    EXPECT_TRUE(text.contains(u"SUMMARY:AATTACH:http://x.exampleBC\\nD\\nE\r\n"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"DESCRIPTION:Owner: EvaATTACH:y\r\n"_s)) << text.toStdString();
    const auto a = kx::test::python(uR"(
import sys, icalendar
cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())
for t in cal.walk('VTODO'):
    print(repr(str(t['SUMMARY'])), 'ATTACH' in t, len(t.property_items()))
)"_s, {datei(u"s.ics"_s, text)});
    ASSERT_EQ(a.exitCode, 0) << a.err.toStdString();
    EXPECT_EQ(a.out, u"'AATTACH:http://x.exampleBC\\nD\\nE' False 7\n"_s);
}

// A subject with line breaks at its end, or blank lines inside, leaves no
// header line of blanks behind.
TEST_F(ExportMeetingTest, MailSubjectWithoutBlankHeaderLines)
{
    // Each expected start runs on to Content-Type, so a stray line between the two headers fails
    // the test. A run of breaks and blanks folds into one line feed and one space, as between
    // "Ärger" and "mehr" in the second title. A break at the very start folds right after
    // "Protokoll: ", onto a line that still carries text.
    const std::pair<QString, QString> faelle[] = {
        {u"Ärger\n"_s, u"Subject: Protokoll: Ärger\nContent-Type: "_s},
        {u"Ärger\r\n \r\n\t\nmehr\f\r"_s, u"Subject: Protokoll: Ärger\n mehr\nContent-Type: "_s},
        {u"\nÄrger"_s, u"Subject: Protokoll: \n Ärger\nContent-Type: "_s},
        {u"Rechnung\u202Efdp.exe\u2069"_s, u"Subject: Protokoll: Rechnungfdp.exe\nContent-Type: "_s}, // no direction turned
    };
    for (const auto& [titel, anfang] : faelle)
        EXPECT_TRUE(Export::eml(meeting({}, u"Aufnahme"_s, titel)).startsWith(anfang)) << titel.toStdString();
}

TEST_F(ExportMeetingTest, MailSubjectPrefersTheAnalysisTitle)
{
    Session ohne = meeting({});
    ohne.analysis.reset();
    // Without an analysis the session title is used. The mail has plain line feeds, unlike the
    // calendar, and its body is exactly the minutes.
    EXPECT_EQ(Export::eml(ohne), u"Subject: Protokoll: Jour fixe\nContent-Type: text/plain; charset=utf-8\nMIME-Version: 1.0\n\n"_s
                                     + Export::markdown(ohne));
    EXPECT_TRUE(Export::eml(meeting({}, u"Aufnahme"_s, u"Baubesprechung"_s)).startsWith(u"Subject: Protokoll: Baubesprechung\n"_s));
}

// A line break in the subject is folded: the message keeps its three headers
// and Python's mail parser reads one subject.
TEST_F(ExportMeetingTest, MailReadBackByPythonsEmailModule)
{
    // The empty line inside the title would end the header block if it stayed. The session title
    // is a different one, because the body's heading still comes from the session.
    const Session s = meeting({todo(u"Prüfen"_s)}, u"Aufnahme"_s, u"Ärger\nBcc: opfer@example.org\r\n\r\nX-Böse: ja"_s);
    const QString pfad = datei(u"p.eml"_s, Export::eml(s));
    // The default policy joins folded lines, so the fold reads as a single space.
    const auto a = kx::test::python(uR"(
import sys, email, email.policy
m = email.message_from_string(open(sys.argv[1], encoding='utf-8').read(), policy=email.policy.default)
print(sorted(m.keys()))
print(repr(m['Subject']))
print(m.get_content_type(), m.get_content_charset())
print(m.get_content().splitlines()[0])
)"_s, {pfad});
    ASSERT_EQ(a.exitCode, 0) << a.err.toStdString();
    EXPECT_EQ(a.out, u"['Content-Type', 'MIME-Version', 'Subject']\n"
                      "'Protokoll: Ärger Bcc: opfer@example.org X-Böse: ja'\n"
                      "text/plain utf-8\n"
                      "# Aufnahme\n"_s);
}

TEST_F(ExportMeetingTest, WriteAllWritesThreeFilesAndReplacesOldOnes)
{
    const QString ordner = QDir(env().root()).filePath(u"recordings/20260305-143000"_s);
    ASSERT_TRUE(QDir().mkpath(ordner));
    // Old content, to show that an existing file is replaced rather than kept or appended to.
    ASSERT_TRUE(kx::test::schreibe(QDir(ordner).filePath(u"protokoll.md"_s), "alt"));
    const Session s = meeting({todo(u"A"_s)});
    const auto ergebnis = Export::writeAll(s, ordner);
    EXPECT_EQ(ergebnis.fehler, QStringList());
    EXPECT_EQ(ergebnis.dateien, (QStringList{ordner + u"/protokoll.md"_s, ordner + u"/protokoll.ics"_s, ordner + u"/protokoll.eml"_s}));
    EXPECT_EQ(kx::test::lies(ordner + u"/protokoll.md"_s), Export::markdown(s).toUtf8());
    EXPECT_EQ(kx::test::lies(ordner + u"/protokoll.ics"_s), Export::ics(s).toUtf8());
    EXPECT_EQ(kx::test::lies(ordner + u"/protokoll.eml"_s), Export::eml(s).toUtf8());
}

TEST_F(ExportMeetingTest, WriteAllReportsEveryFailedFile)
{
    const Session s = meeting({todo(u"A"_s)});
    // The mail file's name is taken by a folder: only it fails.
    const QString ordner = QDir(env().root()).filePath(u"teilweise"_s);
    // The folder is not empty, so its name can neither be opened for writing nor be replaced by
    // renaming a file onto it.
    ASSERT_TRUE(QDir().mkpath(ordner + u"/protokoll.eml/x"_s));
    const auto teil = Export::writeAll(s, ordner);
    EXPECT_EQ(teil.dateien, (QStringList{ordner + u"/protokoll.md"_s, ordner + u"/protokoll.ics"_s}));
    ASSERT_EQ(teil.fehler.size(), 1);
    EXPECT_TRUE(teil.fehler[0].startsWith(u"„protokoll.eml“ konnte nicht geschrieben werden: "_s)) << teil.fehler[0].toStdString();

    // A folder that cannot be made: nothing is written, all three are reported.
    const QString datei = QDir(env().root()).filePath(u"eine-datei"_s);
    // A plain file stands where the parent folder would have to be, so making the folder fails
    // even for root.
    ASSERT_TRUE(kx::test::schreibe(datei, "x"));
    const auto nichts = Export::writeAll(s, datei + u"/unter"_s);
    EXPECT_EQ(nichts.dateien, QStringList());
    EXPECT_EQ(nichts.fehler.size(), 3);

    // A folder without write permission (root may write anyway).
    if (::geteuid() != 0) {
        const QString gesperrt = QDir(env().root()).filePath(u"gesperrt"_s);
        ASSERT_TRUE(QDir().mkpath(gesperrt));
        ::chmod(QFile::encodeName(gesperrt).constData(), 0500);
        // Mode 0500 lets the owner list and enter the folder but create nothing in it. The result
        // is kept and the mode set back before the checks, so the folder is writable again
        // whatever they find.
        const auto keine = Export::writeAll(s, gesperrt);
        ::chmod(QFile::encodeName(gesperrt).constData(), 0700);
        EXPECT_EQ(keine.dateien, QStringList());
        EXPECT_EQ(keine.fehler.size(), 3);
    }
}

} // namespace
