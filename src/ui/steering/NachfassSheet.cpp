/*
 * Shows the text of a draft in a read-only field and copies it to the clipboard on request. The
 * sheet keeps its own draft, and both the field and the copy take their text from it, so they
 * agree for as long as the sheet is open.
 */
#include "ui/steering/NachfassSheet.h"

#include "ui/kit/Kit.h"
#include "ui/kit/SymbolIcon.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kx {

// The base class is initialised first, so the title reads the participant's name before the draft
// is moved into m_entwurf.
NachfassSheet::NachfassSheet(NachfassEntwurf entwurf, QWidget* parent)
    : SheetFrame(QStringLiteral("envelope"), tr("Nachfassen: ") + entwurf.status.beteiligter.name, parent,
                 Koerper::fest)
    , m_entwurf(std::move(entwurf))
    , m_kopieren(addKnopf(tr("Kopieren"), false))
{
    // Has to precede the next call, because setModal(false) resets the modality to non-modal and
    // would undo Qt::WindowModal.
    setModal(false);
    setWindowModality(Qt::WindowModal);
    setWindowTitle(tr("Nachfassen"));
    setMinimumSize(460, 380);
    Kit::setBlattGroesse(*this, {}, {560, 460});
    setUntertitel(tr("Deterministischer Entwurf aus den gebuchten Aufgaben — vor dem Versand anpassen."));

    auto* text = new QPlainTextEdit(this);
    text->setObjectName(QStringLiteral("entwurfText"));
    text->setReadOnly(true);
    text->setPlainText(m_entwurf.text());
    text->setFont(Kit::font(Kit::Text::callout, font()));
    text->setFrameShape(QFrame::NoFrame);
    text->document()->setDocumentMargin(Kit::space::large);
    QPalette pal = text->palette();
    pal.setColor(QPalette::Base, Kit::withAlpha(Kit::colour(Kit::Role::quaternary, pal), 0.4));
    text->setPalette(pal);
    text->setAccessibleName(tr("Entwurf"));
    inhalt()->addWidget(text, 1);

    m_kopieren->setObjectName(QStringLiteral("kopierenKnopf"));
    m_kopieren->setIcon(symbolIcon(QStringLiteral("doc.on.doc")));
    addFertig()->setObjectName(QStringLiteral("fertigKnopf"));
    connect(m_kopieren, &QPushButton::clicked, this, &NachfassSheet::kopiere);
}

void NachfassSheet::kopiere()
{
    QClipboard* ablage = QGuiApplication::clipboard();
    ablage->clear(QClipboard::Clipboard);
    ablage->setText(m_entwurf.text(), QClipboard::Clipboard);
    // The button keeps this label for the life of the sheet, and another click copies again.
    m_kopieren->setText(tr("Kopiert"));
    m_kopieren->setIcon(symbolIcon(QStringLiteral("checkmark")));
}

} // namespace kx
