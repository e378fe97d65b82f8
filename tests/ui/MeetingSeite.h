/*
 * Gives the tests typed access to the parts of a meeting page by looking them up under their
 * object names. The accessors for the page go through one lookup that reports a missing part as a
 * test failure, while those for the transcript search inside the view and return null silently. A
 * final helper delivers pending updates, which has to happen between a change in a store and a
 * look at the page.
 */
#pragma once

// The parts of a meeting page, found by the names the page gives them.

#include "ui/kit/StatusBadge.h"
#include "ui/meeting/AnalysisEditor.h"
#include "ui/meeting/AudioPlayerView.h"
#include "ui/meeting/FlowCard.h"
#include "ui/meeting/MeetingAktionen.h"
#include "ui/meeting/RecordingCard.h"
#include "ui/meeting/SessionDetail.h"
#include "ui/meeting/TranscriptView.h"
#include "ui/meeting/WordProtokoll.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kx::ui_test {

// Name and type must both fit: a part with the right name but another class counts as missing. The
// failure is not fatal and null is returned, so a caller that uses the pointer directly relies on
// the part being there.
template<class T> T* teil(const SessionDetail& seite, const char* name)
{
    T* t = seite.findChild<T*>(QString::fromLatin1(name));
    if (!t)
        ADD_FAILURE() << "the page has no part " << name;
    return t;
}

// The names below must equal the object names set by the page. A mismatch still compiles and shows
// up only when a test runs.
inline QLineEdit* titelFeld(const SessionDetail& s) { return teil<QLineEdit>(s, "meetingTitel"); }
inline QLabel* metaLabel(const SessionDetail& s) { return teil<QLabel>(s, "meetingMeta"); }
inline QLabel* aufnahmeHinweis(const SessionDetail& s) { return teil<QLabel>(s, "aufnahmeHinweis"); }
inline StatusBadge* badge(const SessionDetail& s) { return teil<StatusBadge>(s, "meetingStatus"); }
inline QToolButton* projektKnopf(const SessionDetail& s) { return teil<QToolButton>(s, "projektKnopf"); }
inline QMenu* projektMenu(const SessionDetail& s) { return teil<QMenu>(s, "projektMenu"); }
inline QToolButton* aktionenKnopf(const SessionDetail& s) { return teil<QToolButton>(s, "aktionenKnopf"); }
inline QMenu* aktionenMenu(const SessionDetail& s) { return teil<QMenu>(s, "aktionenMenu"); }
inline QPlainTextEdit* notizen(const SessionDetail& s) { return teil<QPlainTextEdit>(s, "notizen"); }
inline QWidget* aktionsZeile(const SessionDetail& s) { return teil<QWidget>(s, "aktionsZeile"); }
inline QPushButton* freieKnopf(const SessionDetail& s) { return teil<QPushButton>(s, "freieKnopf"); }
inline QPushButton* uebernahmeKnopf(const SessionDetail& s) { return teil<QPushButton>(s, "uebernahmeKnopf"); }
inline QToolButton* exportKnopf(const SessionDetail& s) { return teil<QToolButton>(s, "exportKnopf"); }
inline QMenu* exportMenu(const SessionDetail& s) { return teil<QMenu>(s, "exportMenu"); }
inline QLabel* freieHinweisLabel(const SessionDetail& s) { return teil<QLabel>(s, "freieHinweis"); }
inline FlowCard* flowCard(const SessionDetail& s) { return teil<FlowCard>(s, "ablauf"); }
inline QLabel* fehlerLabel(const SessionDetail& s) { return teil<QLabel>(s, "fehlerZeile"); }
inline AnalysisEditor* editor(const SessionDetail& s) { return teil<AnalysisEditor>(s, "auswertung"); }
inline RecordingCard* aufnahmeKarte(const SessionDetail& s) { return teil<RecordingCard>(s, "aufnahmeKarte"); }
inline AudioPlayerView* player(const SessionDetail& s) { return teil<AudioPlayerView>(s, "player"); }
inline TranscriptView* transkript(const SessionDetail& s) { return teil<TranscriptView>(s, "transkript"); }
inline QToolButton* transkriptKopf(const TranscriptView* t) { return t->findChild<QToolButton*>(QStringLiteral("transkriptKopf")); }
inline QLabel* transkriptHinweis(const TranscriptView* t) { return t->findChild<QLabel*>(QStringLiteral("transkriptHinweis")); }
// The transcript's rows built so far, in list order; a row that went is hidden until it is deleted.
inline QList<SegmentRow*> transkriptZeilen(const TranscriptView* t)
{
    QList<SegmentRow*> out;
    // isHidden() looks at the row's own state, whereas isVisible() would also depend on its
    // parents, so rows still count when the page around them is not on screen.
    for (SegmentRow* r : t->findChildren<SegmentRow*>())
        if (!r->isHidden())
            out << r;
    return out;
}
// Dereferenced at once, so the page must have this part.
inline MeetingAktionen& aktionen(const SessionDetail& s) { return *teil<MeetingAktionen>(s, "aktionen"); }
inline WordProtokoll* wordProtokoll(const SessionDetail& s) { return aktionen(s).wordProtokoll(); }

// The page follows its meeting once per turn of the event loop: lets that turn happen.
inline void folgenLassen()
{
    // Delivers what is already posted to objects of this thread and returns. It does not wait for
    // timers or network answers; tests wait for those with warteBis() or qWaitFor().
    QCoreApplication::sendPostedEvents();
}

} // namespace kx::ui_test
