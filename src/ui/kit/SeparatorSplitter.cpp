/*
 * Replaces the style's splitter handle with one that fills its whole rectangle in a single palette
 * colour, as wide as the kit's hairline.
 */
#include "ui/kit/SeparatorSplitter.h"

#include "ui/kit/Kit.h"

#include <QPainter>

namespace kx {

namespace {

class SeparatorHandle : public QSplitterHandle {
public:
    using QSplitterHandle::QSplitterHandle;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Kit::colour(Kit::Role::tertiary, palette()));
    }
};

} // namespace

SeparatorSplitter::SeparatorSplitter(QWidget* parent)
    : QSplitter(Qt::Horizontal, parent)
{
    setHandleWidth(Kit::space::hairline);
}

QSplitterHandle* SeparatorSplitter::createHandle()
{
    // QSplitter calls this itself when it needs a handle; the splitter passed as parent owns it.
    return new SeparatorHandle(orientation(), this);
}

} // namespace kx
