#pragma once

#include "ai/MeetingAntworten.h"
#include "model/Session.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace kx {

class SessionStore;

// The due dates the LLM infers for meeting action items without one. A run
// asks meeting by meeting, oldest first, one request at a time, and writes
// each answer into that meeting as it is stored when the answer arrives. The
// runner lives beside the session store, so a run outlives the screen that
// started it; the screen hears the end only while it still exists.
class FristenAbleitung : public QObject {
    Q_OBJECT
public:
    // One meeting's request: the undated items with their positions, and the
    // id of each item as it stood when the request was made.
    struct Anfrage {
        QString sessionId;
        Date meetingDate;
        std::vector<DeadlineTodo> todos;
        std::map<int, QUuid> ids; // position sent → the item's id
    };

    // The store's runner, made on first use.
    static FristenAbleitung& bei(SessionStore& store);

    // Over all meetings with an analysis: the action items without a due date.
    static int ohneDatum(const std::vector<const Session*>& meetings);
    // The requests for the meetings (oldest first) that have undated items.
    static std::vector<Anfrage> anfragen(const std::vector<const Session*>& meetings);

    bool laeuft(const QString& projectId) const { return m_laufend.contains(projectId); }

    // Starts a run for a project; nothing while one runs for it. `melden`
    // receives the end message (none after dates were set) while
    // `empfaenger` exists.
    void starten(const QString& projectId, std::vector<Anfrage> anfragen, QObject* empfaenger,
                 std::function<void(const std::optional<QString>& text)> melden);

Q_SIGNALS:
    void laufGeaendert(const QString& projectId);

private:
    explicit FristenAbleitung(SessionStore& store);
    static QCoro::Task<> lauf(QPointer<FristenAbleitung> self, QString projectId, std::vector<Anfrage> anfragen,
                              QPointer<QObject> empfaenger, std::function<void(const std::optional<QString>&)> melden);
    // Dates the items of the request still without one; the count of dates set.
    int eintragen(const Anfrage& anfrage, const std::map<int, Date>& tage);
    void beenden(const QString& projectId);

    SessionStore& m_store;
    QSet<QString> m_laufend;
};

} // namespace kx
