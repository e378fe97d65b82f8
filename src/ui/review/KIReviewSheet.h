#pragma once

#include "ai/LLMAbbruch.h"
#include "model/Project.h"
#include "ui/kit/SheetFrame.h"

#include <QString>

#include <optional>

class QPushButton;

namespace kx {

class KIStart;
class ProjectStore;

// The frame of a review sheet that asks the LLM once about one project: a
// start row until the user starts the run, a running note while it runs,
// then the sheet's result and its one message line. "Abbrechen" closes and
// stops a running request; the confirming button calls anwenden(). Nothing
// is asked when the sheet opens, and every opening starts fresh.
class KIReviewSheet : public SheetFrame {
    Q_OBJECT
public:
    struct Aufbau {
        QString symbol;
        QString titel;
        QString bestaetigen; // the text of the confirming button
        int minimumBreite = 620;
        QSize groesse{680, 600};
    };

    KIReviewSheet(const Aufbau& aufbau, QString projectId, ProjectStore& projects, QWidget* parent = nullptr);
    ~KIReviewSheet() override;

    // The project as the store holds it now; none once it is gone.
    const Project* project() const;
    bool gestartet() const { return m_gestartet; }
    bool laedt() const { return m_laedt; }
    const std::optional<QString>& fehler() const { return m_fehler; }
    KIStart* startZeile() const { return m_start; }
    QPushButton* uebernehmenKnopf() const { return m_uebernehmen; }
    QPushButton* abbrechenKnopf() const { return m_abbrechen; }

Q_SIGNALS:
    // The request ended, with an answer or a failure; after the sheet closed
    // it ends as well (cancelled), and nothing is taken from it.
    void ladenBeendet();

protected:
    // Closing stops a running request; its answer would change nothing.
    void done(int ergebnis) override;

    // The start row of the sheet, made afresh on every showing.
    virtual KIStart* startBereich() = 0;
    // What the running note says.
    virtual QString laufText() const = 0;
    // The result area once the run ended; none to show nothing.
    virtual QWidget* ergebnisBereich() = 0;
    // Starts the request; it ends with beenden().
    virtual void laden() = 0;
    // Applies the confirmed result to the project.
    virtual void anwenden() = 0;
    // Enables the confirming button as the result allows.
    virtual void knoepfeFolgen() = 0;

    // Shows the sheet's state: start row, running note or result.
    void zeigen();
    void starten();
    // True while the sheet is open; after closing, the run ends quietly.
    bool offenNachLauf();
    // Ends the run with its failure (none for an answer) and shows the result.
    void beenden(std::optional<QString> fehler);

    QWidget* bereich() const { return m_bereich; }
    LLMAbbruch& abbruch() { return m_abbruch; }
    ProjectStore& projects() const { return m_projects; }
    const QString& projectId() const { return m_projectId; }

private:
    QString m_projectId;
    ProjectStore& m_projects;
    LLMAbbruch m_abbruch;
    bool m_geschlossen = false;
    bool m_gestartet = false;
    bool m_laedt = false;
    std::optional<QString> m_fehler;
    KIStart* m_start = nullptr;
    QWidget* m_bereich = nullptr;
    QPushButton* m_abbrechen;
    QPushButton* m_uebernehmen;
};

} // namespace kx
