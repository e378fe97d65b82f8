#pragma once

#include "ui/kit/Oeffner.h"
#include "ui/kit/SectionCard.h"

#include <QUrl>

#include <functional>

class QPushButton;

namespace kx {

class MessageBar;
class SteuerungsRechner;

// "Export": the utilisation and the absences as CSV and the resource
// report as Markdown, each written whole into ressourcen-exports in the
// data folder, off the UI thread, with the data of the moment of the click.
// Only a written file is revealed, and its path is confirmed in the card;
// a failure shows its German reason. Exports that overlap report together,
// failures first, so a later success never hides a failure.
class ExportSektion : public SectionCard {
    Q_OBJECT
public:
    enum class Datei { auslastung, abwesenheiten, report };

    ExportSektion(SteuerungsRechner& rechner, Oeffner zeigen, QWidget* parent = nullptr);

    // $XDG_DATA_HOME/kontorix/ressourcen-exports.
    static QString ordner();
    static QString dateiName(Datei datei);

    void exportieren(Datei datei);

    QPushButton* knopf(Datei datei) const;
    MessageBar* meldung() const { return m_meldung; }

Q_SIGNALS:
    // After each export, written or not (tests wait for it).
    void fertig(ExportSektion::Datei datei);

private:
    SteuerungsRechner& m_rechner;
    Oeffner m_zeigen;
    MessageBar* m_meldung;
    QPushButton* m_knoepfe[3];
    int m_laufend = 0;
};

} // namespace kx
