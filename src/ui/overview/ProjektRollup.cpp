#include "ui/overview/ProjektRollup.h"

#include "base/Clock.h"
#include "base/Tageswechsel.h"
#include "planning/SkillEngpass.h"
#include "planning/Uebersichtszahlen.h"
#include "stores/PersonStore.h"
#include "stores/ProjectStore.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/GekuerzteZeile.h"
#include "ui/kit/SectionCard.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/kit/ZahlText.h"
#include "ui/overview/UebersichtKit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace kx {

using namespace UebersichtKit;

namespace {

QProgressBar* rollupGateBalken(int fertig, int gesamt)
{
    auto* balken = new QProgressBar;
    balken->setRange(0, std::max(1, gesamt));
    balken->setValue(fertig);
    balken->setTextVisible(false);
    balken->setFixedHeight(6);
    QPalette pal = balken->palette();
    pal.setColor(QPalette::Highlight, Kit::colour(Kit::Role::green, pal));
    balken->setPalette(pal);
    return balken;
}

// A flat button whose text wraps under itself in a narrow column; the
// style's own button text never wraps.
class UmbruchKnopf : public QToolButton {
public:
    using QToolButton::QToolButton;

    QSize sizeHint() const override { return groesse(fontMetrics().horizontalAdvance(text())); }
    QSize minimumSizeHint() const override
    {
        int wort = 0;
        for (const QString& w : text().split(u' ', Qt::SkipEmptyParts))
            wort = std::max(wort, fontMetrics().horizontalAdvance(w));
        return groesse(wort);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int breite) const override { return std::max(iconSize().height(), textHoehe(breite - vorText() - rand)) + 2 * rand; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionToolButton opt;
        initStyleOption(&opt);
        opt.text.clear();
        opt.icon = QIcon();
        painter.drawComplexControl(QStyle::CC_ToolButton, opt);
        const QSize bild = iconSize();
        painter.drawPixmap(rand, rand, icon().pixmap(bild, devicePixelRatioF(), isEnabled() ? QIcon::Normal : QIcon::Disabled));
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(QRect(vorText(), rand, width() - vorText() - rand, height() - 2 * rand),
                         Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text());
    }

private:
    static constexpr int rand = 3;
    int vorText() const { return rand + iconSize().width() + Kit::space::small; }
    int textHoehe(int breite) const
    {
        return fontMetrics().boundingRect(QRect(0, 0, std::max(1, breite), 0), Qt::TextWordWrap, text()).height();
    }
    QSize groesse(int textBreite) const
    {
        // One pixel more: the advance is rounded, the wrapped drawing is not.
        const int b = vorText() + textBreite + rand + 1;
        return {b, heightForWidth(b)};
    }
};

bool rollupZaehlt(const ProjektAufgabe& a)
{
    return a.art != ProjektAufgabe::Art::topic;
}

QWidget* rollupGateZeile(const Project& p, const Arbeitspool::GateKritikalitaet& k, bool nurPruefen,
                         const std::function<void(const QUuid&)>& abschluss)
{
    // Name and figures share a line where there is room, the figures at its
    // right end so the bars of all gates line up; in a narrow column the
    // figures go onto a line of their own and a long name ends in "…".
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("rollupGate"));
    auto* fluss = new FlowLayout(w, Kit::space::medium);
    fluss->setContentsMargins({});
    fluss->setZeileFuellen(true);
    auto* kopf = new QWidget;
    auto* reihe = new QHBoxLayout(kopf);
    reihe->setContentsMargins({});
    reihe->setSpacing(Kit::space::medium);
    QLabel* siegel = k.gate.freigegeben ? symbol(QStringLiteral("checkmark.seal.fill"), Kit::Text::callout, Kit::Role::green)
                                        : symbol(QStringLiteral("seal"), Kit::Text::callout, Kit::Role::secondary);
    siegel->setObjectName(k.gate.freigegeben ? QStringLiteral("siegelFrei") : QStringLiteral("siegelOffen"));
    reihe->addWidget(siegel);
    auto* name = new GekuerzteZeile;
    name->setObjectName(QStringLiteral("gateName"));
    name->setFont(Kit::font(Kit::Text::callout));
    Kit::setTextRole(name, Kit::Role::primary);
    name->setVoll(k.gate.name);
    reihe->addWidget(name, 1);
    fluss->addWidget(kopf);
    auto* zahlen = new QWidget;
    zahlen->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    kopf->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    reihe = new QHBoxLayout(zahlen);
    reihe->setContentsMargins({});
    reihe->setSpacing(Kit::space::medium);
    reihe->addStretch(1);
    fluss->addWidget(zahlen);

    int gesamt = 0;
    int fertig = 0;
    for (const ProjektAufgabe& a : p.aufgaben)
        if (rollupZaehlt(a) && a.gateId == k.gate.id) {
            ++gesamt;
            fertig += a.status == ProjektAufgabeStatus::abgenommen;
        }
    if (gesamt > 0) {
        QProgressBar* balken = rollupGateBalken(fertig, gesamt);
        balken->setObjectName(QStringLiteral("gateBalken"));
        balken->setFixedWidth(90);
        reihe->addWidget(balken);
        QLabel* zahl = text(QStringLiteral("%1/%2").arg(fertig).arg(gesamt), Kit::Text::caption, Kit::Role::secondary);
        zahl->setObjectName(QStringLiteral("gateZahl"));
        zahl->setFont(Kit::monospaced(zahl->font()));
        // A fixed column, so the bars of all gates line up.
        zahl->setMinimumWidth(zahl->fontMetrics().horizontalAdvance(QStringLiteral("000/000")));
        zahl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        reihe->addWidget(zahl);
    }

    const AmpelLook look = ampelLook(k.ampel);
    QLabel* licht = symbol(look.symbol, Kit::Text::callout, look.farbe);
    licht->setObjectName(QStringLiteral("gateAmpel"));
    licht->setToolTip(Arbeitspool::uiLabel(k.ampel) + QStringLiteral(" · ") + ProjektRollup::ampelHilfe(k));
    licht->setAccessibleName(Arbeitspool::uiLabel(k.ampel));
    reihe->addWidget(licht);
    if (k.pufferAT) {
        QLabel* at = text(QString::number(*k.pufferAT) + ProjektRollup::tr(" AT"), Kit::Text::caption, Kit::Role::secondary);
        at->setObjectName(QStringLiteral("gatePuffer"));
        at->setFont(Kit::monospaced(at->font()));
        at->setMinimumWidth(at->fontMetrics().horizontalAdvance(QStringLiteral("000 AT")));
        at->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        reihe->addWidget(at);
    }
    // The button's column is kept for released gates too, so the bars line up.
    auto* ende = new QWidget;
    ende->setFixedWidth(ende->fontMetrics().horizontalAdvance(ProjektRollup::tr("Abschließen …")) + 4 * Kit::space::medium);
    auto* endeReihe = new QHBoxLayout(ende);
    endeReihe->setContentsMargins({});
    reihe->addWidget(ende);
    if (!k.gate.freigegeben) {
        auto* knopf = new QToolButton;
        knopf->setObjectName(QStringLiteral("gateKnopf"));
        knopf->setAutoRaise(true);
        knopf->setText(nurPruefen ? ProjektRollup::tr("Prüfen …") : ProjektRollup::tr("Abschließen …"));
        knopf->setFont(Kit::font(Kit::Text::caption));
        const QUuid id = k.gate.id;
        QObject::connect(knopf, &QToolButton::clicked, w, [abschluss, id] {
            if (abschluss)
                abschluss(id);
        });
        endeReihe->addWidget(knopf);
    }
    return w;
}

} // namespace

ProjektRollup::ProjektRollup(UebersichtUmgebung umgebung, QWidget* parent)
    : QWidget(parent)
    , m_u(std::move(umgebung))
    , m_karte(new SectionCard(tr("Projekt-Rollup"), QStringLiteral("gauge.with.needle"),
                              tr("Grün zählt erst bei „abgenommen“ — nicht bei „fertig gemeldet“.")))
{
    setObjectName(QStringLiteral("projektRollup"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(m_karte);
    connect(&m_u.projects, &ProjectStore::projectsChanged, this, &ProjektRollup::projektPruefen);
    connect(&m_u.personen, &PersonStore::poolChanged, this, &ProjektRollup::neuBauen);
    connect(new Tageswechsel(this), &Tageswechsel::neuerTag, this, &ProjektRollup::neuBauen);
    projektPruefen();
}

QString ProjektRollup::ampelHilfe(const Arbeitspool::GateKritikalitaet& k)
{
    QString s = tr("Rest %1 PT").arg(ZahlText::fest(k.restPT, 1));
    if (k.ratio)
        s += tr(" · Ratio %1").arg(ZahlText::fest(*k.ratio, 2));
    if (k.gepflegt < k.gesamt)
        s += tr(" · %1 Aufgabe(n) ohne Aufwand").arg(k.gesamt - k.gepflegt);
    return s;
}

void ProjektRollup::projektPruefen()
{
    RecordList<Project>::Ptr jetzt = m_u.projects.geteilt(m_u.projectId);
    if (jetzt && jetzt == m_gesehen)
        return;
    m_gesehen = std::move(jetzt);
    neuBauen();
}

void ProjektRollup::neuBauen()
{
    if (m_inhalt)
        UebersichtKit::weg(m_inhalt);
    m_inhalt = new QWidget;
    m_karte->inhalt()->addWidget(m_inhalt);
    auto* stapel = new QVBoxLayout(m_inhalt);
    stapel->setContentsMargins({});
    stapel->setSpacing(Kit::space::large);
    const Project* p = m_u.projects.project(m_u.projectId);
    if (!p)
        return;

    const Uebersichtszahlen::Rollup r = Uebersichtszahlen::rollup(*p);
    auto* fortschritt = new QHBoxLayout;
    fortschritt->setSpacing(Kit::space::large);
    QProgressBar* balken = rollupGateBalken(r.abgenommen, r.gesamt);
    balken->setObjectName(QStringLiteral("abnahmeBalken"));
    fortschritt->addWidget(balken, 1);
    QLabel* zahl = text(QStringLiteral("%1/%2").arg(r.abgenommen).arg(r.gesamt) + tr(" abgenommen"), Kit::Text::caption,
                        Kit::Role::secondary);
    zahl->setObjectName(QStringLiteral("abnahmeText"));
    zahl->setFont(Kit::monospaced(zahl->font()));
    fortschritt->addWidget(zahl);
    stapel->addLayout(fortschritt);

    if (r.wartend > 0) {
        QLabel* warten = text(QString::number(r.wartend) + tr(" Aufgabe(n) warten auf Test/Abnahme."), Kit::Text::caption,
                              Kit::Role::teal, true);
        warten->setObjectName(QStringLiteral("wartend"));
        stapel->addWidget(warten);
    }
    const bool nurPruefen = !p->darfStrukturAendern();
    for (const auto& k : Arbeitspool::kritikalitaet(*p, m_u.personen.personen(), Date::now()))
        stapel->addWidget(rollupGateZeile(*p, k, nurPruefen, m_u.onGateAbschluss));

    double stunden = 0;
    for (const Taetigkeit& t : p->zeitEingang)
        stunden += t.stunden;
    if (stunden > 0) {
        auto* zeit = new UmbruchKnopf;
        zeit->setObjectName(QStringLiteral("zeitOhneAufgabe"));
        zeit->setAutoRaise(true);
        QSizePolicy politik(QSizePolicy::Preferred, QSizePolicy::Preferred);
        politik.setHeightForWidth(true);
        zeit->setSizePolicy(politik);
        zeit->setIcon(symbolIcon(QStringLiteral("stopwatch")));
        zeit->setText(ZahlText::fest(stunden, 1) + tr(" h erfasste Zeit ohne Aufgabe — zählt noch nicht in die Planung"));
        zeit->setFont(Kit::font(Kit::Text::caption));
        Kit::setTextRole(zeit, Kit::Role::orange);
        connect(zeit, &QToolButton::clicked, this, [this] {
            if (m_u.onZeitEingang)
                m_u.onZeitEingang();
        });
        stapel->addWidget(zeit, 0, Qt::AlignLeft);
    }
    const QStringList saetze = Arbeitspool::eskalationen(*p, m_u.personen.personen(), m_u.personen.skills(), Date::now());
    if (!saetze.isEmpty()) {
        auto* liste = new QVBoxLayout;
        liste->setSpacing(Kit::space::capsuleGap);
        liste->setContentsMargins(0, Kit::space::tiny, 0, 0);
        for (const QString& satz : saetze) {
            auto* zeile = new QHBoxLayout;
            zeile->setSpacing(Kit::space::small);
            zeile->addWidget(symbol(QStringLiteral("exclamationmark.triangle.fill"), Kit::Text::caption, Kit::Role::red), 0, Qt::AlignTop);
            QLabel* l = text(satz, Kit::Text::caption, Kit::Role::primary, true);
            l->setObjectName(QStringLiteral("rollupEskalation"));
            zeile->addWidget(l, 1);
            liste->addLayout(zeile);
        }
        stapel->addLayout(liste);
    }
}

} // namespace kx
