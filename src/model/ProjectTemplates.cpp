/*
 * Builds a fixed list of RACI rows, one for each task text, on first use and hands out the same
 * list by reference from then on.
 */
#include "model/ProjectTemplates.h"

namespace kx::ProjectTemplates {

namespace {
std::vector<RACIEintrag> makeRaci()
{
    const char* const aufgaben[] = {
        "Projektsteuerung & Statusbericht",
        "Anforderungen / Fachkonzept",
        "Lösungsdesign / Architektur",
        "Umsetzung / Konfiguration",
        "Test & Abnahme",
        "Kommunikation & Stakeholder",
        "Budget & Verträge",
        "Betriebsübergabe / Go-Live",
    };
    std::vector<RACIEintrag> rows;
    for (const char* aufgabe : aufgaben) {
        RACIEintrag row;
        row.id = QUuid::createUuid();
        // Some of the texts contain umlauts, so the bytes have to be decoded as UTF-8.
        row.aufgabe = QString::fromUtf8(aufgabe);
        rows.push_back(row);
    }
    return rows;
}
} // namespace

const std::vector<RACIEintrag>& raci()
{
    static const std::vector<RACIEintrag> rows = makeRaci();
    return rows;
}

} // namespace kx::ProjectTemplates
