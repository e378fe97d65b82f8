#pragma once

// A project task with a fresh id, as the AI task tests build them.

#include "model/ProjektAufgabe.h"

#include <QUuid>

namespace kx::ai_test {

inline ProjektAufgabe aufgabe(const QString& titel, ProjektAufgabe::Art art = ProjektAufgabe::Art::task,
                              ProjektAufgabe::Status status = ProjektAufgabe::Status::geplant)
{
    ProjektAufgabe a;
    a.id = QUuid::createUuid();
    a.titel = titel;
    a.art = art;
    a.status = status;
    return a;
}

} // namespace kx::ai_test
