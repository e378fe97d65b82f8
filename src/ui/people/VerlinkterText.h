#pragma once

#include "model/PersonLinker.h"

#include <QLabel>
#include <QPointer>

#include <array>
#include <memory>
#include <utility>

namespace kx {

class PersonLinkKontext;
class PersonQuickView;

// A text about a project or a meeting in which the mentions of participants
// and pool persons are links; activating one opens that person's quick
// card. The text is never read as markup: every character is shown as
// written, line breaks kept.
class VerlinkterText : public QLabel {
    Q_OBJECT
public:
    explicit VerlinkterText(PersonLinkKontext& kontext, QWidget* parent = nullptr);

    void setText(const QString& text);
    // Laid out once per width: the layout asks the same width many times a pass.
    int heightForWidth(int breite) const override;
    // Layouts of the text for a height, in this process so far.
    static qint64 textLayouts();
    const QString& text() const { return m_text; }
    const std::vector<PersonLinker::Verweis>& verweise() const { return m_verweise; }

    // The shown document: the escaped text, each mention an anchor
    // "person://match/N" in the given colour without underline.
    static QString html(const QString& text, const std::vector<PersonLinker::Verweis>& verweise, const QColor& farbe);

    // The handler of every activated link. A person link opens its card when
    // its number is in the list the text was linked with; http, https and
    // plain mail links go to the desktop; anything else opens nothing.
    // True when something was opened.
    bool linkAktivieren(const QString& link);
    // The card opened by the last person link, while it is open.
    PersonQuickView* karte() const { return m_karte; }

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void verlinken();
    void hoehenVergessen();
    int hoeheLegen(int breite) const;

    PersonLinkKontext& m_kontext;
    QString m_text;
    std::shared_ptr<const PersonLinker::Muster> m_muster;
    std::vector<PersonLinker::Verweis> m_verweise;
    QPointer<PersonQuickView> m_karte;
    // Heights of the current text for the last few widths asked, newest first.
    mutable std::array<std::pair<int, int>, 6> m_hoehen{};
    mutable std::size_t m_hoehenAnzahl = 0;
};

} // namespace kx
