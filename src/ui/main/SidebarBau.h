#pragma once

#include <QString>

#include <functional>
#include <initializer_list>

class QLabel;
class QMenu;
class QAction;
class QStackedWidget;
class QToolButton;
class QWidget;

namespace kx {

class EmptyState;
class SidebarListe;
class UserDefaults;

// The building blocks of the sidebar pages of the areas.
namespace SidebarBau {

QLabel* spaltenTitel(const QString& text, QWidget* parent);
QToolButton* symbolKnopf(const QString& symbol, const QString& hilfe, QWidget* parent);
// A menu entry with its symbol; data text in `text` is shown as it is (an "&" stays one).
QAction* menuEintrag(QMenu* menu, const QString& text, const QString& symbol);
// A page of the sidebar: title row, then the given widgets.
QWidget* seite(QWidget* kopf, std::initializer_list<QWidget*> inhalt);
QWidget* kopfZeile(QLabel* titel, std::initializer_list<QWidget*> rechts);
// The quiet note that stands in for a list until its store has read its file.
EmptyState* ladeHinweis();
QStackedWidget* listeMitLeer(SidebarListe* liste, EmptyState* leer, EmptyState* laden);
// Shows the page of a stack made by listeMitLeer that holds `teil`: the
// list, or one of the notes, each in a scroll area of its own.
void seiteZeigen(QStackedWidget* stapel, QWidget* teil);
// The button under an empty state's description, above its closing stretch.
void knopfUnter(EmptyState* leer, QWidget* knopf);
// Keeps the list's closed sections in the user default `key`; while
// `alleOffen` answers true (a search runs) every section is open and a
// click changes nothing.
void offenMerken(SidebarListe* liste, UserDefaults& defaults, const QString& key, std::function<bool()> alleOffen = {});

} // namespace SidebarBau
} // namespace kx
