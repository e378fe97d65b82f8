#include "ui/kit/SpeicherQuittung.h"

#include "stores/BenutzerStore.h"
#include "stores/Store.h"
#include "stores/StoreWriter.h"

#include <QCoreApplication>
#include <QPointer>

#include <memory>
#include <type_traits>
#include <vector>

namespace kx::SpeicherQuittung {

namespace {

std::optional<QString> ersterFehler(const std::vector<QPointer<const StoreWriter>>& writer)
{
    for (const auto& w : writer)
        if (w && w->failure())
            return w->failure();
    return std::nullopt;
}

bool fertig(const std::vector<QPointer<const StoreWriter>>& writer)
{
    for (const auto& w : writer)
        if (w && !w->idle())
            return false;
    return true;
}

// Follows one store's failure until it saves again.
template<class S> void folgen(const S& store, QObject* kontext, std::function<void()> vorbei)
{
    if (!fehler(store)) {
        vorbei();
        return;
    }
    auto* waechter = new QObject(kontext);
    auto erledigt = std::make_shared<bool>(false);
    const auto pruefen = [waechter, quelle = QPointer<const S>(&store), vorbei = std::move(vorbei), erledigt] {
        if (*erledigt || (quelle && fehler(*quelle)))
            return;
        *erledigt = true;
        waechter->deleteLater();
        vorbei();
    };
    QObject::connect(&store, &S::speicherFehlerChanged, waechter, pruefen);
    if constexpr (std::is_base_of_v<Store, S>)
        QObject::connect(&store, &Store::geladen, waechter, pruefen);
}

template<class S> void melden(const S& store, QObject* kontext, const QString& bestaetigung, Anzeige anzeige)
{
    abwarten(store, kontext, [quelle = QPointer<const S>(&store), kontext, bestaetigung, anzeige = std::move(anzeige)](const std::optional<QString>& f) {
        if (!f) {
            anzeige.zeigen(bestaetigung, false);
            return;
        }
        const QString text = nichtGespeichert(*f);
        anzeige.zeigen(text, true);
        if (quelle)
            folgen(*quelle, kontext, [zuruecknehmen = anzeige.zuruecknehmen, text] { zuruecknehmen(text); });
    });
}

} // namespace

std::optional<QString> fehler(const Store& store)
{
    if (const auto& lade = store.ladeFehler())
        return QCoreApplication::translate("SpeicherQuittung",
                                           "Speichern ist gesperrt, weil die Datei nicht geladen wurde: %1")
            .arg(*lade);
    return store.speicherFehler();
}

std::optional<QString> fehler(const BenutzerStore& store)
{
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

void abwarten(const Store& store, QObject* kontext, Ergebnis ergebnis)
{
    if (const auto gesperrt = store.ladeFehler() ? fehler(store) : std::nullopt) {
        ergebnis(gesperrt);
        return;
    }
    abwarten({&store.writer()}, kontext, std::move(ergebnis));
}

void abwarten(const BenutzerStore& store, QObject* kontext, Ergebnis ergebnis)
{
    abwarten({&store.writer()}, kontext, std::move(ergebnis));
}

QString nichtGespeichert(const QString& fehler)
{
    return QCoreApplication::translate("SpeicherQuittung", "Nicht gespeichert — %1").arg(fehler);
}

void solangeFehler(const Store& store, QObject* kontext, std::function<void()> vorbei)
{
    folgen(store, kontext, std::move(vorbei));
}

void solangeFehler(const BenutzerStore& store, QObject* kontext, std::function<void()> vorbei)
{
    folgen(store, kontext, std::move(vorbei));
}

void quittieren(const Store& store, QObject* kontext, const QString& bestaetigung, Anzeige anzeige)
{
    melden(store, kontext, bestaetigung, std::move(anzeige));
}

void quittieren(const BenutzerStore& store, QObject* kontext, const QString& bestaetigung, Anzeige anzeige)
{
    melden(store, kontext, bestaetigung, std::move(anzeige));
}

namespace {

template<class S> void nachErfolgBei(const S& store, QObject* kontext, std::function<void()> danach)
{
    abwarten(store, kontext, [&store, kontext, danach = std::move(danach)](const std::optional<QString>& fehler) mutable {
        if (!fehler) {
            danach();
            return;
        }
        // The step stays open: the store's next finished write asks again.
        QObject::connect(
            &store.writer(), &StoreWriter::written, kontext,
            [&store, kontext, danach = std::move(danach)]() mutable { nachErfolgBei(store, kontext, std::move(danach)); },
            Qt::SingleShotConnection);
    });
}

} // namespace

void nachErfolg(const Store& store, QObject* kontext, std::function<void()> danach)
{
    nachErfolgBei(store, kontext, std::move(danach));
}

void nachErfolg(const BenutzerStore& store, QObject* kontext, std::function<void()> danach)
{
    nachErfolgBei(store, kontext, std::move(danach));
}

} // namespace kx::SpeicherQuittung
