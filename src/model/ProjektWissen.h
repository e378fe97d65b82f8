#pragma once

#include "model/Project.h"
#include "model/ProjektTeil.h"

#include <QString>
#include <QUuid>

namespace kx {

// Edits of what the Wissen tab and the project's head keep as text: the
// knowledge entries, the notes, the name and the code.
namespace ProjektWissen {

void eintragAnfuegen(Project& projekt, const WissensEintrag& eintrag);
void eintragEntfernen(Project& projekt, const QUuid& id);

// The project's own texts, which a key changes through the project's head alone.
void notizenSetzen(Kopfdaten& kopf, const QString& text);
void nameSetzen(Kopfdaten& kopf, const QString& name);
void kuerzelSetzen(Kopfdaten& kopf, const QString& kuerzel);

// The system knowledge and the governance text; false when they hold that text already.
bool systemwissenSetzen(Kopfdaten& kopf, const QString& text);
bool governanceSetzen(Kopfdaten& kopf, const QString& text);

} // namespace ProjektWissen

} // namespace kx
