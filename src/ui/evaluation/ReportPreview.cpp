#include "ui/evaluation/ReportPreview.h"

#include "ui/kit/Kit.h"
#include "ui/kit/RundeFlaeche.h"
#include "ui/kit/SymbolIcon.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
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
    : QDialog(parent)
    , m_text(text)
    , m_onExport(std::move(onExport))
{
    setObjectName(u"berichtVorschau"_s);
    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);
    setFixedSize(blattBreite, blattHoehe);
    auto* stapel = new QVBoxLayout(this);
    stapel->setContentsMargins(Kit::margins(Kit::space::section));
    stapel->setSpacing(Kit::space::card);

    auto* kopf = new QHBoxLayout;
    kopf->setSpacing(Kit::space::medium);
    auto* symbol = new QLabel;
    const QFont titelSchrift = Kit::bold(Kit::font(Kit::Text::title3));
    const int groesse = QFontMetrics(titelSchrift).height();
    symbol->setPixmap(symbolPixmap(u"doc.badge.clock"_s, groesse, Kit::colour(Kit::Role::accent, palette()), devicePixelRatioF()));
    auto* ueberschrift = Kit::textLabel(title, Kit::Text::title3, this);
    ueberschrift->setObjectName(u"berichtTitel"_s);
    ueberschrift->setFont(titelSchrift);
    kopf->addWidget(symbol);
    kopf->addWidget(ueberschrift, 1);
    stapel->addLayout(kopf);

    // Plain text: the Markdown source is shown as written, never rendered.
    auto* flaeche = new RundeFlaeche(textFlaeche, Kit::radius::panel);
    auto* innen = new QVBoxLayout(flaeche);
    innen->setContentsMargins(Kit::margins(Kit::space::card));
    m_feld = new QPlainTextEdit;
    m_feld->setObjectName(u"berichtText"_s);
    m_feld->setPlainText(text);
    m_feld->setReadOnly(true);
    m_feld->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_feld->setFrameShape(QFrame::NoFrame);
    m_feld->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_feld->viewport()->setAutoFillBackground(false);
    m_feld->setStyleSheet(u"QPlainTextEdit { background: transparent; }"_s);
    innen->addWidget(m_feld);
    stapel->addWidget(flaeche, 1);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->setSpacing(Kit::space::medium);
    m_kopieren = new QPushButton(symbolIcon(u"doc.on.doc"_s), tr("Kopieren"));
    m_kopieren->setObjectName(u"kopierenKnopf"_s);
    m_kopieren->setAutoDefault(false);
    connect(m_kopieren, &QPushButton::clicked, this, &ReportPreview::kopieren);
    m_exportieren = new QPushButton(symbolIcon(u"square.and.arrow.up"_s), tr("Als Datei exportieren"));
    m_exportieren->setObjectName(u"exportierenKnopf"_s);
    m_exportieren->setAutoDefault(false);
    Kit::setProminent(m_exportieren);
    connect(m_exportieren, &QPushButton::clicked, this, [this] {
        if (m_onExport)
            m_onExport();
    });
    m_schliessen = new QPushButton(tr("Schließen"));
    m_schliessen->setObjectName(u"schliessenKnopf"_s);
    m_schliessen->setAutoDefault(false);
    connect(m_schliessen, &QPushButton::clicked, this, &QDialog::reject);
    knoepfe->addWidget(m_kopieren);
    knoepfe->addWidget(m_exportieren);
    knoepfe->addStretch(1);
    knoepfe->addWidget(m_schliessen);
    stapel->addLayout(knoepfe);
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
    QGuiApplication::clipboard()->setMimeData(inhalt);
}

} // namespace kx
