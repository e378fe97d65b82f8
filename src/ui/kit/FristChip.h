#pragma once

#include "ui/kit/Kapsel.h"

#include <QDateTime>

namespace kx {

// A due date as day and month; red once the date lies before today. The
// test uses the clock at the moment of drawing, and the chip is drawn again
// on a new day.
class FristChip : public Kapsel {
    Q_OBJECT
public:
    explicit FristChip(const QDateTime& datum, QWidget* parent = nullptr);

    // Earlier than the midnight that begins today in the local time zone.
    static bool ueberfaellig(const QDateTime& datum, const QDateTime& jetzt);
    bool ueberfaellig() const;
    // The date as the chip writes it.
    static QString text(const QDateTime& datum);

protected:
    void vorDemZeichnen() override;

private:
    QDateTime m_datum;
    // The date's text, made again only for another interface language:
    // layouts measure the chip many times.
    QString m_text;
    QString m_textSprache;
};

} // namespace kx
