#pragma once

#include "model/Project.h"
#include "ui/kit/Oeffner.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

namespace kx {

class BenutzerStore;
class PersonStore;
class ProjectStore;
struct NotizAnalyseResult;

// The notes' work that outlives a visit of the notes screen: the one LLM
// run at a time (evaluation or minutes), the delivery of a minutes file and
// the moves of a note between the drafts and its project. The main window
// owns it; each new notes screen shows its state and its messages. Results
// are applied to the records as they are stored when they arrive.
class NotizLauf : public QObject {
    Q_OBJECT
public:
    NotizLauf(ProjectStore& projects, PersonStore& personen, BenutzerStore& benutzer,
              Oeffner zeigeDatei, QObject* parent = nullptr);

    // The note whose LLM run is in progress.
    const std::optional<QUuid>& laueft() const { return m_laueft; }

    // Both start only from a button; nothing happens while a run is in progress.
    void auswerten(const Project& projekt, const Notiz& notiz);
    // Stored minutes are delivered again without asking the LLM.
    void protokollErzeugen(const Project& projekt, const Notiz& notiz);
    // Writes the Word file of the minutes (off the UI thread) and shows it in the file manager.
    void liefere(const ProtokollDoc& protokoll, const Notiz& notiz);

    struct Freigabe {
        // The project that still held the note and gave it up, "" when none did.
        QString herausgenommenAus;
    };
    // A draft into its project: the project is written first, the draft
    // leaves the drafts once a write of the projects file has succeeded (the
    // first one, or a later one after a failure). None when the project is
    // gone or the store refused. A note whose withdrawal is still under way
    // stays one note with the draft's content (notizFreigeben), and the
    // withdrawal ends there; when another project still holds it, the note
    // leaves that one in the same write (notizUmziehen).
    [[nodiscard]] std::optional<Freigabe> insProjekt(const Notiz& entwurf);
    // A released note back into the drafts: the drafts are written first,
    // then the note leaves the project and takes its open suggestions with
    // it, again once a write of the drafts has succeeded.
    // Each move's second half runs only while it is the note's latest move.
    void inEntwuerfe(const QString& projektId, const Notiz& notiz);
    // Settles drafts that share their id with a released note: what a move
    // cut short by a quit left in both files (see notizDoppelteAufloesen).
    void doppelteAufloesen();

    // notiz-exports/notiz-<UUID>.docx in the data folder.
    static QString protokollDatei(const QUuid& notizId);

Q_SIGNALS:
    void laufGeaendert();
    void gemeldet(const QString& text, bool fehler);

private:
    static QCoro::Task<> auswertenLauf(QPointer<NotizLauf> self, Project projekt, Notiz notiz);
    static QCoro::Task<> protokollLauf(QPointer<NotizLauf> self, Project projekt, Notiz notiz);
    static QCoro::Task<> liefereLauf(QPointer<NotizLauf> self, ProtokollDoc protokoll, Notiz notiz);
    void auswertungAnwenden(const QString& projektId, const Notiz& gesendet, const NotizAnalyseResult& ergebnis);
    // False when the note is neither in its project nor among the drafts.
    [[nodiscard]] bool protokollAblegen(const QString& projektId, const QUuid& notizId, const ProtokollDoc& protokoll);
    void setLaueft(std::optional<QUuid> id);
    bool imProjekt(const QString& projektId, const QUuid& notizId) const;
    // Whether the drafts still hold this draft of a withdrawal, as typed in since.
    bool entwurfDa(const Notiz& entwurf) const;
    // Numbers the moves of a note; true while `zug` is its latest.
    quint64 zugBeginnen(const QUuid& notizId);
    bool letzterZug(const QUuid& notizId, quint64 zug) const { return m_zuege.value(notizId) == zug; }

    ProjectStore& m_projects;
    PersonStore& m_personen;
    BenutzerStore& m_benutzer;
    Oeffner m_zeigeDatei;
    std::optional<QUuid> m_laueft;
    QHash<QUuid, quint64> m_zuege;
    quint64 m_letzterZug = 0;
};

} // namespace kx
