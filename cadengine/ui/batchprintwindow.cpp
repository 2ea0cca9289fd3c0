#include "ui/batchprintwindow.h"

#include "ui/batchprinting.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPrinterInfo>
#include <QRadioButton>

namespace cadengine {

BatchPrintWindow::BatchPrintWindow(QWidget *frame)
    : BatchWindow(tr("Batch printing"), frame), m_printer(new QComboBox(this)), m_paper(new QComboBox(this)),
      m_orientation(new QComboBox(this)), m_fit(new QRadioButton(tr("Fit to page"), this)),
      m_scaled(new QRadioButton(tr("Scale, mm per drawing unit:"), this)), m_scale(new QDoubleSpinBox(this)) {
    m_printer->addItem(tr("Print to PDF files"), QString());
    for (const QString &name : QPrinterInfo::availablePrinterNames())
        m_printer->addItem(name, name);
    for (const QPageSize &paper : PageSetup::commonPapers())
        m_paper->addItem(paper.name(), paper.key());
    m_orientation->addItem(tr("As the drawing"), PageSetup::Automatic);
    m_orientation->addItem(tr("Portrait"), PageSetup::Portrait);
    m_orientation->addItem(tr("Landscape"), PageSetup::Landscape);
    m_scale->setRange(1e-6, 1e6);
    m_scale->setDecimals(6);
    m_scale->setValue(1.0);
    m_fit->setChecked(true);
    auto *fit = new QHBoxLayout;
    fit->addWidget(m_fit);
    fit->addWidget(m_scaled);
    fit->addWidget(m_scale);
    fit->addStretch(1);
    options()->addRow(tr("Printer:"), m_printer);
    options()->addRow(tr("Paper:"), m_paper);
    options()->addRow(tr("Orientation:"), m_orientation);
    options()->addRow(tr("Size:"), fit);
}

void BatchPrintWindow::setPrinter(const QString &name) {
    const int index = m_printer->findData(name);
    if (index >= 0)
        m_printer->setCurrentIndex(index);
}

QString BatchPrintWindow::printer() const {
    return m_printer->currentData().toString();
}

void BatchPrintWindow::setPage(const PageSetup &page) {
    int paper = m_paper->findData(page.pageSize.key());
    if (paper < 0) {
        m_paper->addItem(page.pageSize.name(), page.pageSize.key());
        paper = m_paper->count() - 1;
    }
    m_paper->setCurrentIndex(paper);
    m_orientation->setCurrentIndex(m_orientation->findData(int(page.orientation)));
    (page.scale > 0 ? m_scaled : m_fit)->setChecked(true);
    if (page.scale > 0)
        m_scale->setValue(page.scale);
}

PageSetup BatchPrintWindow::page() const {
    PageSetup page;
    PageSetup::parsePaper(m_paper->currentData().toString(), page.pageSize);
    page.orientation = PageSetup::Orientation(m_orientation->currentData().toInt());
    page.scale = m_scaled->isChecked() ? m_scale->value() : 0.0;
    return page;
}

std::unique_ptr<BatchJob> BatchPrintWindow::createJob(QString &error) {
    if (printer().isEmpty() && outputFolder().isEmpty()) {
        error = tr("Choose a folder for the PDF files first.");
        return nullptr;
    }
    auto job = std::make_unique<BatchPrinting>();
    job->setPrinter(printer());
    job->setPage(page());
    job->setOutputFolder(outputFolder());
    return job;
}

} // namespace cadengine
