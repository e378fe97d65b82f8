#pragma once

#include "app/PaletteSuche.h"
#include "ui/kit/Oeffner.h"

#include <QDialog>
#include <QHash>

#include <functional>

class QLabel;
class QLineEdit;
class QScrollArea;

namespace kx {

class PersonStore;
class ProjectStore;
class ZeilenListe;

// The quick-jump dialog (Strg+K): type a few characters, choose a hit.
// A knowledge entry opens its address; projects and persons are handed to
// the main window. Return opens the first hit, Escape closes.
class PaletteView : public QDialog {
    Q_OBJECT
public:
    struct Uebergaben {
        std::function<void(QString)> onOpenProject;
        std::function<void(QUuid)> onOpenPerson;
        // Opens an address; tests replace it. Default: Dateimanager::oeffnen.
        Oeffner onOpenUrl;
    };

    PaletteView(const ProjectStore& projects, const PersonStore& personen, Uebergaben uebergaben, QWidget* parent = nullptr);

    const std::vector<PaletteSuche::Treffer>& treffer() const { return m_treffer; }
    QString leerHinweis() const;

    void oeffnen(const PaletteSuche::Treffer& treffer);

private:
    void suchen();
    QWidget* trefferZeile(const QString& schluessel);

    const ProjectStore& m_projects;
    const PersonStore& m_personen;
    Uebergaben m_uebergaben;
    std::vector<PaletteSuche::Treffer> m_treffer;
    QLineEdit* m_feld;
    QScrollArea* m_liste;
    ZeilenListe* m_zeilen;
    // Each row key's place in m_treffer.
    QHash<QString, qsizetype> m_stellen;
    QLabel* m_leer;
    QLabel* m_fehler; // an address the desktop did not open
};

} // namespace kx
