/*
 * Keeps note drafts in memory and mirrors them, together with their sync state, in benutzer.json.
 * The constructor reads the file unless the store is volatile; after that each change is made in
 * m_datei and ends in speichern(), which signals it and hands the whole image to the file's
 * writer. Alongside, m_ungesichert collects the ids of new and changed drafts until a write has
 * ended well with none waiting, and aufPlatte() answers from that. The sync uses the same image:
 * json() encodes it, uebernimm() replaces the drafts from such a text, and hochgeladen() records
 * the accepted version.
 */
#include "stores/BenutzerStore.h"

#include "base/Paths.h"

#include <QDir>

#include <algorithm>

namespace kx {

namespace {

StoreFileSpec benutzerFile()
{
    // The two-argument arg() fills both markers in one pass, so %1 is replaced by the text "%1"
    // and stays open for the reason. A plain arg(folder) would put the folder into %1, the lowest
    // marker.
    return {.directory = Paths::dataFolder(),
            .fileName = QStringLiteral("benutzer.json"),
            .backup = false,
            .lockOnFailure = false,
            .privateFile = true,
            // %1, the reason, is filled in by the store file; the folder now.
            .asideFailedText = BenutzerStore::tr("Notiz-Entwürfe: benutzer.json ist beschädigt und ließ sich nicht "
                                                 "beiseitelegen (%1). Neue Entwürfe bleiben nur im Speicher, bis "
                                                 "Kontorix neu startet. Abhilfe: im Ordner %2 Schreibrechte geben "
                                                 "oder benutzer.json von dort wegräumen, dann Kontorix neu starten.")
                                   .arg(QStringLiteral("%1"), QDir::toNativeSeparators(Paths::dataFolder()))};
}

} // namespace

// Each of the three keys must be there, or the whole document is refused; uebernimm() relies on
// this to leave the drafts alone when a text does not fit.
bool fromJson(const JsonValue& v, BenutzerStore::Datei& d)
{
    JsonRecord r(v);
    return r.isObject() && r.require("entwuerfe", d.entwuerfe) && r.require("serverVersion", d.serverVersion)
        && r.require("syncDirty", d.syncDirty);
}

void toJson(JsonWriter& w, const BenutzerStore::Datei& d)
{
    JsonObjectWriter o(w);
    o.write("entwuerfe", d.entwuerfe);
    o.write("serverVersion", d.serverVersion);
    o.write("syncDirty", d.syncDirty);
}

BenutzerStore::BenutzerStore(bool fluechtig, QObject* parent)
    : SpeicherStelle(parent)
    , m_file(benutzerFile())
    , m_fluechtig(fluechtig)
{
    connect(&m_file.writer(), &StoreWriter::failureChanged, this, &BenutzerStore::speicherFehlerChanged);
    // Every write takes all drafts: one that ends well with none waiting has
    // them on the disk. Screens follow speicherFehlerChanged, which such a
    // write sends when it ends a failure.
    connect(&m_file.writer(), &StoreWriter::written, this, [this] {
        // A write that ends well while another waits may not hold the newest change, so the marks
        // stay until the writer is idle.
        if (!m_file.writer().failure() && m_file.writer().idle())
            m_ungesichert.clear();
    });
    if (!m_fluechtig) {
        if (auto loaded = m_file.load<Datei>())
            m_datei = std::move(*loaded);
    }
}

BenutzerStore::~BenutzerStore()
{
    // Changes may still be waiting in the writer; this blocks until they are written, while m_file
    // still exists.
    m_file.flush();
}

QString BenutzerStore::file()
{
    return QDir(Paths::dataFolder()).filePath(QStringLiteral("benutzer.json"));
}

bool BenutzerStore::aufPlatte(const QUuid& id) const
{
    // A write under way is no failure: only a locked or failed saving marks a draft.
    if (m_fluechtig)
        return true;
    // A load error speaks against every draft, a write error only against the marked ones: if A
    // was changed before a failed write and B was not, A gives false and B true.
    return !ladeFehler() && !(speicherFehler() && m_ungesichert.contains(id));
}

std::optional<QString> BenutzerStore::beiseitegelegt() const
{
    return m_file.beiseite();
}

void BenutzerStore::anlegen(const Notiz& notiz)
{
    m_ungesichert.insert(notiz.id);
    // The old draft with this id goes first, so a draft entered again moves to the front instead
    // of appearing twice.
    std::erase_if(m_datei.entwuerfe, [&](const Notiz& n) { return n.id == notiz.id; });
    m_datei.entwuerfe.insert(m_datei.entwuerfe.begin(), notiz);
    // New drafts enter at the front, so the cut takes the one at the back: with 200 drafts and a
    // new id the list grows to 201, and the last one is dropped.
    if (m_datei.entwuerfe.size() > maxEntwuerfe)
        m_datei.entwuerfe.resize(maxEntwuerfe);
    m_datei.syncDirty = true;
    speichern();
}

void BenutzerStore::entfernen(const QUuid& id)
{
    std::erase_if(m_datei.entwuerfe, [&](const Notiz& n) { return n.id == id; });
    m_datei.syncDirty = true;
    speichern();
}

bool BenutzerStore::aendern(const QUuid& id, const std::function<void(Notiz&)>& aenderung)
{
    const auto it = std::ranges::find(m_datei.entwuerfe, id, &Notiz::id);
    if (it == m_datei.entwuerfe.end())
        return false;
    aenderung(*it);
    m_ungesichert.insert(id);
    m_datei.syncDirty = true;
    speichern();
    return true;
}

void BenutzerStore::bereinigen(const std::function<bool(std::vector<Notiz>&)>& bereinigung)
{
    // The callback works on the live list, not on a copy. It may answer false only if it changed
    // nothing, since then the change is neither signalled nor saved.
    if (!bereinigung(m_datei.entwuerfe))
        return;
    // Which drafts were reworked is not known here, so all of them count as unsaved.
    for (const Notiz& n : m_datei.entwuerfe)
        m_ungesichert.insert(n.id);
    m_datei.syncDirty = true;
    speichern();
}

std::optional<QString> BenutzerStore::json(QString* reason) const
{
    const auto bytes = encodeJson(m_datei, reason);
    if (!bytes)
        return std::nullopt;
    return QString::fromUtf8(*bytes);
}

void BenutzerStore::uebernimm(const QString& json, qint64 version)
{
    // Decoded in full before anything is touched. The version and the dirty mark inside the text
    // must be present but are not used; the values set below take their place.
    auto pool = decodeJson<Datei>(json.toUtf8());
    if (!pool)
        return;
    m_datei.entwuerfe = std::move(pool->entwuerfe);
    for (const Notiz& n : m_datei.entwuerfe)
        m_ungesichert.insert(n.id);
    m_datei.serverVersion = version;
    m_datei.syncDirty = false;
    speichern();
}

void BenutzerStore::hochgeladen(qint64 version, bool nochGeaendert)
{
    // The new version and mark belong to the file image, so they are saved although no draft
    // changed.
    m_datei.serverVersion = version;
    m_datei.syncDirty = nochGeaendert;
    speichern();
}

void BenutzerStore::speichern()
{
    // The signal goes out before the save, and for a volatile store too. If a directly connected
    // slot changes the drafts again, the save below still takes the newest state, because it reads
    // m_datei afterwards.
    Q_EMIT entwuerfeChanged();
    if (!m_fluechtig)
        m_file.save(m_datei);
}

} // namespace kx
