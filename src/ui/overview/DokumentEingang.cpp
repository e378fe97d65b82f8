/*
 * Turns each import call, whether by address, path or content, into one run: a pool task that
 * yields the texts and a watcher that waits for it. The entry points meet in starten(), and
 * abschliessen() later applies the result and reports. Runs may overlap but share a single
 * message: starting one clears it, and a later run with something to report replaces it.
 */
#include "ui/overview/DokumentEingang.h"
#include "base/Fadenpool.h"
#include "ui/kit/NichtUebernommen.h"

#include "base/Date.h"
#include "base/Tageswechsel.h"
#include "documents/DocumentText.h"
#include "stores/ProjectStore.h"

#include <QFileInfo>

namespace kx {

using Lauf = QFutureWatcher<std::vector<DokumentImport::GelesenerText>>;

DokumentEingang::DokumentEingang(ProjectStore& projects, QString projectId, QObject* parent)
    : QObject(parent)
    , m_projects(projects)
    , m_projectId(std::move(projectId))
{
    connect(&Tageswechsel::programm(), &Tageswechsel::neuerTag, this, [this] {
        if (!m_docErrorZumTag)
            return;
        // Set directly, because setDocError() would drop the function and the text could not be
        // renewed on the following day.
        m_docError = m_docErrorZumTag();
        Q_EMIT docErrorChanged();
    });
}

DokumentEingang::~DokumentEingang()
{
    // A read still running ends on its own; its result is not applied.
    for (Lauf* lauf : m_laeufe)
        lauf->disconnect(this);
}

QString DokumentEingang::meldung(const QStringList& ausgelassen)
{
    return tr("Kein Text extrahierbar aus: %1").arg(ausgelassen.join(QStringLiteral(", ")));
}

void DokumentEingang::importieren(const QList<QUrl>& dateien, const std::optional<QUuid>& ordner)
{
    QStringList pfade;
    for (const QUrl& url : dateien)
        if (url.isLocalFile())
            pfade.append(url.toLocalFile());
    // Without a local address the list is empty, yet a run still starts and clears the old
    // message.
    importierenPfade(pfade, ordner);
}

void DokumentEingang::importierenPfade(const QStringList& pfade, const std::optional<QUuid>& ordner)
{
    starten(Fadenpool::allgemein().zukunft([pfade] { return DokumentImport::lesen(pfade); }), ordner);
}

void DokumentEingang::importierenInhalt(const QString& pfad, const QByteArray& inhalt)
{
    starten(Fadenpool::allgemein().zukunft([pfad, inhalt] {
                return std::vector<DokumentImport::GelesenerText>{{pfad, DocumentText::extract(pfad, inhalt)}};
            }),
            std::nullopt);
}

void DokumentEingang::starten(QFuture<std::vector<DokumentImport::GelesenerText>> lesen, const std::optional<QUuid>& ordner)
{
    setDocError(std::nullopt);
    auto* lauf = new Lauf(this);
    m_laeufe.push_back(lauf);
    // Connected before the future is set, so that a read already finished is still noticed.
    connect(lauf, &Lauf::finished, this, [this, lauf, ordner] { abschliessen(lauf, ordner); });
    lauf->setFuture(std::move(lesen));
}

void DokumentEingang::abschliessen(Lauf* lauf, const std::optional<QUuid>& ordner)
{
    // Taken off the list before any signal goes out, so laufend() no longer counts this run. The
    // watcher is deleted later because its own signal is being handled here.
    std::erase(m_laeufe, lauf);
    lauf->deleteLater();
    const std::vector<DokumentImport::GelesenerText> texte = lauf->result();
    // Applied to the project as it is now, once, also when nothing changed.
    const bool uebernommen
        = m_projects.aendern(m_projectId, [&](Project& p) { DokumentImport::uebernehmen(p, texte, ordner, Date::now()); });
    // With three files, one without text, a refused change gives the store's reason (1 < 3); an
    // accepted one names that file.
    QStringList ausgelassen;
    for (const auto& t : texte)
        if (!t.text)
            ausgelassen.append(QFileInfo(t.pfad).fileName());
    // Texts read but not taken are what the user must hear of first.
    if (!uebernommen && ausgelassen.size() < qsizetype(texte.size()))
        setDocError(NichtUebernommen::text(m_projects));
    else if (!ausgelassen.isEmpty())
        setDocError(meldung(ausgelassen));
    Q_EMIT fertig();
}

void DokumentEingang::setDocError(std::optional<QString> text)
{
    // Dropped even when the text stays the same, or a day change would overwrite the newer
    // message.
    m_docErrorZumTag = nullptr;
    if (text == m_docError)
        return;
    m_docError = std::move(text);
    Q_EMIT docErrorChanged();
}

void DokumentEingang::setDocErrorZumTag(std::function<QString()> text)
{
    setDocError(text());
    // Stored last, since setDocError() clears it.
    m_docErrorZumTag = std::move(text);
}

} // namespace kx
