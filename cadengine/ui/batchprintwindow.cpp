/*
 * Builds the batch printing window's options (printer, paper, orientation, fit or scale, margin,
 * monochrome) and converts them to a PageSetup and a BatchPrinting job. The printer box stores an
 * empty string for PDF output and the printer name otherwise, so printer() and createJob pass that
 * choice straight to the job. page() and setPage convert between the widgets and PageSetup.
 * preview and printSelected print only the current source, with the same page() settings a batch
 * run would use.
 */
#include "ui/batchprintwindow.h"

#include "document/languagefile.h"
#include "ui/batchprinting.h"

#include "ui/batchprinting.h"
#include "render/drawingexporter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>

namespace cadengine {

BatchPrintWindow::BatchPrintWindow(QWidget *frame)
    : BatchWindow(lngText("Batch/PrintTitle"), frame), m_printer(new QComboBox(this)),
      m_paper(new QComboBox(this)), m_orientation(new QComboBox(this)),
      m_fit(new QRadioButton(lngText("Batch/FitToPage"), this)),
      m_scaled(new QRadioButton(lngText("Batch/ScaleMm"), this)), m_scale(new QDoubleSpinBox(this)),
      m_monochrome(new QCheckBox(lngText("Batch/Monochrome"), this)), m_margin(new QDoubleSpinBox(this)) {
    // The first entry's data is empty, which the job reads as PDF output. Printer names are stored
    // as data too, so setPrinter can find them with findData.
    m_printer->addItem(lngText("Batch/PrintToPdf"), QString());
    for (const QString &name : QPrinterInfo::availablePrinterNames())
        m_printer->addItem(name, name);
    // Each paper stores its key as data; page() parses that key back into a QPageSize.
    for (const QPageSize &paper : PageSetup::commonPapers())
        m_paper->addItem(paper.name(), paper.key());
    // The data holds Orientation values as ints, which setPage matches with int(page.orientation)
    // and page() casts back.
    m_orientation->addItem(lngText("Batch/AsDrawing"), PageSetup::Automatic);
    m_orientation->addItem(lngText("Batch/Portrait"), PageSetup::Portrait);
    m_orientation->addItem(lngText("Batch/Landscape"), PageSetup::Landscape);
    // In page(), fit is encoded as scale 0, so the scale spin box only offers positive values.
    m_scale->setRange(1e-6, 1e6);
    m_scale->setDecimals(6);
    m_scale->setValue(1.0);
    m_fit->setChecked(true);
    auto *fit = new QHBoxLayout;
    fit->addWidget(m_fit);
    fit->addWidget(m_scaled);
    fit->addWidget(m_scale);
    fit->addStretch(1);
    options()->addRow(lngText("Batch/Printer"), m_printer);
    options()->addRow(lngText("Batch/Paper"), m_paper);
    options()->addRow(lngText("Batch/Orientation"), m_orientation);
    options()->addRow(lngText("Batch/Size"), fit);
    m_margin->setRange(0.0, 50.0);
    m_margin->setDecimals(1);
    m_margin->setSuffix(QStringLiteral(" mm"));
    // The margin starts at a default PageSetup's value, so the window and a fresh setup agree.
    m_margin->setValue(PageSetup().marginMm);
    options()->addRow(lngText("Batch/Margin"), m_margin);
    auto *preview = new QPushButton(lngText("Batch/Preview"), this);
    connect(preview, &QPushButton::clicked, this, &BatchPrintWindow::preview);
    auto *look = new QHBoxLayout;
    look->addWidget(m_monochrome);
    look->addStretch(1);
    look->addWidget(preview);
    options()->addRow(QString(), look);
}

QPrintPreviewDialog *BatchPrintWindow::preview() {
    if (!currentSource())
        return nullptr;
    // The printer is heap-allocated because the dialog outlives this call. The dialog deletes
    // itself on close, and its destroyed signal then deletes the printer.
    auto *printer = new QPrinter(QPrinter::HighResolution);
    // "Print to PDF files": the dialog's print button asks for the file.
    if (this->printer().isEmpty())
        printer->setOutputFormat(QPrinter::PdfFormat);
    else
        printer->setPrinterName(this->printer());
    auto *dialog = new QPrintPreviewDialog(printer, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QObject::destroyed, this, [printer] { delete printer; });
    // Each paint request reloads the current source through printSelected; a failure is written to
    // the log.
    connect(dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *target) {
        QString error;
        if (!printSelected(*target, error))
            showLine(error);
    });
    dialog->resize(800, 640);
    dialog->open();
    return dialog;
}

bool BatchPrintWindow::printSelected(QPrinter &printer, QString &error) {
    const BatchSource *source = currentSource();
    if (!source) {
        error = lngText("Batch/NeedDrawings");
        return false;
    }
    LoadedDrawings loaded;
    // A source made from an open drawing is copied in as it is; a file source is read from disk on
    // every call.
    if (source->drawing)
        loaded.drawings << *source->drawing;
    else
        loaded = DrawingLoader::load(source->path);
    if (!loaded.ok()) {
        error = loaded.error;
        return false;
    }
    QVector<const Drawing *> drawings;
    for (const Drawing &drawing : loaded.drawings)
        drawings << &drawing;
    // page() is read at call time, so options changed while the preview is open apply on its next
    // repaint.
    return DrawingExporter::printPages(drawings, page(), printer, error, source->layout);
}

void BatchPrintWindow::setPrinter(const QString &name) {
    // An unknown name, such as a printer no longer installed, leaves the current choice unchanged.
    const int index = m_printer->findData(name);
    if (index >= 0)
        m_printer->setCurrentIndex(index);
}

QString BatchPrintWindow::printer() const {
    return m_printer->currentData().toString();
}

void BatchPrintWindow::setPage(const PageSetup &page) {
    // A paper missing from the common list is appended, so the setup still round-trips through
    // page().
    int paper = m_paper->findData(page.pageSize.key());
    if (paper < 0) {
        m_paper->addItem(page.pageSize.name(), page.pageSize.key());
        paper = m_paper->count() - 1;
    }
    m_paper->setCurrentIndex(paper);
    m_orientation->setCurrentIndex(m_orientation->findData(int(page.orientation)));
    (page.scale > 0 ? m_scaled : m_fit)->setChecked(true);
    // A positive scale selects the scale button and shows that value. Zero or less selects fit and
    // keeps the spin box's previous value.
    if (page.scale > 0)
        m_scale->setValue(page.scale);
    m_monochrome->setChecked(page.monochrome);
    m_margin->setValue(page.marginMm);
}

PageSetup BatchPrintWindow::page() const {
    PageSetup page;
    PageSetup::parsePaper(m_paper->currentData().toString(), page.pageSize);
    page.orientation = PageSetup::Orientation(m_orientation->currentData().toInt());
    page.scale = m_scaled->isChecked() ? m_scale->value() : 0.0;
    page.monochrome = m_monochrome->isChecked();
    page.marginMm = m_margin->value();
    return page;
}

std::unique_ptr<BatchJob> BatchPrintWindow::createJob(QString &error) {
    // Only PDF output needs a folder; a printer run proceeds with an empty one.
    if (printer().isEmpty() && outputFolder().isEmpty()) {
        error = lngText("Batch/NeedPdfFolder");
        return nullptr;
    }
    auto job = std::make_unique<BatchPrinting>();
    job->setPrinter(printer());
    job->setPage(page());
    job->setOutputFolder(outputFolder());
    return job;
}

} // namespace cadengine
