#pragma once

#include "base/Date.h"
#include "model/ProjektAufgabe.h"
#include "model/ProjektGate.h"
#include "model/Session.h"

#include <QDate>
#include <QString>
#include <QUuid>

#include <optional>
#include <span>
#include <vector>

namespace kx {

// One row of the Gantt chart: a dated task of the project or a dated action
// item of one of its meetings that was not taken over into a task.
struct ZeitleistenZeile {
    QString id;
    QString title;
    std::optional<QString> owner;
    QDate start; // first day of the bar
    QDate end;   // the due day
    bool done = false;
    bool isMilestone = false;
    std::optional<QUuid> aufgabeId;
    std::optional<QString> sessionId;
};

// A meeting's marker in the lane above the rows.
struct ZeitleistenMeeting {
    QString sessionId;
    QString titel;
    QDate tag;
};

// A gate's target date in the lane above the rows.
struct ZeitleistenGate {
    QString name;
    QString kurzname;
    QDate tag;
    bool freigegeben = false;
};

// Rows, date range and scale of the timeline, computed once from the meetings,
// tasks and gates of a project and the local day of today. Every day here is a
// local calendar day in the years 1 to 9999; the horizontal positions are
// points from the first day of the axis.
class Zeitleiste {
public:
    static constexpr double dayWidth = 26;
    static constexpr double rowHeight = 34;
    static constexpr double kopfHoehe = 16;  // the row of week labels
    static constexpr double laneHoehe = 14;  // the meetings lane
    static constexpr double textRaum = 320;  // room right of the axis for the last row's text
    static constexpr double montagAbstand = 34; // a Monday this close to today gets no label

    Zeitleiste() = default;
    static Zeitleiste berechnen(std::span<const Session* const> meetings, std::span<const ProjektAufgabe> aufgaben,
                                std::span<const ProjektGate> gates, const QDate& heute);

    // The local calendar day of an instant, held to the years 1 to 9999.
    static QDate tagVon(const Date& instant);
    // The first word of a gate's name, cut to 6 characters.
    static QString shortGateName(const QString& name);

    const std::vector<ZeitleistenZeile>& items() const { return m_items; }
    const std::vector<ZeitleistenMeeting>& meetings() const { return m_meetings; }
    const std::vector<ZeitleistenGate>& gates() const { return m_gates; }
    const QDate& heute() const { return m_heute; }
    const QDate& rangeFrom() const { return m_von; }
    const QDate& rangeTo() const { return m_bis; }
    bool leer() const { return m_items.empty(); }

    double x(const QDate& tag) const;
    double axisWidth() const;
    // The chart's full size: header, lane and rows, the axis and the text room.
    double breite() const { return axisWidth() + textRaum; }
    double hoehe() const { return kopfHoehe + laneHoehe + rowHeight * double(m_items.size()); }
    // The top of a row, and the row under a height (none outside the rows).
    static double zeilenOben(std::size_t zeile) { return kopfHoehe + laneHoehe + rowHeight * double(zeile); }
    std::optional<std::size_t> zeileBei(double y) const;

    // The Mondays of the axis from `von` to `bis` (both included), found
    // without walking the whole range.
    std::vector<QDate> montage(const QDate& von, const QDate& bis) const;
    std::vector<QDate> montage() const { return montage(m_von, m_bis); }
    // Whether a Monday of the axis carries its date in the header.
    bool montagBeschriftet(const QDate& montag) const;
    // The first and last day whose cell touches the horizontal span [links, rechts).
    std::pair<QDate, QDate> tageIn(double links, double rechts) const;

    bool ueberfaellig(const ZeitleistenZeile& zeile) const;
    double balkenBreite(const ZeitleistenZeile& zeile) const;
    // Left edge of a row's line-up: the bar, or the diamond 8 points earlier.
    double zeilenEinzug(const ZeitleistenZeile& zeile) const;

private:
    std::vector<ZeitleistenZeile> m_items;
    std::vector<ZeitleistenMeeting> m_meetings;
    std::vector<ZeitleistenGate> m_gates;
    QDate m_heute;
    QDate m_von;
    QDate m_bis;
};

} // namespace kx
