#pragma once

#include "sync/ServerClient.h"
#include "ui/kit/Kit.h"

#include <QSize>
#include <QString>

#include <optional>

class QDialog;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QWidget;

namespace kx {

class SyncEngine;

// What the screens over the sync server share: the client of the
// signed-in account, the texts of failures and the small pieces of their look.
namespace ServerBlatt {

// A client for the signed-in account; none without an account or a usable address.
std::optional<ServerClient> client(const SyncEngine& sync);

// What a sheet of the server says when there is no account to ask with.
QString nichtAngemeldetText();

// "Fehler: " and the message of what was thrown.
QString fehlerText(std::exception_ptr fehler);

// The note under a list that left out entries of the server's answer.
QString unlesbarText(int anzahl);

// The display name of a server user or member: the name, else the user name.
QString anzeigeName(const QString& name, const QString& username);

// A small running indicator (indeterminate bar).
QProgressBar* laeuftAnzeige(QWidget* parent);

// A label in a text style and colour role, plain text.
QLabel* textZeile(const QString& text, Kit::Text stil, Kit::Role rolle, QWidget* parent);

// A wrapping label that never widens its window: a word longer than the
// room is clipped at its end, so the start of the text stays in view.
void nieBreiter(QLabel* label);

// An empty failure line in red, nieBreiter(), so "Fehler: " stays in view.
QLabel* fehlerZeile(Kit::Text stil, QWidget* parent);

// The head row of a sheet: its symbol beside its bold title.
QHBoxLayout* kopf(const QString& symbol, const QString& titel, QWidget* parent);

// A sheet: window-modal, deleted when closed, with a minimum size, opened
// at the wished size as far as the screen allows.
void alsBlatt(QDialog& dialog, QSize minimum, QSize wunsch);

} // namespace ServerBlatt
} // namespace kx
