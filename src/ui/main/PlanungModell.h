#pragma once

#include "ui/main/SidebarModel.h"

namespace kx {

// The nine entries of the planning area in their four sections.
enum class PlanungBereich { auslastung, reporting, auswertung, zeiten, pool, notizen, teams, prozesse, hilfe };

// The case whose raw value equals the text exactly, else none.
std::optional<PlanungBereich> planungBereichFromRaw(const QString& raw);
QString rawValue(PlanungBereich bereich);

class PlanungModell : public SidebarModel {
    Q_OBJECT
public:
    explicit PlanungModell(QObject* parent = nullptr);

    static QString label(PlanungBereich bereich);
    static QString symbol(PlanungBereich bereich);

protected:
    bool schlichteGruppen() const override { return true; }
    bool fetteZeilen() const override { return false; }
    QVariant zeilenDaten(const QString& id, int role) const override;
};

} // namespace kx
