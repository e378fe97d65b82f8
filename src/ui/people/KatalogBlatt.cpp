/*
 * Builds a window-modal sheet with a note and a finishing button, offers its heading as a separate
 * widget for embedding, and filters Return before the base sheet's own key handling sees it.
 */
#include "ui/people/KatalogBlatt.h"

#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kx {

KatalogBlatt::KatalogBlatt(const QString& titel, const QString& symbol, const QString& hinweis, QWidget* parent)
    : SheetFrame(symbol, titel, parent, Koerper::fest)
{
    // The order matters: clearing the modal flag resets a QDialog to non-modal, so the window
    // modality has to be set after it.
    setModal(false);
    setWindowModality(Qt::WindowModal);
    setUntertitel(hinweis);
    addFertig();
}

KatalogBlatt::KatalogBlatt(QWidget* parent)
    : KatalogBlatt(QString(), QString(), QString(), parent)
{
}

QWidget* KatalogBlatt::kopf(const QString& titel, const QString& symbol, const QString& hinweis, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* spalte = new QVBoxLayout(box);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(Kit::space::card);
    auto* zeile = new QHBoxLayout;
    zeile->setSpacing(Kit::space::medium);
    const QFont titelSchrift = Kit::bold(Kit::font(Kit::Text::title2, box->font()));
    auto* bild = new QLabel(box);
    // The symbol's edge follows the height of the bold title font, so both grow together. The
    // pixmap is drawn once in the current palette's colour and does not follow a later change.
    const int seite = QFontMetrics(titelSchrift).height();
    bild->setPixmap(symbolPixmap(symbol, seite, Kit::colour(Kit::Role::primary, box->palette()), box->devicePixelRatioF()));
    auto* text = new QLabel(titel, box);
    text->setObjectName(QStringLiteral("katalogTitel"));
    text->setFont(titelSchrift);
    text->setTextFormat(Qt::PlainText);
    zeile->addWidget(bild);
    zeile->addWidget(text, 1);
    spalte->addLayout(zeile);
    auto* notiz = Kit::textLabel(hinweis, Kit::Text::callout, box);
    Kit::setTextRole(notiz, Kit::Role::secondary);
    spalte->addWidget(notiz);
    return box;
}

void KatalogBlatt::keyPressEvent(QKeyEvent* event)
{
    // The field has taken its Return (a new entry, or nothing); the sheet stays open.
    const bool eingabe = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Subclasses of QLineEdit match as well. Return with the focus elsewhere, like other keys,
    // goes on to SheetFrame.
    if (eingabe && qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
        event->accept();
        return;
    }
    SheetFrame::keyPressEvent(event);
}

} // namespace kx
