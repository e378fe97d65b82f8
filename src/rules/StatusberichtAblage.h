#pragma once

#include "base/Date.h"
#include "base/Wirkungszeile.h"
#include "model/Project.h"
#include "rules/Statusbericht.h"

#include <QString>
#include <QStringList>

#include <optional>

// Filing a status report: the report becomes a Markdown document of the
// project and the history gets one entry.
namespace kx::StatusberichtAblage {

// "statusbericht-intern-2025-03-07.md": audience and the local day of `jetzt`.
QString dateiname(bool intern, const Date& jetzt);
// The two effect lines shown before filing and recorded in the history.
QStringList wirkung(bool intern, const Date& jetzt, Fassung fassung = Fassung::anzeige);
// A text of the history entry ablegen() writes (name, trigger, one line) in
// the interface language; none for any other text.
std::optional<QString> verlaufAnzeige(const QString& gespeichert);
// Appends the document and inserts the history entry; false, and nothing
// changed, for a draft that is blank once trimmed.
bool ablegen(Project& projekt, const QString& entwurf, const Statusbericht::Umfang& umfang, const Date& jetzt);

} // namespace kx::StatusberichtAblage
