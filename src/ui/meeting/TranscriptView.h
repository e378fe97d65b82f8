#pragma once

#include "model/Segment.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace kx {

class AudioPlayer;
class SegmentRow;

// The transcript section of the meeting page: a header that folds it open
// and closed (one setting for all meetings), and one row per segment that
// plays the recording from its start and lights up while it plays. Rows
// are built only as they come into view, so a long meeting opens at once.
class TranscriptView : public QWidget {
    Q_OBJECT
public:
    // The user default that keeps the section open.
    static const QString offenKey;

    TranscriptView(AudioPlayer& audio, std::function<void(double)> playFrom, QWidget* parent = nullptr);

    // "%02d:%02d" of the whole seconds; minutes are not capped (3725.9 → 62:05).
    static QString timecode(double seconds);
    // One "mm:ss text" line per segment, joined by line feeds.
    static QString transcriptText(const std::vector<Segment>& segments);
    // A segment is current while it plays; one without length stays current from its start.
    static bool istAktuell(const Segment& segment, bool isPlaying, double currentTime);

    // Shows the stored segments; `hatAudio` says whether the rows can play.
    void zeigen(const std::vector<Segment>& segments, bool hatAudio);
    bool offen() const;


protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void umschalten();
    void uebernehmen(const std::vector<Segment>& segments);
    void markieren();
    // Builds rows down to a little below the visible area.
    void nachladen();
    void nachladenBald();
    QScrollArea* scrollArea();

    AudioPlayer& m_audio;
    std::function<void(double)> m_playFrom;
    QToolButton* m_kopf;
    QLabel* m_anzahl;
    QLabel* m_hinweis;
    QWidget* m_liste;
    QVBoxLayout* m_listenLayout;
    // Row i shows segment i; segments have no id, their place is their key.
    QList<SegmentRow*> m_rows;
    QList<QWidget*> m_bloecke; // the rows, in the chunks they were built in
    std::vector<Segment> m_segments;
    bool m_hatAudio = false;
    bool m_nachladenGeplant = false;
    QScrollArea* m_scroll = nullptr;
};

// One transcript line: time code and text; a click plays from its start.
class SegmentRow : public QAbstractButton {
    Q_OBJECT
public:
    SegmentRow(const Segment& segment, QWidget* parent = nullptr);
    void setSegment(const Segment& segment);
    void setAktuell(bool aktuell);
    bool aktuell() const { return m_aktuell; }
    const Segment& segment() const { return m_segment; }
    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void faerben();

    Segment m_segment;
    QLabel* m_zeit;
    QLabel* m_text;
    bool m_aktuell = false;
};

} // namespace kx
