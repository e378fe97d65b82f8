#pragma once

#include "ui/kit/SheetFrame.h"

#include <functional>

namespace kx {

// The preview sheet of a status report: the Markdown source as plain,
// selectable text, to copy or to save as a file. It closes only by its
// close button or Escape; copying and exporting leave it open.
class ReportPreview : public SheetFrame {
    Q_OBJECT
public:
    ReportPreview(const QString& title, const QString& text, std::function<void()> onExport, QWidget* parent = nullptr);

    // "Status-Bericht (intern)" or "Status-Bericht (extern)".
    static QString titel(bool intern);

    const QString& text() const { return m_text; }

private:
    void kopieren();

    QString m_text;
    std::function<void()> m_onExport;
};

} // namespace kx
