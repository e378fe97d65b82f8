#include "ui/steering/NachfassSheet.h"

#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kx {

NachfassSheet::NachfassSheet(NachfassEntwurf entwurf, QWidget* parent)
    : QDialog(parent)
    , m_entwurf(std::move(entwurf))
    , m_text(new QPlainTextEdit(this))
    , m_kopieren(new QPushButton(symbolIcon(QStringLiteral("doc.on.doc")), tr("Kopieren"), this))
    , m_fertig(new QPushButton(tr("Fertig"), this))
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(tr("Nachfassen"));
    setMinimumSize(460, 380);
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(Kit::margins(Kit::space::window));
    spalte->setSpacing(Kit::space::card);

    auto* kopf = new QHBoxLayout;
    auto* bild = new QLabel(this);
    bild->setPixmap(symbolPixmap(QStringLiteral("envelope"), Kit::symbolPixels(16), Kit::colour(Kit::Role::primary, palette()),
                                 devicePixelRatioF()));
    kopf->addWidget(bild);
    QLabel* titel = Kit::textLabel(tr("Nachfassen: ") + m_entwurf.status.beteiligter.name, Kit::Text::title2, this);
    titel->setFont(Kit::bold(titel->font()));
    kopf->addWidget(titel, 1);
    spalte->addLayout(kopf);
    QLabel* hinweis = Kit::textLabel(tr("Deterministischer Entwurf aus den gebuchten Aufgaben — vor dem Versand anpassen."),
                                     Kit::Text::caption, this);
    Kit::setTextRole(hinweis, Kit::Role::secondary);
    spalte->addWidget(hinweis);

    m_text->setReadOnly(true);
    m_text->setPlainText(m_entwurf.text());
    m_text->setFont(Kit::font(Kit::Text::callout, font()));
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->document()->setDocumentMargin(Kit::space::large);
    QPalette pal = m_text->palette();
    pal.setColor(QPalette::Base, Kit::withAlpha(Kit::colour(Kit::Role::quaternary, pal), 0.4));
    m_text->setPalette(pal);
    m_text->setAccessibleName(tr("Entwurf"));
    spalte->addWidget(m_text, 1);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(m_kopieren);
    knoepfe->addStretch(1);
    knoepfe->addWidget(m_fertig);
    spalte->addLayout(knoepfe);
    m_kopieren->setAutoDefault(false);
    m_fertig->setDefault(true);
    connect(m_kopieren, &QPushButton::clicked, this, &NachfassSheet::kopiere);
    connect(m_fertig, &QPushButton::clicked, this, &QDialog::accept);
}

void NachfassSheet::kopiere()
{
    QClipboard* ablage = QGuiApplication::clipboard();
    ablage->clear(QClipboard::Clipboard);
    ablage->setText(m_entwurf.text(), QClipboard::Clipboard);
    m_kopiert = true;
    m_kopieren->setText(tr("Kopiert"));
    m_kopieren->setIcon(symbolIcon(QStringLiteral("checkmark")));
}

} // namespace kx
