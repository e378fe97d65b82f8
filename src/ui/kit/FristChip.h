#pragma once

#include "ui/kit/Kapsel.h"

#include <QDateTime>

namespace kx {

// A due date as day and month; red once the date lies before today. The
// chip reads the clock when made and again at each day change, never while
// it is painted: a change there would schedule the next paint.
class FristChip : public Kapsel {
    Q_OBJECT
public:
    explicit FristChip(const QDateTime& datum, QWidget* parent = nullptr);

    // Earlier than the midnight that begins today in the local time zone.
    static bool ueberfaellig(const QDateTime& datum, const QDateTime& jetzt);
    bool ueberfaellig() const;
    // The date as the chip writes it.
    static QString text(const QDateTime& datum);

private:
    void auffrischen();

    QDateTime m_datum;
};

} // namespace kx
