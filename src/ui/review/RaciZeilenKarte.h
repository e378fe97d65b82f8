#pragma once

#include "model/RaciKonsolidierung.h"
#include "ui/kit/RundeFlaeche.h"

namespace kx {

// One proposed row of the RACI consolidation: the deliverable, how many old
// rows it merges, its roles and the old rows it comes from. `alt` is the
// matrix as it was sent, which the proposal's numbers refer to.
class RaciZeilenKarte : public RundeFlaeche {
    Q_OBJECT
public:
    RaciZeilenKarte(const RaciKonsolidierung::Zeile& zeile, const std::vector<RACIEintrag>& alt, QWidget* parent = nullptr);

    // "aus: " and the deliverables of the named old rows that exist, joined by " · ".
    static QString herkunft(const std::vector<qint64>& quellen, const std::vector<RACIEintrag>& alt);

private:
    void rolle(const QString& buchstabe, const std::optional<QString>& wert);
};

} // namespace kx
