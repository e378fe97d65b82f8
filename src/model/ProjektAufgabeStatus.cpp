/*
 * Gives a status its display texts and the statuses it may change to. The long labels sit in one
 * table indexed by the enum value, taken as they are by deutschesLabel and sent through Qt's
 * translation by uiLabel. The short labels and the transitions are chosen by switch, so a new
 * status needs an entry in the table and a case in both switches.
 */
#include "model/ProjektAufgabeStatus.h"

#include <QCoreApplication>

namespace kx {

namespace {

// In declaration order of the enum.
constexpr const char* labels[] = {
    QT_TRANSLATE_NOOP("ProjektAufgabeStatus", "geplant"),      QT_TRANSLATE_NOOP("ProjektAufgabeStatus", "im Pool"),
    QT_TRANSLATE_NOOP("ProjektAufgabeStatus", "in Bearbeitung"), QT_TRANSLATE_NOOP("ProjektAufgabeStatus", "in Test"),
    QT_TRANSLATE_NOOP("ProjektAufgabeStatus", "zur Abnahme"),  QT_TRANSLATE_NOOP("ProjektAufgabeStatus", "abgenommen"),
};

} // namespace

QString deutschesLabel(ProjektAufgabeStatus status)
{
    // The index is not checked, so table and enum must keep the same length and order: inTest has
    // the value 3 and picks "in Test".
    return QString::fromUtf8(labels[static_cast<int>(status)]);
}

QString uiLabel(ProjektAufgabeStatus status)
{
    // The context has to match the one in the table's QT_TRANSLATE_NOOP marks; where no
    // translation is found, Qt returns the German text itself.
    return QCoreApplication::translate("ProjektAufgabeStatus", labels[static_cast<int>(status)]);
}

QString kurzLabel(ProjektAufgabeStatus status)
{
    switch (status) {
    case ProjektAufgabeStatus::geplant: return QCoreApplication::translate("ProjektAufgabeStatus", "offen");
    case ProjektAufgabeStatus::imPool: return QCoreApplication::translate("ProjektAufgabeStatus", "Pool");
    case ProjektAufgabeStatus::inBearbeitung: return QCoreApplication::translate("ProjektAufgabeStatus", "Bearbeitung");
    case ProjektAufgabeStatus::inTest: return QCoreApplication::translate("ProjektAufgabeStatus", "Test");
    case ProjektAufgabeStatus::zurAbnahme: return QCoreApplication::translate("ProjektAufgabeStatus", "Abnahme");
    // Same context and source text as the long label, so one translation serves both.
    case ProjektAufgabeStatus::abgenommen: return QCoreApplication::translate("ProjektAufgabeStatus", "abgenommen");
    }
    return {};
}

std::span<const ProjektAufgabeStatus> erlaubteUebergaenge(ProjektAufgabeStatus status)
{
    using S = ProjektAufgabeStatus;
    // Static storage keeps the arrays alive after the call; the returned span only points at them.
    static constexpr std::array geplant{S::imPool, S::inBearbeitung};
    static constexpr std::array imPool{S::inBearbeitung, S::geplant};
    // Testing can be skipped: work may go straight to acceptance.
    static constexpr std::array inBearbeitung{S::inTest, S::zurAbnahme, S::geplant};
    static constexpr std::array inTest{S::zurAbnahme, S::inBearbeitung};
    // The only list that offers abgenommen, so acceptance is always reached through zurAbnahme
    // here.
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
