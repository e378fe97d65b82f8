#include "ui/main/MainWindow.h"

#include "base/UserDefaults.h"
#include "ui/main/AreaSwitcher.h"
#include "ui/kit/EmptyState.h"
#include "ui/kit/SeparatorSplitter.h"

#include <QVBoxLayout>

namespace kx {

namespace {

constexpr int sidebarMinimumWidth = 280;
constexpr int sidebarInitialWidth = 330;

} // namespace

MainWindow::MainWindow(UserDefaults& defaults, QWidget* parent)
    : QMainWindow(parent)
    , m_defaults(defaults)
    , m_splitter(new SeparatorSplitter(this))
    , m_switcher(new AreaSwitcher)
    , m_placeholder(new EmptyState)
{
    setWindowTitle(tr("Kontorix"));
    setMinimumSize(760, 520);
    resize(1100, 720);

    auto* sidebar = new QWidget;
    sidebar->setMinimumWidth(sidebarMinimumWidth);
    auto* sidebarLayout = new QVBoxLayout(sidebar);
    sidebarLayout->setContentsMargins(0, 0, 0, 0);
    sidebarLayout->setSpacing(0);
    sidebarLayout->addWidget(m_switcher);
    sidebarLayout->addStretch();

    m_splitter->addWidget(sidebar);
    m_splitter->addWidget(m_placeholder);
    m_splitter->setCollapsible(0, false);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({sidebarInitialWidth, 800});
    setCentralWidget(m_splitter);

    connect(m_switcher, &AreaSwitcher::areaChosen, this, &MainWindow::showArea);
    connect(&m_defaults, &UserDefaults::changed, this, [this](const QString& key) {
        if (key == sidebarModeDefault.key)
            followStoredArea();
    });
    followStoredArea();
}

SidebarMode MainWindow::currentArea() const
{
    return sidebarModeFromStored(sidebarModeDefault.read(m_defaults));
}

void MainWindow::showArea(SidebarMode area)
{
    sidebarModeDefault.write(m_defaults, enumQString(area));
}

void MainWindow::followStoredArea()
{
    const SidebarMode area = currentArea();
    m_switcher->setCurrent(area);
    showPlaceholder(area);
}

void MainWindow::showPlaceholder(SidebarMode area)
{
    switch (area) {
    case SidebarMode::meetings:
        m_placeholder->setContent(QStringLiteral("waveform"), tr("Aufnahme wählen"),
                                  tr("Oben eine neue Aufnahme starten oder links eine wählen."));
        return;
    case SidebarMode::projects:
        m_placeholder->setContent(QStringLiteral("folder"), tr("Projekt wählen"),
                                  tr("Links ein Projekt wählen oder neu anlegen."));
        return;
    case SidebarMode::personen:
        m_placeholder->setContent(QStringLiteral("person.2"), tr("Mitarbeiter wählen"),
                                  tr("Links einen Mitarbeiter wählen oder neu anlegen."));
        return;
    case SidebarMode::aufgaben:
        m_placeholder->setContent(QStringLiteral("checklist"), tr("Aufgaben"),
                                  tr("Die Tagesliste gibt es in dieser Version noch nicht."));
        return;
    case SidebarMode::planung:
        m_placeholder->setContent(QStringLiteral("gauge.with.needle"), tr("Planung"),
                                  tr("Die Planungsansichten gibt es in dieser Version noch nicht."));
        return;
    }
}

} // namespace kx
