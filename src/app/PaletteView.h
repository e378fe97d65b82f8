#pragma once

#include "app/PaletteSuche.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace kx {

class PersonStore;
class ProjectStore;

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
        std::function<void(QUrl)> onOpenUrl;
    };

    PaletteView(const ProjectStore& projects, const PersonStore& personen, Uebergaben uebergaben, QWidget* parent = nullptr);

    QLineEdit* suchFeld() const { return m_feld; }
    const std::vector<PaletteSuche::Treffer>& treffer() const { return m_treffer; }
    QString leerHinweis() const;
    QList<QWidget*> zeilen() const { return m_zeilen; }

    void oeffnen(const PaletteSuche::Treffer& treffer);

private:
    void suchen();

    const ProjectStore& m_projects;
    const PersonStore& m_personen;
    Uebergaben m_uebergaben;
    std::vector<PaletteSuche::Treffer> m_treffer;
    QLineEdit* m_feld;
    QScrollArea* m_liste;
    QVBoxLayout* m_listenLayout;
    QLabel* m_leer;
    QList<QWidget*> m_zeilen;
};

} // namespace kx
