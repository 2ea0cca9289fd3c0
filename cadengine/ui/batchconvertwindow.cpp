/*
 * Adds format, picture size, paper and orientation controls to the batch window's options form,
 * enables only those that apply to the chosen format, and on start builds a BatchConversion job
 * from them. The job also gets the output folder and the current job count. The window starts with
 * PDF and the default picture size.
 */
#include "ui/batchconvertwindow.h"

#include "document/languagefile.h"
#include "io/jobcount.h"
#include "render/batchconversion.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

namespace cadengine {

BatchConvertWindow::BatchConvertWindow(QWidget *frame)
    : BatchWindow(lngText("Batch/ConvertTitle"), frame), m_format(new QComboBox(this)),
      m_width(new QSpinBox(this)), m_height(new QSpinBox(this)), m_paper(new QComboBox(this)),
      m_orientation(new QComboBox(this)) {
    // Each item's data is the format kind as an int, which setFormat searches for and format reads
    // back.
    for (const ExportFormat &format : ExportFormat::all())
        m_format->addItem(format.name(), int(format.kind()));
    for (QSpinBox *side : {m_width, m_height}) {
        // Sides run from 16 to largestSide, the side limit that checkImageSize enforces.
        side->setRange(16, ExportOptions::largestSide);
        side->setSuffix(QLatin1Char(' ') + lngText("Batch/Pixels"));
    }
    const ExportOptions defaults;
    m_width->setValue(defaults.imageSize.width());
    m_height->setValue(defaults.imageSize.height());
    for (const QPageSize &paper : PageSetup::commonPapers())
        m_paper->addItem(paper.name(), paper.key());
    // The item data are PageSetup orientation values, which exportOptions reads back.
    m_orientation->addItem(lngText("Batch/AsDrawing"), PageSetup::Automatic);
    m_orientation->addItem(lngText("Batch/Portrait"), PageSetup::Portrait);
    m_orientation->addItem(lngText("Batch/Landscape"), PageSetup::Landscape);
    auto *size = new QHBoxLayout;
    size->addWidget(m_width);
    size->addWidget(new QLabel(QStringLiteral("x"), this));
    size->addWidget(m_height);
    size->addStretch(1);
    options()->addRow(lngText("Batch/Format"), m_format);
    options()->addRow(lngText("Batch/PictureSize"), size);
    options()->addRow(lngText("Batch/Paper"), m_paper);
    options()->addRow(lngText("Batch/Orientation"), m_orientation);
    connect(m_format, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &BatchConvertWindow::formatChanged);
    setFormat(ExportFormat(ExportFormat::Pdf));
    // Called directly because setFormat may leave the index unchanged and so emit no change, which
    // would leave the enabled states unset.
    formatChanged();
}

void BatchConvertWindow::setFormat(const ExportFormat &format) {
    // A kind that is not in the list gives index -1, which clears the selection.
    m_format->setCurrentIndex(m_format->findData(int(format.kind())));
}

ExportFormat BatchConvertWindow::format() const {
    return ExportFormat(ExportFormat::Kind(m_format->currentData().toInt()));
}

void BatchConvertWindow::setImageSize(const QSize &size) {
    m_width->setValue(size.width());
    m_height->setValue(size.height());
}

// A paper missing from the common list is added at the end and selected, so setting the same key
// again finds it.
void BatchConvertWindow::setPaper(const QPageSize &paper) {
    const int index = m_paper->findData(paper.key());
    if (index >= 0) {
        m_paper->setCurrentIndex(index);
    } else {
        m_paper->addItem(paper.name(), paper.key());
        m_paper->setCurrentIndex(m_paper->count() - 1);
    }
}

// Only what applies to the format can be changed.
void BatchConvertWindow::formatChanged() {
    const ExportFormat chosen = format();
    // Pixel size applies only to formats with one, and paper and orientation apply only to PDF.
    m_width->setEnabled(chosen.hasPixelSize());
    m_height->setEnabled(chosen.hasPixelSize());
    m_paper->setEnabled(chosen.kind() == ExportFormat::Pdf);
    m_orientation->setEnabled(chosen.kind() == ExportFormat::Pdf);
}

ExportOptions BatchConvertWindow::exportOptions() const {
    ExportOptions options;
    options.format = format();
    options.imageSize = QSize(m_width->value(), m_height->value());
    // The stored paper key is parsed back into the page size.
    PageSetup::parsePaper(m_paper->currentData().toString(), options.page.pageSize);
    options.page.orientation = PageSetup::Orientation(m_orientation->currentData().toInt());
    return options;
}

// Returns null with a message when no output folder is set. The job count is read on every start,
// so a count set later applies to the next run.
std::unique_ptr<BatchJob> BatchConvertWindow::createJob(QString &error) {
    if (outputFolder().isEmpty()) {
        error = lngText("Batch/NeedFolder");
        return nullptr;
    }
    auto job = std::make_unique<BatchConversion>();
    job->setOptions(exportOptions());
    job->setOutputFolder(outputFolder());
    job->setJobs(JobCount::current());
    return job;
}

} // namespace cadengine
