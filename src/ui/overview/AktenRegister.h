#pragma once

#include "model/Aktenordner.h"
#include "model/DokumentArt.h"
#include "ui/overview/UebersichtUmgebung.h"

#include <QHash>
#include <QSet>
#include <QUrl>
#include <QUuid>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace kx {

namespace Nachtrag {
struct Kandidat;
}

class Beobachter;
class DokumentEingang;
class Nachzug;
class Tafel;
class ZeilenListe;
struct AktenLage;
struct Project;
struct ProjektDokument;

// The document register of the Dokumente tab: the proposal of the default
// plan while the project has no folders, else the folder tree and the button
// for a new top-level folder; the box of unsorted documents in both. It owns the
// state the whole tree shares (open folders, the one folder being renamed,
// the check-out under way, the confirmation line) and follows the stored
// project whenever it or that state changes. The tree is one keyed row list:
// a folder's row, and while it is open the rows of its subfolders and
// documents below it; rows are kept by record id, refreshed in place and
// built only as far as the view shows. Structure changes are offered only
// where Project::darfStrukturAendern() holds.
class AktenRegister : public QWidget {
    Q_OBJECT
public:
    AktenRegister(UebersichtUmgebung umgebung, DokumentEingang& eingang, QWidget* parent = nullptr);
    ~AktenRegister() override;

    const UebersichtUmgebung& umgebung() const { return m_u; }
    DokumentEingang& eingang() const { return m_eingang; }
    // The project as stored now; none when it is gone.
    const Project* projekt() const;

    const QSet<QUuid>& offen() const { return m_offen; }
    const std::optional<QUuid>& umbenennen() const { return m_umbenennen; }
    const QString& neuerName() const { return m_neuerName; }
    void setNeuerName(const QString& name) { m_neuerName = name; }
    const std::optional<QString>& hinweis() const { return m_hinweis; }
    void setHinweis(std::optional<QString> text);
    void setFehler(std::optional<QString> text);
    // Says that the store did not take the screen's change, and shows the stored state.
    void nichtUebernommen();
    const std::optional<QUuid>& auscheckLaeuft() const { return m_auscheckLaeuft; }
    // This user's lock name, taken once per pass over the register.
    const QString& ich() const { return m_ich; }
    void setAuscheckLaeuft(std::optional<QUuid> id);

    // Tree state.
    void umschalten(const QUuid& ordner);
    // Opens every folder from the top level down to the given one.
    void pfadOeffnen(const QUuid& ordner);
    void umbenennenBeginnen(const QUuid& ordner);
    void umbenennenAbbrechen();
    // Ends rename mode storing a trimmed name that is not blank; a folder no
    // longer in the plan keeps rename mode.
    void nameUebernehmen(const QUuid& ordner);

    // Structure changes.
    void unterordnerAnlegen(const QUuid& eltern);
    void zielSetzen(const QUuid& ordner, std::optional<DokumentArt> art);
    void ordnerLoeschen(const QUuid& ordner);
    void strukturVorschlagen();
    void neuerOberOrdner();
    // Unsorted documents whose kind has a filing target.
    int vorsortierbar() const;
    void vorsortieren();

    // Files an older meeting's Word minutes into the project.
    void nachtragen(const QString& sessionId);

    // Files dropped onto a folder: imported into it, and the folder opens.
    void dateienAblegen(const QList<QUrl>& dateien, const QUuid& ordner);

    // After a change of the project made here: the register shows it now,
    // so that a click sees its result at once.
    void folgenJetzt();

    // "Protokolle", "Aktionspläne", "Statusberichte", "Angehängte Quellen".
    static QString zielText(DokumentArt art);

Q_SIGNALS:
    void hinweisChanged();

private:
    enum class Ansicht { keine, vorschlag, baum };

    void neuBauen();
    void neuZeigen();
    void geruestBauen(Ansicht ansicht);
    void loseBauen(QVBoxLayout* stapel);
    void nachtragAbgleichen(const Project& p);
    void vorschlagAbgleichen(const Project& p);
    void loseAbgleichen(const Project& p, const AktenLage& lage);
    void zeilenSetzen(ZeilenListe* liste, std::vector<QString> schluessel, bool auffrischen = true);
    // The keys of the tree's rows, top to bottom, and the depth of each.
    std::vector<QString> baumSchluessel(const AktenLage& lage);
    void ebeneSchluessel(std::vector<QString>& out, const std::optional<QUuid>& eltern, int tiefe, const AktenLage& lage,
                         QSet<QUuid>& gesehen);
    QWidget* baumZeile(const QString& schluessel);
    void baumAuffrischen(QWidget* zeile, const QString& schluessel);
    QWidget* loseZeile(const QString& schluessel);
    // The document of a row as stored now, or none.
    const ProjektDokument* dokument(const QUuid& id);
    QWidget* nachtragBox(const std::vector<Nachtrag::Kandidat>& liste);
    QWidget* vorschlag();
    // A change of this screen's own, shown at once.
    template<class F> [[nodiscard]] bool aendern(F&& aenderung);

    UebersichtUmgebung m_u;
    DokumentEingang& m_eingang;
    Beobachter* m_beobachter;
    Nachzug* m_sitzungen;
    QVBoxLayout* m_stapel;
    QWidget* m_inhalt = nullptr;
    Ansicht m_ansicht = Ansicht::keine;
    QWidget* m_nachtrag = nullptr;
    QStringList m_nachtragStand;
    QWidget* m_vorschlag = nullptr;
    ZeilenListe* m_baum = nullptr;
    Tafel* m_lose = nullptr;
    QLabel* m_loseZahl = nullptr;
    QPushButton* m_vorsortieren = nullptr;
    QLabel* m_vorsortierbar = nullptr;
    ZeilenListe* m_loseListe = nullptr;
    QPushButton* m_ober = nullptr;
    // What the last pass read: the plan's queries, each shown row's depth,
    // the shown folders, and where each document stands in the project.
    std::unique_ptr<AktenLage> m_lage;
    QHash<QString, int> m_tiefen;
    QHash<QUuid, Aktenordner> m_ordner;
    QHash<QUuid, qsizetype> m_dokumentStelle;
    QSet<QUuid> m_offen;
    std::optional<QUuid> m_umbenennen;
    QString m_neuerName;
    std::optional<QString> m_hinweis;
    std::optional<QUuid> m_auscheckLaeuft;
    QString m_ich;
};

} // namespace kx
