#include "ui/main/SpeicherStand.h"

#include "stores/BenutzerStore.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "stores/SessionStore.h"
#include "ui/kit/ModalQuestion.h"

namespace kx {

namespace {

struct Eintrag {
    QString daten;
    const Store* store;
};

} // namespace

QStringList SpeicherStand::speicherFehler() const
{
    QStringList out;
    const auto zeile = [&](const QString& daten, const std::optional<QString>& fehler) {
        if (fehler)
            out << tr("%1 nicht gespeichert — %2").arg(daten, *fehler);
    };
    zeile(tr("Projekte"), projekte.speicherFehler());
    zeile(tr("Transkripte"), sitzungen.speicherFehler());
    zeile(tr("Mitarbeiter"), personen.speicherFehler());
    zeile(tr("Notiz-Entwürfe"), benutzer.speicherFehler());
    return out;
}

QString SpeicherStand::gesperrt(const QString& daten)
{
    return tr("%1 nicht gespeichert — Speichern ist gesperrt, weil die Datei nicht geladen wurde.").arg(daten);
}

QStringList SpeicherStand::ungesichert() const
{
    QStringList out = speicherFehler();
    // A store that failed to load keeps its changes, and what a sync took
    // into it, in memory only.
    for (const Eintrag& e : {Eintrag{tr("Projekte"), &projekte}, Eintrag{tr("Transkripte"), &sitzungen},
                             Eintrag{tr("Mitarbeiter"), &personen}})
        if (e.store->ladeFehler() && (e.store->changeCounter() > 0 || e.store->speichernVerweigert()))
            out << gesperrt(e.daten);
    // Drafts typed while their file is locked are only here, unless the sync took them.
    if (benutzer.ladeFehler() && benutzer.syncDirty())
        out << gesperrt(tr("Notiz-Entwürfe"));
    return out;
}

QStringList SpeicherStand::sichern() const
{
    // Pending writes go to disk now; a failed one is tried once more.
    projekte.flush();
    sitzungen.flush();
    personen.flush();
    benutzer.flush();
    return ungesichert();
}

bool SpeicherStand::beendenErlaubt(QWidget* parent) const
{
    const QStringList offen = sichern();
    if (offen.isEmpty())
        return true;
    const ModalQuestion::Question frage{
        .title = tr("Nicht alles gespeichert"),
        .text = tr("Diese Änderungen sind nur im Speicher und gehen beim Beenden verloren:\n\n%1\n\nTrotzdem beenden?")
                    .arg(offen.join(QStringLiteral("\n\n"))),
        .confirmText = tr("Trotzdem beenden"),
        .destructive = true,
    };
    return ModalQuestion::ask(parent, frage) == ModalQuestion::Answer::confirm;
}

} // namespace kx
