#include "model/ProjektAufgabeStatus.h"

#include <QCoreApplication>

namespace kx {

QString uiLabel(ProjektAufgabeStatus status)
{
    switch (status) {
    case ProjektAufgabeStatus::geplant: return QCoreApplication::translate("ProjektAufgabeStatus", "geplant");
    case ProjektAufgabeStatus::imPool: return QCoreApplication::translate("ProjektAufgabeStatus", "im Pool");
    case ProjektAufgabeStatus::inBearbeitung: return QCoreApplication::translate("ProjektAufgabeStatus", "in Bearbeitung");
    case ProjektAufgabeStatus::inTest: return QCoreApplication::translate("ProjektAufgabeStatus", "in Test");
    case ProjektAufgabeStatus::zurAbnahme: return QCoreApplication::translate("ProjektAufgabeStatus", "zur Abnahme");
    case ProjektAufgabeStatus::abgenommen: return QCoreApplication::translate("ProjektAufgabeStatus", "abgenommen");
    }
    return {};
}

} // namespace kx
