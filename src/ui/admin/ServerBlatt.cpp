/*
 * Builds the pieces that the views over the sync server share: a client from the current account,
 * message texts, ready-made labels, a busy bar and a title row. The functions keep no state of
 * their own. Widgets belong to the parent passed in, while the row from kopf() has no owner until
 * the caller adds it to a layout.
 */
#include "ui/admin/ServerBlatt.h"

#include "sync/ServerFehler.h"
#include "sync/SyncEngine.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

namespace kx::ServerBlatt {

std::optional<ServerClient> client(const SyncEngine& sync)
{
    // The account is read on each call, so a client has the address and token that were current
    // when it was made.
    const std::optional<ServerKonto>& konto = sync.kontoAktuell();
    if (!konto)
        return std::nullopt;
    return ServerClient::erstellen(konto->url, konto->token);
}

QString nichtAngemeldetText()
{
    return QCoreApplication::translate("ServerBlatt", "Nicht am Server angemeldet.");
}

QString fehlerText(std::exception_ptr fehler)
{
    return QCoreApplication::translate("ServerBlatt", "Fehler: ") + fehlerMeldung(fehler);
}

QString unlesbarText(int anzahl)
{
    return QCoreApplication::translate("ServerBlatt", "%n Einträge des Servers waren nicht lesbar und fehlen in der Liste.",
                                       nullptr, anzahl);
}

QString anzeigeName(const QString& name, const QString& username)
{
    return name.isEmpty() ? username : name;
}

QProgressBar* laeuftAnzeige(QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    // A range from 0 to 0 makes Qt draw a busy bar instead of a percentage.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedSize(48, Kit::space::medium);
    bar->setAccessibleName(QCoreApplication::translate("ServerBlatt", "Läuft …"));
    return bar;
}

QHBoxLayout* kopf(const QString& symbol, const QString& titel, QWidget* parent)
{
    auto* zeile = new QHBoxLayout;
    // The font is worked out before the title label exists because the symbol is drawn as tall as
    // one line of it.
    const QFont titelSchrift = Kit::bold(Kit::font(Kit::Text::title2, parent->font()));
    auto* bild = new QLabel(parent);
    bild->setPixmap(symbolPixmap(symbol, QFontMetrics(titelSchrift).height(),
                                 parent->palette().color(QPalette::WindowText), parent->devicePixelRatioF()));
    auto* text = textZeile(titel, Kit::Text::title2, Kit::Role::primary, parent);
    text->setFont(titelSchrift);
    zeile->addWidget(bild);
    zeile->addWidget(text, 1);
    return zeile;
}

QLabel* textZeile(const QString& text, Kit::Text stil, Kit::Role rolle, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Names and messages from the server may contain markup characters; as plain text they appear
    // literally.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(Kit::font(stil, parent ? parent->font() : QFont()));
    Kit::setTextRole(label, rolle);
    return label;
}

void nieBreiter(QLabel* label)
{
    // Editing a copy of the policy keeps its vertical part and its height-for-width flag, which
    // the wrapped text needs to get enough height.
    QSizePolicy politik = label->sizePolicy();
    politik.setHorizontalPolicy(QSizePolicy::Ignored);
    label->setSizePolicy(politik);
}

QLabel* fehlerZeile(Kit::Text stil, QWidget* parent)
{
    QLabel* label = textZeile(QString(), stil, Kit::Role::red, parent);
    nieBreiter(label);
    return label;
}

void alsBlatt(QDialog& dialog, QSize minimum, QSize wunsch)
{
    // The dialog must have been created with new, as closing it deletes it; a pointer kept beyond
    // that has to be a QPointer.
    dialog.setAttribute(Qt::WA_DeleteOnClose);
    dialog.setWindowModality(Qt::WindowModal);
    Kit::setBlattGroesse(dialog, minimum, wunsch);
}

} // namespace kx::ServerBlatt
