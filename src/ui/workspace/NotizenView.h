#pragma once

#include "model/Person.h"
#include "model/Project.h"
#include "ui/kit/SpeicherQuittung.h"
#include "ui/workspace/NotizKarte.h"

#include <QHash>
#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>
#include <tuple>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;

namespace kx {

class BenutzerStore;
class NotizLauf;
class PersonStore;
class ProjectStore;
class SyncEngine;
class ZeilenListe;

// The notes screen: capture a note as a private draft, and the list of the
// user's drafts together with the released notes of every project, newest
// first, each card with the actions its state allows. Its view state lives
// as long as the screen; the LLM run belongs to the NotizLauf it is given.
class NotizenView : public QWidget {
    Q_OBJECT
public:
    // What was typed and not yet saved: the capture form and the corrections
    // being written. Kept by the window, so a fresh screen takes it over.
    struct Eingabe {
        QString text;
        int herkunft = 0; // index in the origin picker
        QString projektId;
        QHash<QUuid, QString> korrekturen;
        QSet<QUuid> korrekturOffen;
    };
    struct Umgebung {
        ProjectStore& projects;
        PersonStore& personen;
        SyncEngine& sync;
        BenutzerStore& benutzer;
        NotizLauf& lauf;
        std::function<void(const QString&)> onOpenProjekt;
        Eingabe* eingabe = nullptr; // none: the screen keeps its own
    };

    // One entry of the list: the note and its project (none when no project has its id).
    struct Eintrag {
        const Project* projekt = nullptr;
        const Notiz* notiz = nullptr;
    };

    explicit NotizenView(Umgebung umgebung, QWidget* parent = nullptr);

    // Drafts, then released notes (filed ones only when asked for), sorted
    // newest first, stable. A draft whose note is already released in a
    // project (a move under way) is listed once, as released.
    static std::vector<Eintrag> alle(const std::vector<const Project*>& projekte, const std::vector<Notiz>& entwuerfe,
                                     bool zeigeAbgelegte);

    // The pool person of the signed-in account, if any.
    std::optional<Person> ich() const;

    // For tests and the screenshots: what the screen holds now.
    std::optional<bool> meldungIstFehler() const;

private:
    QWidget* erfassung();
    void speichern();
    void sichernPruefen();
    void projektWahlFuellen();
    // Lists every note afresh.
    void aktualisieren();
    // Changed projects: only their cards are redrawn while the list keeps its
    // notes and order, and the project box is refilled only for a new name.
    void projekteGeaendert(const QStringList& ids);
    void verbinden(NotizKarte* karte);
    struct KiStand {
        bool aktiv = true;
        bool konfiguriert = false;
        std::optional<QString> hinweis;
    };
    // Where a listed note is kept: among the drafts, or in the project of that id.
    struct Ort {
        bool entwurf = false;
        QString projektId;
    };
    // What of a project the list and the project box are made from: its name,
    // and its notes' ids, times and whether they are filed.
    struct ProjektStand {
        QString name;
        std::vector<std::tuple<QUuid, Date, bool>> notizen;
        bool operator==(const ProjektStand&) const = default;
    };
    static ProjektStand standVon(const Project& projekt);
    QWidget* baueKarte(const QString& schluessel);
    void karteZeigen(NotizKarte* karte, const QString& schluessel);
    // The card's content as stored now; none when the note is gone.
    std::optional<NotizKarte::Daten> daten(const QString& schluessel) const;
    // A message of what the user just did: it takes the line.
    void melde(const QString& text, bool fehler);
    // A run's message, ending on its own time: a note follows a failure
    // shown meanwhile instead of hiding it.
    void laufMeldung(const QString& text, bool fehler);
    void meldungZeigen();
    // Shows the confirmation once the change is on disk, the failure in its
    // place otherwise, for as long as the store fails to save.
    template<class S> void quittieren(const S& store, const QString& text);

    // Card actions, by note id: they look the note up as it is stored now.
    void freigeben(const QUuid& id);
    void verwerfen(const QUuid& id);
    void neueFassung(const QUuid& id);
    void zurueckziehen(const QUuid& id);
    void ablegen(const QUuid& id);
    void auswerten(const QUuid& id);
    void protokoll(const QUuid& id);

    const Notiz* entwurf(const QUuid& id) const;
    // The project that holds the released note, with the note.
    std::pair<const Project*, const Notiz*> freigegeben(const QUuid& id) const;

    Umgebung m_u;
    Eingabe m_eigeneEingabe;
    Eingabe& m_eingabe;
    QPlainTextEdit* m_neuText;
    QComboBox* m_herkunft;
    QComboBox* m_projekt;
    QPushButton* m_sichern;
    QLabel* m_meldung;
    QLabel* m_sperre; // why the drafts are not saved in this run
    QLabel* m_kopf;
    QCheckBox* m_zeigeAbgelegte;
    QLabel* m_leer;
    QScrollArea* m_scroll;
    // One card per listed note, built as the list scrolls.
    ZeilenListe* m_liste;
    QHash<QString, Ort> m_orte; // card key -> where its note is kept
    QHash<QString, ProjektStand> m_staende; // project id -> as last listed
    QHash<QString, QStringList> m_kartenVon; // project id -> keys of the cards that show it
    KiStand m_ki;
    // The line shows the failure first, then the note.
    QString m_fehlerZeile;
    QString m_notizZeile;
};

} // namespace kx
