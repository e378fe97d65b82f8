#pragma once

#include "documents/DokumentImport.h"

#include <QFutureWatcher>
#include <QObject>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <optional>

namespace kx {

class ProjectStore;

// Files becoming documents of one project. Their texts are read on the
// thread pool; when reading has ended the documents are applied to the
// project as it is then, in one write-back, so edits made meanwhile stay and
// the screen stays usable. The message of the last import (`docError`)
// names the files left out; the Dokumente tab shows it.
class DokumentEingang : public QObject {
    Q_OBJECT
public:
    DokumentEingang(ProjectStore& projects, QString projectId, QObject* parent);
    ~DokumentEingang() override;

    // Local files only; other addresses are passed over. With a target
    // folder, new and renewed documents are filed there.
    void importieren(const QList<QUrl>& dateien, const std::optional<QUuid>& ordner = std::nullopt);
    void importierenPfade(const QStringList& pfade, const std::optional<QUuid>& ordner = std::nullopt);
    // A file whose content is already in hand (a received promise): the
    // path names the document and is not opened.
    void importierenInhalt(const QString& pfad, const QByteArray& inhalt);

    const std::optional<QString>& docError() const { return m_docError; }
    // The same error line serves the actions of the document register.
    void setDocError(std::optional<QString> text);
    // An error that says a time relative to today ("seit gestern, 23:50"):
    // written anew when the day changes, as long as no other replaced it.
    void setDocErrorZumTag(std::function<QString()> text);
    // Imports whose files are still being read.
    int laufend() const { return int(m_laeufe.size()); }

    // "Kein Text extrahierbar aus: a.pdf, b" for the names left out.
    static QString meldung(const QStringList& ausgelassen);

Q_SIGNALS:
    void docErrorChanged();
    // An import has written its documents back (or found its project gone).
    void fertig();

private:
    void starten(QFuture<std::vector<DokumentImport::GelesenerText>> lesen, const std::optional<QUuid>& ordner);
    void abschliessen(QFutureWatcher<std::vector<DokumentImport::GelesenerText>>* lauf, const std::optional<QUuid>& ordner);

    ProjectStore& m_projects;
    QString m_projectId;
    std::optional<QString> m_docError;
    std::function<QString()> m_docErrorZumTag;
    std::vector<QFutureWatcher<std::vector<DokumentImport::GelesenerText>>*> m_laeufe;
};

} // namespace kx
