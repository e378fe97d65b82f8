#pragma once

#include "model/PersonLinker.h"
#include "planning/Uebersichtszahlen.h"

#include <QPointer>
#include <QTextLayout>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

namespace kx {

class PersonLinkKontext;
class PersonQuickView;

// The rows of the decision log, painted instead of built as one label each,
// so a log of hundreds of decisions shows at once: the meeting's date in a
// narrow column, then the decision with every person mention as a link. A
// click on a mention, or Tab to it and Return, opens the person's quick
// card. The text is shown as written, line breaks kept.
class EntscheidungsListe : public QWidget {
    Q_OBJECT
public:
    explicit EntscheidungsListe(PersonLinkKontext& kontext, QWidget* parent = nullptr);
    ~EntscheidungsListe() override;

    void setZeilen(const std::vector<Uebersichtszahlen::Entscheidung>& zeilen);
    std::size_t anzahl() const { return m_zeilen.size(); }
    // The shown date and decision of a row.
    const QString& datum(std::size_t zeile) const { return m_zeilen[zeile].datum; }
    const QString& text(std::size_t zeile) const { return m_zeilen[zeile].eintrag.text; }
    const std::vector<PersonLinker::Verweis>& verweise(std::size_t zeile) const { return verweiseVon(m_zeilen[zeile]); }
    // Where a mention's first line is painted, in this widget's coordinates.
    QRect verweisFlaeche(std::size_t zeile, std::size_t verweis) const;
    // The card opened by the last activated mention, while it is open.
    PersonQuickView* karte() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int breite) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    struct Zeile {
        Uebersichtszahlen::Entscheidung eintrag;
        QString datum;
        // Found when the row is first painted or asked for.
        mutable std::optional<std::vector<PersonLinker::Verweis>> verweise;
        bool umbruch = false; // holds a line break of its own
        // Measured once: the width of the decision on one line; rows that fit
        // need no layout to know their height.
        mutable std::optional<qreal> einzeilig;
        // Laid out lazily, for the width it was laid out at.
        mutable std::unique_ptr<QTextLayout> layout;
        mutable int layoutBreite = -1;
        mutable int y = 0;
        mutable int hoehe = 0;
    };
    // A mention by row and position in that row's list.
    struct Stelle {
        std::size_t zeile = 0;
        std::size_t verweis = 0;
        bool operator==(const Stelle&) const = default;
    };

    void verlinken();
    const std::vector<PersonLinker::Verweis>& verweiseVon(const Zeile& zeile) const;
    void neuAuslegen();
    void auslegen(int breite) const;
    const QTextLayout& layoutFuer(const Zeile& zeile, int breite) const;
    int textBreite(int breite) const;
    int textLinks() const;
    std::optional<Stelle> stelleBei(QPoint punkt) const;
    std::vector<Stelle> alleStellen() const;
    void fokusZeigen();
    void oeffnen(const Stelle& stelle);

    PersonLinkKontext& m_kontext;
    // The patterns the rows' mentions were found with; fetched with the first.
    mutable std::shared_ptr<const PersonLinker::Muster> m_muster;
    std::vector<Zeile> m_zeilen;
    // Laid out lazily for one width; -1 when stale.
    mutable int m_breite = -1;
    mutable int m_hoehe = 0;
    std::optional<Stelle> m_gedrueckt;
    std::optional<Stelle> m_fokus;
    QPointer<PersonQuickView> m_karte;
};

} // namespace kx
