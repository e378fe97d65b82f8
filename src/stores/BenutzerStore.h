#pragma once

#include "model/Notiz.h"
#include "stores/SpeicherStelle.h"
#include "stores/StoreFile.h"

#include <QObject>
#include <QSet>
#include <QUuid>

#include <functional>

#include <optional>
#include <vector>

namespace kx {

// The user's private note drafts, kept in benutzer.json (owner-only) and
// synced as the user's own document. Unlike the other stores it has no
// change counter, and a file it cannot read moves aside, as
// benutzer.beschaedigt-<seconds>.json, and the store starts empty. Only a
// file that cannot be set aside stays; it sets the load error, and nothing
// is saved over it in this run. A volatile store never reads or writes the file.
class BenutzerStore : public SpeicherStelle {
    Q_OBJECT
public:
    static constexpr std::size_t maxEntwuerfe = 200;

    // The file image, also the user's document on the sync server.
    struct Datei {
        std::vector<Notiz> entwuerfe;
        qint64 serverVersion = 0;
        bool syncDirty = false;

        bool operator==(const Datei&) const = default;
    };

    explicit BenutzerStore(bool fluechtig = false, QObject* parent = nullptr);
    ~BenutzerStore() override;

    // benutzer.json in the data folder.
    static QString file();

    const std::vector<Notiz>& entwuerfe() const { return m_datei.entwuerfe; }
    qint64 serverVersion() const { return m_datei.serverVersion; }
    bool syncDirty() const { return m_datei.syncDirty; }
    bool fluechtig() const { return m_fluechtig; }
    // Whether the draft as it is now reaches benutzer.json: not while saving
    // is locked, nor while the last write failed and the change is not yet in it.
    bool aufPlatte(const QUuid& id) const;
    // The path the damaged benutzer.json was moved to at this start, if it was.
    std::optional<QString> beiseitegelegt() const;

    // Adds the draft at the front, keeping the newest 200; a draft with the
    // same id goes, so no two drafts share one.
    void anlegen(const Notiz& notiz);
    // Removes the drafts with this id; marks the store dirty in any case.
    void entfernen(const QUuid& id);
    // Changes the first draft with this id and saves; false, and nothing
    // saved, when no draft has it.
    [[nodiscard]] bool aendern(const QUuid& id, const std::function<void(Notiz&)>& aenderung);
    // Lets `bereinigung` rework all drafts at once; saves when it answers true.
    void bereinigen(const std::function<bool(std::vector<Notiz>&)>& bereinigung);
    // The file image as JSON text for the upload; none (with the reason) when it cannot be encoded.
    [[nodiscard]] std::optional<QString> json(QString* reason = nullptr) const;
    // Takes the server's document (all its drafts) under the given version;
    // a document that does not decode changes nothing.
    void uebernimm(const QString& json, qint64 version);
    // The server accepted the upload under this version. nochGeaendert: the
    // drafts changed after the upload was sent; they stay marked for the next run.
    void hochgeladen(qint64 version, bool nochGeaendert = false);

    // Blocks until the last change is written.
    void flush() { m_file.flush(); }
    const StoreWriter& writer() const override { return m_file.writer(); }
    const std::optional<QString>& ladeFehler() const override { return m_file.ladeFehler(); }

Q_SIGNALS:
    void entwuerfeChanged();

private:
    void speichern();

    StoreFile m_file;
    Datei m_datei;
    bool m_fluechtig;
    QSet<QUuid> m_ungesichert; // drafts changed since the last write that reached the disk
};

bool fromJson(const JsonValue& v, BenutzerStore::Datei& d);
void toJson(JsonWriter& w, const BenutzerStore::Datei& d);

} // namespace kx
