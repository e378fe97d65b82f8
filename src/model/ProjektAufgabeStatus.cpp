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

QString kurzLabel(ProjektAufgabeStatus status)
{
    switch (status) {
    case ProjektAufgabeStatus::geplant: return QCoreApplication::translate("ProjektAufgabeStatus", "offen");
    case ProjektAufgabeStatus::imPool: return QCoreApplication::translate("ProjektAufgabeStatus", "Pool");
    case ProjektAufgabeStatus::inBearbeitung: return QCoreApplication::translate("ProjektAufgabeStatus", "Bearbeitung");
    case ProjektAufgabeStatus::inTest: return QCoreApplication::translate("ProjektAufgabeStatus", "Test");
    case ProjektAufgabeStatus::zurAbnahme: return QCoreApplication::translate("ProjektAufgabeStatus", "Abnahme");
    case ProjektAufgabeStatus::abgenommen: return QCoreApplication::translate("ProjektAufgabeStatus", "abgenommen");
    }
    return {};
}

std::span<const ProjektAufgabeStatus> erlaubteUebergaenge(ProjektAufgabeStatus status)
{
    using S = ProjektAufgabeStatus;
    static constexpr std::array geplant{S::imPool, S::inBearbeitung};
    static constexpr std::array imPool{S::inBearbeitung, S::geplant};
    static constexpr std::array inBearbeitung{S::inTest, S::zurAbnahme, S::geplant};
    static constexpr std::array inTest{S::zurAbnahme, S::inBearbeitung};
    static constexpr std::array zurAbnahme{S::abgenommen, S::inBearbeitung};
    static constexpr std::array abgenommen{S::geplant, S::inBearbeitung};
    switch (status) {
    case S::geplant: return geplant;
    case S::imPool: return imPool;
    case S::inBearbeitung: return inBearbeitung;
    case S::inTest: return inTest;
    case S::zurAbnahme: return zurAbnahme;
    case S::abgenommen: return abgenommen;
    }
    return {};
}

} // namespace kx
