#pragma once

#include "model/Session.h"
#include "stores/RecordList.h"
#include "stores/Store.h"

#include <functional>

namespace kx {

// The one owner of all recorded meetings and of sessions.json. Loading
// repairs what interrupted recordings and duplicate entries left behind.
class SessionStore : public Store {
    Q_OBJECT
public:
    explicit SessionStore(QObject* parent = nullptr);
    explicit SessionStore(Laden laden, QObject* parent = nullptr);
    ~SessionStore() override;

    // Newest first after loading; new sessions go to the front.
    const RecordList<Session>& sessions() const { return m_sessions; }
    // The first session with that id, valid until the next change.
    const Session* session(const QString& id) const;
    // The shared record of that meeting, none for an unknown id; a view that
    // keeps the one it last showed knows by comparing whether it changed.
    RecordList<Session>::Ptr geteilt(const QString& id) const;

    // Inserts a new session at the front or replaces the one with its id;
    // marks it for the sync, saves and counts.
    void add(Session session);
    // Replaces the session with its id; marks, saves and counts. An unknown id does nothing.
    // The one change path for a meeting: applies the change to the meeting as
    // it is stored now, saves once and tells once. False when the meeting is
    // gone; nothing is re-created then. A change that answers false leaves
    // the record as it is, and so does one that would make the record
    // unwritable (add() as well): abgelehnt() says why.
    template<class F> [[nodiscard]] bool aendern(const QString& id, F&& aenderung)
    {
        return aendernGeprueft(id, aenderungVon<Session>(std::forward<F>(aenderung)));
    }
    // Puts the given state in place of the stored one; a meeting gone is skipped.
    void update(Session session);
    // Removes the session and saves without counting; its meeting folder
    // goes once the file no longer names it (never while saving is locked).
    void remove(const Session& session);
    // Detaches every meeting of a deleted project: each is marked for the
    // sync and counted, all are written with one save and told in one signal.
    void unlinkProject(const QString& projectId);
    // Takes a session from the server as it is; saves without counting (once
    // at the end while a Buendel is open).
    void applyFromSync(Session session);

    // True for an id of the form the recorder gives (yyyyMMdd-HHmmss); only
    // such an id names a meeting folder.
    static bool isRecordingId(const QString& id);

Q_SIGNALS:
    void sessionsChanged();

protected:
    std::function<Uebernahme()> leser() override;

private:
    [[nodiscard]] bool aendernGeprueft(const QString& id, const std::function<bool(Session&)>& aenderung);
    struct Gelesen;
    void uebernehmen(Gelesen gelesen);
    void save();
    void saveAndTell(bool counted);
    void ordnerEntfernenWennGesichert(const QString& id);

    RecordList<Session> m_sessions;
    // What waits for a meeting folder to go; after m_sessions, so that it
    // ends before the records it reads.
    QObject m_ordnerWarten;
};

} // namespace kx
