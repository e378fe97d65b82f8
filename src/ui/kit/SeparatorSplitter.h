#pragma once

#include <QSplitter>

namespace kx {

// A horizontal splitter whose handles are one hairline in the separator
// colour of the kit, like the divider between sidebar and detail column.
class SeparatorSplitter : public QSplitter {
    Q_OBJECT
public:
    explicit SeparatorSplitter(QWidget* parent = nullptr);

protected:
    QSplitterHandle* createHandle() override;
};

} // namespace kx
