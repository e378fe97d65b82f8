/*
 * Builds a fixed-size sheet that shows one report's source text in a read-only field above buttons
 * for copying, exporting and closing. The constructor does all the wiring and keeps its own copy
 * of the text, so kopieren never reads back from the field. Export is handed to the caller's
 * callback; the sheet writes no file itself.
 */
#include "ui/evaluation/ReportPreview.h"

#include "ui/kit/Kit.h"
#include "ui/kit/RundeFlaeche.h"
#include "ui/kit/SymbolIcon.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kx {

namespace {

using namespace Qt::StringLiterals;

constexpr int blattBreite = 640;
constexpr int blattHoehe = 620;
constexpr qreal textFlaeche = 0.40;

} // namespace

ReportPreview::ReportPreview(const QString& title, const QString& text, std::function<void()> onExport, QWidget* parent)
    : SheetFrame(u"doc.badge.clock"_s, title, parent, Koerper::fest)
    , m_text(text)
    , m_onExport(std::move(onExport))
{
    setObjectName(u"berichtVorschau"_s);
    // The order counts: setModal(false) resets the window modality, so after the next line it
    // would undo it. The sheet blocks input to its parent window, not to the whole application.
    setModal(false);
    setWindowModality(Qt::WindowModal);
    setFixedSize(blattBreite, blattHoehe);

    // Plain text: the Markdown source is shown as written, never rendered.
    auto* flaeche = new RundeFlaeche(textFlaeche, Kit::radius::panel);
    auto* innen = new QVBoxLayout(flaeche);
    innen->setContentsMargins(Kit::margins(Kit::space::card));
    auto* feld = new QPlainTextEdit;
    feld->setObjectName(u"berichtText"_s);
    feld->setPlainText(text);
    feld->setReadOnly(true);
    // Set after setReadOnly, which puts its own interaction flags in place and could drop
    // selection by keyboard.
    feld->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    feld->setFrameShape(QFrame::NoFrame);
    feld->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    feld->viewport()->setAutoFillBackground(false);
    feld->setStyleSheet(u"QPlainTextEdit { background: transparent; }"_s);
    innen->addWidget(feld);
    inhalt()->addWidget(flaeche, 1);

    QPushButton* kopierenKnopf = addKnopf(tr("Kopieren"), false);
    kopierenKnopf->setObjectName(u"kopierenKnopf"_s);
    kopierenKnopf->setIcon(symbolIcon(u"doc.on.doc"_s));
    connect(kopierenKnopf, &QPushButton::clicked, this, &ReportPreview::kopieren);
    QPushButton* exportieren = addKnopf(tr("Als Datei exportieren"), false);
    exportieren->setObjectName(u"exportierenKnopf"_s);
    exportieren->setIcon(symbolIcon(u"square.and.arrow.up"_s));
    Kit::setProminent(exportieren);
    connect(exportieren, &QPushButton::clicked, this, [this] {
        // An empty std::function would throw when called, so without an export action the click
        // does nothing.
        if (m_onExport)
            m_onExport();
    });
    QPushButton* schliessen = addKnopf(tr("Schließen"));
    schliessen->setObjectName(u"schliessenKnopf"_s);
    connect(schliessen, &QPushButton::clicked, this, &QDialog::reject);
}

QString ReportPreview::titel(bool intern)
{
    return intern ? tr("Status-Bericht (intern)") : tr("Status-Bericht (extern)");
}

void ReportPreview::kopieren()
{
    // One plain-text item, nothing else: a new clipboard content replaces all formats.
    auto* inhalt = new QMimeData;
    inhalt->setText(m_text);
    // The clipboard takes ownership of the object, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(inhalt);
}

} // namespace kx
