#pragma once

#include "model/DokumentArt.h"
#include "ui/overview/UebersichtUmgebung.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QUuid>
#include <QWidget>

#include <optional>

class QPushButton;
class QVBoxLayout;

namespace kx {

class DokumentEingang;
class DokumentZeile;
class OrdnerZweig;
class Tafel;
struct AktenLage;
struct Project;
struct ProjektDokument;

// The document register of the Dokumente tab: the proposal of the default
// plan while the project has no folders, else the folder tree and the button
// for a new top-level folder; the box of unsorted documents in both. It owns the
// state the whole tree shares (open folders, the one folder being renamed,
// the check-out under way, the confirmation line) and follows the stored
// project whenever it or that state changes: folders and document rows are
// kept by id where what they show did not change, and only folders that are
// open hold rows. Structure changes are offered only where
// Project::darfStrukturAendern() holds.
class AktenRegister : public QWidget {
    Q_OBJECT
public:
    AktenRegister(UebersichtUmgebung umgebung, DokumentEingang& eingang, QWidget* parent = nullptr);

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
    const std::optional<QUuid>& auscheckLaeuft() const { return m_auscheckLaeuft; }
    // This user's lock name, taken once per build of the register.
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

    // "Protokolle", "Aktionspläne", "Statusberichte", "Angehängte Quellen".
    static QString zielText(DokumentArt art);

    // The row of a document: the one shown while what it shows is
    // unchanged, else a new one; rows no pass asked for are dropped.
    DokumentZeile* zeileFuer(const ProjektDokument& d);

Q_SIGNALS:
    void hinweisChanged();

private:
    enum class Ansicht { keine, vorschlag, baum };

    void neuBauen();
    void geruestBauen(Ansicht ansicht);
    QWidget* loseBauen();
    void nachtragErsetzen(const Project& p);
    void vorschlagErsetzen(const Project& p);
    void baumAbgleichen(const AktenLage& lage);
    void loseAbgleichen(const AktenLage& lage);
    OrdnerZweig* zweig(const QUuid& ordner) const;
    QWidget* vorschlag(const Project& p);
    QWidget* loseKopf(const Project& p, int anzahl);
    QWidget* nachtragBox(const Project& p);
    template<class F> bool aendern(F&& aenderung);

    UebersichtUmgebung m_u;
    DokumentEingang& m_eingang;
    QVBoxLayout* m_stapel;
    QWidget* m_inhalt = nullptr;
    Ansicht m_ansicht = Ansicht::keine;
    QWidget* m_nachtrag = nullptr;
    QWidget* m_vorschlag = nullptr;
    QVBoxLayout* m_oben = nullptr;
    QHash<QUuid, OrdnerZweig*> m_zweige;
    Tafel* m_lose = nullptr;
    QWidget* m_loseKopf = nullptr;
    QVBoxLayout* m_loseZeilen = nullptr;
    QPushButton* m_ober = nullptr;
    QHash<QUuid, QPointer<DokumentZeile>> m_zeilen;
    // The rows asked for since the last full pass began.
    QSet<QUuid> m_genutzt;
    QSet<QUuid> m_offen;
    std::optional<QUuid> m_umbenennen;
    QString m_neuerName;
    std::optional<QString> m_hinweis;
    std::optional<QUuid> m_auscheckLaeuft;
    QString m_ich;
};

} // namespace kx
