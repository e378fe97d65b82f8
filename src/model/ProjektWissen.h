#pragma once

#include "model/Project.h"

#include <QString>
#include <QUuid>

namespace kx {

// Edits of what the Wissen tab and the project's head keep as text: the
// knowledge entries, the notes, the name and the code.
namespace ProjektWissen {

void eintragAnfuegen(Project& projekt, const WissensEintrag& eintrag);
// Sets one text field of an entry; false when the entry is gone, so nothing is saved.
bool eintragFeldSetzen(Project& projekt, const QUuid& id, QString WissensEintrag::*feld, const QString& text);
void eintragEntfernen(Project& projekt, const QUuid& id);

void notizenSetzen(Project& projekt, const QString& text);
void nameSetzen(Project& projekt, const QString& name);
void kuerzelSetzen(Project& projekt, const QString& kuerzel);

// The system knowledge and the governance text; false when they hold that text already.
bool systemwissenSetzen(Project& projekt, const QString& text);
bool governanceSetzen(Project& projekt, const QString& text);

} // namespace ProjektWissen

} // namespace kx
