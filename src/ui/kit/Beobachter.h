#pragma once

#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>

class QWidget;

namespace kx {

class Nachzug;
class PersonStore;
class ProjectStore;
class SessionStore;
class Store;

// Follows one record of a store by id for the screen that shows it: the
// screen's `folgen` runs when that record was replaced, added or removed, or
// when the store took over its file afresh, and on a new day. It runs at most once per turn of
// the event loop and only while the screen is shown; what happened while the
// screen was hidden is caught up when it is shown, before it is painted.
// Changes of other records cost a look at their ids, and a signal that
// leaves the record the same shared value costs nothing more.
class Beobachter : public QObject {
    Q_OBJECT
public:
    static Beobachter* projekt(ProjectStore& store, const QString& id, QWidget* ansicht,
                               std::function<void()> folgen);
    static Beobachter* meeting(SessionStore& store, const QString& id, QWidget* ansicht,
                               std::function<void()> folgen);
    static Beobachter* person(PersonStore& store, const QUuid& id, QWidget* ansicht,
                              std::function<void()> folgen);

    const QString& id() const { return m_id; }
    // Follows another record of the same store from now on; the screen is
    // brought up to it as for a change.
    void setId(const QString& id);
    // True while a change waits for the screen to be shown or for the next turn.
    bool faellig() const;
    // Runs a waiting follow now, e.g. before the screen acts on its record.
    void nachholen();

private:
    // Compares what the store holds for the id now with what it held when
    // last asked, keeps the new state and answers whether it differs.
    using Vergleich = std::function<bool(const QString& id)>;
    template<class Lesen> static Vergleich vergleichVon(Lesen lesen);

    Beobachter(Store& store, QString id, QWidget* ansicht, Vergleich vergleich, std::function<void()> folgen);
    void betrifft(const QStringList& ids);
    void pruefen();

    QString m_id;
    Vergleich m_vergleich;
    Nachzug* m_nachzug;
};

} // namespace kx
