#include "ui/people/KatalogBlatt.h"

#include "ui/kit/KeinAutoFokus.h"
#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kx {

KatalogBlatt::KatalogBlatt(const QString& titel, const QString& symbol, const QString& hinweis, QWidget* parent)
    : KatalogBlatt(parent)
{
    setWindowTitle(titel);
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, kopf(titel, symbol, hinweis, this));
}

KatalogBlatt::KatalogBlatt(QWidget* parent)
    : QDialog(parent), m_inhalt(new QVBoxLayout), m_fertig(new QPushButton(tr("Fertig"), this))
{
    setWindowModality(Qt::WindowModal);
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(Kit::margins(Kit::space::window));
    spalte->setSpacing(Kit::space::card);
    m_inhalt->setContentsMargins(0, 0, 0, 0);
    m_inhalt->setSpacing(Kit::space::card);
    spalte->addLayout(m_inhalt, 1);

    auto* unten = new QHBoxLayout;
    unten->addStretch(1);
    unten->addWidget(m_fertig);
    spalte->addLayout(unten);
    m_fertig->setDefault(true);
    m_fertig->setAutoDefault(true);
    connect(m_fertig, &QPushButton::clicked, this, &QDialog::accept);
    KeinAutoFokus::anwenden(this);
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
    if (eingabe && qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace kx
