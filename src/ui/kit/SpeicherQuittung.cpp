/*
 * Finds out whether a store's change reached the disk and reports it to a screen. abwarten() waits
 * until the writers are idle, solangeFehler() until a failure has passed, and quittieren() chains
 * the two: wait, show the outcome, and take a failure back later. Both waits answer at once if
 * there is nothing to wait for; otherwise they hang a watcher object on the context, which answers
 * a single time and then deletes itself.
 */
#include "ui/kit/SpeicherQuittung.h"

#include "stores/SpeicherStelle.h"
#include "stores/StoreWriter.h"

#include <QCoreApplication>
#include <QPointer>

#include <memory>
#include <vector>

namespace kx::SpeicherQuittung {

namespace {

std::optional<QString> ersterFehler(const std::vector<QPointer<const StoreWriter>>& writer)
{
    // The first failure in the order of the list counts, not the first in time. A writer that no
    // longer exists reads as null and is skipped.
    for (const auto& w : writer)
        if (w && w->failure())
            return w->failure();
    return std::nullopt;
}

bool fertig(const std::vector<QPointer<const StoreWriter>>& writer)
{
    // A destroyed writer counts as finished.
    for (const auto& w : writer)
        if (w && !w->idle())
            return false;
    return true;
}

} // namespace

std::optional<QString> fehler(const SpeicherStelle& store)
{
    // A failed load takes precedence over the last write's failure.
    if (const auto& lade = store.ladeFehler())
        return QCoreApplication::translate("SpeicherQuittung",
                                           "Speichern ist gesperrt, weil die Datei nicht geladen wurde: %1")
            .arg(*lade);
    return store.speicherFehler();
}

void abwarten(std::initializer_list<const StoreWriter*> liste, QObject* kontext, Ergebnis ergebnis)
{
    std::vector<QPointer<const StoreWriter>> writer(liste.begin(), liste.end());
    if (fertig(writer)) {
        ergebnis(ersterFehler(writer));
        return;
    }
    // One watcher per wait: its connections end with it, once answered or with the context.
    auto* waechter = new QObject(kontext);
    // The lambda is copied into each connection, so the flag is shared between the copies.
    // deleteLater() acts only back in the event loop, and another signal may come before that; the
    // flag keeps it from answering twice.
    auto erledigt = std::make_shared<bool>(false);
    const auto pruefen = [waechter, writer, ergebnis, erledigt] {
        if (*erledigt || !fertig(writer))
            return;
        *erledigt = true;
        waechter->deleteLater();
        ergebnis(ersterFehler(writer));
    };
    for (const auto& w : writer)
        if (w)
            QObject::connect(w, &StoreWriter::written, waechter, pruefen);
}

void abwarten(const SpeicherStelle& store, QObject* kontext, Ergebnis ergebnis)
{
    // Only a failed load answers at once. An earlier write failure does not, as the write now
    // under way may succeed.
    if (const auto gesperrt = store.ladeFehler() ? fehler(store) : std::nullopt) {
        ergebnis(gesperrt);
        return;
    }
    abwarten({&store.writer()}, kontext, std::move(ergebnis));
}

QString nichtGespeichert(const QString& fehler)
{
    return QCoreApplication::translate("SpeicherQuittung", "Nicht gespeichert — %1").arg(fehler);
}

void solangeFehler(const SpeicherStelle& store, QObject* kontext, std::function<void()> vorbei)
{
    if (!fehler(store)) {
        vorbei();
        return;
    }
    auto* waechter = new QObject(kontext);
    auto erledigt = std::make_shared<bool>(false);
    const auto pruefen = [waechter, quelle = QPointer<const SpeicherStelle>(&store), vorbei = std::move(vorbei), erledigt] {
        if (*erledigt || (quelle && fehler(*quelle)))
            return;
        *erledigt = true;
        waechter->deleteLater();
        vorbei();
    };
    // fehler() draws on two sources, so both the write state and a completed load have to trigger
    // the check; while it still gives a text, the watcher stays.
    QObject::connect(&store, &SpeicherStelle::speicherFehlerChanged, waechter, pruefen);
    QObject::connect(&store, &SpeicherStelle::geladen, waechter, pruefen);
}

void quittieren(const SpeicherStelle& store, QObject* kontext, const QString& bestaetigung, Anzeige anzeige)
{
    abwarten(store, kontext, [quelle = QPointer<const SpeicherStelle>(&store), kontext, bestaetigung, anzeige = std::move(anzeige)](const std::optional<QString>& f) {
        if (!f) {
            anzeige.zeigen(bestaetigung, false);
            return;
        }
        const QString text = nichtGespeichert(*f);
        // Shown before the watch begins, because solangeFehler() calls back at once if the store
        // already saves again, and there must be a text to take back. The same string goes to
        // zuruecknehmen, so the screen can compare it with its line.
        anzeige.zeigen(text, true);
        if (quelle)
            solangeFehler(*quelle, kontext, [zuruecknehmen = anzeige.zuruecknehmen, text] { zuruecknehmen(text); });
    });
}

} // namespace kx::SpeicherQuittung
