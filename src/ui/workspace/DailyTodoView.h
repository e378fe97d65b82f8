#pragma once

#include "model/DailyTodoLogic.h"
#include "model/OffeneProjektAufgabe.h"
#include "ui/workspace/LoseAufgabeEditor.h"
#include "ui/workspace/MailUebernahmeView.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace kx {

class Kapsel;
class LoseAufgabenModell;
class PersonStore;
class ProjectStore;
class ProjektAufgabenModell;
class SectionCard;
class SyncEngine;
class UserDefaults;
class ZeilenListe;

// The daily list of the "Aufgaben" area for one filter of the sidebar: the
// loose to-dos ("Freie Themen") with quick capture, ticking off, the editor,
// promotion to a project and deletion, and the open project tasks ("Aus
// Projekten"). It owns no data: it reads the stores and writes every change
// through them.
class DailyTodoView : public QWidget {
    Q_OBJECT
public:
    struct Umgebung {
        PersonStore& personen;
        ProjectStore& projects;
        SyncEngine& sync;
        UserDefaults& defaults;
        // The capture field's text, kept by the window: another filter makes
        // a fresh list, and what was typed stays.
        QString* erfassText = nullptr;
    };
    struct Aktionen {
        // Shows a project in the main window.
        std::function<void(const QString& projektId)> onOpenProjekt;
        // Called once after a to-do became a project.
        std::function<void(const QString& projektId)> onProjektAngelegt;
        // Opens the task inspector for a project task.
        std::function<void(const OffeneProjektAufgabe&)> aufgabeOeffnen;
    };

    DailyTodoView(Umgebung u, const TodoFilter& filter, Aktionen aktionen, QWidget* parent = nullptr);
    ~DailyTodoView() override;

    static QString titel(const TodoFilter& filter);
    const TodoFilter& filter() const { return m_filter; }

    // Quick capture: files the typed topic under the chosen context.
    void erfassen();
    void setNeuKontext(AufgabenKontext k);
    AufgabenKontext neuKontext() const { return m_neuKontext; }
    // Ticks a to-do off or opens it again.
    void abhaken(const QUuid& id);
    // Asks, then deletes the to-do with its description and log.
    void loeschenFragen(const QUuid& id);
    // Makes a project of the to-do and removes the to-do; false (with the
    // reason shown) while the project store cannot save.
    bool zuProjekt(const QUuid& id);
    // Opens the editor sheet for the to-do.
    LoseAufgabeEditor* bearbeiten(const QUuid& id);
    // Opens the mail take-over sheet.
    MailUebernahmeView* mailUebernehmen();
    MailUebernahmeView* mailSheet() const { return m_mail; }
    // Computes the lists again (a new day moved the windows).
    void neuBerechnen();


protected:
    // A mail dropped onto the list opens the take-over sheet with it.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QWidget* baueKopf();
    QWidget* baueErfassung();
    SectionCard* baueFreieThemen();
    SectionCard* baueAusProjekten();
    void kontextChipZeigen();
    void erfassKnopfPruefen();
    void freieThemenPruefen();
    void ausProjektenPruefen();
    void zeigeFehler(const QString& text);
    const LoseAufgabe* gespeichert(const QUuid& id) const;

    Umgebung m_u;
    TodoFilter m_filter;
    Aktionen m_aktionen;
    AufgabenKontext m_neuKontext = AufgabenKontext::intern;
    LoseAufgabenModell* m_loseModell;
    ProjektAufgabenModell* m_projektModell;
    QLabel* m_titel = nullptr;
    QLineEdit* m_erfassFeld = nullptr;
    QPushButton* m_hinzufuegen = nullptr;
    Kapsel* m_kontextChip = nullptr;
    QLabel* m_meldung = nullptr;
    SectionCard* m_freieThemen = nullptr;
    QLabel* m_leer = nullptr;
    ZeilenListe* m_loseZeilen = nullptr;
    SectionCard* m_ausProjekten = nullptr;
    QCheckBox* m_nurMeine = nullptr;
    ZeilenListe* m_projektZeilen = nullptr;
    QPointer<LoseAufgabeEditor> m_editor;
    QPushButton* m_ausMail = nullptr;
    QPointer<MailUebernahmeView> m_mail;
};

} // namespace kx
