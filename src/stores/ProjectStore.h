#pragma once

#include "model/Project.h"
#include "model/ProjektTeil.h"
#include "stores/RecordList.h"
#include "stores/Store.h"

#include <QSet>

#include <memory>

namespace kx {

class SessionStore;
// "typename", not "class", here and below: lupdate reads "class T" as a class of its own and loses the namespace.
template <typename T>
class Ruecklauf;

// What a change through ProjectStore::aendernTeil gets of the project.
template <typename Teil>
using TeilVon = std::remove_reference_t<decltype(*std::declval<const Teil&>().in(std::declval<Project&>()))>;

// The one owner of all projects and of projects.json. Every editor changes a
// project the same way: take a copy, change it, hand it to update(), which
// renumbers, marks for the sync, puts it in place, saves and counts.
class ProjectStore : public Store {
    Q_OBJECT
public:
    explicit ProjectStore(QObject* parent = nullptr);
    explicit ProjectStore(Laden laden, QObject* parent = nullptr);
    ~ProjectStore() override;

    // Newest first after loading; created and newly synced projects go to the front.
    const RecordList<Project>& projects() const { return m_projects; }
    // The first project with that id, valid until the next change; none for no or an unknown id.
    const Project* project(const std::optional<QString>& id) const;
    // The shared record of that project, none for an unknown id. A record is
    // never changed in place, so a view that keeps the one it last showed
    // knows by comparing whether its project changed.
    RecordList<Project>::Ptr geteilt(const QString& id) const;

    // Ids of the projects for which an AI job runs; never saved.
    const QSet<QString>& busy() const { return m_busy; }
    void setBusy(const QString& projectId, bool busy);

    // The one change path of every editor. An unknown id changes nothing.
    // The one change path for a project: applies the change to the project as
    // it is stored now, saves once and tells once. False when the project is
    // gone; nothing is re-created then. A change that answers false leaves
    // the record as it is, and so does one that would make the record
    // unwritable (a number that is not finite): abgelehnt() says why.
    template<class F> [[nodiscard]] bool aendern(const QString& id, F&& aenderung)
    {
        return aendernGeprueft(id, aenderungVon<Project>(std::forward<F>(aenderung)));
    }
    // The same for a change that can reach one part of the project alone
    // (ProjektTeil: a task, the project's own fields), which is all the
    // check then reads: a key in a task's field, the notes, the name. The
    // change gets that part only, so it cannot touch the rest. False as
    // well when the part is gone.
    template<class Teil, class F>
        requires std::invocable<F&, TeilVon<Teil>&>
    [[nodiscard]] bool aendernTeil(const QString& id, const Teil& teil, F&& aenderung)
    {
        const std::function<bool(TeilVon<Teil>&)> f = aenderungVon<TeilVon<Teil>>(std::forward<F>(aenderung));
        const Teil gesucht = teil; // the caller's may live in the record that is replaced
        return aendernGeprueft(
            id,
            [&](Project& p) {
                auto ziel = gesucht.in(p);
                return ziel && f(*ziel);
            },
            {.nurTeil = [&](const Project& p) { return gesucht.schreibFehler(p); }});
    }
    // One change of two projects, saved in one write, so a record moved
    // between them is never in both or in neither on disk. False, and
    // neither changed, when one is gone, both are one, the change answers
    // false or either result could not be written.
    [[nodiscard]] bool aendernBeide(const QString& erstes, const QString& zweites,
                                    const std::function<bool(Project&, Project&)>& aenderung);
    // Puts the given state in place of the stored one (sync, whole-record
    // edits); a project gone is skipped, as with aendern, and so is a state
    // that could not be written. A state handed
    // over as a temporary is taken as it is, without a copy.
    void update(const Project& project);
    void update(Project&& project);
    // A new project named as given, id and creation time from now; saved and counted.
    Project create(const QString& name);
    // Removes the project and saves without counting; its meetings are
    // unlinked through the session store once that save is on disk.
    void remove(const Project& project, SessionStore& sessions);
    // Takes a project from the server as it is; saves without counting (once
    // at the end while a Buendel is open).
    void applyFromSync(Project project);
    // The same for a server's state this machine changed again: marked for
    // the sync, and the change counts, so the next run sends it.
    void applyFromSyncZuSenden(Project project);
    // Another project than `ausser` that holds the note; none when no other does.
    const Project* notizHalter(const QUuid& notizId, const QString& ausser) const;

Q_SIGNALS:
    void projectsChanged();
    void busyChanged();

protected:
    std::function<Uebernahme()> leser() override;

private:
    // Which part of a project a change may have touched: all of it, or the
    // one part whose check is given.
    struct Reichweite {
        std::function<std::optional<QString>(const Project&)> nurTeil;
    };
    [[nodiscard]] bool aendernGeprueft(const QString& id, const std::function<bool(Project&)>& aenderung,
                                       Reichweite reichweite = {});
    // A copy of the last changed project, made on a worker after the change:
    // the next change of that project starts from it instead of copying a
    // large record between two paints. Taken only while it was copied from
    // the record stored now.
    struct Vorrat;
    std::optional<Project> vorratNehmen(const RecordList<Project>::Ptr& gespeichert);
    // A copy of the stored record, over a released one when there is one.
    Project kopieren(const Project& gespeichert);
    void vorratAnlegen(RecordList<Project>::Ptr gespeichert);
    // False, with the store's abgelehnt() set, when the changed project could not be written.
    bool einsetzen(std::size_t index, const QString& id, Project geaendert, Reichweite reichweite = {});
    // Readies a changed project for its place; false when it could not be written.
    bool vorbereiten(std::size_t index, const QString& id, Project& geaendert, Reichweite reichweite = {});
    // Why the changed project could not be written.
    std::optional<QString> schreibFehlerDerAenderung(std::size_t index, const Project& geaendert, Reichweite reichweite) const;
    struct Gelesen;
    void uebernehmen(Gelesen gelesen);
    void save();
    std::optional<std::size_t> indexOf(const QString& id) const;

    RecordList<Project> m_projects;
    QSet<QString> m_busy;
    std::unique_ptr<Vorrat> m_vorrat;
    // Records the change path replaced come back here to carry the next copy.
    std::shared_ptr<Ruecklauf<Project>> m_ruecklauf;
    // The stored project this store last checked whole or changed through
    // the check: the next change of it needs to read only what it touched.
    // Weak: a replaced record never counts, however its memory is reused.
    std::weak_ptr<const Project> m_geprueft;
};

} // namespace kx
