#pragma once

#include "ai/SearchService.h"

#include <QAbstractButton>

namespace kx {

// One hit of the search window: a flat button over the whole row with the
// kind's symbol, title and date on one line, the excerpt on at most two
// lines below, and a chevron. Long texts are elided, never cut.
class SearchHitRow : public QAbstractButton {
    Q_OBJECT
public:
    explicit SearchHitRow(SearchHit hit, QWidget* parent = nullptr);

    const SearchHit& hit() const { return m_hit; }
    // A kept row takes the hit of a later search of the same record.
    void setHit(SearchHit hit);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int breite) const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void beschreiben();
    QFont titelSchrift() const;
    QFont kleineSchrift() const;
    void zeichneAuszug(QPainter& painter, const QRect& rahmen) const;
    int textBreite(int breite) const;
    // One or two lines: as many as the excerpt takes at this width.
    int auszugZeilenBei(int breite) const;

    SearchHit m_hit;
};

} // namespace kx
