#pragma once

#include "base/ZahlText.h"
#include "ui/kit/UngelesenerText.h"

#include <QLineEdit>
#include <QStringList>

#include <optional>
#include <utility>

namespace kx {

// A number field in the user's locale (decimal comma in German). It commits
// on Return or when it loses the focus (read by ZahlText::lesen, shown by
// ZahlText::kurz with at most `nachkomma` decimals), a unit it is in typed after
// the number or not: an empty field commits no value.
// Text that is no number commits nothing and is named at the field, with the
// number it may have meant ("1,5" in English: use 1.5); the field keeps the
// text while the user is in it and shows the stored value again once left,
// keeping the text for a sheet's accepting action to bring back (see
// UngelesenerText).
class ZahlFeld : public QLineEdit, public LesendesFeld {
    Q_OBJECT
public:
    // nachkomma: the most fraction digits shown; 0 reads whole numbers only.
    ZahlFeld(int nachkomma, const QString& platzhalter, QWidget* parent = nullptr);

    // Shows the stored value; left alone while the user is in it (Eingabeschutz).
    void setWert(const std::optional<double>& wert);
    const std::optional<double>& wert() const { return m_wert; }
    // Shows the locale's digit grouping (1.500,5); reading accepts it either way.
    void setGruppiert(bool gruppiert);
    // Takes only numbers from `von` to `bis`; one outside is named at the field like text that is no number.
    void setBereich(double von, double bis);
    // A field of hours also reads hours and minutes: "1:30" is 1.5.
    void setStunden();
    // The units the value is in ("€", "%", "h"): one typed after the number
    // is read away, so "850 €" is 850, also in its other words and language
    // ("3 Tage", "2 days", "1.5 hrs", "850 EUR", "50 Prozent"); a currency also before it
    // ("€850"), and an amount in whole euros as prices write it ("850,-").
    void setEinheiten(const QStringList& einheiten);
    // A text as this field reads it.
    ZahlText::Eingabe gelesen(const QString& text) const;
    // Whether the text reads, or typing on could still make it read ("2," before
    // its decimals, "1.5" before "1.500", "2,5 P" before its "T", "EU" before
    // "EUR 850"): a live check calls it wrong only when this is false.
    bool koennteLesen(const QString& text) const;
    // The text without a unit of the field typed before or after the number.
    QString ohneEinheit(const QString& text) const;

    // What the field says of a text that is no number.
    static QString keineZahl(const QString& text, const QLocale& locale, int nachkomma);

    // Whether the text shown reads as a number in range, or is empty.
    bool liest() const;

    QString ungelesen() const override;
    void ungelesenZeigen() override;

Q_SIGNALS:
    // The user committed a new value (none: the field was emptied).
    void festgelegt(const std::optional<double>& wert);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void festlegen();
    ZahlText::Stellen stellen() const;
    void anzeigen();
    QString meldung(const QString& getippt) const;

    int m_nachkomma;
    bool m_gruppiert = false;
    bool m_stunden = false;
    QStringList m_einheiten;
    std::optional<std::pair<double, double>> m_bereich;
    std::optional<double> m_wert;
    QString m_abgelehnt; // refused when the field was left
};

} // namespace kx
