/*
 * Asks for one line of text in a modal dialog and returns it, or nothing if the dialog is not
 * accepted. Each call records its question first. An answer planted beforehand is used up by the
 * next call, which then returns without building a dialog.
 */
#include "ui/main/TextAbfrage.h"

#include "model/TextMatch.h"
#include "ui/kit/Kit.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kx {

namespace {

// A flag of its own, because a planted nullopt is a valid answer too and means cancel.
bool antwortGesetzt = false;
std::optional<QString> naechsteAntwort;
std::optional<TextAbfrage::Frage> gefragt;

} // namespace

std::optional<QString> TextAbfrage::frage(QWidget* parent, const Frage& frage)
{
    gefragt = frage;
    if (antwortGesetzt) {
        antwortGesetzt = false;
        // The exchange also empties the slot, so the following call opens a real dialog again.
        return std::exchange(naechsteAntwort, std::nullopt);
    }
    QDialog dialog(parent);
    dialog.setWindowTitle(frage.titel);
    dialog.setMinimumWidth(360);
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(Kit::margins(Kit::space::window));
    layout->setSpacing(Kit::space::large);
    auto* titel = new QLabel(frage.titel, &dialog);
    titel->setFont(Kit::font(Kit::Text::headline));
    layout->addWidget(titel);
    if (!frage.nachricht.isEmpty()) {
        auto* nachricht = new QLabel(frage.nachricht, &dialog);
        nachricht->setTextFormat(Qt::PlainText);
        nachricht->setWordWrap(true);
        layout->addWidget(nachricht);
    }
    auto* feld = new QLineEdit(frage.text, &dialog);
    feld->setPlaceholderText(frage.platzhalter);
    feld->setAccessibleName(frage.platzhalter);
    layout->addWidget(feld);
    auto* knoepfe = new QDialogButtonBox(&dialog);
    QPushButton* abbrechen = knoepfe->addButton(QCoreApplication::translate("TextAbfrage", "Abbrechen"),
                                                QDialogButtonBox::RejectRole);
    QPushButton* ok = knoepfe->addButton(Kit::woertlich(frage.bestaetigen), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    Q_UNUSED(abbrechen);
    layout->addWidget(knoepfe);
    // Capturing by reference works because the dialog lives and ends within this call.
    const auto pruefen = [&] {
        ok->setEnabled(!frage.leerGesperrt || !TextMatch::horizontalGetrimmt(feld->text()).isEmpty());
    };
    QObject::connect(feld, &QLineEdit::textChanged, &dialog, pruefen);
    QObject::connect(knoepfe, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(knoepfe, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // The initial text was set before textChanged was connected, so the button state is computed
    // once by hand.
    pruefen();
    feld->selectAll();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Returned as typed, with blanks at the ends; trimming is left to the caller.
    return feld->text();
}

void TextAbfrage::setNaechsteAntwort(std::optional<QString> antwort)
{
    antwortGesetzt = true;
    naechsteAntwort = std::move(antwort);
}

std::optional<TextAbfrage::Frage> TextAbfrage::letzteFrage()
{
    return gefragt;
}

void TextAbfrage::reset()
{
    antwortGesetzt = false;
    naechsteAntwort.reset();
    gefragt.reset();
}

} // namespace kx
