#pragma once

#include "model/Person.h"
#include "model/Project.h"
#include "model/Session.h"
#include "planning/Auslastung.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace kx {

// Text exports of meetings, projects and the people pool. They only build
// text; the caller writes it (see ExportDatei), except writeAll(), which
// writes the three main meeting exports into a folder. Texts from data go
// in verbatim (no Markdown escaping, no trimming); a meeting or project
// without analysis reads like one with an empty analysis. CSV text cells
// that a spreadsheet would run as a formula are prefixed with "'".
namespace Export {

// --- one meeting ---

// The minutes in Markdown; ends with one line feed.
QString markdown(const Session& session);
// The action plan: to-dos with owner and deadline, open points, recommendations;
// ends with one line feed.
QString aktionsplan(const Session& session);
// The to-dos as a checklist; no line feed after the last line.
QString aufgaben(const Session& session);
// The to-dos as CSV: header and one line per to-do, no final line feed.
QString aufgabenCSV(const Session& session);
// The to-dos as iCalendar VTODOs, CRLF line ends; the stamp is taken once.
QString ics(const Session& session);
// The minutes as an e-mail file: subject, content type, MIME version, body.
QString eml(const Session& session);
// A Markdown table cell from data that keeps its table: "|" escaped, every
// line break a blank.
QString tabellenZelle(QString text);
// "yyyyMMdd'T'HHmmss'Z'" in UTC.
QString isoStamp(const QDateTime& instant);

struct Geschrieben {
    QStringList dateien; // paths written, in writing order
    QStringList fehler;  // a German reason for each file that failed
};
// Writes protokoll.md, protokoll.ics and protokoll.eml into the folder
// (created when missing); a failed file is reported and the next one still
// written.
Geschrieben writeAll(const Session& session, const QString& ordner);

// --- one project ---

// The project report in Markdown.
QString projectReport(const Project& projekt, const std::vector<Session>& meetings);
// The action items of the project's meetings, one section per meeting.
QString projectTasks(const Project& projekt, const std::vector<Session>& meetings);
QString raciCSV(const Project& projekt);
QString raciMarkdown(const Project& projekt);
QString governanceMarkdown(const Project& projekt);

// --- the people pool ---

// The name printed for a person's team, from the person's team id.
using TeamName = std::function<QString(const std::optional<QUuid>&)>;

// Planned effort, net capacity, utilisation and availability per person and week.
QString auslastungCSV(const std::vector<Date>& wochenStart, const std::vector<Arbeitspool::AuslastungsZeile>& zeilen,
                      const TeamName& teamName);
// Every absence period of the persons, by name, then by start.
QString abwesenheitCSV(const std::vector<Person>& personen, const TeamName& teamName);
// Key figures, team utilisation per week and capacity against demand.
QString teamReportMarkdown(const std::vector<Date>& wochenStart, const std::vector<Arbeitspool::AuslastungsZeile>& zeilen,
                           const std::vector<Arbeitspool::TeamAuslastungsZeile>& teamZeilen, const QString& region);
// "KW" and the ISO 8601 week number of the local day ("KW1" … "KW53").
QString kwLabel(const Date& date);

} // namespace Export
} // namespace kx
