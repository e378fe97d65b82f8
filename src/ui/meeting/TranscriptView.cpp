#include "ui/meeting/TranscriptView.h"

#include "base/UserDefaults.h"
#include "meetings/AudioPlayer.h"
#include "ui/kit/Kit.h"
#include "ui/kit/KlickFlaeche.h"
#include "ui/kit/SymbolIcon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace kx {

namespace {

// Rows built beyond the visible area, so scrolling finds them ready.
constexpr int vorrat = 60;

} // namespace

const QString TranscriptView::offenKey = QStringLiteral("transkriptOffen");

QString TranscriptView::timecode(double seconds)
{
    const qint64 s = seconds > 0 ? qint64(seconds) : 0;
    return QString::asprintf("%02lld:%02lld", s / 60, s % 60);
}

QString TranscriptView::transcriptText(const std::vector<Segment>& segments)
{
    QStringList zeilen;
    zeilen.reserve(qsizetype(segments.size()));
    for (const Segment& seg : segments)
        zeilen << timecode(seg.start) + u' ' + seg.text;
    return zeilen.join(u'\n');
}

bool TranscriptView::istAktuell(const Segment& segment, bool isPlaying, double currentTime)
{
    return isPlaying && segment.start <= currentTime && (currentTime < segment.end || segment.end <= segment.start);
}

TranscriptView::TranscriptView(AudioPlayer& audio, std::function<void(double)> playFrom, QWidget* parent)
    : QWidget(parent)
    , m_audio(audio)
    , m_playFrom(std::move(playFrom))
    , m_kopf(new QToolButton(this))
    , m_anzahl(new QLabel(this))
    , m_hinweis(new QLabel(tr("· zum Anhören auf eine Zeile tippen"), this))
    , m_liste(new QWidget(this))
    , m_listenLayout(new QVBoxLayout(m_liste))
{
    // The chevron is the button; a click anywhere on the header line folds too.
    m_kopf->setObjectName(QStringLiteral("transkriptKopf"));
    m_hinweis->setObjectName(QStringLiteral("transkriptHinweis"));
    m_kopf->setAutoRaise(true);
    m_kopf->setAccessibleName(tr("Transkript"));
    m_kopf->setCursor(Qt::PointingHandCursor);
    const QFont titelSchrift = Kit::bold(Kit::font(Kit::Text::title3, font()));
    auto* symbol = new QLabel(this);
    const int px = QFontMetrics(titelSchrift).height();
    symbol->setPixmap(symbolPixmap(QStringLiteral("waveform"), px, Kit::colour(Kit::Role::primary, palette()),
                                   devicePixelRatioF()));
    auto* titel = new QLabel(tr("Transkript"), this);
    titel->setFont(titelSchrift);
    for (QLabel* l : {m_anzahl, m_hinweis}) {
        l->setFont(Kit::font(Kit::Text::caption, font()));
        Kit::setTextRole(l, Kit::Role::secondary);
    }
    for (QLabel* l : {symbol, titel, m_anzahl, m_hinweis}) {
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
    }
    auto* kopfZeile = new QHBoxLayout;
    kopfZeile->setSpacing(Kit::space::row);
    kopfZeile->addWidget(m_kopf);
    kopfZeile->addWidget(symbol);
    kopfZeile->addWidget(titel);
    kopfZeile->addWidget(m_anzahl);
    kopfZeile->addWidget(m_hinweis);
    kopfZeile->addStretch(1);
    m_listenLayout->setContentsMargins({});
    m_listenLayout->setSpacing(0);
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, Kit::space::small, 0, 0);
    spalte->setSpacing(Kit::space::small);
    spalte->addLayout(kopfZeile);
    spalte->addWidget(m_liste);

    connect(m_kopf, &QToolButton::clicked, this, &TranscriptView::umschalten);
    connect(&m_audio, &AudioPlayer::currentTimeChanged, this, &TranscriptView::markieren);
    connect(&m_audio, &AudioPlayer::isPlayingChanged, this, &TranscriptView::markieren);
    connect(&UserDefaults::shared(), &UserDefaults::changed, this, [this](const QString& key) {
        if (key == offenKey)
            zeigen(m_segments, m_hatAudio);
    });
}

bool TranscriptView::offen() const
{
    return UserDefaults::shared().boolValue(offenKey, true);
}

void TranscriptView::umschalten()
{
    UserDefaults::shared().setBool(offenKey, !offen());
}

void TranscriptView::zeigen(const std::vector<Segment>& segments, bool hatAudio)
{
    const bool offen = this->offen();
    m_kopf->setIcon(symbolIcon(offen ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right")));
    m_anzahl->setText(QString::number(segments.size()));
    m_hinweis->setVisible(offen && hatAudio);
    m_liste->setVisible(offen);
    if (segments != m_segments)
        uebernehmen(segments);
    m_hatAudio = hatAudio;
    for (SegmentRow* row : std::as_const(m_rows))
        row->setEnabled(hatAudio);
    nachladen();
    markieren();
    // Where the list stands is known only once the page is laid out.
    nachladenBald();
}

// A changed transcript keeps the rows of its places: a segment that changed
// is shown in its row, rows past the new end go, new ones come as seen.
void TranscriptView::uebernehmen(const std::vector<Segment>& segments)
{
    const qsizetype bleiben = std::min(m_rows.size(), qsizetype(segments.size()));
    for (qsizetype i = 0; i < bleiben; ++i)
        if (m_rows[i]->segment() != segments[std::size_t(i)])
            m_rows[i]->setSegment(segments[std::size_t(i)]);
    for (qsizetype i = bleiben; i < m_rows.size(); ++i) {
        m_rows[i]->hide();
        m_rows[i]->deleteLater();
    }
    m_rows.resize(bleiben);
    // Blocks left without a row go too.
    while (!m_bloecke.isEmpty() && (m_rows.isEmpty() || !m_bloecke.last()->isAncestorOf(m_rows.last()))) {
        m_bloecke.last()->hide();
        m_bloecke.takeLast()->deleteLater();
    }
    m_segments = segments;
}

QScrollArea* TranscriptView::scrollArea()
{
    if (m_scroll)
        return m_scroll;
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(w)) {
            m_scroll = area;
            area->viewport()->installEventFilter(this);
            connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, &TranscriptView::nachladen);
            connect(area->verticalScrollBar(), &QScrollBar::rangeChanged, this, &TranscriptView::nachladenBald);
            connect(area, &QObject::destroyed, this, [this] { m_scroll = nullptr; });
            break;
        }
    }
    return m_scroll;
}

void TranscriptView::nachladen()
{
    if (!offen() || m_rows.size() >= qsizetype(m_segments.size()))
        return;
    // The bottom of what is on screen, in the list's coordinates; a row is at
    // least one line high, so this many rows always fill it.
    QWidget* sicht = scrollArea() ? m_scroll->viewport() : window();
    const int unten = m_liste->mapFrom(sicht, QPoint(0, sicht->height())).y();
    int zeile = QFontMetrics(font()).lineSpacing() + 2 * Kit::space::tiny;
    // Rows already laid out tell their real height (wrapped lines, larger type).
    if (!m_rows.isEmpty()) {
        const int bisher = m_rows.last()->mapTo(m_liste, QPoint(0, m_rows.last()->height())).y();
        zeile = std::max(zeile, int(bisher / m_rows.size()));
    }
    const qsizetype bedarf = std::min(qsizetype(m_segments.size()), qsizetype(std::max(0, unten) / zeile + vorrat));
    if (bedarf <= m_rows.size())
        return;
    const double jetzt = m_audio.currentTime();
    const bool spielt = m_audio.isPlaying();
    // New rows go into a block that is shown once as a whole: rows added one by
    // one to the shown list would each lay out the whole list again.
    auto* block = new QWidget;
    auto* spalte = new QVBoxLayout(block);
    spalte->setContentsMargins({});
    spalte->setSpacing(0);
    for (qsizetype i = m_rows.size(); i < bedarf; ++i) {
        const Segment& seg = m_segments[std::size_t(i)];
        auto* row = new SegmentRow(seg, block);
        row->setEnabled(m_hatAudio);
        row->setAktuell(istAktuell(seg, spielt, jetzt));
        connect(row, &QAbstractButton::clicked, this, [this, row] { m_playFrom(row->segment().start); });
        spalte->addWidget(row);
        m_rows << row;
    }
    m_listenLayout->addWidget(block);
    m_bloecke << block;
}

void TranscriptView::nachladenBald()
{
    if (m_nachladenGeplant)
        return;
    m_nachladenGeplant = true;
    QTimer::singleShot(0, this, [this] {
        m_nachladenGeplant = false;
        nachladen();
    });
}

void TranscriptView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    nachladenBald();
}

bool TranscriptView::eventFilter(QObject* watched, QEvent* event)
{
    if (m_scroll && watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        nachladenBald();
    else if (event->type() == QEvent::MouseButtonRelease && qobject_cast<QLabel*>(watched)
             && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        m_kopf->click();
    return QWidget::eventFilter(watched, event);
}

void TranscriptView::markieren()
{
    for (SegmentRow* row : std::as_const(m_rows))
        row->setAktuell(istAktuell(row->segment(), m_audio.isPlaying(), m_audio.currentTime()));
}

SegmentRow::SegmentRow(const Segment& segment, QWidget* parent)
    : QAbstractButton(parent)
    , m_segment(segment)
    , m_zeit(new QLabel(TranscriptView::timecode(segment.start), this))
    , m_text(new QLabel(segment.text, this))
{
    setAccessibleName(m_zeit->text() + u' ' + segment.text);
    m_zeit->setFont(Kit::monospaced(Kit::font(Kit::Text::caption, font())));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    for (QLabel* l : {m_zeit, m_text})
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* reihe = new QHBoxLayout(this);
    reihe->setContentsMargins(Kit::space::row, Kit::space::tiny, Kit::space::row, Kit::space::tiny);
    reihe->setSpacing(Kit::space::medium);
    reihe->addWidget(m_zeit, 0, Qt::AlignTop);
    reihe->addWidget(m_text, 1);
    faerben();
}

void SegmentRow::setSegment(const Segment& segment)
{
    m_segment = segment;
    m_zeit->setText(TranscriptView::timecode(segment.start));
    m_text->setText(segment.text);
    setAccessibleName(m_zeit->text() + u' ' + segment.text);
}

QSize SegmentRow::sizeHint() const
{
    return layout()->sizeHint();
}

void SegmentRow::setAktuell(bool aktuell)
{
    // Called for every built row five times a second while playing: only a change repaints.
    if (aktuell != m_aktuell) {
        m_aktuell = aktuell;
        faerben();
    }
}

void SegmentRow::faerben()
{
    // The colours of the enabled row, also while it is disabled.
    QPalette aktiv = palette();
    aktiv.setCurrentColorGroup(QPalette::Active);
    const QColor zweit = Kit::colour(Kit::Role::secondary, aktiv);
    // A label in a button draws in the button's text role; the time keeps
    // its colour in every state, the text only turns secondary without audio:
    // readable, not the style's disabled grey.
    const auto faerbe = [](QLabel* label, std::initializer_list<QPalette::ColorGroup> gruppen, const QColor& farbe) {
        QPalette p = label->palette();
        for (const auto gruppe : gruppen)
            for (const auto rolle : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                p.setColor(gruppe, rolle, farbe);
        label->setPalette(p);
    };
    faerbe(m_zeit, {QPalette::Active, QPalette::Inactive, QPalette::Disabled},
           m_aktuell ? Kit::colour(Kit::Role::accent, aktiv) : zweit);
    faerbe(m_text, {QPalette::Disabled}, zweit);
    update();
}

void SegmentRow::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    // A theme switch recolours the row as if it were built anew.
    if (event->type() == QEvent::PaletteChange)
        faerben();
}

void SegmentRow::keyPressEvent(QKeyEvent* event)
{
    if (!KlickFlaeche::eingabeKlickt(*this, event))
        QAbstractButton::keyPressEvent(event);
}

void SegmentRow::paintEvent(QPaintEvent*)
{
    if (!m_aktuell)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath pfad;
    pfad.addRoundedRect(QRectF(rect()), Kit::radius::choice, Kit::radius::choice);
    p.fillPath(pfad, Kit::withAlpha(Kit::colour(Kit::Role::accent, palette()), Kit::alpha::chip));
}

} // namespace kx
