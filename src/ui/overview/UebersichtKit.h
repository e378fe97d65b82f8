#pragma once

#include "planning/Arbeitspool.h"
#include "ui/kit/Kit.h"

#include <QList>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QToolButton;
class QWidget;

// Small pieces shared by the dashboard and the status frames.
namespace kx::UebersichtKit {

// Colour and symbol of a traffic light.
struct AmpelLook {
    Kit::Role farbe;
    QString symbol;
};
AmpelLook ampelLook(Arbeitspool::Ampel ampel);

// An upper-case section header in bold caption-2, secondary colour.
QLabel* kopf(const QString& text);
// A plain-text label in a style and colour, on one line unless told to wrap.
QLabel* text(const QString& text, Kit::Text style, Kit::Role farbe, bool umbrechen = false);
// A symbol at the height of a text style, in a colour.
QLabel* symbol(const QString& name, Kit::Text style, Kit::Role farbe);
// Puts another symbol into such a label.
void symbolSetzen(QLabel* label, const QString& name, Kit::Text style, Kit::Role farbe);
// A symbol followed by a text, both in one style and colour.
QWidget* symbolText(const QString& symbol, const QString& text, Kit::Text style, Kit::Role farbe, bool fett = false);
// Puts another symbol, text and colour into such a pair.
void symbolTextSetzen(QWidget* paar, const QString& symbol, const QString& text, Kit::Text style, Kit::Role farbe);

// The header menu "Exportieren": one entry per label, each running its action.
QToolButton* exportMenue(const QList<std::pair<QString, std::function<void()>>>& eintraege);
// The header button "Standard-Vorlage", flat in the accent colour.
QPushButton* vorlageKnopf();

// Takes a widget out of its frame at once and deletes it later, since a
// button of it may be what asked for the rebuild.
void weg(QWidget* widget);
// Shows or hides a widget only when that changes what its parent shows: a
// widget shown early under a hidden parent would be laid out before it is
// polished.
void zeigen(QWidget* widget, bool an);
// Shows a widget at once where its parent is visible, laid out; else it
// shows with its parent.
void jetztZeigen(QWidget* widget);
// Lays out a changed widget and every frame above it up to its window now,
// not on the next turn of the event loop, so that a click sees the result.
void auslegen(QWidget* geaendert);

} // namespace kx::UebersichtKit
