#pragma once

#include <QString>

#include <functional>
#include <initializer_list>
#include <optional>

class QObject;

namespace kx {

class SpeicherStelle;
class StoreWriter;

// Whether what a screen just changed reached the disk, so that a
// confirmation ("gesichert", "gebucht") never claims a save that failed.
namespace SpeicherQuittung {

// Why the store's changes are not on disk now: its file did not load (saving
// is locked) or its last write failed; none while it saves.
std::optional<QString> fehler(const SpeicherStelle& store);

// Calls ergebnis once every write handed to these writers so far has ended:
// with the first failure text, or none. At once when no write is under way.
// Nothing is called once kontext is gone.
using Ergebnis = std::function<void(const std::optional<QString>& fehler)>;
void abwarten(std::initializer_list<const StoreWriter*> writer, QObject* kontext, Ergebnis ergebnis);

// The same for a store: a store whose saving is locked answers at once.
void abwarten(const SpeicherStelle& store, QObject* kontext, Ergebnis ergebnis);

// "Nicht gespeichert — <reason>": the words of every screen for a change
// that did not reach the disk.
QString nichtGespeichert(const QString& fehler);

// A save failure a screen shows is true only while the store fails to save:
// calls `vorbei` once, when the store saves again (a later write succeeded,
// the main window's banner gone). Nothing is called once kontext is gone.
void solangeFehler(const SpeicherStelle& store, QObject* kontext, std::function<void()> vorbei);

// The one way a screen tells what became of its change: `zeigen` gets the
// confirmation once the store's file holds the change, or the failure
// (nichtGespeichert, fehler = true). A failure so shown is taken back when
// the store saves again: `zuruecknehmen` gets its text, for the screen to
// clear its line where the line still says it.
struct Anzeige {
    std::function<void(const QString& text, bool fehler)> zeigen;
    std::function<void(const QString& text)> zuruecknehmen;
};
void quittieren(const SpeicherStelle& store, QObject* kontext, const QString& bestaetigung, Anzeige anzeige);

} // namespace SpeicherQuittung

} // namespace kx
