#pragma once

#include "base/Date.h"
#include "model/Beteiligter.h"
#include "model/Person.h"
#include "model/ProtokollDoc.h"
#include "model/Segment.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>
#include <iosfwd>
#include <optional>
#include <vector>

namespace kx {

// "--protokolltest <raci|governance|sample|session id> [output]": writes the
// RACI or governance document of a stored project, or built-in sample
// minutes whose table grids it checks, or has the LLM write the minutes of a
// stored meeting. Nothing is stored back into the data files.
namespace ProtokollDiagnostic {

// What the minutes of a stored meeting are made from.
struct Auftrag {
    QString transkript;
    Date meetingDate;
    std::optional<QString> projektName;
    std::vector<Person> personen;
    std::vector<Beteiligter> beteiligte;
};
// Writes the minutes of a meeting through the LLM; throws on an LLM error.
using Protokollierer = std::function<QCoro::Task<ProtokollDoc>(Auftrag)>;

// The minutes task of the LLM client with the configured provider.
QCoro::Task<ProtokollDoc> mitLlm(Auftrag auftrag);

// The output file: the given path against the working directory, or
// "protokolltest.docx" in the user's private temporary folder.
QString ausgabePfad(const QStringList& args);

int raci(std::ostream& out, const QString& pfad);
int governance(std::ostream& out, const QString& pfad);
int sample(std::ostream& out, const QString& pfad);
// Checks the column grid of every table in a document body.
int rasterPruefung(std::ostream& out, const QString& body);
QCoro::Task<int> meeting(std::ostream& out, QString sessionId, QString pfad, Protokollierer protokollierer);

// The sample minutes.
ProtokollDoc beispiel();
// "[mm:ss] text" per segment, whole seconds, fractions dropped.
QString transkript(const std::vector<Segment>& segmente);

// Runs the mode the first argument names and ends the process.
QCoro::Task<> runAndExit(QStringList args, Protokollierer protokollierer);

} // namespace ProtokollDiagnostic
} // namespace kx
